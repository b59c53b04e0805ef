#include "tests/support/game/GameState.h"

#include <gtest/gtest.h>

#include "game/core/config/ConfigService.h"
#include "game/core/hub/GameClock.h"
#include "game/core/hub/GameManager.h"
#include "game/core/save/PlayerData.h"
#include "game/core/save/PlayerManager.h"
#include "game/core/save/SaveManager.h"
#include "game/foundation/audio/AudioManager.h"
#include "game/foundation/base/Singleton.h"
#include "game/foundation/device/CameraManager.h"
#include "game/foundation/device/HapticManager.h"
#include "game/foundation/device/TimeManager.h"
#include "game/foundation/sdk/SDKManager.h"

namespace Vesmark::Testing {

namespace {

// The registration of a scene singleton is the base's own; a test reaches it as a subclass.
template <typename T>
struct SingletonRegistration : Singleton<T> {
  static void Forget() { Singleton<T>::instance = nullptr; }
};

void ExpectUnregistered(const void* registered, const char* what) {
  if (registered) ADD_FAILURE() << what << " is still registered: an engine outlived its test";
}

}  // namespace

void ResetGameState() {
  LivePlayerData() = PlayerData{};
  // A new subject drops the old one's subscribers, which may belong to a finished test.
  PlayerManager::coinSubject = Ember::Subject<int>{};
  PlayerManager::developPointSubject = Ember::Subject<int>{};
  GameClock::SetSource(nullptr);
  CameraManager::SetUICameraSource(nullptr);
  ConfigService::instance.Register(nullptr);
  SingletonRegistration<GameManager>::Forget();

  ExpectUnregistered(AudioManager::Registered(), "the audio service");
  ExpectUnregistered(HapticManager::Registered(), "the haptics service");
  ExpectUnregistered(TimeManager::Instance(), "the time manager");
  ExpectUnregistered(CameraManager::Instance(), "the camera manager");
  ExpectUnregistered(SDKManager::Registered(), "the SDK manager");
}

}  // namespace Vesmark::Testing
