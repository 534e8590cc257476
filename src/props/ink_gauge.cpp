/*
 * Copies the board's ink into the bar and label late in each frame, and counts strokes by
 * listening for the end of each.
 */
#include "props/ink_gauge.h"

#include <algorithm>
#include <cmath>
#include <string>

ENGINE_REGISTER(InkGauge);

void InkGauge::describe(engine::TypeBuilder<InkGauge>& t) {
    t.field("drawLine", &InkGauge::drawLine).required();
    t.field("bar", &InkGauge::bar).required();
    t.field("label", &InkGauge::label);
    t.field("inkColor", &InkGauge::inkColor);
    t.field("outColor", &InkGauge::outColor);
}

void InkGauge::onStarted() {
    // The event is static, so strokes on any DrawLine count here, not only those of `drawLine`.
    DrawLine::finishDraw.add(this, [this] { ++strokes_; });
}

void InkGauge::onLateFrame() {
    // Clamped so that health outside 0 to 1 cannot give a share below 0% or above 100%.
    float left = std::clamp(drawLine->health, 0.0f, 1.0f);
    bar->fillAmount = left;
    bar->color = drawLine->LineOutLimit ? outColor : inkColor;
    if (!label) return;
    std::string lines = std::to_string(strokes_) + (strokes_ == 1 ? " line" : " lines");
    label->text = drawLine->LineOutLimit ? "Out of ink (Clear refills it) - " + lines
                                         : "Ink " + std::to_string(static_cast<int>(std::lround(left * 100))) + "% - " + lines;
}
