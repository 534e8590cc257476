#pragma once
// The HUD laid over the level being played: coins, level number and title,
// the two tips bought with coins, a paid skip, a coin video, the ways back
// to the start screen and to the level grid, and the verdict dialog.
#include <cstdint>

#include "core/mono_singleton.h"
#include "engine/components.h"
#include "engine/math.h"
#include "engine/registry.h"
#include "ui/coin_counter.h"

enum class BoxType : int32_t;

class GameUI : public MonoSingleton<GameUI> {
public:
    engine::Text* TipsTxt = nullptr;      // coin balance
    engine::Node* OneTipsTxt = nullptr;   // price tag of the first tip
    engine::Node* TwoTipsTxt = nullptr;   // price tag of the second tip, a child of its button
    engine::Node* TipsBox = nullptr;      // the tips dialog, carrying the TipsBox behaviour
    engine::Node* YesOrNo = nullptr;      // verdict dialog: child 0 success, child 1 failure
    engine::Text* levelTxt = nullptr;
    engine::Text* levelTipsTxt = nullptr;

    // Level number, title, tip buttons and the verdict dialog's place, for
    // the current level of the current world.
    void RefreshHud();
    // The verdict dialog: opened with the success or the failure picture.
    void OK();
    void No();
    void CloseYesOrNo();

    void _OnBackMainBtn();
    void _OnLevelShowBtn();
    void _OnVedioBtn();
    void _OnOneTipsBtn();
    void _OnTwoTipsBtn();
    void _OnNextBtn();
    // A press on the second tip button while it is greyed out: the button
    // itself ignores it, so the HUD answers with a shake and a note.
    void _OnClickLockedTwoTips();

    static void describe(engine::TypeBuilder<GameUI>& t);

protected:
    void onCreated() override;
    void onEnabled() override;
    void onStarted() override;
    void onFrame() override;
    void onDisabled() override;

private:
    // A field the scene left unset: logged, and the caller stops.
    bool missing(const void* field, const char* name) const;
    void HideTipsBox();
    // Shows the tips dialog in the given form.
    void ShowTipsBox(BoxType form);
    void OpenYesOrNo(bool success);
    // The coin pill shakes when the balance is too low for a purchase.
    void ShakeCoins();

    engine::Image* TowBtnImg = nullptr;  // the second tip button's image and button
    engine::Button* towBtn = nullptr;
    engine::Color color = engine::Color::rgba8(153, 153, 153, 150);  // greyed out
    bool isOneTxt = false;  // the first tip of this level is bought
    bool istwoTxt = false;
    CoinCounter coins;
};
