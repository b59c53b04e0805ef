/*
 * Holds the enabled cameras in enable order and derives the main camera and the draw order from
 * that list. Sorting works on a copy, so depth changes never disturb the enable order that settles
 * ties.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"

namespace Ember {

void CameraSystem::SetScreenSize(int width, int height) {
  // Camera divides by both sizes for aspect and viewport coordinates, so a 0 x 0 window must
  // become 1 x 1.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
}

Camera* CameraSystem::Main() const {
  for (Camera* c : cameras_)
    if (c->GetGameObject().CompareTag(kMainCameraTag)) return c;
  for (Camera* c : cameras_)
    if (c->renderType == CameraRenderType::Base) return c;
  return nullptr;
}

std::vector<Camera*> CameraSystem::DrawOrder() const {
  std::vector<Camera*> order;
  DrawOrder(order);
  return order;
}

// Stacked cameras are gathered from all bases before anything is placed, since a base may be
// stacked by one that sorts after it. With A at depth 0 and B at depth 1 stacking A, A is skipped
// on its own turn and the order is B, A.
void CameraSystem::DrawOrder(std::vector<Camera*>& order) const {
  SortByDepth(sorted_);
  stacked_.clear();
  for (Camera* base : sorted_)
    if (base->renderType == CameraRenderType::Base) base->AppendStackedCameras(stacked_);
  order.clear();
  for (Camera* base : sorted_) {
    if (base->renderType != CameraRenderType::Base ||
        std::find(stacked_.begin(), stacked_.end(), base) != stacked_.end())
      continue;
    order.push_back(base);
    base->AppendStackedCameras(order);
  }
}

void CameraSystem::SortByDepth(std::vector<Camera*>& sorted) const {
  // An insertion sort: stable, and unlike std::stable_sort it needs no buffer of its own, for the
  // handful of cameras a scene has.
  sorted.assign(cameras_.begin(), cameras_.end());
  for (std::size_t i = 1; i < sorted.size(); ++i)
    for (std::size_t j = i; j > 0 && sorted[j]->depth < sorted[j - 1]->depth; --j) std::swap(sorted[j], sorted[j - 1]);
}

std::vector<Camera*> CameraSystem::ByDepth() const {
  std::vector<Camera*> sorted;
  SortByDepth(sorted);
  return sorted;
}

void CameraSystem::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraSystem::Remove(Camera& camera) { std::erase(cameras_, &camera); }

}  // namespace Ember
