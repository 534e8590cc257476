#include "platform/sdl/picture_cache.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace platform::sdl {

namespace {

// Pixels a band of an upload holds: well under a millisecond's work.
constexpr int kBandPixels = 32 * 1024;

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
    for (Upload& up : ready_) {
        atlas_.release(up.slot);
        if (up.painted.surface) SDL_FreeSurface(up.painted.surface);
    }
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
    if (pictures_.count(key)) return;
    auto up = std::find_if(ready_.begin(), ready_.end(), [&](const Upload& u) { return u.key == key; });
    if (up == ready_.end()) {
        painters_.request(key, priority);
        return;
    }
    // Next, after the one going up now.
    auto next = ready_.begin() + (ready_.front().rows >= 0 ? 1 : 0);
    if (priority == PicturePainters::Priority::Now && up > next) std::rotate(next, up, up + 1);
}

void PictureCache::collect() {
    for (auto& [key, painted] : painters_.take()) ready_.push_back({std::move(key), painted, {}, -1});
}

bool PictureCache::makesTexture(const Upload& up) const {
    return up.rows < 0 && up.painted.surface && atlas_.makesTexture(up.painted.surface->w, up.painted.surface->h);
}

void PictureCache::upload(std::optional<std::chrono::duration<double, std::milli>> budget) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    if (!budget) {
        // All at once: the tallest first fill the atlas's shelves best.
        auto height = [](const Upload& u) { return u.painted.surface ? u.painted.surface->h : 0; };
        auto waiting = std::find_if(ready_.begin(), ready_.end(), [](const Upload& u) { return u.rows < 0; });
        std::stable_sort(waiting, ready_.end(), [&](const Upload& a, const Upload& b) { return height(a) > height(b); });
    }
    Clock::duration longest{};  // no step starts that would end past the budget if it took as long
    for (Clock::time_point now = start; !ready_.empty() && (!budget || now - start + longest < *budget);) {
        // Making a texture costs about a millisecond a megabyte: a frame with a budget makes one at
        // most, as the first thing it uploads, and uploads nothing after it.
        const bool making = budget && makesTexture(ready_.front());
        if (making && now != start) return;
        if (uploadBand()) ready_.pop_front();
        if (making) return;
        const Clock::time_point then = std::exchange(now, Clock::now());
        longest = std::max(longest, now - then);
    }
}

bool PictureCache::uploadBand() {
    Upload& up = ready_.front();
    SDL_Surface* s = up.painted.surface;
    if (s && up.rows < 0) {  // a step of its own, as it may make a texture
        up.slot = atlas_.reserve(s->w, s->h);
        up.rows = 0;
        if (up.slot.texture) return false;
    }
    if (s && up.slot.texture) {
        const int count = std::min(s->h - up.rows, std::max(1, kBandPixels / s->w));
        if (atlas_.upload(up.slot, s, up.rows, count)) {
            up.rows += count;
            if (up.rows < s->h) return false;
        } else {
            atlas_.release(up.slot);
            up.slot = {};
        }
    }
    finish(up);
    return true;
}

void PictureCache::finish(Upload& up) {
    Picture pic;
    pic.slot = up.slot;
    if (SDL_Surface* s = up.painted.surface) {
        pic.w = s->w;
        pic.h = s->h;
        SDL_FreeSurface(s);
    }
    pic.keyW = up.key.w;
    pic.keyH = up.key.h;
    pic.min = up.painted.min;
    pic.size = up.painted.size;
    pic.opaque = up.painted.opaque;
    pic.id = nextId_++;
    pic.lastUsed = frame_;
    auto [it, fresh] = pictures_.try_emplace(up.key, pic);
    if (!fresh) {  // asked for again after it was let go, and painted twice
        atlas_.release(it->second.slot);
        it->second = pic;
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
