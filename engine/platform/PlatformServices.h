#pragma once
// Local stand-ins for the phone's platform services: an ad-mediation service with rewarded videos
// and the distributing store's anti-addiction login. They run on this machine only and answer
// the way they are told to (command line or settings), so every path of the game's service code
// can be played and tested: a real login or a real advertisement never happens here.
//
// Threads, as on a phone: rewarded-video load results are delivered on the main loop; showing
// callbacks and both login callbacks arrive on the service thread and must be handed to the main
// loop (MainLoopQueue) before they touch game state.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/MainLoopQueue.h"
#include "engine/platform/ServiceWorker.h"
#include "engine/runtime/Engine.h"

namespace Ember {

// How the ad service answers.
//   ok          videos load and show; the reward is verified before the close
//   not-loaded  no video ever loads (load error "no fill")
//   no-reward   videos load and show, but are closed before the reward is verified
//   fail        videos load, but showing fails with an error
//   delay=S     as ok, each load and each showing taking S seconds
struct AdBehaviour {
  enum class Outcome { Ok, NotLoaded, NoReward, Fail };
  Outcome outcome = Outcome::Ok;
  double delaySeconds = 0.5;
  // None, with `error` set, for text that is none of the forms above.
  static std::optional<AdBehaviour> Parse(std::string_view text, std::string* error = nullptr);
};

// How the store's login answers.
//   ok          verified, with a user
//   no-user     "verified" without user data
//   fail=CODE   refused with that code
struct LoginBehaviour {
  enum class Outcome { Ok, NoUser, Fail };
  Outcome outcome = Outcome::Ok;
  int failCode = 0;
  double delaySeconds = 0.3;
  static std::optional<LoginBehaviour> Parse(std::string_view text, std::string* error = nullptr);
};

struct RewardedVideoRequest {
  std::string slotId;
  std::string rewardName;
  int rewardAmount = 0;
  std::string userId;
  std::string scenarioId;
  std::string customData;  // JSON text the game attaches for the ad networks
};

struct AdRevenue {
  std::string network;
  double revenue = 0;
};

struct RewardInfo {
  bool verified = false;
  std::string rewardName;
  int rewardAmount = 0;
};

// Main loop.
class RewardedVideoLoadListener {
 public:
  virtual ~RewardedVideoLoadListener() = default;
  virtual void OnLoadError(int code, const std::string& message) = 0;
  virtual void OnVideoLoaded() = 0;
  virtual void OnVideoCached() = 0;
};

// Service thread.
class RewardedVideoShowListener {
 public:
  virtual ~RewardedVideoShowListener() = default;
  virtual void OnShown(const AdRevenue& revenue) = 0;
  virtual void OnVideoComplete() = 0;
  virtual void OnRewardVerified(const RewardInfo& reward) = 0;
  virtual void OnSkipped() = 0;
  virtual void OnShowFailed(int code, const std::string& message) = 0;
  virtual void OnClosed() = 0;
};

// Service thread.
class StoreLoginListener {
 public:
  virtual ~StoreLoginListener() = default;
  virtual void OnLoginSuccess(const std::optional<std::string>& user) = 0;
  virtual void OnLoginFailure(int code, const std::string& message) = 0;
};

enum class ScreenOrientation { Portrait, Landscape };

class PlatformServices : public EngineModule {
 public:
  static constexpr int kNoFillCode = 20001;
  static constexpr int kNotReadyCode = 30001;
  static constexpr int kShowFailedCode = 40001;

  explicit PlatformServices(Engine& engine);
  ~PlatformServices() override;

  void Configure(AdBehaviour ads, LoginBehaviour login);
  const AdBehaviour& Ads() const { return ads_; }
  const LoginBehaviour& Login() const { return login_; }

  // Ad mediation.
  void InitializeAdMediation(std::string appId, std::string appName, bool logging);
  bool AdMediationInitialized() const;
  void LoadRewardedVideo(RewardedVideoRequest request, std::shared_ptr<RewardedVideoLoadListener> listener);
  // Thread-safe: whether any video, or this slot's video, is cached.
  bool IsRewardedVideoReady() const;
  bool IsRewardedVideoReady(std::string_view slotId) const;
  void ShowRewardedVideo(std::string_view slotId, std::shared_ptr<RewardedVideoShowListener> listener);

  // Store login: initialising starts the verification, answered through the listener.
  void InitializeStoreLogin(std::string gameId, ScreenOrientation orientation,
                            std::shared_ptr<StoreLoginListener> listener);

  ServiceWorker& Worker() { return worker_; }
  MainLoopQueue& MainLoop() { return mainLoop_; }
  // Moves the service clock and waits for what is due; the engine does this every frame.
  void Pump();

 private:
  Engine& engine_;
  MainLoopQueue& mainLoop_;
  AdBehaviour ads_;
  LoginBehaviour login_;
  mutable std::mutex mutex_;
  std::string appId_;
  bool adsInitialized_ = false;
  std::set<std::string, std::less<>> cached_;  // slots with a video ready to show
  ServiceWorker worker_;                       // last: its thread stops before the rest goes
};

}  // namespace Ember
