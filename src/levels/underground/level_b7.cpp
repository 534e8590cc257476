// Underground level 7: the girl is upset and asks to be left alone, her
// heartache shown as a row of broken hearts. Each time the player leaves the
// game and comes back (or steps out through the door), one heart fades; when
// the last has gone she is happy again.
#include <vector>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

class LevelB7 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;            // child 0 unhappy, child 1 happy
    std::vector<engine::Node*> hearts;       // in the order they go out; child 0 of each the lit picture
    engine::Node* isSay = nullptr;           // her speech bubble

    void OnClick();

    static void describe(engine::TypeBuilder<LevelB7>& t);

protected:
    void onStarted() override;
    void onFocus(bool focused) override;

private:
    engine::Image* girlUnhapplyImg = nullptr;
    engine::Image* girlHapplyImg = nullptr;
    int countHearts = 0;  // hearts gone out: the index of the next
};

ENGINE_REGISTER(LevelB7);

namespace {

constexpr float kCheerDelay = 0.2f;

}  // namespace

void LevelB7::describe(engine::TypeBuilder<LevelB7>& t) {
    t.field("girl", &LevelB7::girl).required();
    t.field("hearts", &LevelB7::hearts).required();
    t.field("isSay", &LevelB7::isSay).required();
    t.find("@girl/#0", &LevelB7::girlUnhapplyImg);
    t.find("@girl/#1", &LevelB7::girlHapplyImg);
    t.method("OnClick", &LevelB7::OnClick);
}

void LevelB7::onStarted() { GameState::GameStart(); }

// Every return to the game counts, whether or not its leaving was reported.
void LevelB7::onFocus(bool focused) {
    if (focused) OnClick();
}

void LevelB7::OnClick() {
    int total = static_cast<int>(hearts.size());
    if (countHearts >= total) return;
    engine::Node* lit = hearts[countHearts]->child(0);
    if (lit && lit->image() && lit->image()->enabled()) {
        lit->image()->setEnabled(false);
        countHearts += 1;
        VibratorManager::Trigger(HapticTypes::LightImpact);
    }
    if (countHearts < total) return;
    engine::logInfo("游戏结束");
    after(kCheerDelay, [this] {
        isSay->setActive(false);
        girlHapplyImg->setEnabled(true);
        girlUnhapplyImg->setEnabled(false);
        LevelContract::LevelPass();
    });
}
