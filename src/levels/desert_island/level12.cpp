// Desert Island level 12: the girl waits by a date dial. Set its month and
// day to today's date, as the device has it, and press OK; any other date
// loses at the press.
#include <string>

#include "core/game_state.h"
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/registry.h"
#include "engine/scene.h"
#include "levels/level_contract.h"
#include "services/vibrator_manager.h"

// The four dial buttons change numM and numD, and Show copies them to the texts. The OK handler
// compares the numbers themselves with the device's date, so the texts are output only.
class level12 : public engine::Behaviour {
public:
    engine::Node* girl = nullptr;
    engine::Text* viewM = nullptr;
    engine::Button* addButtonM = nullptr;
    engine::Button* subButtonM = nullptr;
    engine::Text* viewD = nullptr;
    engine::Button* addButtonD = nullptr;
    engine::Button* subButtonD = nullptr;
    engine::Button* okButton = nullptr;
    // Both count from 1, as the date does. They are registered as fields in describe, and a
    // starting value should lie within 1 to 12 here and 1 to 31 for the day, since Show prints it
    // as it stands.
    int numM = 1;
    int numD = 1;

    static void describe(engine::TypeBuilder<level12>& t);

protected:
    void onCreated() override;
    void onStarted() override;

private:
    void OnAddMBtnClick();
    void OnAddDBtnClick();
    void OnSubMBtnClick();
    void OnSubDBtnClick();
    void OnOkBtnClick();
    void Show();

    engine::Image* happlygirl = nullptr;
};

ENGINE_REGISTER(level12);

namespace {

constexpr int kMonths = 12;
constexpr int kDays = 31;  // every month's dial goes to 31

// One step up or down a dial that runs 1 .. last and round again.
int turned(int value, int by, int last) { return (value - 1 + by + last) % last + 1; }

}  // namespace

void level12::describe(engine::TypeBuilder<level12>& t) {
    using K = engine::ComponentKind;
    t.field("girl", &level12::girl).required();
    t.field("viewM", &level12::viewM).required();
    t.field("addButtonM", &level12::addButtonM).required();
    t.field("subButtonM", &level12::subButtonM).required();
    t.field("viewD", &level12::viewD).required();
    t.field("addButtonD", &level12::addButtonD).required();
    t.field("subButtonD", &level12::subButtonD).required();
    t.field("okButton", &level12::okButton).required();
    t.field("numM", &level12::numM);
    t.field("numD", &level12::numD);
    // The path starts at the node in the girl field and takes its first child, so the order of her
    // children matters.
    t.find("@girl/#0", &level12::happlygirl).needs(K::Image);
}

void level12::onCreated() {
    // Clearing first leaves each button with this one handler, so a press moves a dial by a single
    // step. The handler is captured by value because bind's parameter is gone by the time a click
    // arrives.
    auto bind = [this](engine::Button* button, void (level12::*handler)()) {
        button->onClick.removeAll();
        button->onClick.add(this, [this, handler] { (this->*handler)(); });
    };
    bind(addButtonM, &level12::OnAddMBtnClick);
    bind(addButtonD, &level12::OnAddDBtnClick);
    bind(subButtonM, &level12::OnSubMBtnClick);
    bind(subButtonD, &level12::OnSubDBtnClick);
    bind(okButton, &level12::OnOkBtnClick);
}

void level12::onStarted() {
    // Puts the starting numbers on the dial before any press.
    Show();
    happlygirl->setEnabled(false);
    GameState::GameStart();
}

// The texts hold copies, so whatever changes numM or numD must call this afterwards.
void level12::Show() {
    viewD->text = std::to_string(numD);
    viewM->text = std::to_string(numM);
}

void level12::OnAddMBtnClick() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // From 12 this gives (12 - 1 + 1 + 12) % 12 + 1 = 1.
    numM = turned(numM, 1, kMonths);
    Show();
}

void level12::OnSubMBtnClick() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // From 1 this gives (1 - 1 - 1 + 12) % 12 + 1 = 12; adding the length of the dial keeps the
    // remainder from going negative.
    numM = turned(numM, -1, kMonths);
    Show();
}

void level12::OnAddDBtnClick() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // Wraps from 31 to 1 without touching the month.
    numD = turned(numD, 1, kDays);
    Show();
}

void level12::OnSubDBtnClick() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    numD = turned(numD, -1, kDays);
    Show();
}

void level12::OnOkBtnClick() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::Clock* clock = scene().platform().clock;
    // Without a clock the press neither passes nor loses, and the dial can still be turned.
    if (!clock) {
        engine::logError("level12: the device has no clock to read today's date from");
        return;
    }
    // Read at the press: a press just after midnight compares with the new day.
    engine::LocalDate today = clock->today();
    int m = today.month, d = today.day;
    engine::logInfo("当前日期" + std::to_string(m) + "月" + std::to_string(d) + "日");
    // Both numbers must match; the year plays no part.
    if (numM == m && numD == d) {
        happlygirl->setEnabled(true);
        LevelContract::LevelPass();
        engine::logInfo("恭喜过关!");
    } else {
        VibratorManager::Trigger(HapticTypes::Success);
        LevelContract::RestLevel();
        engine::logInfo("日期错误！");
    }
}
