/*
 * Stands in for the ad and analytics services by logging each call. ShowRewardedVideo is the one
 * method that runs a caller's action, and it does so inside the call. No method stores anything,
 * so the calls need no order and no result depends on an earlier one.
 */
#include "game/foundation/sdk/EditorSDK.h"

#include "engine/core/Log.h"

namespace Vesmark {

// Both actions are dropped, so a caller that waits for success or failure hears neither.
void EditorSDK::Initialize(Action, Action) { Ember::Log::Info("EditorSDK Initialize"); }

void EditorSDK::LoadADs() { Ember::Log::Info("EditorSDK LoadADs"); }

// No load state is checked, so this works without a prior LoadADs.
void EditorSDK::ShowRewardedVideo(Placement placement, Action action) {
  Ember::Log::Infof("EditorSDK ShowRewardedVideo {}", static_cast<int>(placement));
  // The action runs before this method returns, so the caller's own state must be ready by then.
  // An empty action is allowed and skipped.
  if (action) action();
}

void EditorSDK::GameStart(const std::string& mainLevelId, const std::string& challengeLvId,
                          const std::string& weaponId1, const std::string& weaponId2, const std::string& weaponId3,
                          const std::string& playerId, const std::string& time) {
  Ember::Log::Infof("EditorSDK GameStart {} {} {} {} {} {} {}", mainLevelId, challengeLvId, weaponId1, weaponId2,
                    weaponId3, playerId, time);
}

void EditorSDK::LevelFailed(const std::string& mainLevelId, const std::string& challengeLvId,
                            const std::string& weaponId1, const std::string& weaponId2, const std::string& weaponId3) {
  Ember::Log::Infof("EditorSDK LevelFailed {} {} {} {} {}", mainLevelId, challengeLvId, weaponId1, weaponId2,
                    weaponId3);
}

void EditorSDK::LevelVictory(const std::string& mainLevelId, const std::string& challengeLvId,
                             const std::string& weaponId1, const std::string& weaponId2, const std::string& weaponId3) {
  Ember::Log::Infof("EditorSDK LevelVictory {} {} {} {} {}", mainLevelId, challengeLvId, weaponId1, weaponId2,
                    weaponId3);
}

void EditorSDK::SpendMoney(const std::string& placeId, const std::string& money, const std::string& playerId,
                           const std::string& time) {
  Ember::Log::Infof("EditorSDK SpendMoney {} {} {} {}", placeId, money, playerId, time);
}

void EditorSDK::CompleteTutorial(const std::string& playerId, const std::string& time) {
  Ember::Log::Infof("EditorSDK CompleteTutorial {} {}", playerId, time);
}

// The answer is false even though ShowRewardedVideo would pay out, so a caller that asks here
// first takes its not-ready path.
bool EditorSDK::IsRewardVideoReady() {
  Ember::Log::Info("EditorSDK IsRewardVideoReady");
  return false;
}

// Grants nothing, because ShowRewardedVideo has already run the action and kept no copy.
void EditorSDK::OnReceiveRewarded() { Ember::Log::Info("EditorSDK OnReceiveRewarded"); }
// The action is not kept, which is why OnRvLoaded has nothing to call.
void EditorSDK::RegisterRvLoaded(Action) { Ember::Log::Info("EditorSDK RegisterRvLoaded"); }
void EditorSDK::OnRvLoaded() { Ember::Log::Info("EditorSDK OnRvLoaded"); }
void EditorSDK::ShowInterstitial() { Ember::Log::Info("EditorSDK ShowInterstitial"); }
void EditorSDK::ShowBanner() { Ember::Log::Info("EditorSDK ShowBanner"); }

}  // namespace Vesmark
