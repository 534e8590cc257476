/*
 * Gives the levels their shared endings and hit tests. Both endings show a verdict at once and
 * leave the rest to a delayed call; the tests only read the nodes and change nothing.
 */
#include "levels/level_contract.h"

#include <cmath>

#include "core/data.h"
#include "core/game_state.h"
#include "core/level_manger.h"
#include "engine/timers.h"
#include "services/vibrator_manager.h"
#include "ui/game_ui.h"

namespace LevelContract {

namespace {
constexpr float kVerdictSeconds = 2;
}

void LevelPass() {
    VibratorManager::Trigger(HapticTypes::HeavyImpact);
    GameUI::Instance()->OK();
    // A skip within the 2 s must not credit the next, unplayed level.
    LevelType world = Data::GetCurType();
    int level = Data::GetCurLevel(world);
    // World and level are captured by value, as they stood at the win, to be compared when the
    // delay ends.
    engine::delayedCall(kVerdictSeconds, nullptr, [world, level] {
        GameUI::Instance()->CloseYesOrNo();
        if (Data::GetCurType() == world && Data::GetCurLevel(world) == level) GameState::GamePass();
    });
}

void RestLevel() {
    VibratorManager::Trigger(HapticTypes::Success);
    GameUI::Instance()->No();
    engine::delayedCall(kVerdictSeconds, nullptr, [] {
        GameUI::Instance()->CloseYesOrNo();
        LevelManger::Instance()->LoadLevel();
    });
}

bool checkLimits(const engine::Node& a, const engine::Node& b) {
    engine::Vec2 pa = a.anchoredPosition(), pb = b.anchoredPosition();
    // Widths 100 and 60 overlap while the centres are under 80 apart in x; exactly 80 does not
    // count.
    return std::fabs(pa.x - pb.x) < (a.size().x + b.size().x) / 2 && std::fabs(pa.y - pb.y) < (a.size().y + b.size().y) / 2;
}

bool IsInArea(const engine::Node& a, engine::Vec2 p) {
    engine::Vec2 c = a.anchoredPosition(), half = a.size() / 2;
    return c.x - half.x < p.x && p.x < c.x + half.x && c.y - half.y < p.y && p.y < c.y + half.y;
}

bool IsReduisArea(const engine::Node& a, const engine::Node& b) {
    // Heights 100 and 60 reach 80, and here exactly 80 counts.
    return engine::distance(a.anchoredPosition(), b.anchoredPosition()) <= a.size().y / 2 + b.size().y / 2;
}

bool checkRota(const engine::Node& tag1, const engine::Node& tag2, float value, bool isSymmetry) {
    float a = tag1.localRotation().z, b = tag2.localRotation().z;
    // 190 and 5 become 10 and 5, so 5 apart.
    if (isSymmetry) return std::fabs(std::fmod(a, 180.0f) - std::fmod(b, 180.0f)) <= value;
    float apart = std::fabs(a - b);
    // The second test covers the way across 0: 350 and 10 differ by 340, yet lie 20 apart.
    return apart < value || 360 - apart < value;
}

}  // namespace LevelContract
