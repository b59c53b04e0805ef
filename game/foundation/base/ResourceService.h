#pragma once
// Services that are not placed in a scene but made on first use from a template named
// "SYS " + the service's name ("SYS Data Manager"). A service either belongs to the scene that
// was open when it was made (the next use after that scene is replaced makes a new one) or is
// kept across scene loads for the whole run.
//
//   class DataManager : public Ember::Component {
//     EMBER_COMPONENT(DataManager)
//    public:
//     static DataManager* Instance() { return service.Instance(); }
//    private:
//     static inline ResourceService<DataManager> service{"Data Manager", ServiceLifetime::KeptAcrossLoads};
//   };
//
// Instance(): the registered service while it lives; otherwise the template is instantiated and
// its T component registered before the object's Awake runs (so code reached from Awake already
// finds it), then the creation hook runs, then the object is kept when the service is kept. A
// missing template leaves the service unregistered and gives none (the resource loader logs the
// line); a template without a T component is destroyed again with one warning. No locking: every
// caller is on the main loop.
#include <string>
#include <string_view>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

enum class ServiceLifetime {
  Scene,            // belongs to the scene that was active when it was made
  KeptAcrossLoads,  // survives scene loads
};

template <typename T>
class ResourceService {
 public:
  // Runs once per made object, after it is registered and born, before it is kept.
  using CreatedHook = void (*)(T& service);

  ResourceService(std::string_view serviceName, ServiceLifetime lifetime, CreatedHook onCreated = nullptr)
      : resourceName_("SYS " + std::string(serviceName)), lifetime_(lifetime), onCreated_(onCreated) {}

  // The live service, made from its template when there is none; none when it cannot be made or
  // no engine is running.
  T* Instance() {
    if (T* live = instance_.Get()) return live;
    Ember::Engine* engine = Ember::Engine::Current();
    if (!engine) return nullptr;  // nothing to make it in (a test without an engine, or after quit)

    Ember::GameObject* made = engine->GetResources().InstantiateUnborn(resourceName_);
    if (!made) return nullptr;
    T* service = made->GetComponent<T>();
    if (!service) {
      Ember::Log::Warningf("resource \"{}\": the template has no {} component; the service stays unmade", resourceName_,
                           T::kTypeName);
      engine->DestroyImmediate(made);
      return nullptr;
    }
    instance_ = service;
    engine->Birth(*made);
    // Awake may have replaced the registration (a service that registers itself) or destroyed
    // the object; the hook and the keeping are for the object that now serves.
    T* serving = instance_.Get();
    if (!serving) return nullptr;
    if (onCreated_) onCreated_(*serving);
    if (lifetime_ == ServiceLifetime::KeptAcrossLoads) engine->KeepAcrossLoads(&serving->GetGameObject());
    return instance_.Get();
  }

  // The registered service without making one; none when it is gone.
  T* Registered() const { return instance_.Get(); }

  // Registers a service made some other way; the latest registered wins (the audio manager
  // registers every copy that is created).
  void Register(T* service) { instance_ = service; }

  const std::string& ResourceName() const { return resourceName_; }
  ServiceLifetime Lifetime() const { return lifetime_; }

 private:
  Ember::Ref<T> instance_;
  std::string resourceName_;
  ServiceLifetime lifetime_;
  CreatedHook onCreated_;
};

}  // namespace Vesmark
