#pragma once
// A development SDK: every operation only says what it was asked, and a rewarded video pays out
// at once. Nothing in the game creates it; a developer swaps it in to play without services.
#include "game/foundation/sdk/BaseSDK.h"

namespace Vesmark {

class EditorSDK : public BaseSDK {
 public:
  void Initialize(Action success, Action fail) override;  // only logs: never calls back
  void LoadADs() override;
  void ShowRewardedVideo(Placement placement, Action action) override;
  void GameStart(const std::string& mainLevelId, const std::string& challengeLvId, const std::string& weaponId1,
                 const std::string& weaponId2, const std::string& weaponId3, const std::string& playerId,
                 const std::string& time) override;
  void LevelFailed(const std::string& mainLevelId, const std::string& challengeLvId, const std::string& weaponId1,
                   const std::string& weaponId2, const std::string& weaponId3) override;
  void LevelVictory(const std::string& mainLevelId, const std::string& challengeLvId, const std::string& weaponId1,
                    const std::string& weaponId2, const std::string& weaponId3) override;
  void SpendMoney(const std::string& placeId, const std::string& money, const std::string& playerId,
                  const std::string& time) override;
  void CompleteTutorial(const std::string& playerId, const std::string& time) override;
  bool IsRewardVideoReady() override;
  void OnReceiveRewarded() override;
  void RegisterRvLoaded(Action action) override;
  void OnRvLoaded() override;
  void ShowInterstitial() override;
  void ShowBanner() override;
};

}  // namespace Vesmark
