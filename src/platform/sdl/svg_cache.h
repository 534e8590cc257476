#pragma once
// SVG pictures rasterised by SDL_image at the size they are drawn (in the
// shapes' steps of a few percent), so that vector art stays crisp at any size
// and a frame only copies textures.
#include <SDL.h>

#include <string>
#include <tuple>

#include "engine/math.h"
#include "platform/sdl/expiring_map.h"

namespace platform::sdl {

class SvgCache {
public:
    explicit SvgCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    struct Picture {
        SDL_Texture* texture = nullptr;  // null when the document cannot be drawn
        int width = 0, height = 0;       // of the texture: the picture's aspect
    };
    // The document `path` (its text `svg`) fitted into `pixels`, keeping its aspect.
    const Picture& get(const std::string& path, const std::string& svg, engine::Vec2 pixels);
    void endFrame() { pictures_.endFrame(120); }
    size_t size() const { return pictures_.size(); }

private:
    struct Key {
        std::string path;
        int w, h;
        auto tie() const { return std::tie(path, w, h); }
        bool operator<(const Key& o) const { return tie() < o.tie(); }
    };
    static void release(Picture& p);
    Picture rasterise(const std::string& svg, int w, int h) const;

    SDL_Renderer* renderer_;
    ExpiringMap<Key, Picture> pictures_{&SvgCache::release};
};

}  // namespace platform::sdl
