/*
 * Flattens a frame's draw list into float arrays that the page can read by offset. encode() fills
 * one row per item, clip ellipse and ring; a polyline has no fixed length, so its data goes into a
 * separate array and its item row holds the starting position. Strings become numbers from a table
 * that lasts across frames, while the float arrays are rebuilt on each call.
 */
#include "platform/web/draw_encoding.h"

#include <algorithm>

namespace platform::web {

using engine::DrawItem;

// A string's number is its index in strings_, and ids_ maps back, so both must change together:
// the first text in an empty table gets 0, and the same text later gets 0 again.
int DrawEncoding::intern(const std::string& text) {
    auto it = ids_.find(text);
    if (it != ids_.end()) return it->second;
    int id = static_cast<int>(strings_.size());
    strings_.push_back(text);
    ids_.emplace(text, id);
    return id;
}

void DrawEncoding::encodeLine(const engine::Polyline& line, float* row) {
    // Taken before anything is appended. A line of 2 points fills 20 fields and 4 coordinates, so
    // if it starts at 0 the next one starts at 24. The appends below must follow the order of
    // LineField.
    row[kLine] = static_cast<float>(lines_.size());
    auto colour = [this](engine::Color c) { lines_.insert(lines_.end(), {c.r, c.g, c.b, c.a}); };
    lines_.insert(lines_.end(), {static_cast<float>(line.points.size()), line.startWidth, line.endWidth});
    colour(line.startColor);
    colour(line.endColor);
    colour(line.material.color);
    lines_.push_back(line.material.emission ? 1 : 0);
    colour(line.material.emissionColor);
    for (engine::Vec2 p : line.points) lines_.insert(lines_.end(), {p.x, p.y});
}

void DrawEncoding::encode(const engine::DrawList& list, const std::vector<PulseRings::Ring>& rings) {
    // Renewed only between frames, so the numbers in one frame all come from one table.
    if (strings_.size() > kMaxStrings) {
        strings_.clear();
        ids_.clear();
        ++generation_;
    }
    // The zeros stand for fields an item does not set. A sprite's kLine is then 0, which is also
    // the first polyline's place, so kKind must be looked at first.
    items_.assign(list.items.size() * kItemFields, 0.0f);
    lines_.clear();
    float* row = items_.data();
    for (const DrawItem& it : list.items) {
        bool text = it.kind == DrawItem::Kind::Text && it.text;
        bool line = it.kind == DrawItem::Kind::Polyline && it.polyline;
        row[kKind] = text ? 1 : line ? 2 : 0;
        row[kString] = line ? -1 : static_cast<float>(intern(text ? it.text->text : it.sprite));
        if (line) encodeLine(*it.polyline, row);
        row[kM00] = it.m[0][0];
        row[kM01] = it.m[0][1];
        row[kM10] = it.m[1][0];
        row[kM11] = it.m[1][1];
        row[kTx] = it.t.x;
        row[kTy] = it.t.y;
        row[kRectX] = it.rectMin.x;
        row[kRectY] = it.rectMin.y;
        row[kWidth] = it.size.x;
        row[kHeight] = it.size.y;
        row[kRed] = it.color.r;
        row[kGreen] = it.color.g;
        row[kBlue] = it.color.b;
        row[kAlpha] = it.color.a;
        row[kFill] = std::clamp(it.fill, 0.0f, 1.0f);
        row[kFillMethod] = static_cast<float>(it.fillMethod);
        row[kPressed] = it.pressed ? 1 : 0;
        row[kClipped] = it.clipped ? 1 : 0;
        row[kClipMinX] = it.clipMin.x;
        row[kClipMinY] = it.clipMin.y;
        row[kClipMaxX] = it.clipMax.x;
        row[kClipMaxY] = it.clipMax.y;
        // An index outside the list becomes -1, so a row never points past the ellipse rows.
        bool known = it.ellipse >= 0 && static_cast<size_t>(it.ellipse) < list.ellipses.size();
        row[kEllipse] = known ? static_cast<float>(it.ellipse) : -1;
        if (text) {
            const engine::Text& t = *it.text;
            row[kFontSize] = t.fontSize;
            row[kAlign] = static_cast<float>(t.align);
            row[kVAlign] = static_cast<float>(t.valign);
            row[kBold] = t.bold ? 1 : 0;
            row[kOutlineWidth] = t.outlineWidth;
            row[kOutlineRed] = t.outlineColor.r;
            row[kOutlineGreen] = t.outlineColor.g;
            row[kOutlineBlue] = t.outlineColor.b;
            row[kOutlineAlpha] = t.outlineColor.a;
        }
        row += kItemFields;
    }
    ellipses_.assign(list.ellipses.size() * kEllipseFields, 0.0f);
    row = ellipses_.data();
    for (const engine::ClipEllipse& e : list.ellipses) {
        row[kEM00] = e.m[0][0];
        row[kEM01] = e.m[0][1];
        row[kEM10] = e.m[1][0];
        row[kEM11] = e.m[1][1];
        row[kETx] = e.t.x;
        row[kETy] = e.t.y;
        row[kEOuter] = static_cast<float>(e.outer);
        row += kEllipseFields;
    }
    rings_.clear();
    for (const PulseRings::Ring& r : rings) rings_.insert(rings_.end(), {r.centre.x, r.centre.y, r.radius, r.width, r.alpha});
}

}  // namespace platform::web
