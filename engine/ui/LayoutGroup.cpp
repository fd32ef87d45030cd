/*
 * Positions the children of layout groups by writing their anchors, size and anchored position.
 * Enabled groups register in one static list, which LayoutAll sorts by depth in the hierarchy
 * before it runs SetLayout on each. A SetLayout subtracts the padding from the group's rectangle,
 * works out sizes and a starting point, and hands each child to Place. The grid derives its
 * columns and rows from CellCount, which can exceed the number of children, so ContentHeight and
 * SetLayout reckon with the same cells.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<LayoutGroup*>& Groups() {
    static std::vector<LayoutGroup*> groups;
    return groups;
}

int Depth(const GameObject* o) {
    int d = 0;
    for (o = o->parent(); o; o = o->parent()) ++d;
    return d;
}

// The children the group places, reusing one buffer so a steady frame does not allocate.
std::vector<GameObject*>& ActiveChildren(const GameObject* o) {
    // Shared by all groups: the next call overwrites the list, so a caller must finish with the
    // returned reference before another group is laid out.
    static std::vector<GameObject*> children;
    children.clear();
    for (GameObject* c : o->children())
        if (c->activeSelf() && !c->IsDestroying()) children.push_back(c);
    return children;
}
}  // namespace

void LayoutGroup::OnEnable() { Groups().push_back(this); }

void LayoutGroup::OnDisable() { std::erase(Groups(), this); }

void LayoutGroup::LayoutAll() {
    auto& groups = Groups();
    // Outer groups first: inner groups size themselves from the cells they are given.
    std::sort(groups.begin(), groups.end(), [](LayoutGroup* a, LayoutGroup* b) {
        return Depth(a->gameObject()) < Depth(b->gameObject());
    });
    for (std::size_t i = 0; i < groups.size(); ++i) groups[i]->SetLayout();
}

void LayoutGroup::Place(GameObject* child, float left, float top, Vector2 size) {
    Transform& t = child->transform;
    t.SetAnchors({0, 1});
    t.sizeDelta = size;
    // The anchor is the top edge and y points up, hence the minus signs. A 100 by 40 child with a
    // centred pivot at left 10, top 20 gets (60, -40).
    t.anchoredPosition = {left + t.pivot.x * size.x, -top - (1 - t.pivot.y) * size.y};
}

Vector2 LayoutGroup::AlignmentFraction() const {
    int a = static_cast<int>(childAlignment);
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, so 5 % 3 = 2 gives 1
    // and 5 / 3 = 1 gives 0.5.
    return {(a % 3) * 0.5f, (a / 3) * 0.5f};
}

void HorizontalLayoutGroup::SetLayout() {
    auto& children = ActiveChildren(gameObject());
    if (children.empty()) return;
    Vector2 size = gameObject()->RectSize();
    float availW = size.x - padding.left - padding.right;
    float availH = size.y - padding.top - padding.bottom;
    Vector2 align = AlignmentFraction();
    float total = spacing * static_cast<float>(children.size() - 1);
    for (GameObject* c : children) total += c->RectSize().x;
    float extra = 0;
    // With 300 available, two children 100 wide and spacing 20, total is 220 and each slot gains
    // 40. The slots then fill the row, so x starts at the left padding; the second starts 160
    // further on.
    if (childForceExpandWidth && total < availW) extra = (availW - total) / static_cast<float>(children.size());
    float x = padding.left + (extra > 0 ? 0 : (availW - total) * align.x);
    for (GameObject* c : children) {
        Vector2 own = c->RectSize();
        float slot = own.x + extra;
        float w = childControlWidth ? slot : own.x;
        float h = childControlHeight && childForceExpandHeight ? availH : own.y;
        // A child that keeps its own width is aligned inside its widened slot.
        float left = x + (slot - w) * align.x;
        float top = padding.top + (availH - h) * align.y;
        Place(c, left, top, {w, h});
        x += slot + spacing;
    }
}

int GridLayoutGroup::CellCount() const {
    int children = 0;
    for (GameObject* c : gameObject()->children()) children += c->activeSelf() && !c->IsDestroying();
    // Five leading cells and three children make 8, but a cellCount of 20 wins.
    return std::max(std::max(0, leadingCells) + children, cellCount);
}

int GridLayoutGroup::Columns() const {
    const int n = std::max(1, CellCount());
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) return count;
    // Rounds up: 7 cells in 3 rows need 3 columns.
    if (constraint == Constraint::FixedRowCount) return (n + count - 1) / count;
    const Vector2 size = gameObject()->RectSize();
    if (startAxis == Axis::Horizontal) {
        const float availW = size.x - padding.left - padding.right;
        // The last column needs no spacing after it, so one spacing is added to the width: 320
        // with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from
        // losing a column that fits exactly.
        return std::max(1, static_cast<int>(std::floor((availW + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
    }
    const float availH = size.y - padding.top - padding.bottom;
    const int rows = std::max(1, static_cast<int>(std::floor((availH + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    return (n + rows - 1) / rows;
}

float GridLayoutGroup::ContentHeight() const {
    const int n = CellCount();
    // Without this, zero rows would subtract one spacing from the padding.
    if (n == 0) return padding.top + padding.bottom;
    const int columns = std::max(1, Columns());
    const int rows = (n + columns - 1) / columns;
    return padding.top + padding.bottom + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
}

void GridLayoutGroup::SetLayout() {
    const int n = CellCount();
    if (n == 0) return;
    const int columns = Columns();
    auto& children = ActiveChildren(gameObject());
    if (children.empty()) return;
    Vector2 size = gameObject()->RectSize();
    float availW = size.x - padding.left - padding.right;
    float availH = size.y - padding.top - padding.bottom;

    int rows = 1;
    if (constraint == Constraint::FixedRowCount) rows = std::max(1, constraintCount);
    else if (startAxis == Axis::Horizontal || constraint == Constraint::FixedColumnCount) rows = (n + columns - 1) / columns;
    else rows = std::max(1, static_cast<int>(std::floor((availH + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
    // Capped at n so that alignment centres only the cells in use: 2 cells in a grid 5 columns
    // wide count as 2 columns.
    int usedColumns = std::clamp(startAxis == Axis::Horizontal ? columns : (n + rows - 1) / rows, 1, n);
    int usedRows = std::clamp(startAxis == Axis::Horizontal ? (n + columns - 1) / columns : rows, 1, n);

    float needW = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    float needH = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    Vector2 align = AlignmentFraction();
    float startX = padding.left + (availW - needW) * align.x;
    float startY = padding.top + (availH - needH) * align.y;
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    const int first = std::max(0, leadingCells);
    for (int k = 0; k < static_cast<int>(children.size()); ++k) {
        const int i = first + k;
        // Cell 7 is column 1, row 2 in a horizontal grid of 3 columns, and column 2, row 1 in a
        // vertical one of 3 rows. A right or bottom start corner then mirrors these indices.
        int col = startAxis == Axis::Horizontal ? i % usedColumns : i / usedRows;
        int row = startAxis == Axis::Horizontal ? i / usedColumns : i % usedRows;
        if (fromRight) col = usedColumns - 1 - col;
        if (fromBottom) row = usedRows - 1 - row;
        Place(children[k], startX + col * (cellSize.x + spacing.x), startY + row * (cellSize.y + spacing.y), cellSize);
    }
}

}  // namespace engine
