#pragma once
// A line through points in its node's own space, drawn as a band with round
// joins and flat ends. Its width and colour run from the start's to the end's
// along its length. Within what one camera shows, a higher drawing order
// draws later (pictures count as order 0); outside any camera a line draws
// in tree order.
#include <vector>

#include "engine/components.h"
#include "engine/math.h"

namespace engine {

// How a line is painted beyond its own colours: the material's colour
// multiplies them, and an emission makes the line glow in its colour.
struct LineMaterial {
    Color color;
    bool emission = false;
    Color emissionColor{0, 0, 0, 1};
    bool operator==(const LineMaterial&) const = default;
};

class Polyline : public Component {
public:
    using Component::Component;
    std::vector<Vec2> points;
    float startWidth = 1, endWidth = 1;
    Color startColor, endColor;
    LineMaterial material;
    int drawingOrder = 0;

    float length() const;
};

}  // namespace engine
