/*
 * Resolves anchors, pivot, size delta and anchored position into a box and a local position, and
 * keeps the Transform in step with them. Sizes are worked out on demand by walking up the parents
 * to a root, which a canvas may size. Setters that change the shape first adopt any outside move,
 * remember the old shape, change the fields, write the Transform and then mark the layout if the
 * shape differs. Without that first step, the write would overwrite a move made directly on the
 * Transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiModule.h"

namespace Ember {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// Depth first below `o`: every UI object's box, parents before children.
void SyncBelow(const GameObject& o) {
  for (int i = 0; i < o.ChildCount(); ++i) {
    const GameObject* child = o.Child(i);
    if (!child || !child->IsAlive()) continue;
    // SyncSubtree continues the descent by itself; an object without a RectTransform is passed
    // through, so UI objects beneath it are still reached.
    if (const auto* rect = child->GetComponent<RectTransform>())
      rect->SyncSubtree();
    else
      SyncBelow(*child);
  }
}

}  // namespace

// Keys left out keep the RectOffset defaults, not the previous values of `out`. `out` is assigned
// only after every key has passed, so a throw leaves it unchanged.
void from_json(const nlohmann::json& j, RectOffset& out) {
  if (!j.is_object()) throw std::invalid_argument("expected an object of left, right, top, bottom");
  RectOffset r;
  for (const auto& [key, value] : j.items()) {
    if (!value.is_number()) throw std::invalid_argument("padding \"" + key + "\" must be a number");
    float v = value.get<float>();
    if (key == "left")
      r.left = v;
    else if (key == "right")
      r.right = v;
    else if (key == "top")
      r.top = v;
    else if (key == "bottom")
      r.bottom = v;
    else
      throw std::invalid_argument("unknown padding key \"" + key + "\" (known: left, right, top, bottom)");
  }
  out = r;
}

UiModule& RectTransform::Ui() const {
  if (!ui_) ui_ = &GetEngine().GetModule<UiModule>();
  return *ui_;
}

void RectTransform::MarkIfReshaped(const Shape& before) {
  // Setting a value equal to the current one leaves the shape equal, so it queues no layout.
  if (!(CurrentShape() == before)) Ui().MarkLayoutDirty(*this);
}

void RectTransform::OnEnable() {
  Ui().RegisterRect(*this);
  Ui().MarkLayoutDirty(*this);
}

void RectTransform::OnDisable() {
  if (auto* ui = GetEngine().FindModule<UiModule>()) {
    ui->UnregisterRect(*this);
    // The parent's layout loses a child.
    if (RectTransform* parent = ParentRect()) ui->MarkLayoutDirty(*parent);
  }
}

RectTransform* RectTransform::ParentRect() const {
  const GameObject* p = GetGameObject().Parent();
  if (!p) return nullptr;
  // The kept box counts only while the parent is the same object and the reference still resolves.
  // A failed lookup is not trusted later, so a RectTransform added to the parent afterwards is
  // found.
  if (p == parentOfRect_)
    if (RectTransform* kept = parentRect_.Get()) return kept;
  RectTransform* rect = p->GetComponent<RectTransform>();
  parentOfRect_ = p;
  parentRect_ = rect;
  return rect;
}

bool RectTransform::DriveAsRootCanvas() const {
  // A canvas below another UI box is not driven; it resolves from its anchors like other boxes.
  if (ParentRect()) return false;
  const Canvas* canvas = canvas_.Get();
  if (!canvas) {
    Canvas* found = GetGameObject().GetComponent<Canvas>();
    if (!found) return false;
    canvas_ = found;
    canvas = found;
  }
  canvas->DriveRootRect(*this);
  return true;
}

Rect RectTransform::GetRect() const {
  Vec2 size = sizeDelta_;
  if (RectTransform* parent = ParentRect()) {
    // A parent 800 wide with anchors 0 to 1 adds 800, so a size delta of -40 gives a width of 760.
    // Equal anchors add nothing.
    size += Mul(parent->GetRect().Size(), anchorMax_ - anchorMin_);
  } else {
    DriveAsRootCanvas();  // sets the size delta of a root canvas to the screen
    size = sizeDelta_;
  }
  Vec2 min = -Mul(size, pivot_);
  return {min.x, min.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
  RectTransform* parent = ParentRect();
  if (!parent) return {};
  Rect p = parent->GetRect();
  // The pivot picks the point between the anchors. With a parent 800 wide whose left edge is at
  // -400, anchors 0.25 and 0.75 and a pivot of 0 give fraction 0.25, so the reference is -400 +
  // 200 = -200.
  Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  return p.Min() + Mul(p.Size(), anchor);
}

void RectTransform::Sync() const {
  if (DriveAsRootCanvas()) return;
  Vec3 local = GetTransform().LocalPosition();
  // Before the first write there is nothing to compare with, so the anchored position wins over
  // whatever the Transform holds.
  if (written_ && !(local == lastWritten_)) {
    // Moved from outside: that position is the truth now.
    Vec2 ref = AnchorReference();
    anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
  }
  Write();
}

void RectTransform::Write() const {
  Transform& t = GetTransform();
  Vec3 local = t.LocalPosition();
  Vec2 ref = AnchorReference();
  // Local z is carried over from the Transform, so a write never changes depth.
  Vec3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, local.z};
  if (!(want == local)) t.SetLocalPosition(want);
  lastWritten_ = want;
  written_ = true;
}

void RectTransform::SyncTransform() const {
  // Goes up to the root first, because this box's position is derived from its parent's size and
  // its world pose from the Transforms above it.
  if (RectTransform* parent = ParentRect()) parent->SyncTransform();
  Sync();
}

void RectTransform::SyncSubtree() const {
  Sync();
  SyncBelow(GetGameObject());
}

Vec2 RectTransform::AnchoredPosition() const {
  Sync();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  Sync();
  anchoredPosition_ = v;
  Write();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  Sync();
  const Shape before = CurrentShape();
  anchorMin_ = v;
  Write();
  MarkIfReshaped(before);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  Sync();
  const Shape before = CurrentShape();
  anchorMax_ = v;
  Write();
  MarkIfReshaped(before);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  Sync();
  const Shape before = CurrentShape();
  anchorMin_ = min;
  anchorMax_ = max;
  Write();
  MarkIfReshaped(before);
}

void RectTransform::SetPivot(Vec2 v) {
  Sync();
  const Shape before = CurrentShape();
  pivot_ = v;
  Write();
  MarkIfReshaped(before);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  Sync();
  const Shape before = CurrentShape();
  sizeDelta_ = v;
  Write();
  MarkIfReshaped(before);
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - Mul(sizeDelta_, pivot_); }

Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMin(Vec2 v) {
  // OffsetMin syncs through AnchoredPosition, so an outside move is adopted before the fields
  // change. The upper right corner stays put: with size delta 100, pivot 0.5 and position 0, an
  // offset of 10 gives size 90 and position 5, and 5 + 45 is still 50.
  Vec2 offset = v - OffsetMin();
  const Shape before = CurrentShape();
  sizeDelta_ -= offset;
  anchoredPosition_ += Mul(offset, Vec2{1, 1} - pivot_);
  Write();
  MarkIfReshaped(before);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 offset = v - OffsetMax();
  const Shape before = CurrentShape();
  sizeDelta_ += offset;
  // Moving by the pivot's share of the growth keeps the lower left corner where it was.
  anchoredPosition_ += Mul(offset, pivot_);
  Write();
  MarkIfReshaped(before);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Sync();
  const Shape before = CurrentShape();
  int a = static_cast<int>(axis);
  RectTransform* parent = ParentRect();
  float parentSize = parent ? AxisOf(parent->GetRect().Size(), a) : 0;
  // Takes off what the anchors already stretch: a size of 300 in a parent 800 wide with anchors 0
  // to 0.5 needs a delta of 300 - 400 = -100. Without a parent box the delta is the size itself.
  AxisOf(sizeDelta_, a) = size - parentSize * (AxisOf(anchorMax_, a) - AxisOf(anchorMin_, a));
  Write();
  MarkIfReshaped(before);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  Sync();
  const Shape before = CurrentShape();
  int a = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
  float anchor = fromEnd ? 1.0f : 0.0f;
  // Both anchors meet on the chosen edge, so the size delta is the full size and the inset holds
  // when the parent is resized. The other axis is left alone.
  AxisOf(anchorMin_, a) = anchor;
  AxisOf(anchorMax_, a) = anchor;
  AxisOf(sizeDelta_, a) = size;
  float pivot = AxisOf(pivot_, a);
  // The position refers to the pivot, not the near edge. With inset 10, size 100 and pivot 0.5 it
  // is 60 from the left or bottom, and -60 from the right or top, where inward is negative.
  AxisOf(anchoredPosition_, a) = fromEnd ? -inset - size * (1 - pivot) : inset + size * pivot;
  Write();
  MarkIfReshaped(before);
}

std::array<Vec3, 4> RectTransform::LocalCorners() const {
  Rect r = GetRect();
  return {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0}, Vec3{r.x + r.width, r.y + r.height, 0},
          Vec3{r.x + r.width, r.y, 0}};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  // TransformPoint goes through the Transforms, which may lag behind a resized parent, so they are
  // brought up to date first.
  SyncTransform();
  std::array<Vec3, 4> corners = LocalCorners();
  const Transform& t = GetTransform();
  for (Vec3& c : corners) c = t.TransformPoint(c);
  return corners;
}

Vec3 RectTransform::WorldPosition() const {
  SyncTransform();
  return GetTransform().Position();
}

Rect RectTransform::ScreenRect() const {
  std::array<Vec3, 4> world = WorldCorners();
  const Camera* camera = RectTransformUtility::CanvasCamera(*this);
  std::array<Vec2, 4> c;
  for (std::size_t i = 0; i < c.size(); ++i) c[i] = RectTransformUtility::WorldToScreenPoint(camera, world[i]);
  // Rotation or a camera can make any corner the outermost one, so all four are compared; the
  // result is the upright rectangle around them.
  Vec2 min = c[0], max = min;
  for (const Vec2& p : c) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
  }
  return Rect::MinMax(min, max);
}

RectTransform& CreateUiObject(Engine& engine, std::string name, GameObject* parent) {
  GameObject* o = engine.CreateObject(std::move(name), parent);
  return *o->AddComponent<RectTransform>();
}

}  // namespace Ember
