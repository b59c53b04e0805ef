#include "game/core/OpenManager.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/object/Ref.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/sdk/SDKManager.h"

namespace Vesmark {

void OpenManager::Start() { LoadSDK(); }

void OpenManager::LoadSDK() {
  if (loggingIn_ || loading_) return;  // one login at a time
  Ember::Log::Info("LoadSDK");
  loggingIn_ = true;
  // The SDK hands both answers to the main loop; the scene may be gone by then.
  Ember::Ref<OpenManager> self(this);
  SDKManager::Instance().Initialize(
      [self] {
        if (OpenManager* live = self.Get()) live->LoginSucceeded();
      },
      [self] {
        if (OpenManager* live = self.Get()) live->LoginFailed();
      });
}

void OpenManager::LoginSucceeded() {
  loggingIn_ = false;
  barFill_ = kLoginFill;
  loading_ = GetEngine().Scenes().LoadSceneAsync(kStartScene);
}

void OpenManager::LoginFailed() {
  loggingIn_ = false;
  Ember::Log::Info("login failed; waiting for the login button");
}

void OpenManager::LateUpdate() {
  if (loading_ && loading_->Progress() < 1) barFill_ = kLoginFill + (1 - kLoginFill) * loading_->Progress();
}

}  // namespace Vesmark
