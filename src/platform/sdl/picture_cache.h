#pragma once
// The renderer's pictures: painted by the painters' threads, kept in the
// atlas while they are drawn (or prepared for a screen still to show), and
// let go when neither. A picture not painted yet at the size asked for may
// stand in at another size of its family (the same SVG, shape or label) for
// the frames until it is.
#include <SDL.h>

#include <cstdint>
#include <map>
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
    void request(const PictureKey& key, PicturePainters::Priority priority);
    bool pending(const PictureKey& key) const { return painters_.pending(key); }

    // Takes what the painters finished into the atlas.
    void collect();
    // Pictures kept while unused (what a screen still to show needs).
    void keep(std::set<PictureKey> keys) { kept_ = std::move(keys); }
    // Lets go of what was not used in the last `frames` frames nor kept.
    void endFrame(long frames = 120);

    size_t size() const { return pictures_.size(); }
    const Atlas& atlas() const { return atlas_; }

private:
    Atlas atlas_;
    PicturePainters& painters_;
    std::map<PictureKey, Picture> pictures_;  // a family's sizes lie together
    std::set<PictureKey> kept_;
    long frame_ = 0;
    uint64_t nextId_ = 1;
};

}  // namespace platform::sdl
