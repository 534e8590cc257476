/*
 * Taps glide the spider between two heights, while the late step sizes the thread from wherever
 * the spider is.
 */
#include "props/spider.h"

#include "engine/tween.h"
#include "services/vibrator_manager.h"

ENGINE_REGISTER(Spider);

namespace {
constexpr float kGlideSeconds = 0.4f;
}

void Spider::describe(engine::TypeBuilder<Spider>& t) {
    t.find("#0", &Spider::line);
    t.find("#1", &Spider::spider);
    t.find("#2", &Spider::spiderPos);
    t.find("", &Spider::spiderBtn);
}

void Spider::onCreated() {
    oldLenth = line->size().y;
    oldPos = spider->anchoredPosition();
    spiderBtn->onClick.removeAll();
    spiderBtn->onClick.add(this, [this] { Tap(); });
}

void Spider::onLateFrame() {
    // The thread grows by what the spider has dropped: 80 long at creation, it is 140 once the
    // spider is 60 lower.
    line->setSize({line->size().x, oldLenth + (oldPos.y - spider->anchoredPosition().y)});
}

void Spider::Tap() {
    VibratorManager::Trigger(HapticTypes::LightImpact);
    // Off until the glide completes, so two glides never overlap.
    spiderBtn->setEnabled(false);
    // The first tap after creation goes to where it already is; they alternate from then on.
    float to = isDown ? spiderPos->anchoredPosition().y : oldPos.y;
    // From here, true means the next tap lowers the spider, false that it raises it.
    isDown = !isDown;
    engine::tween::anchoredY(*spider, to, kGlideSeconds).onComplete(this, [this] { spiderBtn->setEnabled(true); });
}
