#pragma once
// Vector shapes rasterised once into textures at the size they are drawn
// (in steps of a few percent), so that a frame only copies pictures.
#include <SDL.h>

#include <string>
#include <tuple>

#include "engine/math.h"
#include "platform/sdl/expiring_map.h"
#include "platform/sdl/sprite_catalogue.h"

namespace platform::sdl {

class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    struct Picture {
        SDL_Texture* texture = nullptr;
        // The texture's box as fractions of the node's rectangle: lines and
        // strokes may reach past it.
        engine::Vec2 min, size;
    };
    // The shape for a rectangle of `pixels` on screen, at `pixelsPerUnit`.
    const Picture& get(const std::string& name, const SpriteDef& def, engine::Vec2 pixels, float pixelsPerUnit);
    void endFrame() { pictures_.endFrame(120); }
    size_t size() const { return pictures_.size(); }

private:
    struct Key {
        std::string name;
        int w, h, scale;
        auto tie() const { return std::tie(name, w, h, scale); }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
    };
    static void release(Picture& p);
    Picture rasterise(const SpriteDef& def, int w, int h, float pixelsPerUnit) const;

    SDL_Renderer* renderer_;
    ExpiringMap<Key, Picture> pictures_{&ShapeCache::release};
};

// A size in pixels rounded up to a step of about 3%, so that nearby sizes
// share a texture.
int pixelStep(float pixels);

}  // namespace platform::sdl
