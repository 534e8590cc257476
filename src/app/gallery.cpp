/*
 * Builds the gallery's JSON in two passes: a recursive walk from the root picks out the nodes that
 * carry behaviours, and a tag search picks out the drawn lines. Both describe a node's place
 * through place(), so their numbers are rounded alike.
 */
#include "app/gallery.h"

#include <cmath>
#include <string>

#include "engine/scene.h"

namespace {

// Keeps three decimals: 1.23456 becomes 1.235. The sum is done in double so that the JSON prints
// the short number, not the long digits of a float.
double rounded(float v) { return std::round(static_cast<double>(v) * 1000) / 1000; }

nlohmann::json place(const engine::Node& n) {
    engine::Vec2 p = n.anchoredPosition();
    engine::Vec3 r = n.localRotation();
    return {{"pos", {rounded(p.x), rounded(p.y)}}, {"rotation", {rounded(r.x), rounded(r.y), rounded(r.z)}}};
}

// 1 for each shown picture below (and on) the node, 0 for each hidden one.
std::string shown(const engine::Node& n) {
    // A node without an image adds no digit. A shown picture with a hidden and a shown child gives
    // "101".
    std::string out = n.image() ? (n.image()->enabled() ? "1" : "0") : "";
    for (int i = 0; i < n.childCount(); ++i) out += shown(*n.child(i));
    return out;
}

}  // namespace

nlohmann::json galleryReport(engine::Scene& scene) {
    nlohmann::json props = nlohmann::json::object(), lines = nlohmann::json::array();
    auto walk = [&](auto& self, const engine::Node& n) -> void {
        if (!n.behaviours().empty()) {
            nlohmann::json entry = place(n);
            entry["shown"] = shown(n);
            props[n.path()] = entry;
        }
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i));
    };
    walk(walk, scene.root());
    for (engine::Node* line : scene.root().findTagged("Line")) {
        nlohmann::json entry = place(*line);
        entry["points"] = line->polyline() ? line->polyline()->points.size() : 0;
        entry["segments"] = line->childCount();
        lines.push_back(entry);
    }
    return {{"props", props}, {"lines", lines}};
}
