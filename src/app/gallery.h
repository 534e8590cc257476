#pragma once
// The prop gallery: a scene of its own (not the game's main scene) holding
// every scene prop live, for a person to try and a screenshot to show.
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

inline constexpr const char* kGalleryScene = "gallery/gallery.json";

// Where the gallery's props are and what they show, for --dump: each node
// with a behaviour (its place, turn and the pictures shown in it, in tree
// order) and each drawn line (its points and where its body has fallen to).
nlohmann::json galleryReport(engine::Scene& scene);
