// Desert Island level 10: the girl needs a bed for the night. Spread out the
// two heaps of bedding, drag the fronds off the hidden basket and shake the
// phone until the teddy drops from the palm, in any order. Nothing loses.
#include <vector>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "engine/value.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class level10 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;
    std::vector<engine::Node*> sleeps;     // the bedding, heaped alternately on the two heaps
    std::vector<engine::Vec2> sleepPs;     // their starting places, filled in at the start
    engine::Node* sleepBasket = nullptr;
    engine::Node* basketHead = nullptr;    // the cover over the basket
    engine::Node* treeSleep = nullptr;     // what the palm drops when shaken
    engine::Node* treeSleepP = nullptr;    // where it lands
    float m_checkValue = 0.8f;             // g one axis must rise by in a frame to count as shaking
    float timer = 0.2f;                    // seconds of shaking still needed

    void _OnDragSleep(engine::Gesture drag);
    void _OnDragBasket(engine::Gesture drag);

    static void describe(engine::TypeBuilder<level10>& t);

protected:
    void onStarted() override;
    void onFrame() override;

private:
    bool isFindAllSleeps() const;
    void CheckVibrate();
    void TreeSleepDropped();

    engine::Image* imgUhapplyGirl = nullptr;
    engine::Image* imgHapplyGirl = nullptr;
    engine::Vec2 pos1, pos2;  // the two heaps
    float dis = 0;            // how far from its heap a thing counts as spread
    engine::Vec3 m_oldAcceleration, m_newAcceleration, m_detalAcceleration;
    bool isFindAll = false;
    bool isFindSleepBasket = false;
    bool isTreeSleepOk = false;
    bool isGamePass = false;  // all three done: the pass comes next frame
    bool isGameOver = false;
};

ENGINE_REGISTER(level10);

namespace {

constexpr float kDropSeconds = 0.2f;
constexpr float kRevealSeconds = 0.2f;
constexpr float kBuzzInterval = 0.05f;
constexpr int kSpreadToFind = 3;
constexpr const char* kShortcutKey = "k";  // a hardware keyboard's stand-in for shaking

}  // namespace

void level10::describe(engine::TypeBuilder<level10>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &level10::girl).needs(K::Image);
    t.field("sleeps", &level10::sleeps).needs(K::Drag);
    t.field("sleepPs", &level10::sleepPs).required();
    t.field("sleepBasket", &level10::sleepBasket).needs(K::Image);
    t.field("basketHead", &level10::basketHead).needs(K::Drag);
    t.field("treeSleep", &level10::treeSleep).required();
    t.field("treeSleepP", &level10::treeSleepP).required();
    t.field("m_checkValue", &level10::m_checkValue);
    t.field("timer", &level10::timer);
    t.find("@girl", &level10::imgUhapplyGirl);
    t.find("@girl/#0", &level10::imgHapplyGirl);
    t.method("_OnDragSleep", &level10::_OnDragSleep);
    t.method("_OnDragBasket", &level10::_OnDragBasket);
}

void level10::onStarted() {
    // A list shorter than the template promises only skips what it lacks.
    if (!sleeps.empty() && !sleepPs.empty())
        for (size_t i = 0; i < sleeps.size() && i < sleepPs.size(); ++i) sleepPs[i] = sleeps[i]->anchoredPosition();
    if (sleepPs.size() >= 2) {
        pos1 = sleepPs[0];
        pos2 = sleepPs[1];
    }
    imgHapplyGirl->setEnabled(false);
    for (size_t i = 0; i < sleeps.size(); ++i) sleeps[i]->setAnchoredPosition(i % 2 == 0 ? pos1 : pos2);
    if (!sleeps.empty()) dis = 0.25f * sleeps[0]->size().x;
    GameState::GameStart();
}

bool level10::isFindAllSleeps() const {
    int count = 0;
    for (size_t j = 0; j < sleeps.size(); ++j) {
        bool odd = j % 2 == 1;
        float d = engine::distance(sleeps[j]->anchoredPosition(), odd ? pos2 : pos1);
        if (d < dis) continue;
        // Only the first two spread things of the first heap's kind count.
        if (odd || count < 2) count += 1;
    }
    return count >= kSpreadToFind;
}

void level10::_OnDragSleep(engine::Gesture) {
    if (!isFindAll && isFindAllSleeps()) isFindAll = true;
    if (isFindSleepBasket && isFindAll && isTreeSleepOk) isGamePass = true;
}

void level10::_OnDragBasket(engine::Gesture) {
    if (LevelContract::IsInArea(*sleepBasket, basketHead->anchoredPosition()) || isFindSleepBasket) return;
    after(kRevealSeconds, [this] {
        sleepBasket->image()->setEnabled(true);
        isFindSleepBasket = true;
        if (isFindAll && isTreeSleepOk) isGamePass = true;
    });
}

void level10::onFrame() {
    if (isGamePass && !isGameOver) {
        isGameOver = true;
        imgHapplyGirl->setEnabled(true);
        LevelContract::LevelPass();
    }
    if (isGameOver) return;
    CheckVibrate();
    if (!isTreeSleepOk && scene().input().keyPressed(kShortcutKey)) {
        // No drop to watch: it is simply down, and counts as if it had dropped.
        isTreeSleepOk = true;
        treeSleep->setAnchoredPosition(treeSleepP->anchoredPosition());
        TreeSleepDropped();
    }
}

void level10::CheckVibrate() {
    m_newAcceleration = scene().input().acceleration();
    m_detalAcceleration = m_newAcceleration - m_oldAcceleration;
    m_oldAcceleration = m_newAcceleration;
    // Only a rise counts; a fall of any size does not.
    if (!(m_detalAcceleration.y > m_checkValue || m_detalAcceleration.x > m_checkValue ||
          m_detalAcceleration.z > m_checkValue))
        return;
    VibratorManager::UpdateTrigger(HapticTypes::LightImpact, kBuzzInterval);
    if (isTreeSleepOk) return;
    timer -= scene().deltaTime();
    if (timer > 0) return;
    isTreeSleepOk = true;
    engine::tween::anchoredPos(*treeSleep, treeSleepP->anchoredPosition(), kDropSeconds).onComplete(this, [this] {
        TreeSleepDropped();
    });
}

void level10::TreeSleepDropped() {
    if (isFindAll && isFindSleepBasket) isGamePass = true;
}
