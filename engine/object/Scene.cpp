/*
 * Lists a scene's root objects and resolves paths from them, handing the rest of a path to
 * GameObject::Find.
 */
#include "engine/object/Scene.h"

#include "engine/object/GameObject.h"

namespace Ember {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->IsDestroying() || r->Name() != head) continue;
    if (slash == std::string_view::npos) return r.get();
    // Root names may repeat, so a miss below one root falls through to the next.
    if (auto* found = r->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

}  // namespace Ember
