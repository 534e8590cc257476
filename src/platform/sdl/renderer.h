#pragma once
// Paints the engine's draw list with an SDL renderer: the canvas scaled into
// its letterbox, sprites as pictures from the atlas (SVGs and shapes painted
// at the size shown), text labels, polylines, mask clipping (boxes by
// the clip rectangle, ellipses by cutting the triangles), and the haptic
// rings on top.
//
// A frame is first written down as the drawing it takes, then drawn. Where
// the output keeps its pixels from one frame to the next (SDL's software
// renderer) only what differs from the last frame is drawn again, so a
// still backdrop costs nothing after its first frame.
//
// Pictures are painted on the painters' threads. Every picture a frame needs
// is there before it is drawn; a window may instead hold a frame back (the
// last one stays on screen) while a new screen's pictures are painted, and
// let a picture at another size stand in while a sprite changes size.
#include <SDL.h>

#include <chrono>
#include <map>
#include <set>
#include <vector>

#include "engine/drawlist.h"
#include "platform/sdl/art.h"
#include "platform/sdl/canvas_mapping.h"
#include "platform/sdl/haptics.h"
#include "platform/sdl/mesh.h"
#include "platform/sdl/picture_cache.h"

namespace engine {
class Node;
}

namespace platform::sdl {

// Until the world paints its own background, the bars show this warm sand.
inline constexpr engine::Color kLetterboxColor = engine::Color::rgba8(250, 232, 200);

class Renderer {
public:
    enum class Pictures {
        Exact,     // every picture painted at the size shown before the frame is drawn
        Smoothly,  // a window: frames held or stand-ins used rather than waiting
    };
    // Frames a window holds back for a new screen's pictures before it waits for them.
    static constexpr int kHoldFrames = 30;
    // Frames a size is shown in a row, a stand-in drawn for it, before it is painted.
    static constexpr int kSettledFrames = 8;
    // What a window's frame spends uploading pictures.
    static constexpr std::chrono::duration<double, std::milli> kUploadBudget{1.5};

    Renderer(SDL_Renderer* renderer, Art& art, Pictures pictures = Pictures::Exact);

    // Paints the list (and rings over it) on the background; false when the
    // frame was held back and the last one is still what shows.
    bool paint(const engine::DrawList& list, const Letterbox& box, const std::vector<PulseRings::Ring>& rings = {},
               engine::Color background = kLetterboxColor);
    // Asks for the pictures of everything below root at the size it has now,
    // so that screens and dialogs still to open find them painted; they are
    // kept while nothing draws them. What the last frame drew is left to it:
    // a size a tween passes through is not worth painting.
    void prepare(const engine::Node& root, const Letterbox& box);
    // The pictures a window of that letterbox paints the list with. Asked for
    // before the window can draw, its first frame finds them painted.
    static std::vector<PictureKey> picturesOf(const engine::DrawList& list, const Letterbox& box, const SpriteCatalogue& sprites);
    // The next paint draws everything, whatever it kept (the window was uncovered).
    void redrawAll() { redrawAll_ = true; }
    // A frame since the last prepare() drew something no preparation foresaw.
    bool surprised() const { return surprised_; }

    size_t cachedPictures() const { return pictures_.size(); }
    const Atlas& atlas() const { return pictures_.atlas(); }
    // Window pixels the last paint drew (the whole output when it drew all).
    long drawnArea() const { return drawnArea_; }

private:
    struct Command {
        enum class Type { Copy, CopyEx, Geometry, Fill } type = Type::Copy;
        SDL_Texture* texture = nullptr;
        uint64_t picture = 0;  // which picture the texture holds there
        SDL_Rect src{};
        SDL_FRect dst{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color tint{255, 255, 255, 255};  // a fill's colour
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Rect clip{};
        size_t first = 0, count = 0;  // vertices of a geometry
        SDL_Rect bounds{};            // window pixels it may touch
        bool exactWhenCut = true;     // drawn clipped to part of it, those pixels are as drawn whole
    };
    // A window after its first frame: it may hold a frame back, let stand-ins
    // show and upload pictures a few milliseconds' worth a frame.
    bool smoothly() const { return mode_ == Pictures::Smoothly && lastOutput_.x >= 0; }
    // Which picture stands for a key in this frame.
    const PictureCache::Picture* picture(const PictureKey& key);
    // Every picture of the list at hand (false: the frame is held back).
    bool gather(const engine::DrawList& list, const Letterbox& box);
    static std::vector<PictureKey> keysOf(const engine::DrawItem& item, const Letterbox& box, const SpriteCatalogue& sprites);

    void record(const engine::DrawList& list, const Letterbox& box, const std::vector<PulseRings::Ring>& rings);
    void sprite(const engine::DrawItem& item, const Letterbox& box, float pixelScale);
    void text(const engine::DrawItem& item, const Letterbox& box, float pixelScale);
    // A line, and first its glow when its material emits.
    void polyline(const engine::DrawItem& item, const Letterbox& box, float pixelScale);
    void rings(const std::vector<PulseRings::Ring>& rings, const Letterbox& box);
    void clipTo(const engine::DrawItem* item, const Letterbox& box);
    // A picture over a node-space box: copied when the transform is a
    // rotation, mirror and scale, else drawn as two triangles.
    void copy(const PictureCache::Picture& pic, engine::Vec2 min, engine::Vec2 size, const engine::DrawItem& item,
              const Letterbox& box, engine::Color tint);
    // A plain rectangle of one colour, filled where it lies on screen (as
    // triangles when turned, sheared or cut by an ellipse).
    void fill(const engine::DrawItem& item, const Letterbox& box, engine::Color color);
    // Node-space triangles through the item's transform into the window, cut
    // to the ellipses of the item being painted.
    void submit(const Mesh& mesh, const float m[2][2], engine::Vec2 t, const Letterbox& box,
                const PictureCache::Picture* pic, engine::Color tint);
    // Whether a node-space box of the item lies well inside all its ellipses.
    bool withinEllipses(engine::Vec2 min, engine::Vec2 size, const engine::DrawItem& item) const;
    void cutToEllipses(const Letterbox& box);
    void add(Command c);

    // What differs from the last frame drawn, as a few window rectangles;
    // false when all of it must be drawn.
    bool changedSince(std::vector<SDL_Rect>& regions) const;
    void draw(const std::vector<SDL_Rect>& regions, engine::Color background);
    void run(const Command& c, const SDL_Rect& clip);
    bool same(const Command& a, const std::vector<SDL_Vertex>& av, const Command& b, const std::vector<SDL_Vertex>& bv) const;

    SDL_Renderer* renderer_;
    Art& art_;
    PictureCache pictures_;
    Pictures mode_;
    bool keepsPixels_ = false;  // the output keeps its pixels between frames
    bool redrawAll_ = false;
    int held_ = 0;              // frames held back in a row
    bool surprised_ = false;
    std::map<PictureKey, int> wanted_, wantedBefore_;  // keys this frame and the last asked for, with frames in a row
    long drawnArea_ = 0;

    SDL_Rect clip_{};
    const engine::DrawList* list_ = nullptr;
    int ellipse_ = -1;  // of the item being painted
    Mesh scratch_, window_, cut_;
    Clipper clipper_;

    std::vector<Command> frame_, last_;
    std::vector<SDL_Vertex> vertices_, lastVertices_;
    SDL_Point lastOutput_{-1, -1};
    engine::Color lastBackground_;
};

}  // namespace platform::sdl
