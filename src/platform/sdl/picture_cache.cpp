#include "platform/sdl/picture_cache.h"

#include <cmath>
#include <iterator>

namespace platform::sdl {

namespace {

// How far a stand-in's size is from the size asked for; a smaller picture,
// blown up, looks worse than a larger one scaled down.
float distance(const PictureKey& want, const PictureKey& have) {
    auto ratio = [](int a, int b) { return a > 0 && b > 0 ? std::log(static_cast<float>(b) / static_cast<float>(a)) : 0.0f; };
    float d = ratio(want.w, have.w) + ratio(want.h, have.h);
    return d < 0 ? -1.5f * d : d;
}

}  // namespace

PictureCache::~PictureCache() {
    for (auto& [key, pic] : pictures_) atlas_.release(pic.slot);
}

const PictureCache::Picture* PictureCache::exact(const PictureKey& key) {
    auto it = pictures_.find(key);
    if (it == pictures_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second;
}

const PictureCache::Picture* PictureCache::nearest(const PictureKey& key) {
    auto at = pictures_.lower_bound(key);
    Picture* best = nullptr;
    float bestDistance = 0;
    auto consider = [&](std::map<PictureKey, Picture>::iterator it) {
        if (!it->second.slot.texture) return;
        float d = distance(key, it->first);
        if (!best || d < bestDistance) best = &it->second, bestDistance = d;
    };
    for (auto it = at; it != pictures_.end() && it->first.sameFamily(key); ++it) consider(it);
    for (auto it = at; it != pictures_.begin() && std::prev(it)->first.sameFamily(key);) consider(--it);
    if (best) best->lastUsed = frame_;
    return best;
}

void PictureCache::request(const PictureKey& key, PicturePainters::Priority priority) {
    if (!pictures_.count(key)) painters_.request(key, priority);
}

void PictureCache::collect() {
    for (auto& [key, painted] : painters_.take()) {
        Picture pic;
        if (painted.surface) {
            pic.slot = atlas_.place(painted.surface);
            pic.w = painted.surface->w;
            pic.h = painted.surface->h;
            SDL_FreeSurface(painted.surface);
        }
        pic.keyW = key.w;
        pic.keyH = key.h;
        pic.min = painted.min;
        pic.size = painted.size;
        pic.opaque = painted.opaque;
        pic.id = nextId_++;
        pic.lastUsed = frame_;
        auto [it, fresh] = pictures_.try_emplace(key, pic);
        if (!fresh) {  // asked for again after it was let go, and painted twice
            atlas_.release(it->second.slot);
            it->second = pic;
        }
    }
}

void PictureCache::endFrame(long frames) {
    ++frame_;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsed > frames && !kept_.count(it->first)) {
            atlas_.release(it->second.slot);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform::sdl
