#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a start
// corner. The number of columns is fixed, the number of rows is fixed, or (flexible) as many
// columns fit the width. Its preferred height is what its rows need, so a ContentSizeFitter
// grows a list of cards as cards are added.
#include "engine/ui/LayoutGroup.h"

namespace Ember {

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup : public LayoutGroup {
  EMBER_COMPONENT(GridLayoutGroup)
 public:
  static void Fields(FieldList<GridLayoutGroup>& f) {
    AddLayoutGroupFields(f);
    f.Add("cellSize", &GridLayoutGroup::cellSize);
    f.Add("spacing", &GridLayoutGroup::spacing);
    f.Add("startCorner", &GridLayoutGroup::startCorner);
    f.Add("startAxis", &GridLayoutGroup::startAxis);
    f.Add("constraint", &GridLayoutGroup::constraint);
    f.Add("constraintCount", &GridLayoutGroup::constraintCount);
  }

  Vec2 cellSize{100, 100};
  Vec2 spacing;
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  void AddToDigest(LayoutDigestBuilder& digest) const override;

 private:
  int Count() const;
  int ConstraintCount() const { return constraintCount > 0 ? constraintCount : 1; }
};

}  // namespace Ember
