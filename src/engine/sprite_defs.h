#pragma once
// The sprite catalogue as data: assets/sprites.json lists the catalogue
// files, and each maps sprite names to how they are drawn (an emoji from its
// Noto SVG, one of our own SVG pictures, or a vector shape). Every host reads
// it through this one check, so what a window would refuse fails a headless
// test too.
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/platform.h"

namespace engine {

struct SpriteDef {
    enum class Kind { Emoji, Svg, RoundRect, Ellipse, Polygon, Line, Gradient } kind = Kind::RoundRect;
    std::string glyph;          // emoji, UTF-8
    std::string svg;            // the SVG asset that draws it
    Color color;                // fill of shapes and lines
    Color top, bottom;          // gradient
    Color border{0, 0, 0, 1};
    float borderWidth = 0;      // units; 0 draws no border
    float radius = 0;           // roundrect and gradient corners, units
    float width = 8;            // line thickness, units
    Vec2 from{0, 0}, to{1, 1};  // line ends, normalised to the rectangle
    std::vector<Vec2> points;   // polygon, normalised, (0, 0) bottom left
};

struct SpriteCatalogueData {
    std::map<std::string, SpriteDef> sprites;
    std::map<std::string, std::string> documents;  // the text of each SVG asset a sprite names
};

inline constexpr const char* kSpriteCatalogue = "sprites.json";

// A painter draws each emoji from its Noto SVG; a host that paints nothing
// need not read them.
enum class EmojiSvgs { Ignored, Required };

// Reads the index and every file it includes, and each SVG asset a sprite
// names; false with one line naming the file and the sprite when something
// cannot be drawn.
bool readSpriteCatalogue(Resources& res, const std::string& index, SpriteCatalogueData* out, std::string* error,
                         EmojiSvgs emoji = EmojiSvgs::Ignored);

// readSpriteCatalogue in steps, so that the catalogue's files, and the SVG
// assets they name, can be read at once: the index, then each file on its
// own (on any thread), its entries first and then each entry's asset, then
// the join, which finds the faults in the order one read of them in turn
// would.
struct SpriteIndex {
    std::vector<std::string> files;
    std::string fault;  // the index's own, found after the files listed before it
};
struct SpriteFile {
    enum class Asset { None, Svg, Emoji };  // what an entry draws with, to be read
    struct Entry {
        std::string name;
        SpriteDef def;
        Asset asset = Asset::None;
        std::string fault;  // "FILE: NAME: what is wrong", or empty
    };
    std::string fault;  // the whole file's: not there, or no JSON object
    std::vector<Entry> entries;
    std::map<std::string, std::string> documents;
};
SpriteIndex readSpriteIndex(Resources& res, const std::string& index);
SpriteFile readSpriteEntries(Resources& res, const std::string& path, EmojiSvgs emoji);
// Reads and checks the SVG asset the entry draws with, if it has one (and
// no fault yet); keeps the asset's text in `documents`.
void readSpriteAsset(Resources& res, const std::string& path, SpriteFile::Entry& e,
                     std::map<std::string, std::string>& documents);
// Both steps for one file.
SpriteFile readSpriteFile(Resources& res, const std::string& path, EmojiSvgs emoji);
// The files in the index's order; a name given twice is found here.
bool joinSpriteFiles(const SpriteIndex& index, std::vector<SpriteFile>& files, SpriteCatalogueData* out,
                     std::string* error);

// Where the Noto SVG of an emoji lives: its code points in hex without U+FE0F,
// joined by "-" ("art/noto/1f334.svg" for a palm tree).
std::string notoSvgPath(const std::string& glyph);

// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool parseHexColor(const std::string& text, Color* out);

// Reads an SVG asset once into `documents`; false with what is wrong when it
// is missing, no SVG, or has no size to draw at.
bool readSvgDocument(Resources& res, const std::string& path, std::map<std::string, std::string>& documents,
                     std::string* what);

}  // namespace engine
