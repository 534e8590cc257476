/*
 * Opens in the form that boxType names, so boxType must be set before the node is activated.
 * Enabling arranges the panels and turns the mask's picture on, and disabling turns it off. The
 * close button and the finished video both end by deactivating the node. The video's reward
 * arrives through a callback built once at creation and handed to the advertising service at each
 * press of the watch button.
 */
#include "ui/tips_box.h"

#include <string>

#include "core/data.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "services/ui_labels.h"
#include "services/vibrator_manager.h"

ENGINE_REGISTER(TipsBox);

namespace {

engine::Text* textOf(const engine::Ref<engine::Node>& label) {
    engine::Node* n = label.get();
    return n ? n->text() : nullptr;
}

void setActive(const engine::Ref<engine::Node>& n, bool on) {
    if (engine::Node* node = n.get()) node->setActive(on);
}

}  // namespace

void TipsBox::describe(engine::TypeBuilder<TipsBox>& t) {
    t.field("boxType", &TipsBox::boxType);
    t.method("_OnWatchBtn", &TipsBox::_OnWatchBtn);
    t.method("_OnCloseBtn", &TipsBox::_OnCloseBtn);
}

void TipsBox::onCreated() {
    mask = node().find("TipsMask");
    videoBox = node().find("videoBox");
    watchBtn = node().find("WatchButton");
    tipsBox = node().find("tipsBox");
    if (engine::Node* panel = tipsBox.get()) {
        // Looked up inside tipsBox; without that panel both stay empty and OpenTipsBox leaves the
        // texts alone.
        title = panel->find("title");
        tipBody = panel->find("tipBody");
    }
    const std::string where = node().path() + ": TipsBox ";
    if (!mask || !mask->image()) engine::logError(where + "needs an image TipsMask");
    if (!videoBox || !watchBtn || !tipsBox) engine::logError(where + "needs videoBox, WatchButton and tipsBox");
    if (!textOf(title) || !textOf(tipBody)) engine::logError(where + "needs labels title and tipBody in tipsBox");
    _action = CalvenorAdvertesment::FinishAction("TipsBox.UpCoin", this, [this] { UpCoin(); });
}

void TipsBox::onEnabled() {
    if (boxType == BoxType::watchvideo)
        OpenVideoBox();
    else
        OpenTipsBox(boxType);
    showMask(true);
}

void TipsBox::onDisabled() { showMask(false); }

// Switches the image component and leaves the TipsMask node itself active.
void TipsBox::showMask(bool on) {
    if (engine::Node* n = mask.get(); n && n->image()) n->image()->setEnabled(on);
}

void TipsBox::showForm(bool video) {
    setActive(videoBox, video);
    setActive(watchBtn, video);
    setActive(tipsBox, !video);
}

void TipsBox::OpenVideoBox() { showForm(true); }

void TipsBox::OpenTipsBox(BoxType kind) {
    engine::Text* heading = textOf(title);
    engine::Text* body = textOf(tipBody);
    // With another kind or a missing label the texts stay as they were, and the tip form still
    // opens.
    if (heading && body && (kind == BoxType::tip1 || kind == BoxType::tip2)) {
        bool first = kind == BoxType::tip1;
        LevelType world = Data::GetCurType();
        heading->text = UiLabels::Text(first ? "tips.tip1" : "tips.tip2");
        body->text = Data::GetTipBody(world, Data::GetCurLevel(world), first ? TipsType::tip1 : TipsType::tip2);
    }
    showForm(false);
}

void TipsBox::_OnWatchBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    engine::logInfo("正在观看视频");
    CalvenorAdvertesment* ads = CalvenorAdvertesment::_instance.get();
    // Without the service the dialog stays open and no coins are added.
    if (!ads) {
        engine::logError(node().path() + ": no advertising service");
        return;
    }
    ads->ShowRewardVideo("SerchCoin", _action);
}

void TipsBox::UpCoin() {
    Data::UpCoin(CoinType::video);
    engine::logInfo("视频播放完毕");
    // Deactivating runs onDisabled, which takes the mask away as well.
    node().setActive(false);
}

void TipsBox::_OnCloseBtn() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    node().setActive(false);
}
