#pragma once
// How each sprite is drawn: an emoji (from its Noto SVG), one of our own SVG
// pictures or a vector shape, read from assets/sprites.json and the
// catalogue files it includes.
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"

namespace platform::sdl {

struct SpriteDef {
    enum class Kind { Emoji, Svg, RoundRect, Ellipse, Polygon, Line, Gradient } kind = Kind::RoundRect;
    std::string glyph;                  // emoji, UTF-8
    std::string svg;                    // the SVG asset that draws it
    engine::Color color;                // fill of shapes and lines
    engine::Color top, bottom;          // gradient
    engine::Color border{0, 0, 0, 1};
    float borderWidth = 0;              // units; 0 draws no border
    float radius = 0;                   // roundrect and gradient corners, units
    float width = 8;                    // line thickness, units
    engine::Vec2 from{0, 0}, to{1, 1};  // line ends, normalised to the rectangle
    std::vector<engine::Vec2> points;   // polygon, normalised, (0, 0) bottom left
};

class SpriteCatalogue {
public:
    // Reads the index file and every file it includes; false with one line
    // naming the file and the sprite when something cannot be used.
    bool load(engine::Resources& res, std::string* error, const std::string& index = "sprites.json");
    const SpriteDef* find(const std::string& name) const;
    size_t size() const { return sprites_.size(); }
    const std::map<std::string, SpriteDef>& all() const { return sprites_; }
    // The text of an SVG asset that a sprite names; nullptr for any other path.
    const std::string* document(const std::string& path) const;

private:
    bool loadFile(engine::Resources& res, const std::string& path, std::string* error);
    // Reads the SVG once; false when the asset is missing or is no SVG.
    bool loadDocument(engine::Resources& res, const std::string& path, std::string* what);
    std::map<std::string, SpriteDef> sprites_;
    std::map<std::string, std::string> documents_;
};

// Where the Noto SVG of an emoji lives: its code points in hex without U+FE0F,
// joined by "-" ("art/noto/1f334.svg" for a palm tree).
std::string notoSvgPath(const std::string& glyph);

// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool parseHexColor(const std::string& text, engine::Color* out);

}  // namespace platform::sdl
