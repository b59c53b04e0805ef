/*
 * Computes the size a grid of equal cells asks for, then places the children in it. The passes
 * depend on their order: the horizontal input and widths come first, since the flexible vertical
 * input derives its row count from the width this object was given. SetLayoutVertical does the
 * real placement on both axes, once columns and rows are both known.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Ember {

namespace {

// Rounds up, so 7 children in lines of 3 need (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

}  // namespace

// Covers each field this class adds; a new field that moves or resizes cells belongs here too.
void GridLayoutGroup::AddToDigest(LayoutDigestBuilder& digest) const {
  digest.Add(cellSize.x).Add(cellSize.y).Add(spacing.x).Add(spacing.y);
  digest.Add(static_cast<int>(startCorner)).Add(static_cast<int>(startAxis)).Add(static_cast<int>(constraint));
  digest.Add(constraintCount);
}

int GridLayoutGroup::Count() const { return static_cast<int>(RectChildren().size()); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int minColumns, preferredColumns;
  if (constraint == GridConstraint::FixedColumnCount) {
    minColumns = preferredColumns = ConstraintCount();
  } else if (constraint == GridConstraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(Count(), ConstraintCount());
  } else {
    // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children
    // give a root of about 3.16, so 4 columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(Count()))));
  }
  // Each column is counted with a gap and the last gap is taken off: 3 columns of 100 with spacing
  // 10 need 330 - 10 = 320, plus padding.
  auto width = [&](int columns) {
    return padding.Horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
  };
  SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int rows;
  if (constraint == GridConstraint::FixedColumnCount) {
    rows = CeilDiv(Count(), ConstraintCount());
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = ConstraintCount();
  } else {
    RectTransform* rect = OwnRect();
    float width = rect ? rect->GetRect().width : 0;
    // The added spacing makes up for the last column having no gap: a width of 320 without padding
    // gives 330 / 110 = 3 columns. The 0.001 keeps rounding error from flooring an exact fit to 2.
    int columns = std::max(1, static_cast<int>(std::floor((width - padding.Horizontal() + spacing.x + 0.001f) /
                                                          (cellSize.x + spacing.x))));
    rows = CeilDiv(Count(), columns);
  }
  float height = padding.Vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
  // Minimum and preferred are equal, because the rows do not shrink.
  SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
  // Widths now, so children that lay out their own children see their width in the vertical
  // pass; positions once the rows are known.
  for (RectTransform* child : RectChildren()) SetChildAlongAxis(*child, 0, 0, cellSize.x);
}

void GridLayoutGroup::SetLayoutVertical() {
  RectTransform* rect = OwnRect();
  const int count = Count();
  // The clamps below use count as their upper bound, so it has to be at least 1.
  if (!rect || count == 0) return;
  Vec2 size = rect->GetRect().Size();
  int columns = 1, rows = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = ConstraintCount();
    rows = std::max(1, CeilDiv(count, columns));
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = ConstraintCount();
    columns = std::max(1, CeilDiv(count, rows));
  } else {
    auto fit = [](float space, float pad, float cell, float gap) {
      if (cell + gap <= 0) return INT_MAX;
      return std::max(1, static_cast<int>(std::floor((space - pad + gap + 0.001f) / (cell + gap))));
    };
    columns = fit(size.x, padding.Horizontal(), cellSize.x, spacing.x);
    rows = fit(size.y, padding.Vertical(), cellSize.y, spacing.y);
  }
  // The corner's value splits into two flags, right and lower: LowerRight is 3, which gives 1 for
  // both.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perLine, usedColumns, usedRows;
  // perLine is how many cells are filled along the start axis before wrapping. The used counts
  // cover only occupied lines, so 2 children in a row of 5 columns are aligned as a block 2 cells
  // wide.
  if (startAxis == GridAxis::Horizontal) {
    perLine = columns;
    usedColumns = std::clamp(columns, 1, count);
    usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
  } else {
    perLine = rows;
    usedRows = std::clamp(rows, 1, count);
    usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
  }
  Vec2 required{static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y};
  Vec2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    // With 3 per line along the horizontal axis, child 3 lands at x 0, y 1; a right-hand corner
    // then mirrors x to 3 - 1 - 0 = 2.
    int x = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
    int y = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
    if (cornerX == 1) x = usedColumns - 1 - x;
    if (cornerY == 1) y = usedRows - 1 - y;
    RectTransform& child = *RectChildren()[static_cast<std::size_t>(i)];
    // Column 2 with cells of 100 and spacing 10 begins 220 past the start offset.
    SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
  }
}

}  // namespace Ember
