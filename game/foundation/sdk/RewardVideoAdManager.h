#pragma once
// One rewarded-video slot: its id with the ad service and its load state. Every state change
// happens on the main loop; the service's showing callbacks, which arrive on its own thread, are
// posted there first.
//
// A slot that keeps failing to load is asked again every few seconds for as long as the game
// runs, so its log says only what changes: the first load error, an error that differs from the
// one before, and the load that finally works, each with the number of failed loads.
#include <memory>
#include <string>

namespace Ember {
class MainLoopQueue;
class PlatformServices;
}  // namespace Ember

namespace Vesmark {

class QuenloSDK;
struct SDKSettings;

class RewardVideoAdManager : public std::enable_shared_from_this<RewardVideoAdManager> {
 public:
  enum class LoadState { NotLoaded = 0, Loading = 1, Loaded = 2 };

  RewardVideoAdManager(QuenloSDK& sdk, Ember::PlatformServices& services, const SDKSettings& settings,
                       std::string adId);

  bool isExpress = true;  // set and never read, as the service's request form has it
  std::string adId;
  LoadState loadState = LoadState::NotLoaded;

  // Requests a video when none is loaded or loading.
  void LoadRewardAd();
  // The request itself, for the slot id.
  void LoadRewardAd(const std::string& slotId, bool express);
  // Shows the loaded video; otherwise only logs (the caller's reward action does not run).
  void ShowRewardAd();
  // Builds and applies a privacy configuration of placeholder values; nothing calls it.
  void setPrivacyConfig();

  // Service events, on the main loop.
  void OnLoadError(int code, const std::string& message);
  void OnVideoLoaded();
  void OnVideoCached();
  void OnShown(const std::string& network, double revenue);
  void OnClosed();
  void OnRewardVerified(bool verified, const std::string& rewardName, int rewardAmount);

  Ember::MainLoopQueue& MainLoop();

  // Loads that failed in a row since the slot last loaded.
  int FailedLoads() const { return failedLoads_; }

 private:
  QuenloSDK& sdk_;
  Ember::PlatformServices& services_;
  const SDKSettings& settings_;
  int failedLoads_ = 0;
  int lastErrorCode_ = 0;
  std::string lastErrorMessage_;
};

const char* LoadStateName(RewardVideoAdManager::LoadState state);

}  // namespace Vesmark
