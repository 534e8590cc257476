/*
 * Keeps one stored on/off switch for haptics and sends pulses to the device. Creation reads the
 * stored value and passes it through SetVibratorEnable, which writes it back and notifies the
 * listeners; Switch takes the same path. UpdateTrigger puts a time limit, shared by its callers,
 * in front of Trigger.
 */
#include "services/vibrator_manager.h"

#include <string>

#include "core/data.h"
#include "services/switch_setting.h"

ENGINE_REGISTER(VibratorManager);

// The kinds map one to one onto the device's pulses.
static_assert(static_cast<int>(engine::HapticKind::Selection) == static_cast<int>(HapticTypes::Selection));
static_assert(static_cast<int>(engine::HapticKind::Failure) == static_cast<int>(HapticTypes::Failure));

void VibratorManager::describe(engine::TypeBuilder<VibratorManager>&) {}

void VibratorManager::Reset() {
    _onSwitch.removeAll();
    _vibratorEnable = false;
    _lastTriggerTime = 0;
}

void VibratorManager::onCreated() { SetVibratorEnable(switch_setting::read(kEnableKey)); }

void VibratorManager::SetVibratorEnable(bool on) {
    _vibratorEnable = on;
    switch_setting::store(kEnableKey, on);
    switch_setting::notify(_onSwitch, on);
}

void VibratorManager::Switch() { SetVibratorEnable(!VibratorEnable()); }

void VibratorManager::Trigger(HapticTypes level) {
    if (!Data::IsVib()) return;
    if (!_vibratorEnable) {
        engine::logInfo("[VibratorManager]:VibratorEnable==False");
        return;
    }
    // A negative value turns into a huge size_t, so the single comparison below rejects both ends:
    // -1 fails just as 7 does.
    auto index = static_cast<size_t>(level);
    const auto& names = engine::EnumNames<HapticTypes>::names;
    if (index >= names.size()) {
        engine::logError("[VibratorManager]: unknown haptic kind " + std::to_string(static_cast<int32_t>(level)));
        return;
    }
    engine::Scene* scene = engine::Scene::current();
    if (scene && scene->platform().haptics) scene->platform().haptics->pulse(static_cast<engine::HapticKind>(level));
    engine::logInfo(std::string("[VibratorManager]:Trigger") + names[index]);
}

void VibratorManager::UpdateTrigger(HapticTypes level, float interval) {
    engine::Scene* scene = engine::Scene::current();
    if (!scene) return;
    // With an interval of 0.25 and a last time of 1.0, a call at 1.125 returns and one at 1.25
    // goes through. The time is stamped even when Trigger drops the pulse because a switch is off.
    if (scene->time() - _lastTriggerTime < interval) return;
    Trigger(level);
    _lastTriggerTime = scene->time();
}

void VibratorManager::BindEvent(const engine::Behaviour* owner, std::function<void(bool)> listener) {
    switch_setting::bind(_onSwitch, owner, std::move(listener), VibratorEnable());
}
