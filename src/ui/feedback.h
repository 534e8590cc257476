#pragma once
// Small motions the screens answer the player with.
#include "engine/node.h"
#include "engine/tween.h"

namespace feedback {

// A short sideways shake: "not now". A shake under way ends where it began first.
void shakeNo(engine::Node& n);
// The same answer as a wobble, for nodes a layout group places.
void wobbleNo(engine::Node& n);
// Fades every image and label below `root` (not root's own image) to `alpha`,
// after `delay` seconds.
void fadeDescendants(engine::Node& root, float alpha, float seconds, engine::Ease ease, float delay = 0);

}  // namespace feedback
