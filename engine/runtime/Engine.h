#pragma once
// The engine: owns the scenes and their objects, the clock, the scheduler and the services, and
// runs one frame at a time in the order written in Tick.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Scheduler.h"
#include "engine/runtime/Time.h"

namespace Ember {

class EventBus;
class Random;
class Resources;
class SceneManager;

// Points in the frame where engine modules (input, physics, tweens, rendering, scene loading)
// plug in.
enum class FrameStage { Input, PhysicsStep, PhysicsCallbacks, Tweens, Render, SceneChange, Count };

// A service that lives as long as its engine (physics world, navigation, audio mixer, ...). Made
// on first use by Engine::GetModule; it may add systems to the frame in its constructor. Modules
// are destroyed after every object, in reverse order of creation, so components may still reach
// theirs in OnDestroy.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
};

struct EngineOptions {
  std::uint64_t seed = 1;
  std::filesystem::path contentDir;  // empty: no content (tests that build objects in code)
  double fixedDelta = Time::kDefaultFixedDelta;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running; game code with static accessors reaches the engine through it.
  static Engine* Current();

  Time& GetTime() { return time_; }
  const Time& GetTime() const { return time_; }
  Scheduler& GetScheduler() { return scheduler_; }
  Random& GetRandom() { return *random_; }
  EventBus& Events() { return *events_; }
  // Where content documents are read from (EngineOptions::contentDir).
  const std::filesystem::path& ContentDir() const { return contentDir_; }
  // The content module's services, modules of this engine made on first use. Defined by the
  // content module (engine/content/), which the engine itself never includes.
  Resources& GetResources();
  SceneManager& Scenes();

  // The module of type T (constructed as T(Engine&) on first use).
  template <typename T>
  T& GetModule() {
    static_assert(std::is_base_of_v<EngineModule, T>);
    for (auto& [type, module] : modules_)
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*module);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    modules_.emplace_back(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  template <typename T>
  T* FindModule() {
    for (auto& [type, module] : modules_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(module.get());
    return nullptr;
  }

  // One frame of `realDelta` seconds of wall time.
  void Tick(double realDelta);

  // Objects. A created object is live at once: its components' Awake and OnEnable run as they
  // are added. A null parent makes it a root of the active scene.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // For loaders: the object stays unborn (no hooks) until Birth runs on its root.
  GameObject* CreateUnbornObject(std::string name, GameObject* parent, Scene* scene);
  // Runs the creation hooks of an unborn subtree in document order: for each object, depth first,
  // Awake then OnEnable of each component, while it is active.
  void Birth(GameObject& root);

  // Deferred to the end of the frame (after `delay` scaled seconds when given).
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  // At once: hooks run and handles read none before this returns. Memory is freed at the end of
  // the frame, so a component may destroy its own object from inside one of its hooks.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  void KeepAcrossLoads(GameObject* object);

  // Scenes.
  Scene& ActiveScene() { return *activeScene_; }
  Scene& KeptScene() { return *keptScene_; }
  // The kept scene first, then the active one.
  std::vector<Scene*> LoadedScenes();
  // A path of names joined by "/" from a root object of any loaded scene.
  GameObject* Find(std::string_view path);
  // Destroys the active scene's objects (kept ones survive) and makes `scene` active; its unborn
  // roots are born in document order.
  void ReplaceActiveScene(std::unique_ptr<Scene> scene);

  // Extension points of the frame; systems run in registration order within a stage.
  int AddSystem(FrameStage stage, std::string name, std::function<void()> fn);
  void RemoveSystem(int id);

  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Live components with update hooks; for tests and benchmarks.
  int BehaviourCount() const;

 private:
  friend class GameObject;
  friend class Component;

  struct System {
    int id;
    FrameStage stage;
    std::string name;
    std::function<void()> fn;
    bool removed = false;
  };
  struct DelayedDestroy {
    std::shared_ptr<LifeToken> token;
    GameObject* object;
    Component* component;
    double due;
  };

  void RunSystems(FrameStage stage);
  void RunPendingStarts();
  template <typename Fn>
  void ForEachBehaviour(Fn&& fn);
  void CompactBehaviours();
  void FlushDestroys();
  void FreeGraveyard();

  // Lifecycle of components, called by GameObject and Component.
  void ComponentAttached(Component& c);
  void ActivateComponent(Component& c);    // Awake if due, then OnEnable if enabled
  void DeactivateComponent(Component& c);  // OnDisable if owed
  void EnableChanged(Component& c);
  // Brings hooks in line with the active-in-hierarchy flags below `o` after a change of
  // activity, parent or birth.
  void RefreshActivity(GameObject& o);
  void AddBehaviour(Component& c);
  void RemoveBehaviour(Component& c);
  void KillObject(GameObject& o);  // hooks, handles, detach into the graveyard
  void KillComponent(Component& c);
  void MarkBorn(GameObject& o);

  Time time_;
  Scheduler scheduler_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<EventBus> events_;
  std::filesystem::path contentDir_;
  std::unique_ptr<Scene> keptScene_;
  std::unique_ptr<Scene> activeScene_;

  std::vector<Component*> behaviours_;  // nulls are removed after the walk
  bool behavioursDirty_ = false;
  int walkDepth_ = 0;
  std::deque<std::vector<Ref<GameObject>>> activityScratch_;  // per nesting depth; deque: stable refs
  std::size_t activityDepth_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startScratch_;
  std::vector<DelayedDestroy> pendingDestroy_;
  std::vector<std::unique_ptr<GameObject>> graveyardObjects_;
  std::vector<std::unique_ptr<Component>> graveyardComponents_;
  std::vector<Ref<GameObject>> deadComponentOwners_;  // objects whose destroyed components await freeing
  std::vector<std::unique_ptr<Scene>> graveyardScenes_;
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineModule>>>
      modules_;  // stable: a system may add another while it runs
  bool systemsDirty_ = false;
  int nextSystemId_ = 1;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
};

}  // namespace Ember
