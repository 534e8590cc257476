/*
 * Counts `timer` down, then swaps the two pictures and starts a drift. The template's `timer` sets
 * only the first wait.
 */
#include "props/jellyfish.h"

#include "engine/scene.h"
#include "engine/tween.h"

ENGINE_REGISTER(Jellyfish);

namespace {
constexpr float kRise = 10, kDriftSeconds = 1;
}

void Jellyfish::describe(engine::TypeBuilder<Jellyfish>& t) {
    t.field("timer", &Jellyfish::timer);
    t.find("#0", &Jellyfish::jellyfishDown);
    t.find("#1", &Jellyfish::jellyfishUp);
}

void Jellyfish::onCreated() {
    _rect = &node();
    _oldPos = _rect->anchoredPosition();
}

void Jellyfish::onFrame() {
    timer -= scene().deltaTime();
    if (timer > 0) return;
    bool wasDown = jellyfishDown->enabled();
    jellyfishDown->setEnabled(!wasDown);
    jellyfishUp->setEnabled(wasDown);
    // Both targets are measured from the position at creation, so repeated bobs add up to no
    // drift.
    engine::tween::anchoredY(*_rect, wasDown ? _oldPos.y + kRise : _oldPos.y, kDriftSeconds);
    timer = kPeriod;
}
