#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/events/EventBus.h"

namespace Ember {

namespace {
Engine* gCurrent = nullptr;

// Destroy hooks that keep destroying more objects stop here rather than spin for ever.
constexpr std::size_t kMaxDestroysPerFrame = 1000000;

void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (int i = 0; i < o.ChildCount(); ++i) CollectSubtree(*o.Child(i), out);
}
}  // namespace

Engine::Engine(EngineOptions options) : scheduler_(time_), contentDir_(std::move(options.contentDir)) {
  time_.fixedDelta_ = options.fixedDelta > 0 ? options.fixedDelta : Time::kDefaultFixedDelta;
  random_ = std::make_unique<Random>(options.seed);
  events_ = std::make_unique<EventBus>();
  keptScene_ = std::make_unique<Scene>("KeepAcrossLoads");
  activeScene_ = std::make_unique<Scene>("Untitled");
  gCurrent = this;
}

Engine::~Engine() {
  tearingDown_ = true;
  // Every object gets its OnDisable and OnDestroy, as at quit. Hooks may make new objects, so
  // repeat a few times.
  for (int pass = 0; pass < 8; ++pass) {
    auto roots = activeScene_->RootObjects();
    auto kept = keptScene_->RootObjects();
    roots.insert(roots.end(), kept.begin(), kept.end());
    if (roots.empty()) break;
    for (GameObject* r : roots) KillObject(*r);
    FreeGraveyard();
  }
  while (!modules_.empty()) modules_.pop_back();  // reverse order of creation
  if (gCurrent == this) gCurrent = nullptr;
}

Engine* Engine::Current() { return gCurrent; }

// The one place the frame order is written down.
void Engine::Tick(double realDelta) {
  // The clock first, so every step of this frame reads the same times.
  ++time_.frameCount_;
  realDelta = std::max(0.0, realDelta);
  time_.unscaledDelta_ = realDelta;
  time_.unscaledTime_ += realDelta;
  time_.delta_ = std::min(realDelta, Time::kMaximumDelta) * time_.timeScale_;
  time_.time_ += time_.delta_;
  time_.fixedAccumulator_ += time_.delta_;

  // Input before anything reads it.
  RunSystems(FrameStage::Input);

  // Fixed steps: components move bodies, physics steps, then contacts are delivered.
  // The tolerance absorbs a frame time given in float (0.02f is 4.5e-10 s short of the step), so
  // a caller ticking by FixedDeltaTime() gets one step every frame rather than none, then two.
  constexpr double kStepTolerance = 1e-6;
  while (time_.fixedAccumulator_ + kStepTolerance >= time_.fixedDelta_) {
    time_.fixedAccumulator_ -= time_.fixedDelta_;
    time_.inFixedStep_ = true;
    RunPendingStarts();  // Start comes before a component's first fixed update too
    ForEachBehaviour([](Component& c) { c.FixedUpdate(); });
    RunSystems(FrameStage::PhysicsStep);
    RunSystems(FrameStage::PhysicsCallbacks);
    time_.inFixedStep_ = false;
  }

  // Update, after the Starts that are due.
  RunPendingStarts();
  ForEachBehaviour([](Component& c) { c.Update(); });

  // Delayed calls after Update, so a call made there with no delay still fires this frame.
  scheduler_.RunInvokes();
  // Routines see this frame's Update results.
  scheduler_.RunRoutines();
  // Tweens after routines, so a tween started by a routine moves from this frame.
  RunSystems(FrameStage::Tweens);
  // LateUpdate sees everything that moved this frame (cameras follow here).
  ForEachBehaviour([](Component& c) { c.LateUpdate(); });
  // End-of-frame routines see the frame's final state.
  scheduler_.RunEndOfFrameRoutines();
  RunSystems(FrameStage::Render);

  // Destroys last among the frame's work: anything that ran this frame may still expect the
  // object to be there.
  FlushDestroys();
  FreeGraveyard();
  // A scene change happens between frames, so the new scene starts with a clean frame.
  RunSystems(FrameStage::SceneChange);
  FreeGraveyard();
}

// ---- objects ----------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  GameObject* o = CreateUnbornObject(std::move(name), parent, nullptr);
  o->born_ = true;
  RefreshActivity(*o);
  return o;
}

GameObject* Engine::CreateUnbornObject(std::string name, GameObject* parent, Scene* scene) {
  if (parent && parent->IsDestroying()) {
    Log::Warningf("object \"{}\" made under the destroyed \"{}\" becomes a root", name, parent->Name());
    parent = nullptr;
  }
  auto owned = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* o = owned.get();
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    Scene* target = scene ? scene : activeScene_.get();
    o->scene_ = target;
    target->roots_.push_back(std::move(owned));
  }
  return o;
}

void Engine::MarkBorn(GameObject& o) {
  o.born_ = true;
  for (auto& c : o.children_) MarkBorn(*c);
}

void Engine::Birth(GameObject& root) {
  MarkBorn(root);
  RefreshActivity(root);
}

void Engine::RefreshActivity(GameObject& o) {
  // One scratch list per nesting depth (a hook may change activity again), reused so that pooled
  // objects going in and out of use do not allocate.
  if (activityDepth_ == activityScratch_.size()) activityScratch_.emplace_back();
  auto& changed = activityScratch_[activityDepth_++];
  changed.clear();
  bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
  o.CollectActivityChanges(parentActive, changed);
  for (auto& ref : changed) {
    GameObject* g = ref.Get();
    if (!g || g->destroyed_) continue;  // an earlier hook destroyed it
    // By index: a hook may add components, which then activate themselves.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      if (g->activeInHierarchy_) {
        ActivateComponent(c);
        if (g->destroyed_) break;
      } else {
        DeactivateComponent(c);
        scheduler_.StopAll(c);
      }
    }
  }
  changed.clear();
  --activityDepth_;
}

void Engine::ComponentAttached(Component& c) {
  if (c.gameObject_->born_ && c.gameObject_->activeInHierarchy_) ActivateComponent(c);
}

void Engine::ActivateComponent(Component& c) {
  if (c.destroyed_) return;
  GameObject& g = *c.gameObject_;
  if (!g.activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    // Awake may destroy or deactivate its own object (the singleton rule does).
    if (c.destroyed_ || !g.activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enableCalled_) {
    c.enableCalled_ = true;
    AddBehaviour(c);
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.OnEnable();
  }
}

void Engine::DeactivateComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  RemoveBehaviour(c);
  c.OnDisable();
}

void Engine::EnableChanged(Component& c) {
  if (c.destroyed_) return;
  if (c.enabled_)
    ActivateComponent(c);
  else
    DeactivateComponent(c);
}

void Engine::AddBehaviour(Component& c) {
  assert(c.behaviourIndex_ < 0 && "behaviour registered twice");
  c.behaviourIndex_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(&c);
}

void Engine::RemoveBehaviour(Component& c) {
  if (c.behaviourIndex_ < 0) return;
  behaviours_[static_cast<std::size_t>(c.behaviourIndex_)] = nullptr;
  c.behaviourIndex_ = -1;
  behavioursDirty_ = true;
}

void Engine::CompactBehaviours() {
  std::size_t out = 0;
  for (Component* c : behaviours_) {
    if (!c) continue;
    c->behaviourIndex_ = static_cast<int>(out);
    behaviours_[out++] = c;
  }
  behaviours_.resize(out);
  behavioursDirty_ = false;
}

template <typename Fn>
void Engine::ForEachBehaviour(Fn&& fn) {
  if (walkDepth_ == 0 && behavioursDirty_) CompactBehaviours();
  ++walkDepth_;
  // Components enabled during the walk are appended and have not started: they wait a frame.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = behaviours_[i];
    if (c && c->started_) fn(*c);
  }
  --walkDepth_;
}

int Engine::BehaviourCount() const {
  return static_cast<int>(std::count_if(behaviours_.begin(), behaviours_.end(), [](Component* c) { return c; }));
}

void Engine::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  startScratch_.clear();
  std::swap(startScratch_, pendingStart_);
  for (auto& ref : startScratch_) {
    Component* c = ref.Get();
    // A component disabled before its Start waits until it is enabled again.
    if (!c || c->started_ || !c->enableCalled_ || c->destroyed_) continue;
    c->started_ = true;
    c->Start();
  }
  startScratch_.clear();
}

void Engine::Destroy(GameObject* object, float delay) {
  if (!object || object->IsDestroying()) return;
  if (delay <= 0) object->destroyRequested_ = true;
  pendingDestroy_.push_back({object->Token(), object, nullptr, time_.time_ + std::max(0.0f, delay)});
}

void Engine::Destroy(Component* component, float delay) {
  if (!component || component->destroyed_) return;
  pendingDestroy_.push_back({component->Token(), nullptr, component, time_.time_ + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object) KillObject(*object);
}

void Engine::DestroyImmediate(Component* component) {
  if (component) KillComponent(*component);
}

void Engine::FlushDestroys() {
  std::vector<DelayedDestroy> waiting;
  std::size_t processed = 0;
  // By index: OnDestroy hooks may destroy more objects, which go in this same flush.
  for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
    DelayedDestroy e = pendingDestroy_[i];
    if (!e.token->alive) continue;
    if (e.due > time_.time_) {
      waiting.push_back(e);
      continue;
    }
    if (++processed > kMaxDestroysPerFrame) {
      Log::Errorf("destroy: more than {} objects in one frame; the rest wait for the next frame", kMaxDestroysPerFrame);
      waiting.insert(waiting.end(), pendingDestroy_.begin() + static_cast<std::ptrdiff_t>(i), pendingDestroy_.end());
      break;
    }
    if (e.object)
      KillObject(*e.object);
    else
      KillComponent(*e.component);
  }
  pendingDestroy_.swap(waiting);
}

void Engine::KillObject(GameObject& o) {
  if (o.destroyed_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(o, subtree);
  // Memory stays valid until the graveyard is freed, so raw pointers are safe during the hooks.
  for (GameObject* g : subtree) {
    g->destroyRequested_ = true;
    g->destroyed_ = true;  // no hook below may re-activate or re-destroy it
  }
  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      DeactivateComponent(*g->components_[i]);
      scheduler_.StopAll(*g->components_[i]);
    }
    g->activeInHierarchy_ = false;
  }
  for (GameObject* g : subtree) {
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
      Component& c = *g->components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      if (c.awoken_) c.OnDestroy();
    }
  }
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      scheduler_.ForgetOwner(*c);
      RemoveBehaviour(*c);
      c->subscriptions_.Clear();
      c->KillToken();
    }
    g->KillToken();
  }
  graveyardObjects_.push_back(o.DetachFromOwner());
}

void Engine::KillComponent(Component& c) {
  if (c.destroyed_) return;
  DeactivateComponent(c);
  scheduler_.StopAll(c);
  c.destroyed_ = true;
  if (c.awoken_) c.OnDestroy();
  scheduler_.ForgetOwner(c);
  RemoveBehaviour(c);
  c.subscriptions_.Clear();
  c.KillToken();
  deadComponentOwners_.emplace_back(c.gameObject_);
}

void Engine::FreeGraveyard() {
  for (int pass = 0; pass < 8; ++pass) {
    if (graveyardObjects_.empty() && deadComponentOwners_.empty() && graveyardScenes_.empty()) return;
    for (auto& ref : deadComponentOwners_) {
      GameObject* g = ref.Get();
      if (!g) continue;
      auto& list = g->components_;
      for (auto& c : list)
        if (c->destroyed_) graveyardComponents_.push_back(std::move(c));
      std::erase_if(list, [](const auto& c) { return !c; });
    }
    deadComponentOwners_.clear();
    // Destructors may drop the last Ref of something; nothing here calls back into hooks.
    auto objects = std::move(graveyardObjects_);
    graveyardObjects_.clear();
    objects.clear();
    graveyardComponents_.clear();
    graveyardScenes_.clear();
  }
}

void Engine::KeepAcrossLoads(GameObject* object) {
  if (!object || object->IsDestroying()) return;
  GameObject& root = object->Root();
  if (root.scene_ == keptScene_.get()) return;
  auto owned = root.DetachFromOwner();
  root.scene_ = keptScene_.get();
  keptScene_->roots_.push_back(std::move(owned));
}

// ---- scenes -----------------------------------------------------------------------------------

std::vector<Scene*> Engine::LoadedScenes() { return {keptScene_.get(), activeScene_.get()}; }

GameObject* Engine::Find(std::string_view path) {
  for (Scene* s : LoadedScenes())
    if (GameObject* o = s->Find(path)) return o;
  return nullptr;
}

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
  assert(scene && "no scene to activate");
  for (GameObject* r : activeScene_->RootObjects()) KillObject(*r);
  graveyardScenes_.push_back(std::move(activeScene_));
  activeScene_ = std::move(scene);
  std::vector<Ref<GameObject>> roots;
  for (GameObject* r : activeScene_->RootObjects()) roots.emplace_back(r);
  for (auto& r : roots)
    if (GameObject* g = r.Get()) Birth(*g);
}

// ---- systems ----------------------------------------------------------------------------------

int Engine::AddSystem(FrameStage stage, std::string name, std::function<void()> fn) {
  int id = nextSystemId_++;
  systems_.push_back(std::make_unique<System>(System{id, stage, std::move(name), std::move(fn)}));
  return id;
}

void Engine::RemoveSystem(int id) {
  for (auto& s : systems_)
    if (s->id == id) s->removed = true;
  systemsDirty_ = true;
}

void Engine::RunSystems(FrameStage stage) {
  for (std::size_t i = 0; i < systems_.size(); ++i) {
    System& s = *systems_[i];
    if (s.stage == stage && !s.removed) s.fn();
  }
  if (systemsDirty_) {
    std::erase_if(systems_, [](const auto& s) { return s->removed; });
    systemsDirty_ = false;
  }
}

}  // namespace Ember
