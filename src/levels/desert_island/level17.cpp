// Desert Island level 17: a girl on the shore beside a boat. Drag her aboard,
// flick the boat right to set off, then flick left, right or down to steer it
// home across the lagoon. Off the water it is put back at the start; into a
// whirlpool and it sinks, and she is lost.
//
// Level17Dele, the route pen beside it: each drag of the pen draws an arrow
// from the end of the last one to the pen, so a player can sketch the way.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/clone.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/value.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class Level17 : public engine::Behaviour {
public:
    enum class Direction { Left = 0, Down = 1, Right = 2 };

    engine::Node* _Boat = nullptr;  // swipe handle
    float speed = 20;               // units per second
    engine::Node* girlA = nullptr;  // on the shore; drag handle, her own image standing
    engine::Image* girlB = nullptr;       // seated in the boat
    engine::Image* happlyGirl = nullptr;  // happy at home
    engine::Node* Area = nullptr;         // the water: the boat must stay inside it
    engine::Node* dangerousArea1 = nullptr;
    engine::Node* dangerousArea2 = nullptr;
    engine::Node* home = nullptr;

    void _OnQuickSwipe(const engine::Gesture& swipe);
    void _OnDragEndGirl();

    static void describe(engine::TypeBuilder<Level17>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    void MoveToDangerousArea(engine::Node* spot);
    // N wholly inside A, no edge touching.
    static bool IsInArea(const engine::Node& area, const engine::Node& n);
    // P outside A's rectangle; its edges count as inside.
    static bool IsOutArea(const engine::Node& area, engine::Vec2 p);

    engine::Vec2 oldBoatPos;
    engine::Vec2 oldGirlAPos;
    Direction dir = Direction::Left;
    bool isCanMove = false;  // the boat is under way
    bool isGirlOK = false;   // she sits in the boat
};

ENGINE_REGISTER(Level17);

class Level17Dele : public engine::Behaviour {
public:
    engine::Node* Plane = nullptr;    // where finished arrows go
    engine::Node* arrow = nullptr;    // the live arrow: 10 wide, its length down from its pivot
    engine::Node* currPos = nullptr;  // follows the finger
    std::vector<engine::Vec2> Pos = std::vector<engine::Vec2>(10);  // the path's corners
    int cur = 0;                      // the corner the live arrow starts from
    engine::Vec2 oldPos;

    void _OnDragStart();
    void _OnDrag();
    void _OnDragEnd();
    // Signed degrees from (to - from) round to straight down, counter-clockwise positive.
    static float GetAngle(const engine::Node& from, const engine::Node& to);

    static void describe(engine::TypeBuilder<Level17Dele>& t);

protected:
    void onStarted() override;
};

ENGINE_REGISTER(Level17Dele);

namespace {

constexpr float kBackSeconds = 0.2f;
constexpr float kSinkSeconds = 0.2f;
constexpr float kBoardSeconds = 0.2f;
constexpr float kArrowWidth = 10;
constexpr float kDegrees = 57.29578f;

}  // namespace

void Level17::describe(engine::TypeBuilder<Level17>& t) {
    using K = engine::ComponentKind;
    t.field("_Boat", &Level17::_Boat).needs(K::Swipe);
    t.field("speed", &Level17::speed);
    t.field("girlA", &Level17::girlA).needs(K::Drag, K::Image);
    t.field("girlB", &Level17::girlB).required();
    t.field("happlyGirl", &Level17::happlyGirl).required();
    t.field("Area", &Level17::Area).required();
    t.field("dangerousArea1", &Level17::dangerousArea1).required();
    t.field("dangerousArea2", &Level17::dangerousArea2).required();
    t.field("home", &Level17::home).required();
    t.method("_OnQuickSwipe", &Level17::_OnQuickSwipe);
    t.method("_OnDragEndGirl", &Level17::_OnDragEndGirl);
}

void Level17::onCreated() {
    oldBoatPos = _Boat->anchoredPosition();
    oldGirlAPos = girlA->anchoredPosition();
}

void Level17::onStarted() { GameState::GameStart(); }

void Level17::_OnQuickSwipe(const engine::Gesture& swipe) {
    if (!isCanMove) {
        // Under way only with her aboard, and only to the right.
        if (swipe.direction != engine::SwipeDirection::Right || !isGirlOK) return;
        isCanMove = true;
    }
    switch (swipe.direction) {
        case engine::SwipeDirection::Down: dir = Direction::Down; break;
        case engine::SwipeDirection::Right: dir = Direction::Right; break;
        case engine::SwipeDirection::Left: dir = Direction::Left; break;
        default: break;  // up and the diagonals keep the heading
    }
}

void Level17::onFrame() {
    if (!isCanMove) return;
    float step = speed * scene().deltaTime();
    engine::Vec2 p = _Boat->anchoredPosition();
    switch (dir) {
        case Direction::Left: p.x -= step; break;
        case Direction::Down: p.y -= step; break;
        case Direction::Right: p.x += step; break;
    }
    _Boat->setAnchoredPosition(p);

    // The swipe handle is off while a return, a sinking or the win runs.
    engine::SwipeHandle* handle = _Boat->swipe();
    if (!IsInArea(*Area, *_Boat) && handle->enabled()) {
        handle->setEnabled(false);
        isCanMove = false;
        VibratorManager::Trigger(HapticTypes::MediumImpact);
        engine::tween::anchoredPos(*_Boat, oldBoatPos, kBackSeconds).onComplete(this, [this] {
            _Boat->swipe()->setEnabled(true);
        });
    }
    for (engine::Node* spot : {dangerousArea1, dangerousArea2}) {
        if (!IsOutArea(*spot, _Boat->anchoredPosition()) && handle->enabled()) {
            VibratorManager::Trigger(HapticTypes::MediumImpact);
            MoveToDangerousArea(spot);
        }
    }
    if (LevelContract::checkLimits(*home, *_Boat) && handle->enabled()) {
        handle->setEnabled(false);
        isCanMove = false;
        engine::logInfo("游戏胜利！");
        girlB->setEnabled(false);
        happlyGirl->setEnabled(true);
        LevelContract::LevelPass();
    }
}

void Level17::MoveToDangerousArea(engine::Node* spot) {
    _Boat->swipe()->setEnabled(false);
    isCanMove = false;
    engine::tween::scale(*_Boat, {0, 0, 0}, kSinkSeconds);
    engine::tween::anchoredPos(*_Boat, spot->anchoredPosition(), kSinkSeconds).onComplete(this, [] {
        LevelContract::RestLevel();
    });
}

void Level17::_OnDragEndGirl() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::DragHandle* handle = girlA->drag();
    if (!handle->enabled()) return;
    handle->setEnabled(false);
    if (LevelContract::checkLimits(*girlA, *_Boat)) {
        engine::tween::anchoredPos(*girlA, _Boat->anchoredPosition(), kBoardSeconds).onComplete(this, [this] {
            VibratorManager::Trigger(HapticTypes::LightImpact);
            girlA->image()->setEnabled(false);
            girlB->setEnabled(true);
            isGirlOK = true;
        });
        return;
    }
    engine::tween::anchoredPos(*girlA, oldGirlAPos, kBoardSeconds).onComplete(this, [this] {
        girlA->drag()->setEnabled(true);
    });
}

bool Level17::IsInArea(const engine::Node& area, const engine::Node& n) {
    engine::Vec2 a = area.anchoredPosition(), ah = area.size() / 2;
    engine::Vec2 p = n.anchoredPosition(), nh = n.size() / 2;
    return p.y - nh.y > a.y - ah.y && p.y + nh.y < a.y + ah.y && p.x + nh.x < a.x + ah.x && p.x - nh.x > a.x - ah.x;
}

bool Level17::IsOutArea(const engine::Node& area, engine::Vec2 p) {
    engine::Vec2 a = area.anchoredPosition(), ah = area.size() / 2;
    bool inside = a.y - ah.y <= p.y && p.y <= a.y + ah.y && a.x - ah.x <= p.x && p.x <= a.x + ah.x;
    return !inside;
}

void Level17Dele::describe(engine::TypeBuilder<Level17Dele>& t) {
    using K = engine::ComponentKind;
    t.field("Plane", &Level17Dele::Plane).required();
    t.field("arrow", &Level17Dele::arrow).required();
    t.field("currPos", &Level17Dele::currPos).needs(K::Drag);
    t.field("Pos", &Level17Dele::Pos);
    t.field("cur", &Level17Dele::cur);
    t.field("oldPos", &Level17Dele::oldPos);
    t.method("_OnDragStart", &Level17Dele::_OnDragStart);
    t.method("_OnDrag", &Level17Dele::_OnDrag);
    t.method("_OnDragEnd", &Level17Dele::_OnDragEnd);
}

void Level17Dele::onStarted() {
    if (!Pos.empty()) Pos[0] = oldPos;
}

void Level17Dele::_OnDragStart() {
    if (cur < 0 || cur >= static_cast<int>(Pos.size())) return;
    arrow->setAnchoredPosition(Pos[cur]);
    oldPos = Pos[cur];
}

void Level17Dele::_OnDrag() {
    float d = engine::distance(oldPos, currPos->anchoredPosition());
    float a = GetAngle(*arrow, *currPos);
    arrow->setLocalRotation({0, 0, -a});
    arrow->setSize({kArrowWidth, std::max(1.0f, d)});
    engine::logInfo("当前距离" + engine::logNumber(d) + "--当前角度" + engine::logNumber(a));
}

void Level17Dele::_OnDragEnd() {
    // Ten corners make at most nine arrows: a further one is not kept.
    if (cur >= 0 && cur + 1 < static_cast<int>(Pos.size())) {
        if (engine::Node* line = engine::clone(*arrow, *Plane, "line" + std::to_string(cur))) line->setActive(true);
        cur += 1;
        Pos[cur] = currPos->anchoredPosition();
    }
    arrow->setSize({kArrowWidth, 0});
}

float Level17Dele::GetAngle(const engine::Node& from, const engine::Node& to) {
    engine::Vec2 v = to.anchoredPosition() - from.anchoredPosition();
    // atan2 of the cross and dot products of v and (0, -1); adding 0 makes a
    // straight-down -0 a plain 0 in the log.
    return std::atan2(-v.x, -v.y) * kDegrees + 0.0f;
}
