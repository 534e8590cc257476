#pragma once
// The draw list as the page's painter reads it straight out of the module's
// memory: a row of floats per item and per ellipse, and strings (sprite
// names, label texts) as numbers into a table the painter keeps. Numbers
// stay valid until the table is renewed, which the generation tells.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/drawlist.h"
#include "platform/host/pulse_rings.h"

namespace platform::web {

// An item's row; the painter (web/painter.js) reads the same offsets.
enum ItemField {
    kKind,  // 0 sprite, 1 text, 2 polyline
    kString,
    kM00, kM01, kM10, kM11, kTx, kTy,
    kRectX, kRectY, kWidth, kHeight,
    kRed, kGreen, kBlue, kAlpha,
    kFill, kFillMethod, kPressed,
    kClipped, kClipMinX, kClipMinY, kClipMaxX, kClipMaxY,
    kEllipse,
    kFontSize, kAlign, kVAlign, kBold, kOutlineWidth,
    kOutlineRed, kOutlineGreen, kOutlineBlue, kOutlineAlpha,
    kLine,  // a polyline's place in lines()
    kItemFields
};
// A polyline in lines(): these fields, then its points (x, y) in node space.
enum LineField {
    kPointCount, kStartWidth, kEndWidth,
    kStartRed, kStartGreen, kStartBlue, kStartAlpha,
    kEndRed, kEndGreen, kEndBlue, kEndAlpha,
    kMaterialRed, kMaterialGreen, kMaterialBlue, kMaterialAlpha,
    kEmission, kGlowRed, kGlowGreen, kGlowBlue, kGlowAlpha,
    kLineFields
};
enum EllipseField { kEM00, kEM01, kEM10, kEM11, kETx, kETy, kEOuter, kEllipseFields };
enum RingField { kRingX, kRingY, kRingRadius, kRingWidth, kRingAlpha, kRingFields };

class DrawEncoding {
public:
    // A table this big is renewed before the next frame's strings go in.
    static constexpr size_t kMaxStrings = 4096;

    void encode(const engine::DrawList& list, const std::vector<PulseRings::Ring>& rings);
    const std::vector<float>& items() const { return items_; }
    const std::vector<float>& ellipses() const { return ellipses_; }
    const std::vector<float>& rings() const { return rings_; }
    const std::vector<float>& lines() const { return lines_; }
    const std::string& string(int id) const { return strings_.at(static_cast<size_t>(id)); }
    int generation() const { return generation_; }

private:
    int intern(const std::string& text);

    void encodeLine(const engine::Polyline& line, float* row);

    std::vector<float> items_, ellipses_, rings_, lines_;
    std::vector<std::string> strings_;
    std::unordered_map<std::string, int> ids_;
    int generation_ = 0;
};

}  // namespace platform::web
