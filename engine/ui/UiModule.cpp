#include "engine/ui/UiModule.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"

namespace Ember {

UiModule::UiModule(Engine& engine) : engine_(engine), measurer_(std::make_unique<EstimatedTextMeasurer>()) {
  // Last in the frame, so what is drawn (and what the next frame's first event hits) shows every
  // change the frame made.
  systemId_ = engine_.AddSystem(FrameStage::Render, "ui canvases", [this] { UpdateCanvases(); });
}

UiModule::~UiModule() = default;

void UiModule::SetScreenSize(Vec2 size) {
  if (!(std::isfinite(size.x) && std::isfinite(size.y)) || size.x < 1 || size.y < 1) {
    Log::Warningf("ui: screen size {}x{} is not a usable size; keeping {}x{}", size.x, size.y, ScreenSize().x,
                  ScreenSize().y);
    return;
  }
  engine_.GetModule<CameraSystem>().SetScreenSize(static_cast<int>(std::lround(size.x)),
                                                  static_cast<int>(std::lround(size.y)));
}

Vec2 UiModule::ScreenSize() const {
  const CameraSystem& cameras = engine_.GetModule<CameraSystem>();
  return {static_cast<float>(cameras.ScreenWidth()), static_cast<float>(cameras.ScreenHeight())};
}

void UiModule::RegisterCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  canvas.enableOrder_ = nextEnableOrder_++;
  canvases_.push_back(&canvas);
}

void UiModule::UnregisterCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

const std::vector<Canvas*>& UiModule::SortedCanvases() {
  sorted_.clear();
  for (Canvas* c : canvases_)
    if (c->SortsOnItsOwn()) sorted_.push_back(c);
  std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
    bool aOverlay = !a->EventCamera(), bOverlay = !b->EventCamera();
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

void UiModule::UpdateCanvases() {
  // By index: a layout hook could enable another canvas.
  for (std::size_t i = 0; i < canvases_.size(); ++i) {
    Canvas* canvas = canvases_[i];
    if (!canvas->IsRootCanvas()) continue;
    if (auto* rect = canvas->GetGameObject().GetComponent<RectTransform>())
      LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
}

void UiModule::SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer) {
  measurer_ = measurer ? std::move(measurer) : std::make_unique<EstimatedTextMeasurer>();
}

std::optional<Vec2> UiModule::SpriteSize(std::string_view sprite) const {
  if (!spriteSizes_ || sprite.empty()) return std::nullopt;
  return spriteSizes_(sprite);
}

}  // namespace Ember
