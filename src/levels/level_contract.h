#pragma once
// What every level shares: the pass and fail sequences and the geometric
// tests with which levels decide whether a dragged thing reached its goal or
// a turned one its aim.
#include "engine/math.h"
#include "engine/node.h"

namespace LevelContract {

// Pulse, success verdict, and 2 s later close it and move to the
// level-passed screen (only if the level won is still the one played).
void LevelPass();
// Pulse, failure verdict, and 2 s later close it and reload the level.
void RestLevel();

// Overlap: |xA - xB| < (wA + wB) / 2 and |yA - yB| < (hA + hB) / 2, strict.
bool checkLimits(const engine::Node& a, const engine::Node& b);
// Point strictly inside A's rectangle centred on its anchored position.
bool IsInArea(const engine::Node& a, engine::Vec2 p);
// Anchored positions at most hA/2 + hB/2 apart; widths play no part.
bool IsReduisArea(const engine::Node& a, const engine::Node& b);
// Aim: the z angles of the two local rotations, each read in [0, 360), lie
// less than `value` apart along the circle. With symmetry a half turn looks
// the same: both are taken modulo 180 and may be `value` apart at most, the
// difference not wrapped (175 and 5 stay 170 apart).
bool checkRota(const engine::Node& tag1, const engine::Node& tag2, float value, bool isSymmetry = false);

}  // namespace LevelContract
