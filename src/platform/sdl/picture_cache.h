#pragma once
// The renderer's pictures: painted by the painters' threads, uploaded into
// the atlas a little each frame, kept there while they are drawn (or
// prepared for a screen still to show), and let go when neither. A picture
// not painted yet at the size asked for may stand in at another size of its
// family (the same SVG, shape or label) for the frames until it is.
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "platform/sdl/atlas.h"
#include "platform/sdl/painters.h"
#include "platform/sdl/picture.h"

namespace platform::sdl {

class PictureCache {
public:
    PictureCache(SDL_Renderer* renderer, PicturePainters& painters) : atlas_(renderer), painters_(painters) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    struct Picture {
        Atlas::Slot slot;              // slot.texture null: nothing to draw
        int w = 0, h = 0;              // pixels
        int keyW = 0, keyH = 0;        // the size it was painted for (a label's font pixels)
        engine::Vec2 min{0, 0}, size{1, 1};  // PaintedPicture's box
        bool opaque = false;
        uint64_t id = 0;               // a new id for every picture made
        long lastUsed = 0;
    };
    // The painted picture for the key, marked as used; nullptr when there is none.
    const Picture* exact(const PictureKey& key);
    // The painted picture of the key's family nearest its size (larger
    // ones first), marked as used; nullptr when the family has none.
    const Picture* nearest(const PictureKey& key);
    // Asks the painters for a picture neither painted nor on its way; one
    // painted and waiting for its upload, asked for Now, goes up next.
    void request(const PictureKey& key, PicturePainters::Priority priority);

    // Takes what the painters finished, to be uploaded.
    void collect();
    // Uploads what was collected, a band of rows at a time, until `budget`
    // has gone by (nothing more starts after it); everything without one.
    void upload(std::optional<std::chrono::duration<double, std::milli>> budget = std::nullopt);
    // Pictures kept while unused (what a screen still to show needs).
    void keep(std::set<PictureKey> keys) { kept_ = std::move(keys); }
    // Lets go of what was not used in the last `frames` frames nor kept.
    void endFrame(long frames = 120);

    size_t size() const { return pictures_.size(); }
    const Atlas& atlas() const { return atlas_; }

private:
    // A painted picture on its way into the atlas.
    struct Upload {
        PictureKey key;
        PaintedPicture painted;
        Atlas::Slot slot;
        int rows = -1;  // uploaded so far; -1: no room reserved yet
    };
    bool makesTexture(const Upload& up) const;
    // Uploads the next band of the front picture; true when that finished it.
    bool uploadBand();
    void finish(Upload& up);

    Atlas atlas_;
    PicturePainters& painters_;
    std::map<PictureKey, Picture> pictures_;  // a family's sizes lie together
    std::deque<Upload> ready_;  // front first
    std::set<PictureKey> kept_;
    long frame_ = 0;
    uint64_t nextId_ = 1;
};

}  // namespace platform::sdl
