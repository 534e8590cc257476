/*
 * Plays short tweens on nodes: a shake or a wobble as a refusal, and a fade that walks the tree
 * below a root. The two shakes first complete the tweens already on the node, so quick repeated
 * presses do not move it away from its place.
 */
#include "ui/feedback.h"

namespace feedback {

namespace {

constexpr float kShakeSeconds = 0.4f;
constexpr float kShakeUnits = 18;
constexpr float kWobbleDegrees = 5;
constexpr int kShakeVibrato = 14;
constexpr float kNoRandomness = 0;  // a plain back and forth

void fadeLabel(engine::Node& n, float alpha, float seconds, engine::Ease ease, float delay) {
    engine::Text* text = n.text();
    if (!text) return;
    auto get = [text] { return text->color.a; };
    auto set = [text](float a) {
        text->color.a = a;
        // Only the fill's alpha is read as the start; the outline takes the same value, so both
        // fade as one.
        text->outlineColor.a = a;
    };
    engine::tween::value(get, set, alpha, seconds, &n).ease(ease).delay(delay);
}

}  // namespace

void shakeNo(engine::Node& n) {
    engine::tween::killAll(n, true);
    engine::tween::shakePosition(n, kShakeSeconds, {kShakeUnits, 0}, kShakeVibrato, kNoRandomness);
}

void wobbleNo(engine::Node& n) {
    engine::tween::killAll(n, true);
    engine::tween::shakeRotation(n, kShakeSeconds, {0, 0, kWobbleDegrees}, kShakeVibrato, kNoRandomness);
}

void fadeDescendants(engine::Node& root, float alpha, float seconds, engine::Ease ease, float delay) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Node& child = *root.child(i);
        if (engine::Image* image = child.image()) engine::tween::alpha(*image, alpha, seconds).ease(ease).delay(delay);
        fadeLabel(child, alpha, seconds, ease, delay);
        // The delay is passed on unchanged, so deep nodes fade together with the upper ones.
        fadeDescendants(child, alpha, seconds, ease, delay);
    }
}

}  // namespace feedback
