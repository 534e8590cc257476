#include "platform/sdl/renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/node.h"
#include "engine/scene.h"

namespace platform::sdl {

using engine::Color;
using engine::DrawItem;
using engine::Vec2;
using Priority = PicturePainters::Priority;

namespace {

constexpr float kPressedShade = 0.85f;
// An emitting line glows in a band this much wider than itself, this opaque.
constexpr float kGlowWiden = 1.9f, kGlowAlpha = 0.3f;
// Rings are placed in canvas units, so submit gets this in place of a node's matrix.
constexpr float kIdentity[2][2] = {{1, 0}, {0, 1}};
// More rectangles to draw again than this are joined; more of the output than
// this share is simply drawn whole.
constexpr size_t kMostRegions = 8;
constexpr double kWholeShare = 0.6;
// A turned shape of no more triangles than this is drawn as triangles in software.
constexpr size_t kFewTriangles = 48;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color sdlColor(Color c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Pressing darkens the colour and leaves alpha as it is, so a pressed item is no more see-through
// than before.
Color itemTint(const DrawItem& item, Color base) {
    if (item.pressed) base = {base.r * kPressedShade, base.g * kPressedShade, base.b * kPressedShade, base.a};
    return base;
}

// Rounds outwards so that a canvas ending inside a pixel still covers it: an offset of 10.4 and a
// width of 100.2 give x from 10 to 111, a width of 101.
SDL_Rect viewportOf(const Letterbox& box) {
    Vec2 size = box.canvasPixels();
    int x0 = static_cast<int>(std::floor(box.offset.x)), y0 = static_cast<int>(std::floor(box.offset.y));
    int x1 = static_cast<int>(std::ceil(box.offset.x + size.x)), y1 = static_cast<int>(std::ceil(box.offset.y + size.y));
    return {x0, y0, x1 - x0, y1 - y0};
}

// The determinant is how much the matrix scales areas, so its root is the mean stretch of the two
// axes: a node stretched 2 by 8 gives 4, times the box's scale. Mirroring drops out with the sign,
// and a node seen edge-on gives about 0, which drawable tests for.
float pixelScaleOf(const DrawItem& item, const Letterbox& box) {
    float det = item.m[0][0] * item.m[1][1] - item.m[0][1] * item.m[1][0];
    return box.scale * std::sqrt(std::abs(det));
}

// How long the node's axes are on screen, in window pixels per unit.
Vec2 axesOf(const DrawItem& item, const Letterbox& box) {
    // The columns of the matrix are where the axes go. Their lengths do not change under rotation,
    // so a spinning sprite keeps asking for one picture size.
    return Vec2{std::hypot(item.m[0][0], item.m[1][0]), std::hypot(item.m[0][1], item.m[1][1])} * box.scale;
}

// At least one pixel, so a sliver still has a picture to ask for, and at most the largest size
// painted; past that the picture is stretched when it is drawn.
int pixelsOf(float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, kLargestPicture); }

// The picture a sprite is drawn from at the size it is shown.
PictureKey spriteKey(const DrawItem& item, const SpriteCatalogue& sprites, const SpriteDef& def, const Letterbox& box,
                     float pixelScale) {
    PictureKey key;
    Vec2 axes = axesOf(item, box);
    key.w = pixelsOf(item.size.x * axes.x);
    key.h = pixelsOf(item.size.y * axes.y);
    if (!def.svg.empty()) {
        key.kind = PictureKey::Kind::Svg;
        key.source = def.svg;
    } else {
        // Corners and borders depend on scale as well as on size, so a shape's key carries a
        // detail level too. Two nodes of equal pixel size but different scale may therefore need
        // two pictures.
        key.kind = PictureKey::Kind::Shape;
        key.source = sprites.pictureName(item.sprite);
        key.detail = detailOf(pixelScale);
    }
    return key;
}

// A label draws at most this many characters (the longest text of the game
// is under 200): a text of millions takes minutes to lay out and can crash
// the font library.
constexpr size_t kMostLabelCharacters = 2000;

// The bytes of the first `characters` UTF-8 characters of the text.
size_t prefixBytes(const std::string& text, size_t characters) {
    size_t bytes = 0;
    for (size_t seen = 0; bytes < text.size(); ++bytes) {
        // Bytes of the form 10xxxxxx continue a character; any other byte starts one. The loop
        // stops at the start of the first character too many, so none is split: for the bytes C3
        // A9 61 and one character it stops at 61 and returns 2.
        bool starts = (static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80;
        if (starts && seen++ == characters) break;
    }
    return bytes;
}

// The part of a label's text that is drawn; a cut is logged once.
std::string drawnText(const std::string& text) {
    static std::atomic<bool> toldCut{false};
    size_t kept = prefixBytes(text, kMostLabelCharacters);
    if (kept == text.size()) return text;
    // exchange hands back the old value, so a single caller sees false and logs, even if several
    // threads cut labels at once. Later cuts in the same run are silent.
    if (!toldCut.exchange(true))
        engine::logError("a label's text of " + std::to_string(text.size()) + " bytes is cut to its first " +
                         std::to_string(kMostLabelCharacters) + " characters: \"" + text.substr(0, prefixBytes(text, 40)) +
                         "...\"");
    return text.substr(0, kept);
}

// A label's fill, or with `stroke` its outline.
PictureKey labelKey(const DrawItem& item, float pixelScale, bool stroke) {
    // Lengths go into the key as whole hundredths of a unit, so that float noise too small to see
    // does not make a new picture. The wrap width is part of it, since another width can break the
    // lines elsewhere.
    const engine::Text& t = *item.text;
    PictureKey key;
    key.kind = PictureKey::Kind::Label;
    key.source = drawnText(t.text);
    key.label.fontSize = static_cast<int>(std::lround(t.fontSize * 100));
    // 0 marks the fill, so a very thin outline must not round down to it: a width of 0.004 gives
    // 0.4, rounds to 0 and is raised to 1. Otherwise the outline would be drawn from the fill's
    // picture.
    key.label.outline = stroke ? std::max(1, static_cast<int>(std::lround(t.outlineWidth * 100))) : 0;
    key.label.wrapWidth = static_cast<int>(std::lround(item.size.x * 100));
    key.label.align = t.align;
    key.label.bold = t.bold;
    // For a label the height in the key is its font size in pixels, not the height of the picture.
    // It comes back as keyH, from which text() works out the scale.
    key.h = labelPixels(t.fontSize * pixelScale);
    return key;
}

// A rectangle of one colour needs no picture: it is filled.
bool plainRectangle(const SpriteDef& def) {
    // A border with no alpha counts as no border. A rounded corner or a visible border needs a
    // picture, as one filled rectangle cannot show it.
    return def.kind == SpriteDef::Kind::RoundRect && def.radius <= 0 && (def.borderWidth <= 0 || def.border.a <= 0);
}

// Not aligned with the canvas axes (mirroring keeps it aligned).
bool turned(const DrawItem& item) {
    // Aligned means that either the off-diagonal terms vanish (no turn, a half turn, mirroring) or
    // the diagonal ones do (a quarter turn). In both cases a rectangle stays an upright rectangle,
    // which fill() relies on when it maps just two corners.
    return !((std::abs(item.m[1][0]) < 1e-4f && std::abs(item.m[0][1]) < 1e-4f) ||
             (std::abs(item.m[0][0]) < 1e-4f && std::abs(item.m[1][1]) < 1e-4f));
}

bool drawable(const DrawItem& item, const Letterbox& box) {
    if (pixelScaleOf(item, box) <= 1e-4f) return false;  // edge-on
    return item.kind == DrawItem::Kind::Polyline || (item.size.x > 0 && item.size.y > 0);  // lines have no box
}

bool hasLabel(const DrawItem& item) { return item.text && !item.text->text.empty() && item.text->fontSize > 0; }

// Rectangles that miss each other give width and height 0 whatever SDL leaves in its result. add()
// reads that as nothing to show.
SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    if (!SDL_IntersectRect(&a, &b, &r)) return {a.x, a.y, 0, 0};
    return r;
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) { return SDL_HasIntersection(&a, &b) == SDL_TRUE; }

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

long area(const SDL_Rect& r) { return static_cast<long>(r.w) * r.h; }

// Window pixels a box of points touches, a pixel wider for filtering.
SDL_Rect boundsOf(const Vec2* points, size_t n) {
    // Needs at least one point, as the first one is read unasked. submit returns on an empty mesh
    // before it comes here.
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, points[i].x), x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y), y1 = std::max(y1, points[i].y);
    }
    // Rounded outwards, then one pixel more on either side: x from 10.2 to 20.5 gives a left of 9
    // and a right of 22, a width of 13.
    int l = static_cast<int>(std::floor(x0)) - 1, t = static_cast<int>(std::floor(y0)) - 1;
    return {l, t, static_cast<int>(std::ceil(x1)) + 1 - l, static_cast<int>(std::ceil(y1)) + 1 - t};
}

// Joins overlapping rectangles, then the pairs that grow least, until few are left.
void simplify(std::vector<SDL_Rect>& rects) {
    // A join can make the new rectangle overlap one already passed, so the search starts over
    // after each. Every join shortens the list by one, so this ends, with no two rectangles
    // overlapping and at most kMostRegions left. Their areas can then be added up without counting
    // a pixel twice.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < rects.size() && !again; ++i)
            for (size_t j = i + 1; j < rects.size() && !again; ++j)
                if (overlaps(rects[i], rects[j])) {
                    rects[i] = joined(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<long>(j));
                    again = true;
                }
        if (!again && rects.size() > kMostRegions) {
            size_t bi = 0, bj = 1;
            long best = -1;
            for (size_t i = 0; i < rects.size(); ++i)
                for (size_t j = i + 1; j < rects.size(); ++j) {
                    // The area the join would add that neither rectangle covers. Two 10 by 10
                    // squares side by side with a gap of 10 join to 30 by 10, a growth of 300 -
                    // 200 = 100. Nothing overlaps at this point, so growth is not negative and -1
                    // can stand for no pair yet.
                    long growth = area(joined(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                    if (best < 0 || growth < best) best = growth, bi = i, bj = j;
                }
            rects[bi] = joined(rects[bi], rects[bj]);
            // bj is greater than bi, so erasing it does not move the joined rectangle.
            rects.erase(rects.begin() + static_cast<long>(bj));
            again = true;
        }
    }
}

}  // namespace

// art.painters must be set, and must live as long as the cache is used: the cache holds a
// reference to it.
Renderer::Renderer(SDL_Renderer* renderer, Art& art, Pictures pictures)
    : renderer_(renderer), art_(art), pictures_(renderer, *art.painters), mode_(pictures) {
    SDL_RendererInfo info;
    // A software renderer draws into a surface that still holds the last frame, which drawing in
    // part depends on; after a present, a hardware back buffer promises nothing about its
    // contents. If SDL cannot tell, frames are drawn whole.
    keepsPixels_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Keys come in drawing order, and one shown twice is listed twice.
std::vector<PictureKey> Renderer::picturesOf(const engine::DrawList& list, const Letterbox& box, const SpriteCatalogue& sprites) {
    std::vector<PictureKey> keys;
    for (const DrawItem& item : list.items)
        for (PictureKey& key : keysOf(item, box, sprites)) keys.push_back(std::move(key));
    return keys;
}

// Decides which pictures an item needs, for gather and prepare alike. It has to build the same
// keys, under the same conditions, as sprite() and text(): a key they use that is missing here
// would not be painted, and the item would not show.
std::vector<PictureKey> Renderer::keysOf(const DrawItem& item, const Letterbox& box, const SpriteCatalogue& sprites) {
    if (!drawable(item, box) || item.kind == DrawItem::Kind::Polyline) return {};  // lines are drawn as triangles
    float pixelScale = pixelScaleOf(item, box);
    if (item.kind == DrawItem::Kind::Text) {
        if (!hasLabel(item)) return {};
        if (item.text->outlineWidth > 0) return {labelKey(item, pixelScale, false), labelKey(item, pixelScale, true)};
        return {labelKey(item, pixelScale, false)};
    }
    const SpriteDef* def = item.sprite.empty() ? nullptr : sprites.find(item.sprite);
    // A partly filled plain rectangle does need its picture, as sprite() sends it down the
    // textured path.
    if (!def || (plainRectangle(*def) && item.fill >= 1)) return {};
    return {spriteKey(item, sprites, *def, box, pixelScale)};
}

const PictureCache::Picture* Renderer::picture(const PictureKey& key) {
    const PictureCache::Picture* pic = pictures_.exact(key);
    return pic ? pic : pictures_.nearest(key);
}

bool Renderer::gather(const engine::DrawList& list, const Letterbox& box) {
    // The last call's counts move to wantedBefore_, and the older map is emptied for reuse.
    std::swap(wanted_, wantedBefore_);
    wanted_.clear();
    const bool smooth = smoothly();
    for (;;) {
        bool missing = false;
        for (const DrawItem& item : list.items)
            for (PictureKey& key : keysOf(item, box, art_.sprites)) {
                int& shown = wanted_[key];  // frames in a row this size was asked for
                auto before = wantedBefore_.find(key);
                // Worked out from the last call's count rather than added to in place, so a key
                // that several items share, or that a second pass of the outer loop meets again,
                // still counts as one frame. A key that was absent last time starts at 1 again.
                shown = before == wantedBefore_.end() ? 1 : before->second + 1;
                if (pictures_.exact(key)) continue;
                if (smooth && pictures_.nearest(key)) {
                    // A size that stays is worth painting; one a tween passes through is not.
                    if (shown >= kSettledFrames) pictures_.request(key, Priority::Later);
                } else {
                    // Neither this size nor, when drawing smoothly, another of its family is
                    // there, so the item could not be shown. surprised_ stays set until the next
                    // prepare.
                    pictures_.request(key, Priority::Now);
                    missing = surprised_ = true;
                }
            }
        if (!missing) break;
        if (smooth && held_ < kHoldFrames) {
            ++held_;
            return false;
        }
        // The order matters: wait until the urgent pictures are painted, take them over, then
        // upload them without a budget. The next pass looks again and ends the loop once nothing
        // is missing. A painted picture without a surface still gets an entry, with a null
        // texture, so it is not asked for again.
        art_.painters->waitForNow();
        pictures_.collect();
        pictures_.upload();
    }
    held_ = 0;
    return true;
}

// Returns false when gather holds the frame back. Nothing is recorded or drawn then, and the last
// frame's commands stay as they are for the next comparison.
bool Renderer::paint(const engine::DrawList& list, const Letterbox& box, const std::vector<PulseRings::Ring>& rings,
                     Color background) {
    // Comes before gather, so that pictures finished since the last frame count as present in this
    // one.
    pictures_.collect();
    if (smoothly()) pictures_.upload(kUploadBudget);
    else pictures_.upload();
    if (!gather(list, box)) return false;
    record(list, box, rings);
    std::vector<SDL_Rect> regions;
    bool partial = !redrawAll_ && changedSince(regions);
    redrawAll_ = false;
    SDL_GetRendererOutputSize(renderer_, &lastOutput_.x, &lastOutput_.y);
    // changedSince may have filled in regions before giving up, so the list is replaced, not added
    // to.
    if (!partial) regions = {SDL_Rect{0, 0, lastOutput_.x, lastOutput_.y}};
    draw(regions, background);
    lastBackground_ = background;
    // Commands point into their vertex array by index, so the two are swapped together. Clearing
    // afterwards keeps the storage for the next frame.
    last_.swap(frame_);
    lastVertices_.swap(vertices_);
    frame_.clear();
    vertices_.clear();
    // Ages the pictures after gather and record have marked those in use; ones unused for too long
    // and not kept are let go here.
    pictures_.endFrame();
    return true;
}

// Items are recorded in list order, which is the order they are painted in, with the rings last
// and so on top.
void Renderer::record(const engine::DrawList& list, const Letterbox& box, const std::vector<PulseRings::Ring>& ringList) {
    clip_ = {0, 0, -1, -1};
    list_ = &list;
    for (const DrawItem& item : list.items) {
        if (!drawable(item, box)) continue;
        // An index outside the list's ellipses is treated as no ellipse, so the later lookups stay
        // in range.
        ellipse_ = item.ellipse >= 0 && static_cast<size_t>(item.ellipse) < list.ellipses.size() ? item.ellipse : -1;
        if (item.kind == DrawItem::Kind::Polyline) {
            clipTo(&item, box);
            polyline(item, box, pixelScaleOf(item, box));
            continue;
        }
        clipTo(&item, box);
        if (item.kind == DrawItem::Kind::Text) text(item, box, pixelScaleOf(item, box));
        else sprite(item, box, pixelScaleOf(item, box));
    }
    ellipse_ = -1;
    // The list belongs to the caller, so the pointer is dropped once its items are recorded. The
    // ellipse is cleared with it, as the ellipse methods read the list while the index is 0 or
    // more.
    list_ = nullptr;
    rings(ringList, box);
}

// Without an item, or for one that is not clipped, the clip is the whole canvas on screen.
void Renderer::clipTo(const DrawItem* item, const Letterbox& box) {
    SDL_Rect r = viewportOf(box);
    if (item && item->clipped) {
        // The canvas has y going up and the window has it going down, so the minimum corner can
        // land below the maximum one. Taking min and max below puts them in order.
        Vec2 a = canvasToWindow(box, item->clipMin), b = canvasToWindow(box, item->clipMax);
        SDL_Rect c{static_cast<int>(std::lround(std::min(a.x, b.x))), static_cast<int>(std::lround(std::min(a.y, b.y))), 0, 0};
        // Both edges are rounded and the width taken between them, so neighbouring clips share an
        // edge without a gap. Edges at 10.4 and 20.6 become 10 and 21, a width of 11, where
        // rounding the width of 10.2 would give 10.
        c.w = static_cast<int>(std::lround(std::max(a.x, b.x))) - c.x;
        c.h = static_cast<int>(std::lround(std::max(a.y, b.y))) - c.y;
        r = intersection(r, c);
    }
    clip_ = r;
}

void Renderer::sprite(const DrawItem& item, const Letterbox& box, float pixelScale) {
    const SpriteDef* def = item.sprite.empty() ? nullptr : art_.sprites.find(item.sprite);
    if (!def) return;
    if (plainRectangle(*def) && item.fill >= 1) {
        fill(item, box, times(def->color, itemTint(item, item.color)));
        return;
    }
    const PictureCache::Picture* pic = picture(spriteKey(item, art_.sprites, *def, box, pixelScale));
    if (!pic || !pic->slot.texture) return;
    Vec2 min = item.rectMin, size = item.size;
    const bool ownBox = !def->svg.empty();
    if (ownBox) {
        // Vector art is drawn at the size shown, keeping its aspect, centred.
        float aspect = static_cast<float>(pic->w) / static_cast<float>(pic->h);
        // Shrinks the side that is too long. A square picture in a box of 200 by 100 has aspect 1
        // against 2, so the width becomes 100 and the centring below moves it 50 to the right.
        if (size.x / size.y > aspect) size.x = size.y * aspect;
        else size.y = size.x / aspect;
        min += (item.size - size) / 2;
    } else {
        // A shape's picture may reach past its rectangle, so its box is given in fractions of that
        // rectangle. With a minimum of -0.05 and a size of 1.1, a node 100 wide is drawn from 5 to
        // its left and 110 wide.
        min = item.rectMin + Vec2{pic->min.x * item.size.x, pic->min.y * item.size.y};
        size = {pic->size.x * item.size.x, pic->size.y * item.size.y};
        const bool cut = ellipse_ >= 0 && !withinEllipses(min, size, item);
        if (cut || (keepsPixels_ && turned(item))) {
            // A shape cut by an ellipse is drawn as its own triangles: the software renderer
            // fills plain colour far faster than it maps a texture. Turned, so it is when
            // opaque or made of few triangles (each one it blends costs a scratch surface),
            // faster than the picture turned.
            scratch_ = shapeMesh(*def, item.rectMin, item.size, pixelScale);
            Color tint = itemTint(item, item.color);
            bool opaque = tint.a >= 1 && std::all_of(scratch_.begin(), scratch_.end(), [](const MeshVertex& v) { return v.color.a >= 1; });
            // The mesh has three vertices a triangle, so the limit is 144 vertices. A turned shape
            // that is neither opaque nor this simple goes on to the picture below.
            if (cut || opaque || scratch_.size() <= 3 * kFewTriangles) {
                cutToFill(scratch_, item.rectMin, item.size, item.fillMethod, item.fill);
                submit(scratch_, item.m, item.t, box, nullptr, tint);
                return;
            }
        }
    }
    Color tint = itemTint(item, item.color);
    if (item.fill >= 1) {
        copy(*pic, min, size, item, box, tint);
        return;
    }
    // The fill is a fraction of the picture's own box: the SVG's, or the rectangle.
    Vec2 fillMin = ownBox ? min : item.rectMin;
    Vec2 fillSize = ownBox ? size : item.size;
    scratch_ = texturedQuad(min, size);
    cutToFill(scratch_, fillMin, fillSize, item.fillMethod, item.fill);
    submit(scratch_, item.m, item.t, box, pic, tint);
}

void Renderer::text(const DrawItem& item, const Letterbox& box, float pixelScale) {
    if (!hasLabel(item)) return;
    const engine::Text* t = item.text;
    const PictureCache::Picture* fill = picture(labelKey(item, pixelScale, false));
    if (!fill || !fill->slot.texture) return;
    // Texture pixels per node unit, of the picture at hand.
    auto scaleOf = [t](const PictureCache::Picture& p) { return static_cast<float>(p.keyH) / t->fontSize; };
    Vec2 size = Vec2{static_cast<float>(fill->w), static_cast<float>(fill->h)} / scaleOf(*fill);
    Vec2 min = item.rectMin;
    switch (t->align) {
    case engine::TextAlign::Left: break;
    case engine::TextAlign::Center: min.x += (item.size.x - size.x) / 2; break;
    case engine::TextAlign::Right: min.x += item.size.x - size.x; break;
    }
    switch (t->valign) {
    // y goes up in the node and rectMin is its lower edge, so text at the top moves by the whole
    // spare height and text at the bottom not at all.
    case engine::TextVAlign::Top: min.y += item.size.y - size.y; break;
    case engine::TextVAlign::Middle: min.y += (item.size.y - size.y) / 2; break;
    case engine::TextVAlign::Bottom: break;
    }
    if (t->outlineWidth > 0)
        if (const PictureCache::Picture* stroke = picture(labelKey(item, pixelScale, true)); stroke && stroke->slot.texture) {
            Vec2 outer = Vec2{static_cast<float>(stroke->w), static_cast<float>(stroke->h)} / scaleOf(*stroke);
            copy(*stroke, min + (size - outer) / 2, outer, item, box, itemTint(item, t->outlineColor));
        }
    copy(*fill, min, size, item, box, itemTint(item, t->color));
}

void Renderer::polyline(const DrawItem& item, const Letterbox& box, float pixelScale) {
    const engine::Polyline& line = *item.polyline;
    if (line.material.emission) {
        // The glow is submitted before the line and so lies beneath it. Its opacity is a share of
        // the emission colour's own: an alpha of 0.5 becomes 0.15. Its tint is plain white, so
        // pressing darkens the line but not the glow.
        Color glow = line.material.emissionColor;
        glow.a *= kGlowAlpha;
        scratch_.clear();
        polylineMesh(line, pixelScale, scratch_, kGlowWiden, &glow);
        submit(scratch_, item.m, item.t, box, nullptr, Color::white());
    }
    scratch_.clear();
    polylineMesh(line, pixelScale, scratch_);
    submit(scratch_, item.m, item.t, box, nullptr, itemTint(item, Color::white()));
}

void Renderer::copy(const PictureCache::Picture& pic, Vec2 min, Vec2 size, const DrawItem& item, const Letterbox& box,
                    Color tint) {
    // SDL can turn and flip a rectangle but not shear it, so this takes the matrix apart into
    // lengths, a turn and a flip. Where the two axes are not at right angles, or an ellipse cuts
    // the picture, it is drawn as triangles instead.
    const Vec2 c0{item.m[0][0], item.m[1][0]}, c1{item.m[0][1], item.m[1][1]};  // where the node's axes go
    const float sx = c0.length(), sy = c1.length();
    bool cut = ellipse_ >= 0 && !withinEllipses(min, size, item);
    if (cut || std::abs(c0.x * c1.x + c0.y * c1.y) > 1e-3f * sx * sy) {  // cut by an ellipse, or sheared
        submit(texturedQuad(min, size), item.m, item.t, box, &pic, tint);
        return;
    }
    const bool mirrored = c0.x * c1.y - c0.y * c1.x < 0;
    // A turn by some angle takes the y axis to (-sin, cos), so atan2 gives the angle back. A
    // horizontal flip leaves the y axis alone, so the same reading holds for mirrored nodes: one
    // flipped upside down comes out as a half turn plus a horizontal flip, which looks the same.
    const double degrees = std::atan2(-c1.x, c1.y) * 180 / 3.14159265358979;  // the turn of the y axis
    Vec2 centre = min + size / 2;
    Vec2 at = canvasToWindow(box, {item.m[0][0] * centre.x + item.m[0][1] * centre.y + item.t.x,
                                   item.m[1][0] * centre.x + item.m[1][1] * centre.y + item.t.y});
    Vec2 pixels{size.x * sx * box.scale, size.y * sy * box.scale};
    Command c;
    c.texture = pic.slot.texture;
    c.picture = pic.id;
    c.src = pic.slot.rect;
    c.tint = sdlColor(tint);
    c.clip = clip_;
    if (!mirrored && std::abs(degrees) < 1e-3) {
        // A picture painted at about its size on screen (a label at the
        // nearest font size) is copied pixel for pixel.
        const float w = static_cast<float>(pic.w), h = static_cast<float>(pic.h);
        // Within half a pixel or 3 percent, whichever is more: a picture painted 100 wide is
        // copied unscaled when shown between 97 and 103, one painted 10 wide between 9.5 and 10.5.
        auto near = [](float shown, float painted) { return std::abs(shown - painted) < std::max(0.5f, 0.03f * painted); };
        if (near(pixels.x, w) && near(pixels.y, h)) {
            pixels = {w, h};
            // Moves the left and top edges to whole pixels, as a copy between pixels would blur.
            // With a centre at 50.3 and a width of 21, the left edge at 39.8 goes to 40 and the
            // centre to 50.5.
            at = {std::floor(at.x - w / 2 + 0.5f) + w / 2, std::floor(at.y - h / 2 + 0.5f) + h / 2};
        } else {
            c.exactWhenCut = false;  // a scaled copy cut short samples its picture a little differently
        }
        // An opaque picture over what is beneath needs no blending.
        if (pic.opaque && c.tint.a == 255) c.blend = SDL_BLENDMODE_NONE;
    } else {
        c.type = Command::Type::CopyEx;
        // On screen y points down, so a turn that is counter-clockwise in the canvas is clockwise-negative there.
        c.angle = -degrees;
        c.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    }
    // The rectangle before the turn: SDL turns it about its middle, which is where the node's
    // centre lands.
    c.dst = {at.x - pixels.x / 2, at.y - pixels.y / 2, pixels.x, pixels.y};
    const double turn = c.angle * 3.14159265358979 / 180, cs = std::cos(turn), sn = std::sin(turn);
    Vec2 corners[4];
    for (int k = 0; k < 4; ++k) {
        Vec2 d{(k & 1 ? 0.5f : -0.5f) * pixels.x, (k & 2 ? 0.5f : -0.5f) * pixels.y};
        // The same turn as SDL makes, clockwise for a positive angle as y goes down, so that the
        // bounds hold the corners as they are drawn. Bounds too small would leave stale pixels
        // behind in a partial redraw.
        corners[k] = at + Vec2{static_cast<float>(d.x * cs - d.y * sn), static_cast<float>(d.x * sn + d.y * cs)};
    }
    c.bounds = boundsOf(corners, 4);
    add(c);
}

void Renderer::fill(const DrawItem& item, const Letterbox& box, Color color) {
    if (turned(item) || (ellipse_ >= 0 && !withinEllipses(item.rectMin, item.size, item))) {
        // Turned or cut: its own triangles, which cost no picture either.
        scratch_ = texturedQuad(item.rectMin, item.size, Color::white());
        submit(scratch_, item.m, item.t, box, nullptr, color);
        return;
    }
    // Two opposite corners are enough for a rectangle that is not turned. Mirroring or a quarter
    // turn can swap them, so they are sorted below before a width is taken.
    Vec2 corners[2] = {item.rectMin, item.rectMin + item.size};
    for (Vec2& p : corners)
        p = canvasToWindow(box, {item.m[0][0] * p.x + item.m[0][1] * p.y + item.t.x, item.m[1][0] * p.x + item.m[1][1] * p.y + item.t.y});
    Command c;
    c.type = Command::Type::Fill;
    c.tint = sdlColor(color);
    if (c.tint.a == 255) c.blend = SDL_BLENDMODE_NONE;
    c.clip = clip_;
    Vec2 lo{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y)};
    Vec2 hi{std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    c.dst = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    c.bounds = boundsOf(corners, 2);
    add(c);
}

void Renderer::rings(const std::vector<PulseRings::Ring>& ringList, const Letterbox& box) {
    // Rings belong to no item, so the clip and ellipse left over from the last one must not cut
    // them.
    clipTo(nullptr, box);
    ellipse_ = -1;
    for (const PulseRings::Ring& r : ringList) {
        // The inner radius stops at 0, so a young ring narrower than its band is a full disc:
        // radius 5 and width 8 give 0 to 5. The darker rim lies just outside, 3 canvas units wide,
        // and both go into one command.
        Mesh ring = ringMesh(r.centre, std::max(0.0f, r.radius - r.width), r.radius, {1, 1, 1, r.alpha}, 48);
        Mesh rim = ringMesh(r.centre, r.radius, r.radius + 3, {0.3f, 0.2f, 0.1f, r.alpha * 0.6f}, 48);
        ring.insert(ring.end(), rim.begin(), rim.end());
        submit(ring, kIdentity, {}, box, nullptr, Color::white());
    }
}

// Takes triangles in node units through the matrix to the canvas and on to window pixels, cuts
// them to the ellipses and records them as one command. The tint is multiplied into the vertices
// here, which is why run() sets a textured mesh's texture tint to white.
void Renderer::submit(const Mesh& mesh, const float m[2][2], Vec2 t, const Letterbox& box, const PictureCache::Picture* pic,
                      Color tint) {
    if (mesh.empty()) return;
    window_.clear();
    for (const MeshVertex& v : mesh) {
        Vec2 canvas{m[0][0] * v.pos.x + m[0][1] * v.pos.y + t.x, m[1][0] * v.pos.x + m[1][1] * v.pos.y + t.y};
        window_.push_back({canvasToWindow(box, canvas), times(v.color, tint), v.uv});
    }
    if (ellipse_ >= 0) cutToEllipses(box);
    if (window_.empty()) return;
    Command c;
    c.type = Command::Type::Geometry;
    c.clip = clip_;
    // Taken before the vertices are appended below, so that first and count mark out this
    // command's own.
    c.first = vertices_.size();
    c.count = window_.size();
    // Texture coordinates of the picture's place in its texture.
    float u0 = 0, v0 = 0, du = 1, dv = 1;
    if (pic) {
        c.texture = pic->slot.texture;
        c.picture = pic->id;
        // Texture coordinates are shares of the whole texture, so a picture on an atlas page is
        // divided by the page's size and one with a texture of its own by its own. In a texture
        // 1000 wide, a picture at x 250 and 100 wide runs from 0.25 to 0.35.
        const float tw = static_cast<float>(pic->slot.page >= 0 ? Atlas::kPageWidth : pic->slot.rect.w);
        const float th = static_cast<float>(pic->slot.page >= 0 ? Atlas::kPageHeight : pic->slot.rect.h);
        u0 = static_cast<float>(pic->slot.rect.x) / tw, du = static_cast<float>(pic->slot.rect.w) / tw;
        v0 = static_cast<float>(pic->slot.rect.y) / th, dv = static_cast<float>(pic->slot.rect.h) / th;
        c.exactWhenCut = false;  // the software renderer may copy a textured rectangle scaled
    }
    std::vector<Vec2> points;
    points.reserve(window_.size());
    // A textured mesh does not count as opaque, as its picture may have clear pixels whatever the
    // vertices say.
    bool opaque = !pic;
    for (const MeshVertex& v : window_) {
        SDL_Color col = sdlColor(v.color);
        opaque = opaque && col.a == 255;
        vertices_.push_back({{v.pos.x, v.pos.y}, col, {u0 + v.uv.x * du, v0 + v.uv.y * dv}});
        points.push_back(v.pos);
    }
    // The software renderer blends each triangle through a scratch surface;
    // opaque shapes need no blending and are filled straight in.
    if (opaque) c.blend = SDL_BLENDMODE_NONE;
    c.bounds = boundsOf(points.data(), points.size());
    add(c);
}

void Renderer::add(Command c) {
    // Bounds shrink to what the clip lets through, so a change in a hidden part costs no
    // redrawing.
    c.bounds = intersection(c.bounds, c.clip);
    if (c.bounds.w <= 0 || c.bounds.h <= 0) {
        vertices_.resize(c.first);  // nothing of it shows
        return;
    }
    frame_.push_back(c);
}

// Tells whether a rectangle is clear of the ellipses that clip it, so that the cheaper uncut path
// can be taken. Testing the corners is enough, as a circle is convex. cutToEllipses asks for 16
// sides or more, and a polygon of 16 sides drawn inside a unit circle comes no nearer the centre
// than cos(pi/16), about 0.981, just outside the 0.98 tested here; fewer sides there would need a
// smaller value here.
bool Renderer::withinEllipses(Vec2 min, Vec2 size, const DrawItem& item) const {
    // Inside the circle that every polygon standing for the curve contains.
    constexpr float kInner = 0.98f;
    const Vec2 corners[4] = {min, min + Vec2{size.x, 0}, min + size, min + Vec2{0, size.y}};
    for (int e = ellipse_; e >= 0;) {
        const engine::ClipEllipse& clip = list_->ellipses[static_cast<size_t>(e)];
        float det = clip.m[0][0] * clip.m[1][1] - clip.m[0][1] * clip.m[1][0];
        // A flattened ellipse has no inverse to test with, so the answer is no and the item takes
        // the path that cuts.
        if (std::abs(det) < 1e-6f) return false;
        for (Vec2 c : corners) {
            Vec2 r = Vec2{item.m[0][0] * c.x + item.m[0][1] * c.y, item.m[1][0] * c.x + item.m[1][1] * c.y} + item.t - clip.t;
            // The corner in the ellipse's own units, by the inverse of its 2 by 2 matrix; the
            // ellipse is the unit circle there.
            Vec2 u{(clip.m[1][1] * r.x - clip.m[0][1] * r.y) / det, (clip.m[0][0] * r.y - clip.m[1][0] * r.x) / det};
            if (u.x * u.x + u.y * u.y > kInner * kInner) return false;
        }
        // The index has to fall at each step, so the walk ends even if a list's ellipses name each
        // other in a ring.
        e = clip.outer < e ? clip.outer : -1;
    }
    return true;
}

void Renderer::cutToEllipses(const Letterbox& box) {
    // Innermost first; each lies in the one before it in the list.
    for (int e = ellipse_; e >= 0;) {
        const engine::ClipEllipse& clip = list_->ellipses[static_cast<size_t>(e)];
        Vec2 o = canvasToWindow(box, clip.t);
        Vec2 ax = canvasToWindow(box, clip.t + Vec2{clip.m[0][0], clip.m[1][0]}) - o;
        Vec2 ay = canvasToWindow(box, clip.t + Vec2{clip.m[0][1], clip.m[1][1]}) - o;
        // The ellipse's axes are mapped as differences of window points, so the box's scale and
        // the change in the direction of y are already in the matrix.
        const float toWindow[2][2] = {{ax.x, ay.x}, {ax.y, ay.y}};
        // Sides enough that the polygon strays from the curve by under a third of a pixel.
        float radius = std::max(ax.length(), ay.length());
        // The gap between curve and chord is about radius * pi^2 / (2 * n^2), which for n = 4 *
        // sqrt(radius) is about 0.31 pixels at any radius. A radius of 100 gives 40 sides; one of
        // 4 would give 8 and is raised to 16.
        int segments = std::clamp(static_cast<int>(std::ceil(4 * std::sqrt(radius))), 16, 256);
        clipper_.toEllipse(window_, toWindow, o, segments, cut_);
        window_.swap(cut_);
        if (window_.empty()) return;
        e = clip.outer < e ? clip.outer : -1;
    }
}

bool Renderer::same(const Command& a, const std::vector<SDL_Vertex>& av, const Command& b, const std::vector<SDL_Vertex>& bv) const {
    auto rect = [](const SDL_Rect& p, const SDL_Rect& q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; };
    // The picture's id is compared beside its texture, because a place in the atlas can pass to
    // another picture while texture and rectangle stay the same.
    if (a.type != b.type || a.texture != b.texture || a.picture != b.picture || !rect(a.src, b.src) || !rect(a.clip, b.clip) ||
        a.dst.x != b.dst.x || a.dst.y != b.dst.y || a.dst.w != b.dst.w || a.dst.h != b.dst.h || a.angle != b.angle ||
        a.flip != b.flip || std::memcmp(&a.tint, &b.tint, sizeof a.tint) != 0 || a.blend != b.blend || a.count != b.count)
        return false;
    // Vertices are compared by content and not by index, as an item added earlier in the list
    // shifts the indices of those after it. With a count of 0 the arrays are not touched.
    return a.count == 0 || std::memcmp(&av[a.first], &bv[b.first], a.count * sizeof(SDL_Vertex)) == 0;
}

// Fills in the parts of the output to draw again and returns true, or returns false when all of it
// should be drawn. True with no regions means the two frames are the same and nothing is drawn.
bool Renderer::changedSince(std::vector<SDL_Rect>& regions) const {
    SDL_Point output;
    SDL_GetRendererOutputSize(renderer_, &output.x, &output.y);
    // No comparison is possible when the pixels are not kept, when there is no last frame to
    // compare with, or when the output changed size.
    if (!keepsPixels_ || last_.empty() || output.x != lastOutput_.x || output.y != lastOutput_.y) return false;
    size_t n = last_.size(), m = frame_.size(), prefix = 0, suffix = 0;
    while (prefix < n && prefix < m && same(last_[prefix], lastVertices_, frame_[prefix], vertices_)) ++prefix;
    // Counting stops short of the prefix so that no command is matched twice. From A B C D to A X
    // C D the prefix is 1 and the suffix 2, which leaves B and X.
    while (suffix < n - prefix && suffix < m - prefix &&
           same(last_[n - 1 - suffix], lastVertices_, frame_[m - 1 - suffix], vertices_))
        ++suffix;
    // The old bounds are needed as well as the new: what moved away or vanished has to be painted
    // over where it was.
    for (size_t i = prefix; i < n - suffix; ++i) regions.push_back(last_[i].bounds);
    for (size_t i = prefix; i < m - suffix; ++i) regions.push_back(frame_[i].bounds);
    simplify(regions);
    // What cannot be drawn in part is drawn whole wherever it is touched.
    for (bool grew = !regions.empty(); grew;) {
        grew = false;
        for (const Command& c : frame_) {
            if (c.exactWhenCut) continue;
            for (const SDL_Rect& r : regions)
                if (SDL_Rect both = joined(c.bounds, r); overlaps(c.bounds, r) && !SDL_RectEquals(&both, &r)) {
                    regions.push_back(c.bounds);
                    grew = true;
                    break;
                }
        }
        if (grew) simplify(regions);
    }
    long dirty = 0;
    for (const SDL_Rect& r : regions) dirty += area(r);
    // Above this share, clipping and replaying by region is not worth it: for an output of 1000 by
    // 1000, from 600000 pixels on the frame is drawn whole.
    return dirty < kWholeShare * static_cast<double>(output.x) * output.y;
}

void Renderer::draw(const std::vector<SDL_Rect>& regions, Color background) {
    drawnArea_ = 0;
    for (const SDL_Rect& region : regions) {
        drawnArea_ += area(region);
        SDL_RenderSetClipRect(renderer_, &region);
        // The background is written without blending and at full alpha, so nothing of the last
        // frame shows through what is then drawn over it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g), channel(background.b), 255);
        SDL_RenderFillRect(renderer_, &region);
        // Everything that touches the region is replayed in order, changed or not, as the fill has
        // just wiped it. The clip keeps it from blending a second time onto pixels outside.
        for (const Command& c : frame_)
            if (overlaps(c.bounds, region)) run(c, intersection(c.clip, region));
    }
    // The clip stays set on the SDL renderer, so it is lifted for whatever draws next.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::run(const Command& c, const SDL_Rect& clip) {
    SDL_RenderSetClipRect(renderer_, &clip);
    if (c.texture) {
        // Pictures on one atlas page share a texture, and these settings belong to the texture, so
        // they are set again for each command.
        SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(c.texture, c.tint.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
    }
    switch (c.type) {
    case Command::Type::Copy: SDL_RenderCopyF(renderer_, c.texture, &c.src, &c.dst); break;
    case Command::Type::CopyEx: SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip); break;
    case Command::Type::Fill:
        SDL_SetRenderDrawBlendMode(renderer_, c.blend);
        SDL_SetRenderDrawColor(renderer_, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
        SDL_RenderFillRectF(renderer_, &c.dst);
        break;
    case Command::Type::Geometry:
        if (c.texture) {  // vertex colours tint it
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
        }
        SDL_SetRenderDrawBlendMode(renderer_, c.blend);
        // Without indices SDL takes each three vertices in a row as a triangle. The draw blend
        // mode above serves meshes without a texture; a textured one blends by its texture's mode.
        SDL_RenderGeometry(renderer_, c.texture, &vertices_[c.first], static_cast<int>(c.count), nullptr, 0);
        break;
    }
}

// Requests the pictures of a whole node tree ahead of its being shown, at low priority, and keeps
// them from being let go while unused.
void Renderer::prepare(const engine::Node& root, const Letterbox& box) {
    std::set<PictureKey> keys;
    DrawItem item;
    // The lambda takes itself as an argument in order to recurse. The one item is filled in anew
    // for each node, and a node marked for destruction is skipped with its children.
    auto visit = [&](auto& self, const engine::Node& n, const engine::Affine& world) -> void {
        if (n.markedForDestroy()) return;
        item.m[0][0] = world.m[0][0], item.m[0][1] = world.m[0][1], item.m[1][0] = world.m[1][0], item.m[1][1] = world.m[1][1];
        item.t = world.t.xy();
        item.rectMin = n.rectMin();
        item.size = n.size();
        // Pictures switched on later (another pose, a verdict) are painted too.
        if (const engine::Image* img = n.image(); img && !img->sprite.empty()) {
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = img->sprite;
            for (PictureKey& k : keysOf(item, box, art_.sprites)) keys.insert(std::move(k));
        }
        if (const engine::Text* t = n.text()) {
            item.kind = DrawItem::Kind::Text;
            item.text = t;
            for (PictureKey& k : keysOf(item, box, art_.sprites)) keys.insert(std::move(k));
            // Dropped so that the shared item does not carry this node's text on to the next.
            item.text = nullptr;
        }
        for (int i = 0; i < n.childCount(); ++i) self(self, *n.child(i), world * n.child(i)->localMatrix());
    };
    visit(visit, root, root.worldMatrix());
    // What this frame drew has what it needs, or a stand-in until its size settles.
    for (const PictureKey& k : keys)
        if (!wanted_.count(k)) pictures_.request(k, Priority::Later);
    // Replaces the set kept before, so pictures that only an earlier tree needed can now age out.
    // It comes after the loop because it empties keys.
    pictures_.keep(std::move(keys));
    // From here on the flag tells whether a later gather met a picture that was not ready.
    surprised_ = false;
}

}  // namespace platform::sdl
