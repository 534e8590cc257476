/*
 * Adds up the straight segments between neighbouring points; fewer than two points give 0.
 */
#include "engine/polyline.h"

namespace engine {

float Polyline::length() const {
    float total = 0;
    for (size_t i = 1; i < points.size(); ++i) total += distance(points[i - 1], points[i]);
    return total;
}

}  // namespace engine
