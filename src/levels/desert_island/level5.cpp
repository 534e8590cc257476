// Desert Island level 5: a girl with a raw fish by an unlit fire stand. Two
// small clouds dragged together make a bigger one; that and the last small
// cloud make a storm cloud, whose lightning lights the fire and cooks the fish.
#include <algorithm>
#include <vector>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class level5 : public engine::Behaviour {
public:
    engine::Node* fish = nullptr;  // raw; the image of its child 0 is the cooked fish

    void _OnDragCloud();

    static void describe(engine::TypeBuilder<level5>& t);

protected:
    void onCreated() override;
    void onStarted() override;
    void onFrame() override;

private:
    // Clouds a and b float together into c, which then shows and can be dragged.
    void createCloud(engine::Node* a, engine::Node* b, engine::Node* c);
    void MergeSmallClouds(engine::Node* a, engine::Node* b);
    void Storm();
    void Lightning();
    void LightTheFire();
    void FishCooked();

    // Found by name when the level is made.
    engine::Node* CloudAleve1 = nullptr;
    engine::Node* CloudAleve2 = nullptr;
    engine::Node* CloudAleve3 = nullptr;
    engine::Node* CloudB = nullptr;
    engine::Node* CloudC = nullptr;
    engine::Node* flashing = nullptr;
    engine::Node* fire = nullptr;  // child 0 of the fire stand
    engine::Image* cookedFish = nullptr;
    engine::Image* happyGirl = nullptr;  // the image of the girl's child 0

    engine::Vec2 Cpos;                  // where the storm cloud floats back to
    std::vector<engine::Node*> clouds;  // the small clouds not merged yet, in order
    bool CloudBEnable = false;          // the first merge is done
    bool CloudCMove = false;            // the storm has begun
    bool isGameOver = false;
};

ENGINE_REGISTER(level5);

namespace {

constexpr float kMergeSeconds = 0.4f;
constexpr float kStormDelay = 0.2f;
constexpr float kFloatBackSeconds = 0.4f;
constexpr float kGrowSeconds = 0.2f;  // the lightning, then the fire
constexpr float kCookSeconds = 0.2f;
constexpr engine::Vec3 kFlatFull{1, 1, 0};

}  // namespace

void level5::describe(engine::TypeBuilder<level5>& t) {
    using K = engine::ComponentKind;
    t.field("fish", &level5::fish).needs(K::Image);
    t.find("@fish/#0", &level5::cookedFish);
    t.find("CloudAleve1", &level5::CloudAleve1).needs(K::Image, K::Drag);
    t.find("CloudAleve2", &level5::CloudAleve2).needs(K::Image, K::Drag);
    t.find("CloudAleve3", &level5::CloudAleve3).needs(K::Image, K::Drag);
    t.find("CloudB", &level5::CloudB).needs(K::Image, K::Drag);
    t.find("CloudC", &level5::CloudC).needs(K::Image, K::Drag);
    t.find("flashing", &level5::flashing).needs(K::Image);
    t.find("FireStand/#0", &level5::fire).needs(K::Image);
    t.find("girl/#0", &level5::happyGirl);
    t.method("_OnDragCloud", &level5::_OnDragCloud);
}

void level5::onCreated() {
    Cpos = CloudC->anchoredPosition();
    clouds = {CloudAleve1, CloudAleve2, CloudAleve3};
}

void level5::onStarted() {
    GameState::GameStart();
    isGameOver = false;
}

void level5::createCloud(engine::Node* a, engine::Node* b, engine::Node* c) {
    engine::Vec2 m = (a->anchoredPosition() + b->anchoredPosition()) / 2;
    a->drag()->setEnabled(false);
    b->drag()->setEnabled(false);
    c->setAnchoredPosition(m);
    engine::tween::anchoredPos(*a, c->anchoredPosition(), kMergeSeconds);
    engine::tween::anchoredPos(*b, c->anchoredPosition(), kMergeSeconds).onComplete(this, [a, b, c] {
        a->image()->setEnabled(false);
        b->image()->setEnabled(false);
        c->image()->setEnabled(true);
        c->drag()->setEnabled(true);
    });
}

void level5::_OnDragCloud() {
    if (!CloudBEnable) {
        engine::logInfo("小云朵");
        // The pairs (0, 1), (1, 2) ... and the last with the first; the first that touch merge.
        int last = static_cast<int>(clouds.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            engine::Node* next = clouds[i == last ? 0 : i + 1];
            if (!LevelContract::checkLimits(*clouds[i], *next)) continue;
            MergeSmallClouds(clouds[i], next);
            return;
        }
        return;
    }
    for (engine::Node* cloud : clouds) {
        if (!LevelContract::checkLimits(*cloud, *CloudB)) continue;
        VibratorManager::Trigger(HapticTypes::LightImpact);
        createCloud(cloud, CloudB, CloudC);
        std::erase(clouds, cloud);
        return;
    }
}

void level5::MergeSmallClouds(engine::Node* a, engine::Node* b) {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    createCloud(a, b, CloudB);
    std::erase(clouds, a);
    std::erase(clouds, b);
    CloudBEnable = true;
}

void level5::onFrame() {
    if (isGameOver || CloudCMove || !CloudC->image()->enabled()) return;
    CloudC->drag()->setEnabled(false);
    CloudCMove = true;
    after(kStormDelay, [this] { Storm(); });
}

void level5::Storm() {
    engine::tween::anchoredPos(*CloudC, Cpos, kFloatBackSeconds).onComplete(this, [this] { Lightning(); });
}

void level5::Lightning() {
    flashing->setLocalScale({0, 0, 0});
    flashing->image()->setEnabled(true);
    VibratorManager::Trigger(HapticTypes::MediumImpact);
    engine::tween::scale(*flashing, kFlatFull, kGrowSeconds).onComplete(this, [this] { LightTheFire(); });
}

void level5::LightTheFire() {
    flashing->setActive(false);
    fire->image()->setEnabled(true);
    engine::tween::scale(*fire, kFlatFull, kGrowSeconds).onComplete(this, [this] {
        after(kCookSeconds, [this] { FishCooked(); });
    });
}

void level5::FishCooked() {
    fish->image()->setEnabled(false);
    cookedFish->setEnabled(true);
    happyGirl->setEnabled(true);
    isGameOver = true;
    LevelContract::LevelPass();
}
