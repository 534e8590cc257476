#pragma once
// How much ink a drawing board has left, as a bar that empties while lines
// are drawn (red once the ink has run out), and a label with the share left
// and the strokes finished, counted from the board's end-of-stroke action.
#include "engine/behaviour.h"
#include "engine/components.h"
#include "engine/registry.h"
#include "props/draw_line.h"

class InkGauge : public engine::Behaviour {
public:
    DrawLine* drawLine = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* label = nullptr;  // optional
    engine::Color inkColor{0.15f, 0.35f, 0.85f, 1};
    engine::Color outColor{0.85f, 0.2f, 0.2f, 1};

    static void describe(engine::TypeBuilder<InkGauge>& t);
    int strokes() const { return strokes_; }

protected:
    void onStarted() override;
    void onLateFrame() override;

private:
    int strokes_ = 0;
};
