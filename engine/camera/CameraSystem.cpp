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
  return cameras_.empty() ? nullptr : cameras_.front();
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
