#include "ui/game_ui.h"

#include <string>

#include "core/data.h"
#include "engine/node.h"
#include "engine/tween.h"

ENGINE_REGISTER(GameUI);

namespace {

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
}

bool GameUI::missing(const void* field, const char* name) const {
    if (field) return false;
    engine::logError(node().path() + ": GameUI." + name + " is not set");
    return true;
}

void GameUI::onCreated() {
    if (missing(TwoTipsTxt, "TwoTipsTxt")) return;
    if (engine::Node* button = TwoTipsTxt->parent()) {
        TowBtnImg = button->image();
        towBtn = button->button();
    }
}

void GameUI::onEnabled() { RefreshHud(); }

void GameUI::onStarted() {
    HideTipsBox();
    CloseYesOrNo();
    RefreshHud();
}

void GameUI::onFrame() {
    if (TipsTxt) TipsTxt->text = std::to_string(Data::GetCoin());
}

void GameUI::onDisabled() { HideTipsBox(); }

void GameUI::HideTipsBox() {
    if (TipsBox) TipsBox->setActive(false);
}

void GameUI::OK() { OpenYesOrNo(true); }

void GameUI::No() { OpenYesOrNo(false); }

void GameUI::OpenYesOrNo(bool success) {
    if (missing(YesOrNo, "YesOrNo")) return;
    engine::Node* pictureOk = YesOrNo->child(0);
    engine::Node* pictureNo = YesOrNo->child(1);
    if (!pictureOk || !pictureNo || !pictureOk->image() || !pictureNo->image()) {
        engine::logError(node().path() + ": GameUI.YesOrNo needs two children with images");
        return;
    }
    YesOrNo->setActive(true);
    pictureOk->image()->setEnabled(success);
    pictureNo->image()->setEnabled(!success);
    engine::tween::scale(*YesOrNo, {1.5f, 1.5f, 1}, 0.8f).ease(engine::Ease::OutBounce);
}

void GameUI::CloseYesOrNo() {
    if (missing(YesOrNo, "YesOrNo")) return;
    YesOrNo->setActive(false);
    YesOrNo->setLocalScale({1, 1, 1});
}

void GameUI::RefreshHud() {
    if (missing(levelTxt, "levelTxt") || missing(levelTipsTxt, "levelTipsTxt") || missing(OneTipsTxt, "OneTipsTxt") ||
        missing(TwoTipsTxt, "TwoTipsTxt") || missing(towBtn, "the second tip button") ||
        missing(TowBtnImg, "the second tip button's image") || missing(YesOrNo, "YesOrNo"))
        return;
    LevelType world = Data::GetCurType();
    int level = Data::GetCurLevel(world);
    levelTxt->text = "LEVEL " + std::to_string(level);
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
