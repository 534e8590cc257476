// What the page's front end (web/*.js) calls. Strings returned stay valid
// until the next call of the same function.
#include <emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/web/level_check.h"
#include "platform/web/web_game.h"

using platform::web::WebGame;

namespace {

// Set by rt_open and kept only if the game opened. The frame, input, drawing and report calls go
// through it, so rt_open must have returned 0 before them.
std::unique_ptr<WebGame> game;
std::unique_ptr<platform::web::LevelCheck> check;
// One buffer shared by all that say() returns: the sprites, the report, a node's place and a
// check's result. The next of these calls overwrites the last one's text, so the page must copy it
// first.
std::string answer;

const char* say(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

nlohmann::json spriteJson(const platform::sdl::SpriteDef& d) {
    using Kind = platform::sdl::SpriteDef::Kind;
    // Indexed by the kind's number, so the names must stand in the order of SpriteDef::Kind.
    static const char* const kinds[] = {"emoji", "svg", "roundrect", "ellipse", "polygon", "line", "gradient"};
    auto colour = [](engine::Color c) { return nlohmann::json{c.r, c.g, c.b, c.a}; };
    nlohmann::json j{{"kind", kinds[static_cast<int>(d.kind)]}};
    // Written for any kind that has one, which is why the Svg case below adds nothing.
    if (!d.svg.empty()) j["svg"] = d.svg;
    switch (d.kind) {
    case Kind::Emoji: j["glyph"] = d.glyph; break;
    case Kind::Svg: break;
    case Kind::RoundRect:
    case Kind::Ellipse:
    case Kind::Polygon:
        j["color"] = colour(d.color);
        j["border"] = colour(d.border);
        j["borderWidth"] = d.borderWidth;
        j["radius"] = d.radius;
        // The first push turns the missing entry into an array, so a shape without points has no
        // points key at all.
        for (engine::Vec2 p : d.points) j["points"].push_back({p.x, p.y});
        break;
    case Kind::Line:
        j["color"] = colour(d.color);
        j["width"] = d.width;
        j["from"] = {d.from.x, d.from.y};
        j["to"] = {d.to.x, d.to.y};
        break;
    case Kind::Gradient:
        j["top"] = colour(d.top);
        j["bottom"] = colour(d.bottom);
        j["radius"] = d.radius;
        break;
    }
    return j;
}

}  // namespace

extern "C" {

// argsJson: the command line's options as a JSON list of strings.
EMSCRIPTEN_KEEPALIVE int rt_open(const char* argsJson, float width, float height) {
    std::vector<std::string> args = nlohmann::json::parse(argsJson, nullptr, false).get<std::vector<std::string>>();
    // Replaces any earlier game, which is destroyed here, before the new one opens.
    game = std::make_unique<WebGame>();
    int code = game->open(args, {width, height});
    if (code != 0) game.reset();
    return code;
}

EMSCRIPTEN_KEEPALIVE int rt_target_frame_rate() { return game->scene().targetFrameRate(); }
EMSCRIPTEN_KEEPALIVE void rt_frame(double now) { game->frame(now); }
EMSCRIPTEN_KEEPALIVE void rt_screen(float width, float height) { game->setScreen({width, height}); }
EMSCRIPTEN_KEEPALIVE void rt_pointer(int kind, int id, float x, float y) { game->pointer(kind, id, {x, y}); }
EMSCRIPTEN_KEEPALIVE void rt_wheel(float x, float y, float notches) { game->wheel({x, y}, notches); }
EMSCRIPTEN_KEEPALIVE void rt_key(const char* name, int down) { game->key(name, down != 0); }
EMSCRIPTEN_KEEPALIVE void rt_tilt(float x, float y, float z) { game->tilt({x, y, z}); }
EMSCRIPTEN_KEEPALIVE void rt_focus(int focused) { game->focus(focused != 0); }

// The last frame's draw list (web/painter.js reads the rows).
// Row sizes of items, ellipses, rings and lines' own fields, which the painter checks against its own.
EMSCRIPTEN_KEEPALIVE int rt_stride(int which) {
    using namespace platform::web;
    const int strides[] = {kItemFields, kEllipseFields, kRingFields, kLineFields};
    return which >= 0 && which < 4 ? strides[which] : 0;
}
// The pointers below lead into the encoding's own arrays. The next frame rewrites and may move
// them, so pointer and length must be fetched again after each rt_frame. Lengths count floats, not
// rows: 2 items of 35 fields give 70.
EMSCRIPTEN_KEEPALIVE const float* rt_items() { return game->encoding().items().data(); }
EMSCRIPTEN_KEEPALIVE int rt_item_floats() { return static_cast<int>(game->encoding().items().size()); }
EMSCRIPTEN_KEEPALIVE const float* rt_ellipses() { return game->encoding().ellipses().data(); }
EMSCRIPTEN_KEEPALIVE int rt_ellipse_floats() { return static_cast<int>(game->encoding().ellipses().size()); }
EMSCRIPTEN_KEEPALIVE const float* rt_rings() { return game->encoding().rings().data(); }
EMSCRIPTEN_KEEPALIVE int rt_ring_floats() { return static_cast<int>(game->encoding().rings().size()); }
EMSCRIPTEN_KEEPALIVE const float* rt_lines() { return game->encoding().lines().data(); }
EMSCRIPTEN_KEEPALIVE int rt_line_floats() { return static_cast<int>(game->encoding().lines().size()); }
// Takes the kString of a sprite or text row; a polyline's -1 is outside the table, and at()
// throws. The table can move as it grows, so the pointer is good only until the next frame.
EMSCRIPTEN_KEEPALIVE const char* rt_string(int id) { return game->encoding().string(id).c_str(); }
EMSCRIPTEN_KEEPALIVE int rt_generation() { return game->encoding().generation(); }

// The sprite catalogue as JSON, and the SVG documents it names.
EMSCRIPTEN_KEEPALIVE const char* rt_sprites() {
    // Starts as an object so that an empty catalogue is written as an empty object and not as
    // null.
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [name, def] : game->sprites().all()) all[name] = spriteJson(def);
    return say(all.dump());
}
EMSCRIPTEN_KEEPALIVE const char* rt_document(const char* path) {
    // This does not go through the shared answer, so say() does not overwrite it; null means the
    // catalogue has no document for the path.
    const std::string* text = game->sprites().document(path);
    return text ? text->c_str() : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* rt_report() { return say(game->report()); }
EMSCRIPTEN_KEEPALIVE const char* rt_where(const char* path) { return say(game->whereIs(path)); }

// The walkthrough check: how many lines, then one line's result per call
// ("PASS ..." or "FAIL ..."), and "" when all are played.
EMSCRIPTEN_KEEPALIVE int rt_check_start() {
    check = std::make_unique<platform::web::LevelCheck>();
    std::string error;
    if (!check->find(&error)) {
        platform::web::ConsoleLog().error(error);
        // Keeps an unreadable walkthrough apart from 0, a check with no lines.
        return -1;
    }
    return static_cast<int>(check->count());
}
EMSCRIPTEN_KEEPALIVE const char* rt_check_next() {
    // Also empty when no check was started.
    if (!check || check->finished()) return "";
    platform::web::LevelCheck::Result r = check->playNext();
    return say((r.passed ? "PASS " : "FAIL ") + r.text);
}

}  // extern "C"
