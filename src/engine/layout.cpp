#include "engine/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace engine {

namespace {

bool takesPart(const Node& n) { return n.activeSelf() && !n.markedForDestroy(); }

// Visits n and its active descendants, parent before children.
template <class F> void eachActive(Node& n, F& visit) {
    if (!takesPart(n)) return;
    visit(n);
    for (int i = 0; i < n.childCount(); ++i) eachActive(*n.child(i), visit);
}

template <class F> void walkActive(Node& root, F visit) {
    if (root.activeInHierarchy()) eachActive(root, visit);
}

// How many cells of `cell` with `spacing` between them fit in `length`; at
// least one, and never more than there are items.
int cellsThatFit(float length, float cell, float spacing, int items) {
    float step = cell + spacing;
    if (step <= 0) return items;  // cells that do not advance all share one line
    float fit = std::floor((length + spacing) / step);
    if (!(fit >= 1)) return 1;
    return fit >= static_cast<float>(items) ? items : static_cast<int>(fit);
}

int ceilDiv(int a, int b) { return (a + b - 1) / b; }

void placeGrid(Node& node, const GridLayout& g) {
    int items = 0;
    for (int i = 0; i < node.childCount(); ++i) items += takesPart(*node.child(i)) ? 1 : 0;
    if (items == 0) return;

    bool rowsFirst = g.startAxis == GridAxis::Horizontal;
    Vec2 inner{node.size().x - g.paddingLeft - g.paddingRight, node.size().y - g.paddingTop - g.paddingBottom};
    int fixed = std::max(1, g.constraintCount);
    int columns = 0, rows = 0;
    switch (g.constraint) {
        case GridConstraint::FixedColumns:
            columns = fixed;
            rows = ceilDiv(items, columns);
            break;
        case GridConstraint::FixedRows:
            rows = fixed;
            columns = ceilDiv(items, rows);
            break;
        case GridConstraint::Flexible:
            if (rowsFirst) {
                columns = cellsThatFit(inner.x, g.cellSize.x, g.spacing.x, items);
                rows = ceilDiv(items, columns);
            } else {
                rows = cellsThatFit(inner.y, g.cellSize.y, g.spacing.y, items);
                columns = ceilDiv(items, rows);
            }
            break;
    }
    int perLine = rowsFirst ? columns : rows;

    // Cells run from the top-left corner of the padded rectangle.
    float left = node.rectMin().x + g.paddingLeft;
    float top = node.rectMin().y + node.size().y - g.paddingTop;
    Vec2 step = g.cellSize + g.spacing;
    int index = 0;
    for (int i = 0; i < node.childCount(); ++i) {
        Node& c = *node.child(i);
        if (!takesPart(c)) continue;
        int major = index / perLine, minor = index % perLine;
        ++index;
        int column = rowsFirst ? minor : major;
        int row = rowsFirst ? major : minor;
        Vec2 centre{left + static_cast<float>(column) * step.x + g.cellSize.x / 2,
                    top - static_cast<float>(row) * step.y - g.cellSize.y / 2};
        c.setSize(g.cellSize);
        // The pivot sits where the child's pivot falls inside its cell.
        c.setLocalPosition(centre + Vec2{(c.pivot().x - 0.5f) * g.cellSize.x, (c.pivot().y - 0.5f) * g.cellSize.y});
    }
}

}  // namespace

void layoutTree(Node& root) {
    walkActive(root, [](Node& n) {
        if (const GridLayout* g = n.grid(); g && g->enabled()) placeGrid(n, *g);
    });
}

void advanceAnimations(Node& root, float dt) {
    walkActive(root, [dt](Node& n) {
        if (AnimationPlayer* a = n.animation(); a && a->enabled() && !a->playing.empty()) a->advance(dt);
    });
}

}  // namespace engine
