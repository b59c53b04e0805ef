#pragma once
// Scene loading by name (content/scenes/<name>.json). A load runs over several frames with a
// progress value; when it completes the new scene replaces the active one and the previous
// scene's objects are destroyed, except those kept across loads.
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/Engine.h"

namespace Ember {

// A module of the engine (Engine::Scenes). It steps its loads in the frame's SceneChange stage,
// after the frame's destroys.
class SceneManager : public EngineModule {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager() override;
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Starts a background load; the operation's progress goes from 0 to 1 and it is done once the
  // new scene is active (or failed: the previous scene stays, the error names file, object path,
  // field and value). Requests made while a load runs are queued and run in order.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string name);
  // The whole load at once (start-up and tests); false when it failed (logged).
  bool LoadScene(std::string name);
  // Whether the scene loads, checked as LoadScene loads it, but into a scene that never becomes
  // active and is destroyed again without a hook. Empty when it loads, else the error line.
  std::string CheckScene(std::string name);
  bool SceneExists(std::string_view name) const;
  bool IsLoading() const;

  // Advances the running load by one step; runs at the end of every frame.
  void Step();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int systemId_ = 0;
};

}  // namespace Ember
