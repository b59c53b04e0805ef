/*
 * Collects layout changes in one queue and works through it once per update. Marks enter through
 * MarkLayoutDirty, and DetectLayoutChanges adds more by comparing stored sizes, parents and
 * digests with the present ones. UpdateCanvases then climbs from each queued box to its layout
 * root, sorts the roots by depth and hands them to LayoutRebuilder. While a rebuild runs, the root
 * given to BeginRebuild filters out the marks that the rebuild itself causes. The registries hold
 * plain pointers, so whatever registers must unregister before it is destroyed.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace Ember {

namespace {

// Whether the sizes of this object's children feed a layout of it: a layout group, or any other
// controller of its children.
bool ControlsChildren(const GameObject& o) {
  for (const auto& c : o.Components()) {
    if (!c->IsAlive() || !c->Enabled()) continue;
    if (dynamic_cast<const ILayoutController*>(c.get()) && !dynamic_cast<const ILayoutSelfController*>(c.get()))
      return true;
  }
  return false;
}

// An object counts as within itself, because the walk starts at o and not at its parent.
bool IsWithin(const GameObject& o, const GameObject& ancestor) {
  for (const GameObject* p = &o; p; p = p->Parent())
    if (p == &ancestor) return true;
  return false;
}

}  // namespace

UiModule::UiModule(Engine& engine) : engine_(engine), cameras_(engine.GetModule<CameraSystem>()) {
  // Last in the frame, so what is drawn (and what the next frame's first event hits) shows every
  // change the frame made.
  systemId_ = engine_.AddSystem(FrameStage::Render, "ui canvases", [this] { UpdateCanvases(); });
}

// Defined here because the header only forward-declares FontMetrics and TextMeasurer, and
// unique_ptr needs the complete types to delete them.
UiModule::~UiModule() = default;

void UiModule::SetScreenSize(Vec2 size) {
  // The finite test is needed for NaN, which would pass both "< 1" comparisons.
  if (!(std::isfinite(size.x) && std::isfinite(size.y)) || size.x < 1 || size.y < 1) {
    Log::Warningf("ui: screen size {}x{} is not a usable size; keeping {}x{}", size.x, size.y, ScreenSize().x,
                  ScreenSize().y);
    return;
  }
  cameras_.SetScreenSize(static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y)));
}

Vec2 UiModule::ScreenSize() const {
  return {static_cast<float>(cameras_.ScreenWidth()), static_cast<float>(cameras_.ScreenHeight())};
}

void UiModule::RegisterCanvas(Canvas& canvas) {
  // A repeated registration keeps its place; leaving and registering again takes a new, higher
  // number, which puts the canvas above others of equal sorting order.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  canvas.enableOrder_ = nextEnableOrder_++;
  canvases_.push_back(&canvas);
}

void UiModule::UnregisterCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

const std::vector<Canvas*>& UiModule::SortedCanvases() {
  // The returned list is this shared scratch vector, so the next call overwrites what an earlier
  // caller still holds.
  sorted_.clear();
  for (Canvas* c : canvases_)
    if (c->SortsOnItsOwn()) sorted_.push_back(c);
  std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
    bool aOverlay = !a->EventCamera(), bOverlay = !b->EventCamera();
    // True when only b is an overlay, which puts the camera canvas a first and so at the bottom.
    if (aOverlay != bOverlay) return bOverlay;  // overlays draw over camera canvases
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return a->EnableOrder() < b->EnableOrder();
  });
  return sorted_;
}

void UiModule::RegisterSelectable(Selectable& selectable) {
  if (std::find(selectables_.begin(), selectables_.end(), &selectable) == selectables_.end())
    selectables_.push_back(&selectable);
}

void UiModule::UnregisterSelectable(Selectable& selectable) { std::erase(selectables_, &selectable); }

void UiModule::RegisterRect(RectTransform& rect) {
  if (rect.registryIndex_ >= 0) return;
  rect.registryIndex_ = static_cast<int>(rects_.size());
  // Recorded now so that the next comparison reports only a later change of parent.
  rect.laidOutParent_ = rect.GetGameObject().Parent();
  rects_.push_back(&rect);
}

void UiModule::UnregisterRect(RectTransform& rect) {
  if (rect.registryIndex_ < 0) return;
  const auto index = static_cast<std::size_t>(rect.registryIndex_);
  // Removal in constant time: the last box moves into the gap and takes over its index. When rect
  // is itself the last, these lines write it onto itself, so its index may be set to -1 only
  // afterwards.
  rects_[index] = rects_.back();
  rects_[index]->registryIndex_ = static_cast<int>(index);
  rects_.pop_back();
  rect.registryIndex_ = -1;
}

void UiModule::RegisterLayoutWatch(Component& component, const ILayoutWatched& watched) {
  if (auto* rect = component.GetGameObject().GetComponent<RectTransform>()) MarkLayoutDirty(*rect);
  for (const Watch& w : watches_)
    if (w.component == &component) return;
  watches_.push_back({&component, &watched, watched.LayoutDigest()});
}

void UiModule::UnregisterLayoutWatch(const Component& component) {
  std::erase_if(watches_, [&](const Watch& w) { return w.component == &component; });
  if (auto* rect = component.GetGameObject().GetComponent<RectTransform>()) MarkLayoutDirty(*rect);
}

void UiModule::MarkLayoutDirty(RectTransform& rect) {
  // The flag keeps a box in the queue at most once until UpdateCanvases clears it.
  if (rect.layoutQueued_ || SuppressedByRebuild(rect)) return;
  rect.layoutQueued_ = true;
  dirty_.emplace_back(&rect);
}

bool UiModule::SuppressedByRebuild(const RectTransform& rect) const {
  if (!rebuildRoot_ || !IsWithin(rect.GetGameObject(), rebuildRoot_->GetGameObject())) return false;
  if (&rect != rebuildRoot_) return true;
  // The root resized by its own fitter: a layout group above it must place it again.
  const GameObject* parent = rect.GetGameObject().Parent();
  // With no controlling parent nothing has to place the root again, so its mark is dropped;
  // otherwise the mark stays for the next update.
  return !parent || !ControlsChildren(*parent);
}

const RectTransform* UiModule::BeginRebuild(const RectTransform& root) {
  const RectTransform* previous = rebuildRoot_;
  rebuildRoot_ = &root;
  // The caller hands this back to EndRebuild, so a nested rebuild restores the outer one's root.
  return previous;
}

void UiModule::DetectLayoutChanges() {
  // By index: placing a canvas runs no hooks, but stay safe against lists changing.
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i];
    if (!canvas->IsRootCanvas()) continue;
    auto* rect = canvas->GetGameObject().GetComponent<RectTransform>();
    if (!rect) continue;
    // Must come before sizeDelta_ is read, or a new screen size would be compared by its old
    // value.
    rect->SyncTransform();  // places the canvas on the screen or before its camera
    const Vec2 size = rect->sizeDelta_;
    if (!(size == canvas->laidOutSize_)) {
      canvas->laidOutSize_ = size;
      MarkLayoutDirty(*rect);
    }
  }
  for (RectTransform* rect : rects_) {
    const GameObject* parent = rect->GetGameObject().Parent();
    if (parent == rect->laidOutParent_) continue;
    rect->laidOutParent_ = parent;
    MarkLayoutDirty(*rect);
  }
  for (Watch& w : watches_) {
    const std::uint64_t digest = w.watched->LayoutDigest();
    if (digest == w.digest) continue;
    w.digest = digest;
    if (auto* rect = w.component->GetGameObject().GetComponent<RectTransform>()) MarkLayoutDirty(*rect);
  }
}

void UiModule::UpdateCanvases() {
  DetectLayoutChanges();
  if (dirty_.empty()) return;
  // A new number makes the rebuiltPass_ stamps of earlier updates stale without visiting the
  // boxes.
  ++pass_;
  roots_.clear();
  for (const Ref<RectTransform>& ref : dirty_) {
    RectTransform* rect = ref.Get();
    if (!rect) continue;
    // Cleared before the active check, so a box skipped as inactive can be queued again later.
    rect->layoutQueued_ = false;
    if (!rect->GetGameObject().ActiveInHierarchy()) continue;  // laid out when it is enabled
    RectTransform* root = rect;
    // Example: a label in a row group, inside a column group, inside a plain panel. The climb goes
    // from label to row to column and stops there, as the panel controls no children; the column
    // is the root.
    while (GameObject* parent = root->GetGameObject().Parent()) {
      auto* parentRect = parent->GetComponent<RectTransform>();
      if (!parentRect || !ControlsChildren(*parent)) break;
      root = parentRect;
    }
    int depth = 0;
    for (const GameObject* p = root->GetGameObject().Parent(); p; p = p->Parent()) ++depth;
    roots_.emplace_back(depth, root);
  }
  // Emptied before the rebuilds, so marks they make outside their own subtree wait for the next
  // update.
  dirty_.clear();
  // Outer roots first, so a root inside one already rebuilt is skipped.
  std::sort(roots_.begin(), roots_.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second < b.second; });
  for (const auto& [depth, root] : roots_) {
    // Several marked boxes can share one root; only its first entry does the work.
    if (root->rebuiltPass_ == pass_) continue;
    bool inside = false;
    // Depth order means every ancestor in the list has its stamp by now. With roots at depth 1
    // and, below it, depth 3, the first is rebuilt, the second only stamped, and rebuilds_ grows
    // by one.
    for (GameObject* p = root->GetGameObject().Parent(); p && !inside; p = p->Parent())
      if (auto* above = p->GetComponent<RectTransform>()) inside = above->rebuiltPass_ == pass_;
    root->rebuiltPass_ = pass_;
    if (inside) continue;
    LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    ++rebuilds_;
  }
}

const TextMeasurer& UiModule::GetTextMeasurer() const {
  if (measurer_) return *measurer_;
  if (const FontMetrics* fonts = Fonts()) return *fonts;
  if (!fallback_) fallback_ = std::make_unique<EstimatedTextMeasurer>();
  return *fallback_;
}

const FontMetrics* UiModule::Fonts() const {
  if (!fontsTried_) {
    // Set before the attempt, so a failed open is neither repeated nor logged again.
    fontsTried_ = true;
    fonts_ = FontMetrics::Open(FontFiles{}, fontError_);
    if (!fonts_)
      Log::Errorf("ui: {}; text is measured by estimate and may not fit its boxes as the window draws it", fontError_);
  }
  return fonts_.get();
}

void UiModule::SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer) {
  // Destroys the previous measurer, so a reference from GetTextMeasurer must not be kept across
  // this call.
  measurer_ = std::move(measurer);
  ++measurerVersion_;
  for (Canvas* canvas : canvases_)
    if (auto* rect = canvas->GetGameObject().GetComponent<RectTransform>(); rect && canvas->IsRootCanvas())
      MarkLayoutDirty(*rect);
}

std::optional<Vec2> UiModule::SpriteSize(std::string_view sprite) const {
  // Calling an empty std::function throws, so a lookup that is unset or was cleared with null is
  // caught here.
  if (!spriteSizes_ || sprite.empty()) return std::nullopt;
  return spriteSizes_(sprite);
}

}  // namespace Ember
