#pragma once
// The layout protocol. A rebuild runs per axis, horizontal first (a label's height depends on
// the width it was given): every layout element of the subtree computes its sizes, children
// before parents; then every controller sets sizes and positions, parents before children, a
// self controller (ContentSizeFitter) before the layout groups of its own object.
namespace Ember {

// Something with sizes a layout can use: minimum, preferred and flexible (a share of the space
// left over). A negative value means "no opinion"; among the elements of one object the highest
// priority with an opinion wins.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  virtual int LayoutPriority() const { return 0; }
};

// Sets the sizes and positions of boxes: its children's (a layout group) or its own.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller of its own box; runs before the other controllers on its object.
class ILayoutSelfController : public ILayoutController {};

// An object a layout group leaves alone when it says so.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool IgnoreLayout() const = 0;
};

}  // namespace Ember
