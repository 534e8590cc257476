/*
 * Runs the panel shown after a passed level. onCreated finds the labels and builds the reward
 * callback once; onEnabled writes the closing line, changes the game state and may ask for an
 * interstitial. The next-level button advances the level and starts a load. The video button only
 * hands the callback to the advertising service, and coins are credited when that callback runs.
 */
#include "ui/game_pass_panel.h"

#include "core/data.h"
#include "core/game_state.h"
#include "core/level_manger.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "services/vibrator_manager.h"

ENGINE_REGISTER(GamePassPanel);

namespace {

// Passing the first two Desert Island levels never shows an interstitial.
bool interstitialAfter(LevelType world, int level) { return world != LevelType::Sara || level >= 3; }

CalvenorAdvertesment* adService() {
    CalvenorAdvertesment* ads = CalvenorAdvertesment::_instance.get();
    if (!ads) engine::logError("GamePassPanel: no advertising service");
    return ads;
}

}  // namespace

void GamePassPanel::describe(engine::TypeBuilder<GamePassPanel>& t) {
    t.method("_NextLeveL", &GamePassPanel::_NextLeveL);
    t.method("_WacthVdio", &GamePassPanel::_WacthVdio);
}

// An empty reference and a node without a text both give nullptr, so callers need a single test.
engine::Text* GamePassPanel::textOf(const engine::Ref<engine::Node>& label) {
    engine::Node* n = label.get();
    return n ? n->text() : nullptr;
}

void GamePassPanel::onCreated() {
    congratulationsTxt = node().find("CongratulationsTxt");
    endTxt = node().find("EndTxt");
    if (!textOf(congratulationsTxt)) engine::logError(node().path() + ": no text label CongratulationsTxt");
    if (!textOf(endTxt)) engine::logError(node().path() + ": no text label EndTxt");
    _action = CalvenorAdvertesment::FinishAction("GamePassPanel.UpCoin", this, [this] { UpCoin(); });
}

void GamePassPanel::onEnabled() {
    LevelType world = Data::GetCurType();
    int level = Data::GetCurLevel(world);
    // The current level has not moved on yet: this is the line of the level just passed.
    if (engine::Text* label = textOf(endTxt)) label->text = Data::GetTipBody(world, level, TipsType::endTxt);
    GameState::GameNone();
    engine::logInfo(std::string(GameState::Name(GameState::CurrentState())) + "当前状态");
    // Level 2 of Sara returns here; level 3 of Sara, or level 1 of another world, goes on to the
    // advertisement.
    if (!interstitialAfter(world, level)) return;
    if (CalvenorAdvertesment* ads = adService()) ads->ShowInter();
}

void GamePassPanel::_NextLeveL() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // The batch lives until the function returns, so it covers the state change as well as the
    // level step.
    Data::Batch credit;  // every key of the step to the next level, or none
    LevelManger::Instance()->LoadNextLevel();
    GameState::GameLoad();
}

void GamePassPanel::_WacthVdio() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    CalvenorAdvertesment* ads = adService();
    if (!ads) return;
    // No coins are added at this point; UpCoin does that from the stored action.
    ads->ShowRewardVideo("SerchCoin", _action);
    engine::logInfo("播放视频");
}

void GamePassPanel::SetTxt(const std::string& text) {
    if (engine::Text* label = textOf(congratulationsTxt)) label->text = text;
}

void GamePassPanel::UpCoin() {
    Data::UpCoin(CoinType::video);
    engine::logInfo("视频播放完毕");
}
