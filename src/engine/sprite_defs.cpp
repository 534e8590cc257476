/*
 * Turns the sprite catalogue's JSON into checked sprite definitions: the index names the files,
 * each file maps names to entries, and an entry that draws with an SVG has that asset read and
 * checked too. A fault is kept as text beside the index, file or entry it belongs to, so reading
 * goes on past it. The join must run last: it walks the files in index order, picks the first
 * fault and moves the definitions out of the entries. Until then the steps share only the document
 * map they are handed.
 */
#include "engine/sprite_defs.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/json_text.h"

namespace engine {

// Leaves *out untouched on failure. "#FF8000" becomes 255, 128, 0 and keeps the preset alpha of
// 255; a nine-character text overwrites the alpha as well.
bool parseHexColor(const std::string& text, Color* out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    int parts[4] = {0, 0, 0, 255};
    // Gives a sensible value only for hex digits, so the loop below must refuse everything else
    // before it is called. The casts matter because the ctype functions are undefined for negative
    // chars.
    auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10; };
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    // i runs over 1, 3, 5 and perhaps 7, which integer division maps to parts 0, 1, 2 and 3.
    for (size_t i = 1; i + 1 < text.size(); i += 2) parts[i / 2] = digit(text[i]) * 16 + digit(text[i + 1]);
    *out = Color::rgba8(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

namespace {

// The code points of UTF-8 text; empty when it is malformed.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes that follow the lead byte; a stray continuation byte
        // matches no case and gives -1.
        const int extra = lead < 0x80           ? 0
                          : (lead >> 5) == 0x6  ? 1
                          : (lead >> 4) == 0xE  ? 2
                          : (lead >> 3) == 0x1E ? 3
                                                : -1;
        // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of
        // the text is refused before it is read.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) return {};
        // Shifting the mask strips the length bits: 5, 4 or 3 payload bits remain for 1, 2 or 3
        // extra bytes. F0 9F 8C B4 starts at 0, then grows to 1F, 7CC and 1F334.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return {};
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The strict comparison means a bare ".svg" with no name before it does not count.
bool endsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An object's members in the order of their keys, as the catalogue has
// always been read (keys sorted), so that its first fault stays the same.
std::vector<const JsonMember*> byKey(const Json& object) {
    // The pointers refer into the object, so it must outlive the returned list.
    std::vector<const JsonMember*> out;
    out.reserve(object.size());
    for (const JsonMember& m : object.members()) out.push_back(&m);
    std::sort(out.begin(), out.end(), [](const JsonMember* a, const JsonMember* b) { return a->key < b->key; });
    return out;
}

// Reads one sprite entry; returns an empty string or what is wrong.
class EntryReader {
public:
    // Keeps a reference, so the JSON must outlive the reader. One reader serves one entry, since
    // error_ is not cleared between reads.
    explicit EntryReader(const Json& j) : j_(j) {}

    // The first of "emoji", "svg" and "shape" that is present decides the kind, and finish() then
    // refuses the others as unknown keys. Shape fields report through fail() and reading carries
    // on, so the definition may be half filled when a fault is returned.
    std::string read(SpriteDef& d) {
        if (!j_.is_object()) return "an entry must be an object";
        if (const Json* emoji = j_.find("emoji")) {
            d.kind = SpriteDef::Kind::Emoji;
            if (!emoji->is_string() || emoji->str().empty()) return "emoji must be a glyph";
            d.glyph = emoji->str();
            return finish({"emoji"});
        }
        if (const Json* file = j_.find("svg")) {
            d.kind = SpriteDef::Kind::Svg;
            if (!file->is_string() || !endsWith(file->str(), ".svg")) return "svg must name an .svg asset";
            d.svg = file->str();
            return finish({"svg"});
        }
        if (!j_.contains("shape") || !j_["shape"].is_string()) return "needs \"emoji\", \"svg\" or \"shape\"";
        const std::string shape(j_["shape"].str());
        if (shape == "roundrect") {
            d.kind = SpriteDef::Kind::RoundRect;
            color("color", d.color, true);
            number("radius", d.radius);
            borders(d);
            return finish({"shape", "color", "radius", "border", "borderWidth"});
        }
        if (shape == "ellipse") {
            d.kind = SpriteDef::Kind::Ellipse;
            color("color", d.color, true);
            borders(d);
            return finish({"shape", "color", "border", "borderWidth"});
        }
        if (shape == "polygon") {
            d.kind = SpriteDef::Kind::Polygon;
            color("color", d.color, true);
            borders(d);
            if (!j_.contains("points") || !j_["points"].is_array() || j_["points"].size() < 3)
                fail("points must list at least three [x, y]");
            else
                for (const Json& p : j_["points"].elements()) d.points.push_back(point(p));
            return finish({"shape", "color", "points", "border", "borderWidth"});
        }
        if (shape == "line") {
            d.kind = SpriteDef::Kind::Line;
            color("color", d.color, true);
            number("width", d.width);
            if (j_.contains("from")) d.from = point(j_["from"]);
            if (j_.contains("to")) d.to = point(j_["to"]);
            return finish({"shape", "color", "width", "from", "to"});
        }
        if (shape == "gradient") {
            d.kind = SpriteDef::Kind::Gradient;
            color("top", d.top, true);
            color("bottom", d.bottom, true);
            number("radius", d.radius);
            return finish({"shape", "top", "bottom", "radius"});
        }
        return "unknown shape \"" + shape + "\"";
    }

private:
    // Keeps the first fault only, so the order of the checks in read() decides which one is
    // reported.
    void fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }
    void color(const char* key, Color& out, bool required) {
        if (!j_.contains(key)) {
            if (required) fail(std::string("needs \"") + key + "\"");
            return;
        }
        if (!j_[key].is_string() || !parseHexColor(std::string(j_[key].str()), &out)) fail(std::string(key) + " must be \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    void number(const char* key, float& out) {
        if (!j_.contains(key)) return;
        // Writing the test as !(x >= 0) also refuses NaN, which x < 0 would let through; isfinite
        // then catches infinity. On a fault the field keeps its default.
        if (!j_[key].is_number() || !(j_[key].asFloat() >= 0) || !std::isfinite(j_[key].asFloat()))
            fail(std::string(key) + " must be a number >= 0");
        else out = j_[key].asFloat();
    }
    Vec2 point(const Json& p) {
        // The size is checked before p[0] and p[1] are touched. Coordinates outside 0 to 1 are
        // accepted.
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !std::isfinite(p[0].asFloat()) || !std::isfinite(p[1].asFloat())) {
            fail("a point must be [x, y]");
            return {};
        }
        return {p[0].asFloat(), p[1].asFloat()};
    }
    void borders(SpriteDef& d) {
        color("border", d.border, false);
        number("borderWidth", d.borderWidth);
    }
    // Every key must be one the entry's kind knows.
    std::string finish(std::initializer_list<std::string_view> allowed) {
        // Runs after the field checks, so an unknown key is reported only if nothing else was
        // wrong; of several, the first in key order wins.
        for (const JsonMember* m : byKey(j_))
            if (std::find(allowed.begin(), allowed.end(), m->key) == allowed.end()) fail("unknown key \"" + std::string(m->key) + "\"");
        return error_;
    }

    const Json& j_;
    std::string error_;
};

}  // namespace

SpriteFile readSpriteEntries(Resources& res, const std::string& path, EmojiSvgs emoji) {
    SpriteFile file;
    auto text = res.readText(path);
    if (!text) {
        file.fault = path + ": not found";
        return file;
    }
    JsonDoc doc = parseDocument(*text);
    if (!doc.fault().empty() || !doc.root().is_object()) {
        file.fault = path + ": " + (doc.fault().empty() ? "not a JSON object" : doc.fault());
        return file;
    }
    for (const JsonMember* m : byKey(doc.root())) {
        // The reference holds for this round only, as the next emplace_back may move the entries.
        SpriteFile::Entry& e = file.entries.emplace_back();
        e.name = m->key;
        std::string what = EntryReader(m->value).read(e.def);
        // With EmojiSvgs::Ignored an emoji entry keeps Asset::None, so no picture is looked for.
        if (what.empty() && e.def.kind == SpriteDef::Kind::Emoji && emoji == EmojiSvgs::Required) {
            e.def.svg = notoSvgPath(e.def.glyph);
            // The path is empty when the glyph is malformed UTF-8 or consists of nothing but
            // U+FE0F.
            if (e.def.svg.empty()) what = "emoji must be a glyph";
            else e.asset = SpriteFile::Asset::Emoji;
        }
        if (what.empty() && e.def.kind == SpriteDef::Kind::Svg) e.asset = SpriteFile::Asset::Svg;
        if (!what.empty()) e.fault = path + ": " + e.name + ": " + what;
    }
    return file;
}

void readSpriteAsset(Resources& res, const std::string& path, SpriteFile::Entry& e,
                     std::map<std::string, std::string>& documents) {
    // An entry that already has a fault keeps it, and its asset is not read.
    if (e.asset == SpriteFile::Asset::None || !e.fault.empty()) return;
    std::string what;
    if (readSvgDocument(res, e.def.svg, documents, &what)) return;
    if (e.asset == SpriteFile::Asset::Emoji) what += " (scripts/extract-emoji writes the SVG of every emoji it can)";
    e.fault = path + ": " + e.name + ": " + what;
}

SpriteFile readSpriteFile(Resources& res, const std::string& path, EmojiSvgs emoji) {
    SpriteFile file = readSpriteEntries(res, path, emoji);
    // The entries of one file share its document map, so an asset named by several of them is
    // stored once.
    for (SpriteFile::Entry& e : file.entries) readSpriteAsset(res, path, e, file.documents);
    return file;
}

SpriteIndex readSpriteIndex(Resources& res, const std::string& index) {
    SpriteIndex out;
    auto text = res.readText(index);
    if (!text) {
        out.fault = index + ": not found";
        return out;
    }
    JsonDoc doc = parseDocument(*text);
    const Json& j = doc.root();
    if (!doc.fault().empty() || !j.is_object() || !j.contains("include") || !j["include"].is_array()) {
        out.fault = index + ": " + (doc.fault().empty() ? "must be {\"include\": [catalogue files]}" : doc.fault());
        return out;
    }
    for (const Json& file : j["include"].elements()) {
        // Stops here but keeps the paths listed so far, so that their own faults can still be
        // reported ahead of this one.
        if (!file.is_string()) {
            out.fault = index + ": include lists file paths";
            break;
        }
        out.files.emplace_back(file.str());
    }
    return out;
}

// Writes *out only on success, but uses up the entries as it goes, so the files cannot be joined a
// second time. files must not be longer than index.files, as both are read at the same position.
bool joinSpriteFiles(const SpriteIndex& index, std::vector<SpriteFile>& files, SpriteCatalogueData* out,
                     std::string* error) {
    SpriteCatalogueData data;
    std::map<std::string, std::string> fileOf;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& path = index.files[i];
        if (!files[i].fault.empty()) {
            *error = files[i].fault;
            return false;
        }
        for (SpriteFile::Entry& e : files[i].entries) {
            // Tested before the entry's own fault: a second "tree" that is also broken is reported
            // as already named. The name is copied here, before it is moved below.
            if (auto [named, fresh] = fileOf.emplace(e.name, path); !fresh) {
                *error = path + ": " + e.name + ": already named in " + named->second;
                return false;
            }
            if (!e.fault.empty()) {
                *error = e.fault;
                return false;
            }
            data.sprites.emplace(std::move(e.name), std::move(e.def));
        }
        // A path that an earlier file already supplied keeps the earlier text.
        data.documents.merge(files[i].documents);
    }
    // Comes after the loop because the index's fault lies behind the files it had listed by then.
    if (!index.fault.empty()) {
        *error = index.fault;
        return false;
    }
    *out = std::move(data);
    return true;
}

std::string notoSvgPath(const std::string& glyph) {
    std::string name;
    for (char32_t cp : codePoints(glyph)) {
        if (cp == 0xFE0F) continue;  // the emoji presentation selector names no picture of its own
        char hex[16];
        // No zero padding, and lower case: U+0023 U+FE0F U+20E3 gives "23-20e3".
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(cp));
        name += (name.empty() ? "" : "-") + std::string(hex);
    }
    return name.empty() ? "" : "art/noto/" + name + ".svg";
}

bool readSpriteCatalogue(Resources& res, const std::string& index, SpriteCatalogueData* out, std::string* error,
                         EmojiSvgs emoji) {
    SpriteIndex files = readSpriteIndex(res, index);
    std::vector<SpriteFile> read;
    // Every file is read even when an earlier one failed; the join chooses the fault to report.
    for (const std::string& path : files.files) read.push_back(readSpriteFile(res, path, emoji));
    return joinSpriteFiles(files, read, out, error);
}

bool readSvgDocument(Resources& res, const std::string& path, std::map<std::string, std::string>& documents,
                     std::string* what) {
    // A path is stored only after passing the checks below, so finding it here means it need not
    // be checked again.
    if (documents.count(path)) return true;
    auto text = res.readText(path);
    if (!text) {
        *what = path + ": not found";
        return false;
    }
    const size_t root = text->find("<svg");
    if (root == std::string::npos) {
        *what = path + ": not an SVG document";
        return false;
    }
    // A picture without a size draws nothing (and SDL_image 2.6 leaks its parse of it).
    const std::string tag = text->substr(root, text->find('>', root) - root);
    // The leading space in the names looked for keeps "stroke-width=" from passing for "width=".
    // Only the root tag's text is searched, so sizes on inner elements do not count.
    auto has = [&](const char* attribute) { return tag.find(attribute) != std::string::npos; };
    if (!has(" viewBox=") && !(has(" width=") && has(" height="))) {
        *what = path + ": the <svg> element needs a viewBox, or a width and a height";
        return false;
    }
    documents.emplace(path, std::move(*text));
    return true;
}

}  // namespace engine
