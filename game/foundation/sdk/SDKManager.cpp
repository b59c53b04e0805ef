#include "game/foundation/sdk/SDKManager.h"

#include <cassert>
#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/sdk/QuenloSDK.h"
#include "game/foundation/sdk/SDKSettings.h"

namespace Vesmark {

namespace {

// Lives as long as the engine, so the SDK's slots and pending reward belong to one run and a
// test's engine never sees another's.
class SDKHolder : public Ember::EngineModule {
 public:
  explicit SDKHolder(Ember::Engine& engine) : sdk(std::make_unique<QuenloSDK>(engine, SDKSettings::Of(engine))) {}
  std::unique_ptr<BaseSDK> sdk;
};

}  // namespace

BaseSDK& SDKManager::Instance() {
  Ember::Engine* engine = Ember::Engine::Current();
  assert(engine && "the SDK is used only while the engine runs");
  return *engine->GetModule<SDKHolder>().sdk;
}

void SDKManager::Awake() {
  if (SDKInstance) {
    GetEngine().DestroyImmediate(this);
    return;
  }
  SDKInstance = this;
  GetEngine().KeepAcrossLoads(&GetGameObject());
  LoadAll();
  InvokeRepeating("LoadAll", kReloadSeconds, kReloadSeconds, [this] { LoadAll(); });
}

void SDKManager::OnDestroy() {
  if (SDKInstance.Get() == this) SDKInstance = nullptr;
}

void SDKManager::LoadAll() {
  // LoadADs says which slots it asks, and only when that is news: this runs every five seconds
  // for the whole run.
  Instance().LoadADs();
}

}  // namespace Vesmark
