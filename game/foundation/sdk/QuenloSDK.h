#pragma once
// The store build's SDK: rewarded videos through the ad-mediation service and the player's
// verification through the store's anti-addiction login. The analytics reports do nothing here.
#include <array>
#include <memory>
#include <string>

#include "game/foundation/sdk/BaseSDK.h"
#include "game/foundation/sdk/RewardVideoAdManager.h"
#include "game/foundation/sdk/SDKSettings.h"

namespace Ember {
class Engine;
class PlatformServices;
}  // namespace Ember

namespace Vesmark {

class QuenloSDK : public BaseSDK {
 public:
  // The store codes that end the app at once.
  static constexpr int kLoginCodeQuitA = 2005;
  static constexpr int kLoginCodeQuitB = 2003;

  QuenloSDK(Ember::Engine& engine, SDKSettings settings);
  ~QuenloSDK() override;

  void Initialize(Action success, Action fail) override;
  void LoadADs() override;
  void ShowRewardedVideo(Placement placement, Action action) override;
  void GameStart(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                 const std::string&, const std::string&) override {}
  void LevelFailed(const std::string&, const std::string&, const std::string&, const std::string&,
                   const std::string&) override {}
  void LevelVictory(const std::string&, const std::string&, const std::string&, const std::string&,
                    const std::string&) override {}
  void SpendMoney(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void CompleteTutorial(const std::string&, const std::string&) override {}
  bool IsRewardVideoReady() override;
  void OnReceiveRewarded() override;
  void RegisterRvLoaded(Action action) override { _rvLoadedAction = std::move(action); }
  void OnRvLoaded() override;
  void ShowInterstitial() override {}
  void ShowBanner() override {}
  std::optional<LoginFailure> LastLoginFailure() const override { return lastLoginFailure_; }

  void InitializeAdMediation();

  // The slot of a placement, none before the ad service is set up.
  RewardVideoAdManager* Slot(Placement placement) const;
  const SDKSettings& Settings() const { return settings_; }
  bool HasPendingReward() const { return static_cast<bool>(_receiveRewardAction); }

  // The listener handed to the store's login; its callbacks arrive on the service thread.
  class AuthListenerProxy;

 private:
  Ember::Engine& engine_;
  Ember::PlatformServices& services_;
  SDKSettings settings_;
  std::shared_ptr<RewardVideoAdManager> _coinX3, _revive, _giftBag, _buyGold, _dailyShop, _offshoreAccount;
  Action _receiveRewardAction;
  Action _rvLoadedAction;
  std::optional<LoginFailure> lastLoginFailure_;  // main loop only
  // Outlives this object for callbacks still queued: they check it before touching anything.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vesmark
