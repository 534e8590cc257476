/*
 * Drives the HUD over a level. onCreated reaches the second tip button through its price tag,
 * RefreshHud fills the labels, the tip buttons and the verdict dialog's place from Data, and
 * onFrame feeds the balance to the coin counter. The tip handlers open a tip already bought or try
 * to buy it; a refused purchase shakes the coins and opens the video form of the tips dialog.
 * isOneTxt and istwoTxt cache what is bought for the current level, so RefreshHud has to run again
 * after the level changes.
 */
#include "ui/game_ui.h"

#include <string>

#include "core/data.h"
#include "core/game_state.h"
#include "core/level_manger.h"
#include "core/ui_manager.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "services/ui_labels.h"
#include "services/vibrator_manager.h"
#include "ui/feedback.h"
#include "ui/note_toast.h"
#include "ui/tips_box.h"

ENGINE_REGISTER(GameUI);

namespace {

constexpr float kBounceScale = 1.5f;
constexpr float kBounceSeconds = 0.8f;

// The verdict dialog sits higher on the Desert Island levels whose scenes need it.
float verdictY(int saraLevel) {
    if (saraLevel == 2) return 180;
    if (saraLevel == 4 || saraLevel == 19) return 80;
    return 0;
}

}  // namespace

void GameUI::describe(engine::TypeBuilder<GameUI>& t) {
    t.field("TipsTxt", &GameUI::TipsTxt);
    t.field("OneTipsTxt", &GameUI::OneTipsTxt);
    t.field("TwoTipsTxt", &GameUI::TwoTipsTxt);
    t.field("TipsBox", &GameUI::TipsBox);
    t.field("YesOrNo", &GameUI::YesOrNo);
    t.field("levelTxt", &GameUI::levelTxt);
    t.field("levelTipsTxt", &GameUI::levelTipsTxt);
    t.method("_OnBackMainBtn", &GameUI::_OnBackMainBtn);
    t.method("_OnLevelShowBtn", &GameUI::_OnLevelShowBtn);
    t.method("_OnVedioBtn", &GameUI::_OnVedioBtn);
    t.method("_OnOneTipsBtn", &GameUI::_OnOneTipsBtn);
    t.method("_OnTwoTipsBtn", &GameUI::_OnTwoTipsBtn);
    t.method("_OnNextBtn", &GameUI::_OnNextBtn);
    t.method("_OnClickLockedTwoTips", &GameUI::_OnClickLockedTwoTips);
}

// Returns true for a null field, so callers can chain checks with ||; the chain stops at the first
// unset field and logs only that one.
bool GameUI::missing(const void* field, const char* name) const {
    if (field) return false;
    engine::logError(node().path() + ": GameUI." + name + " is not set");
    return true;
}

void GameUI::onCreated() {
    if (missing(TwoTipsTxt, "TwoTipsTxt")) return;
    // The button has no scene field of its own. If the tag has no parent, both pointers stay null
    // and RefreshHud stops at its checks.
    if (engine::Node* button = TwoTipsTxt->parent()) {
        TowBtnImg = button->image();
        towBtn = button->button();
    }
}

void GameUI::onEnabled() { RefreshHud(); }

// Closes both dialogs, whatever state the scene data left them in, before the HUD is filled.
void GameUI::onStarted() {
    HideTipsBox();
    CloseYesOrNo();
    RefreshHud();
}

// Polling picks up a change of balance wherever it was made; no purchase or reward handler here
// has to update the label.
void GameUI::onFrame() { coins.Show(TipsTxt, Data::GetCoin()); }

void GameUI::onDisabled() { HideTipsBox(); }

void GameUI::HideTipsBox() {
    if (TipsBox) TipsBox->setActive(false);
}

void GameUI::ShowTipsBox(BoxType form) {
    if (missing(TipsBox, "TipsBox")) return;
    // The leading :: is needed to name the class, because inside GameUI the bare name TipsBox
    // means the node field.
    auto* dialog = TipsBox->behaviour<::TipsBox>();
    if (!dialog) {
        engine::logError(TipsBox->path() + ": no TipsBox behaviour");
        return;
    }
    // The dialog reads its form when it is enabled; an open one keeps its form.
    dialog->boxType = form;
    TipsBox->setActive(true);
}

void GameUI::OK() { OpenYesOrNo(true); }

void GameUI::No() { OpenYesOrNo(false); }

void GameUI::OpenYesOrNo(bool success) {
    if (missing(YesOrNo, "YesOrNo")) return;
    engine::Node* pictureOk = YesOrNo->child(0);
    engine::Node* pictureNo = YesOrNo->child(1);
    // Tested before the dialog is activated, so an incomplete one stays as it was, and the loop
    // below can use both images without a check.
    if (!pictureOk || !pictureNo || !pictureOk->image() || !pictureNo->image()) {
        engine::logError(node().path() + ": GameUI.YesOrNo needs two children with images");
        return;
    }
    YesOrNo->setActive(true);
    // A picture's icon and caption show with it.
    for (auto [picture, shown] : {std::pair{pictureOk, success}, {pictureNo, !success}}) {
        // With success true, the first picture is shown and the second hidden. The image and the
        // children are switched separately; the picture node itself is left as it is.
        picture->image()->setEnabled(shown);
        for (int i = 0; i < picture->childCount(); ++i) picture->child(i)->setActive(shown);
    }
    // The dialog ends at scale 1.5 and stays there while it is open; CloseYesOrNo puts it back to
    // 1.
    engine::tween::scale(*YesOrNo, {kBounceScale, kBounceScale, 1}, kBounceSeconds).ease(engine::Ease::OutBounce);
}

void GameUI::CloseYesOrNo() {
    if (missing(YesOrNo, "YesOrNo")) return;
    // A bounce still running would grow the closed dialog again: the next
    // verdict must start from scale 1.
    engine::tween::killAll(*YesOrNo);
    YesOrNo->setActive(false);
    YesOrNo->setLocalScale({1, 1, 1});
}

void GameUI::RefreshHud() {
    // Every pointer used below is tested before the first write, so one unset field leaves the
    // whole HUD unchanged instead of half filled.
    if (missing(levelTxt, "levelTxt") || missing(levelTipsTxt, "levelTipsTxt") || missing(OneTipsTxt, "OneTipsTxt") ||
        missing(TwoTipsTxt, "TwoTipsTxt") || missing(towBtn, "the second tip button") ||
        missing(TowBtnImg, "the second tip button's image") || missing(YesOrNo, "YesOrNo"))
        return;
    LevelType world = Data::GetCurType();
    int level = Data::GetCurLevel(world);
    levelTxt->text = UiLabels::Text("hud.level", level);
    levelTipsTxt->text = Data::GetTipBody(world, level, TipsType::title);

    // The second tip can only be bought after the first.
    isOneTxt = Data::isOpenTips(TipsType::tip1);
    OneTipsTxt->setActive(!isOneTxt);
    towBtn->setEnabled(isOneTxt);
    TowBtnImg->color = isOneTxt ? engine::Color::white() : color;

    istwoTxt = Data::isOpenTips(TipsType::tip2);
    TwoTipsTxt->setActive(!istwoTxt);

    YesOrNo->setAnchoredPosition({0, verdictY(Data::GetCurLevel(LevelType::Sara))});
}

void GameUI::_OnBackMainBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // The level stays under the hidden level node until the next load.
    GameState::GameNone();
    UIManager::Instance()->ShowStartUI();
}

void GameUI::_OnLevelShowBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    GameState::GameNone();
    UIManager::Instance()->ShowLevelsUI();
}

void GameUI::_OnVedioBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    ShowTipsBox(BoxType::watchvideo);
}

void GameUI::_OnOneTipsBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // A tip already bought opens again without another call to BuyTip, so it is not paid for
    // twice.
    if (isOneTxt) {
        ShowTipsBox(BoxType::tip1);
        return;
    }
    if (Data::BuyTip(TipsType::tip1)) {
        isOneTxt = true;
        engine::logInfo("显示提示1");
        ShowTipsBox(BoxType::tip1);
        // Hides the price at once, without waiting for the next RefreshHud. The tag is tested
        // because the tip itself can be shown without it.
        if (OneTipsTxt) OneTipsTxt->setActive(false);
        return;
    }
    engine::logInfo("金币不足");
    VibratorManager::Trigger(HapticTypes::MediumImpact);
    ShakeCoins();
    // This handler sends its own LightImpact, so a refused purchase asks for three pulses in turn:
    // light, medium, light.
    _OnVedioBtn();
}

void GameUI::_OnTwoTipsBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    if (istwoTxt) {
        engine::logInfo("显示提示2");
        ShowTipsBox(BoxType::tip2);
        return;
    }
    if (Data::BuyTip(TipsType::tip2)) {
        istwoTxt = true;
        engine::logInfo("显示提示2");
        ShowTipsBox(BoxType::tip2);
        if (TwoTipsTxt) TwoTipsTxt->setActive(false);
        return;
    }
    // No MediumImpact on this path.
    ShakeCoins();
    _OnVedioBtn();
    engine::logInfo("金币不足");
}

void GameUI::_OnNextBtn() {
    Data::Batch skip;  // the coins and the level they buy are stored together
    // The next level loads only if the coin step succeeds; otherwise the level is left alone and
    // the player is offered the coin video.
    if (Data::UpCoin(CoinType::Next)) {
        // The skipped level counts as passed.
        LevelManger::Instance()->LoadNextLevel();
        GameState::GameLoad();
        VibratorManager::Trigger(HapticTypes::LightImpact);
        return;
    }
    ShakeCoins();
    _OnVedioBtn();
    engine::logInfo("金币不足");
    VibratorManager::Trigger(HapticTypes::MediumImpact);
}

void GameUI::_OnClickLockedTwoTips() {
    // An open button has taken the press itself.
    if (!towBtn || towBtn->enabled()) return;
    feedback::shakeNo(towBtn->node());
    engine::Node* note = node().find("Note");
    if (NoteToast* toast = note ? note->behaviour<NoteToast>() : nullptr)
        toast->Show(UiLabels::Text("note.secondTipLocked"));
    else
        engine::logError(node().path() + ": no NoteToast on a child Note");
}

void GameUI::ShakeCoins() {
    // The label's parent is shaken, so the pill moves together with its number. Without a label or
    // a parent nothing happens.
    if (engine::Node* pill = TipsTxt ? TipsTxt->node().parent() : nullptr) feedback::shakeNo(*pill);
}
