#pragma once
// The box of a UI object: where it sits in its parent's box and how big it is.
//
// Every UI object carries one next to its Transform. Positions are in canvas units, x right and
// y up, relative to the parent's pivot; a root canvas maps one unit to `ScaleFactor` screen
// pixels (see Canvas).
//
// One source of truth: the RectTransform owns the layout values (anchors, pivot, size delta and
// anchored position); the Transform's local x and y are derived from them and written by the
// RectTransform whenever it resolves (any query or change here, and the canvas update each
// frame). A move made to the Transform from outside is adopted back: when the Transform no longer
// holds the position last written (SetParent(parent, true), SetPosition, a tween on the local
// position), the anchored position becomes whatever puts the box where the Transform now is. So
// re-parenting that keeps the world pose keeps the screen position, and SetParent(parent, false)
// keeps the anchored position, placing the box the same way in its new parent. Local z, rotation
// and scale stay the Transform's own. In content documents an object's "position" x and y are
// therefore overwritten by "anchoredPosition"; only its z is kept.
//
// The Transform of a UI object read directly (not through this class) is as fresh as the last
// canvas update: a parent resized since then has not moved it yet.
//
// A change of size, anchors or pivot marks the box for the next layout (see UiModule); a move of
// the anchored position does not, since nothing inside the box depends on where it is.
#include <array>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UiTypes.h"

namespace Ember {

class Canvas;
class Engine;
class UiModule;

class RectTransform : public Component {
  EMBER_COMPONENT(RectTransform)
 public:
  static void Fields(FieldList<RectTransform>& f) {
    f.Add("anchorMin", &RectTransform::anchorMin_);
    f.Add("anchorMax", &RectTransform::anchorMax_);
    f.Add("pivot", &RectTransform::pivot_);
    f.Add("anchoredPosition", &RectTransform::anchoredPosition_);
    f.Add("sizeDelta", &RectTransform::sizeDelta_);
  }

  // Anchors are fractions of the parent's box; equal anchors pin a point, different ones stretch.
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  // Fraction of the own box that the position refers to and that rotation and scale turn about.
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 v);
  // From the anchor reference point (the anchors, spread by the pivot) to the pivot.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 v);
  // The size minus the stretch of the anchors: the whole size when the anchors meet.
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v);
  // Offsets of the lower left and upper right corners from their anchors.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  // The box in local space: its corner relative to the pivot, and its size.
  Rect GetRect() const;
  Vec2 Size() const { return GetRect().Size(); }
  // Lower left, upper left, upper right, lower right.
  std::array<Vec3, 4> LocalCorners() const;
  std::array<Vec3, 4> WorldCorners() const;
  // Where the pivot is in world space (screen pixels for overlay canvases, see Canvas).
  Vec3 WorldPosition() const;
  // The screen-space bounds of the world corners, through the canvas's camera.
  Rect ScreenRect() const;

  // Sets the size along an axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Pins the box to one edge of the parent at `inset` from it, with the given size along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // The parent's RectTransform, when the parent is a UI object.
  RectTransform* ParentRect() const;
  // Brings the Transforms of this box and of its UI parents in line with their layout values.
  void SyncTransform() const;
  // The same for every UI object in this subtree.
  void SyncSubtree() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Canvas;
  friend class UiModule;

  // What the layout inside the box depends on; a setter that changes it marks the layout.
  struct Shape {
    Vec2 anchorMin, anchorMax, pivot, sizeDelta;
    bool operator==(const Shape&) const = default;
  };
  Shape CurrentShape() const { return {anchorMin_, anchorMax_, pivot_, sizeDelta_}; }
  void MarkIfReshaped(const Shape& before);
  UiModule& Ui() const;

  Vec2 AnchorReference() const;
  // Adopts an outside move, then writes the derived local position. Parents must be current.
  void Sync() const;
  void Write() const;
  // For the root of a canvas: the canvas sets the box to the screen. Returns whether it did.
  bool DriveAsRootCanvas() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  mutable Vec2 anchoredPosition_;
  mutable Vec2 sizeDelta_{100, 100};
  mutable Vec3 lastWritten_;
  mutable bool written_ = false;

  // Lookups kept, since every box query walks up to the root: the parent's box while the
  // parent stays (found again when it changes or its box goes), and a root's canvas.
  mutable const GameObject* parentOfRect_ = nullptr;
  mutable Ref<RectTransform> parentRect_;
  mutable Ref<Canvas> canvas_;

  // The UI module's bookkeeping (UiModule).
  mutable UiModule* ui_ = nullptr;
  bool layoutQueued_ = false;
  int registryIndex_ = -1;
  const GameObject* laidOutParent_ = nullptr;
  long long rebuiltPass_ = 0;
};

// A new object with a RectTransform under `parent` (a root of the active scene when null).
RectTransform& CreateUiObject(Engine& engine, std::string name, GameObject* parent = nullptr);

}  // namespace Ember
