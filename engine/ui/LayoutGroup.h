#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Text.h"

namespace engine {

// Space kept free inside a layout group's rectangle, in canvas units.
struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Base of the layout groups: places the active children of its object once per
// frame in the layout pass (parents before children). Children are anchored at
// the group's top-left corner; their pivots are kept.
class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    LayoutGroup() { SetDrawTag(static_cast<int>(DrawTag::Layout)); }

    // Places the children now (the layout pass calls it every frame).
    virtual void SetLayout() = 0;

    // The layout pass: every enabled group on an active object, outer groups first.
    static void LayoutAll();

protected:
    bool RequiresRect() const override { return true; }
    void OnEnable() override;
    void OnDisable() override;
    // Puts child's top-left corner at (left, top) below the group's top-left corner.
    static void Place(GameObject* child, float left, float top, Vector2 size);
    // 0, 0.5 or 1 for the alignment's column and row.
    Vector2 AlignmentFraction() const;
};

// Lines the children up from left to right with `spacing` between them.
// Controlling a size makes the group set it; force-expanding shares the free
// width (or fills the height) among the children.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
};

// Places the children in cells of one size, row by row (or column by column),
// starting from a corner. The constraint fixes the number of columns or rows;
// Flexible fits as many columns as the width allows.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    // Cells left empty before the first child, and the cells counted in all (0:
    // the leading ones and the children): a list that builds only what lies near
    // the screen keeps the place of every cell it has not built.
    int leadingCells = 0;
    int cellCount = 0;

    void SetLayout() override;
    // The cells laid out: the leading ones and the active children, or cellCount when more.
    int CellCount() const;
    // The columns the cells take at the group's width (along a horizontal start axis).
    int Columns() const;
    // The height the cells take, padding included.
    float ContentHeight() const;
};

}  // namespace engine
