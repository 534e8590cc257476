#pragma once
// Drawing a line with a finger in the world a camera shows. The line follows
// the finger's points, costs ink for its length, and cannot cross anything
// solid: a blocked stretch shows as a separate "failed" segment from the last
// good point to the finger. When the finger lifts, its segments become solid
// (thin boxes), and with `useGravity` the line falls as one body. Other
// behaviours stop and allow drawing (SetDrawStatus), clear every line
// (ClearAll), refill the ink, and hear each finished stroke (finishDraw).
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/physics2d.h"
#include "engine/polyline.h"
#include "engine/registry.h"
#include "engine/scene.h"

class DrawLine : public engine::Behaviour {
public:
    static constexpr const char* kLineTag = "Line";
    static constexpr int kLineDrawingOrder = 10;
    static constexpr float kColliderThickness = 0.1f, kFailedWidth = 0.1f, kRefillSeconds = 0.2f;

    // Set in the template.
    engine::Color line;            // the lines' material: its colour multiplies theirs
    engine::Node* lineFX = nullptr;  // follows the finger while it draws
    float lineStartWidth = 1, lineEndWidth = 1;
    bool useGravity = false;
    engine::Color lineColor;
    bool useCollider = true;
    bool needChild = true;
    bool colliderLine = false;  // segments go through solids too
    float destoryTime = 0;      // seconds before cleared lines go
    engine::Color failedLineColor;
    float health = 1;  // ink left
    float inkCostSpeed = 0.04f;
    bool canDraw = false;

    // The stroke, for other behaviours to read.
    std::vector<engine::Vec2> listPoint;
    bool isHolding = false;
    bool LineOutLimit = false;
    engine::Ref<engine::Node> currentLine, currentColliderObject, failedLine;
    engine::Ref<engine::BoxCollider2D> currentBoxCollider2D;
    engine::RaycastHit2D failedHit;

    // Called when a stroke ends with a line; a listener whose owner is gone is skipped.
    static inline engine::Event finishDraw;

    static void describe(engine::TypeBuilder<DrawLine>& t);
    void SetDrawStatus(bool on);
    void ClearAll();
    void InItLimeOutLimit();
    void CostInk(float amount);
    int GetlistPointCount() const { return static_cast<int>(listPoint.size()); }
    engine::Polyline* currentLineRenderer() const;
    engine::Polyline* failedLineRenderer() const;

protected:
    void onFrame() override;

private:
    void startStroke();
    void hold(engine::Vec2 screen);
    void endStroke();
    void append(engine::Polyline& renderer, engine::Vec2 p);
    void addSegment(engine::Camera& camera, engine::Vec2 q, engine::Vec2 p);
    void showFailed(engine::Camera& camera, engine::Vec2 q, engine::Vec2 p);
    void dropFailed();
    engine::Camera* camera();

    static void Reset() { finishDraw.removeAll(); }
    static inline const engine::ResetOnBoot resetHook_{&DrawLine::Reset};
};
