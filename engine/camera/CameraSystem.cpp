#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"

namespace Ember {

void CameraSystem::SetScreenSize(int width, int height) {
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
  const std::vector<Camera*> sorted = ByDepth();
  std::vector<Camera*> stacked;
  for (Camera* base : sorted)
    if (base->renderType == CameraRenderType::Base)
      for (Camera* c : base->StackedCameras()) stacked.push_back(c);
  auto contains = [](const std::vector<Camera*>& list, const Camera* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
  };
  std::vector<Camera*> order;
  for (Camera* base : sorted) {
    if (base->renderType != CameraRenderType::Base || contains(stacked, base)) continue;
    order.push_back(base);
    for (Camera* c : base->StackedCameras())
      if (!contains(order, c)) order.push_back(c);
  }
  return order;
}

std::vector<Camera*> CameraSystem::ByDepth() const {
  std::vector<Camera*> sorted = cameras_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return sorted;
}

void CameraSystem::Add(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void CameraSystem::Remove(Camera& camera) { std::erase(cameras_, &camera); }

}  // namespace Ember
