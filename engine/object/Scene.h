#pragma once
// A loaded scene: a name and the root objects it owns.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Ember {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  GameObject* Root(int index) const { return roots_[static_cast<std::size_t>(index)].get(); }
  std::vector<GameObject*> RootObjects() const;
  // A root object by name, or a path below it ("Root/Child").
  GameObject* Find(std::string_view path) const;

 private:
  friend class Engine;
  friend class GameObject;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Ember
