#pragma once
// Scene loading by name (content/scenes/<name>.json). A load runs over several frames with a
// progress value; when it completes the new scene replaces the active one and the previous
// scene's objects are destroyed, except those kept across loads.
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/AsyncOperation.h"

namespace Ember {

class Engine;
class Resources;

class SceneManager {
 public:
  SceneManager(Engine& engine, Resources& resources);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Starts a background load; the operation's progress goes from 0 to 1 and it is done once the
  // new scene is active (or failed: the previous scene stays, the error names file, object path,
  // field and value). Requests made while a load runs are queued and run in order.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
  // The whole load at once (start-up and tests); false when it failed (logged).
  bool LoadScene(std::string name);
  bool SceneExists(std::string_view name) const;
  bool IsLoading() const;

  // Advances the running load by one step; the engine calls it at the end of every frame.
  void Step();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Ember
