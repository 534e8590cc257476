#pragma once
// The haptic service. A pulse needs both switches on: the game's "VIB"
// setting and this service's own stored "VibratorEnable".
#include <cstdint>
#include <functional>

#include "engine/event.h"
#include "engine/registry.h"
#include "engine/scene.h"

enum class HapticTypes : int32_t {
    Selection = 0,
    LightImpact = 1,
    MediumImpact = 2,
    HeavyImpact = 3,
    Success = 4,
    Warning = 5,
    Failure = 6
};
ENGINE_ENUM_NAMES(HapticTypes, "Selection", "LightImpact", "MediumImpact", "HeavyImpact", "Success", "Warning",
                  "Failure");

class VibratorManager : public engine::Behaviour {
public:
    static constexpr const char* kEnableKey = "VibratorEnable";

    static bool VibratorEnable() { return _vibratorEnable; }
    static void SetVibratorEnable(bool on);
    static void Switch();
    static void Trigger(HapticTypes level);
    // For callers that run every frame: at most one pulse per `interval`
    // seconds of game time, shared by every caller.
    static void UpdateTrigger(HapticTypes level, float interval);
    static void BindEvent(const engine::Behaviour* owner, std::function<void(bool)> listener);

    static void describe(engine::TypeBuilder<VibratorManager>& t);

protected:
    void onCreated() override;

private:
    static void Reset();

    static inline engine::Event _onSwitch;
    static inline bool _vibratorEnable = false;  // off until the service is created
    static inline float _lastTriggerTime = 0;
    static inline const engine::ResetOnBoot resetHook_{&VibratorManager::Reset};
};
