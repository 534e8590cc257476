#include "props/fish.h"

#include <cstdint>
#include <string>

#include "engine/random.h"
#include "engine/scene.h"
#include "engine/tween.h"

ENGINE_REGISTER(Fish);

namespace {

constexpr float kSwimSeconds = 0.4f;

// A real number in [min, max], both ends possible (2^24 + 1 evenly spaced
// values), from the game's seeded source.
float rangeInclusive(float min, float max) {
    constexpr uint64_t kSteps = uint64_t{1} << 24;
    uint64_t k = engine::random().next() % (kSteps + 1);
    return min + (max - min) * static_cast<float>(k) / static_cast<float>(kSteps);
}

}  // namespace

void Fish::describe(engine::TypeBuilder<Fish>& t) {
    t.field("fishMovePosS", &Fish::fishMovePosS).required();
    t.find("", &Fish::fishBtn);
    t.find("", &Fish::fish);
    t.find("#0/#0", &Fish::oxygen);
}

void Fish::onCreated() {
    fishBtn->onClick.removeAll();
    fishBtn->onClick.add(this, [this] { Dart(); });
}

void Fish::Dart() {
    // Truncated: 0 to 3 pick a spot, and only the very top of the range, 4, stays.
    switch (static_cast<int>(rangeInclusive(0, 4))) {
    case 0:
        oxygen->setEnabled(true);
        MoveTo(0);
        break;
    case 1:
        oxygen->setEnabled(false);
        MoveTo(1);
        break;
    case 2:
        oxygen->setEnabled(false);
        MoveTo(2);
        break;
    case 3:
        oxygen->setEnabled(true);
        MoveTo(3);
        break;
    default: break;
    }
}

void Fish::MoveTo(int spot) {
    if (spot >= static_cast<int>(fishMovePosS.size())) {
        engine::logError(node().path() + ": Fish: no spot " + std::to_string(spot) + " among fishMovePosS");
        return;
    }
    engine::Node& to = *fishMovePosS[static_cast<size_t>(spot)];
    fishBtn->setEnabled(false);
    // It faces the way it swims: as drawn when the spot lies to its left, mirrored otherwise.
    if (engine::Node* body = fish->child(0)) {
        engine::Vec3 turn = body->rawLocalRotation();
        turn.y = fish->anchoredPosition().x - to.anchoredPosition().x > 0 ? 0.0f : 180.0f;
        body->setLocalRotation(turn);
    }
    engine::tween::anchoredPos(*fish, to.anchoredPosition(), kSwimSeconds).onComplete(this, [this] {
        fishBtn->setEnabled(true);
    });
}
