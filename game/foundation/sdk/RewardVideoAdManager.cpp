/*
 * Drives one rewarded-video slot through a cycle of load, show and reload. A load request carries
 * a listener whose answer moves the slot to Loaded or back to NotLoaded. A showing carries another
 * listener, which spends the video when it is shown, passes a verified reward to the SDK and
 * requests the next video on close. Both listeners hold the slot weakly, so an answer that arrives
 * after the slot is gone is dropped.
 */
#include "game/foundation/sdk/RewardVideoAdManager.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "game/foundation/sdk/QuenloSDK.h"

namespace Vesmark {

namespace {

// Handed to the service with one load request; the service answers on the main loop.
class RewardVideoAdListener : public Ember::RewardedVideoLoadListener {
 public:
  // The weak pointer lets the service keep this listener as long as it likes without keeping the
  // slot alive.
  explicit RewardVideoAdListener(std::weak_ptr<RewardVideoAdManager> instance) : instance(std::move(instance)) {}
  void OnLoadError(int code, const std::string& message) override {
    if (auto slot = instance.lock()) slot->OnLoadError(code, message);
  }
  void OnVideoLoaded() override {
    if (auto slot = instance.lock()) slot->OnVideoLoaded();
  }
  void OnVideoCached() override {
    if (auto slot = instance.lock()) slot->OnVideoCached();
  }

  std::weak_ptr<RewardVideoAdManager> instance;
};

// Handed to the service with one showing. Its callbacks arrive on the service's thread, so each
// one is posted to the main loop before it reaches the slot (and through it the reward, which
// changes currencies, items and pages).
class RewardAdInteractionListener : public Ember::RewardedVideoShowListener {
 public:
  RewardAdInteractionListener(std::weak_ptr<RewardVideoAdManager> instance, Ember::MainLoopQueue& mainLoop)
      : instance(std::move(instance)), mainLoop_(mainLoop) {}

  void OnShown(const Ember::AdRevenue& revenue) override {
    // The revenue is captured by value because the effect runs later, when the reference passed to
    // this callback may no longer be valid.
    Post([revenue](RewardVideoAdManager& slot) { slot.OnShown(revenue.network, revenue.revenue); });
  }
  void OnVideoComplete() override {
    // Watching to the end pays nothing by itself; the reward hangs on OnRewardVerified alone.
    Post([](RewardVideoAdManager& slot) { Ember::Log::Infof("rewarded video {}: complete", slot.adId); });
  }
  void OnRewardVerified(const Ember::RewardInfo& reward) override {
    Post([reward](RewardVideoAdManager& slot) {
      slot.OnRewardVerified(reward.verified, reward.rewardName, reward.rewardAmount);
    });
  }
  void OnSkipped() override {
    Post([](RewardVideoAdManager& slot) { Ember::Log::Infof("rewarded video {}: skipped", slot.adId); });
  }
  void OnShowFailed(int code, const std::string& message) override {
    Post([code, message](RewardVideoAdManager& slot) {
      Ember::Log::Warningf("rewarded video {}: show failed, Code: {} Message: {}", slot.adId, code, message);
    });
  }
  void OnClosed() override {
    Post([](RewardVideoAdManager& slot) { slot.OnClosed(); });
  }

  std::weak_ptr<RewardVideoAdManager> instance;

 private:
  template <typename F>
  void Post(F effect) {
    // The effect carries its own copy of the weak pointer, not this listener, so it can still run
    // after the service has released the listener. The slot is locked only on the main loop, at
    // the moment the effect runs, and stays alive until the effect returns.
    mainLoop_.Post([weak = instance, effect = std::move(effect)] {
      if (auto slot = weak.lock()) effect(*slot);
    });
  }

  Ember::MainLoopQueue& mainLoop_;
};

}  // namespace

// The switch has no default, so a compiler that warns about unhandled enum values points here when
// a state is added. The "?" is reached only by a value outside the enum.
const char* LoadStateName(RewardVideoAdManager::LoadState state) {
  switch (state) {
    case RewardVideoAdManager::LoadState::NotLoaded:
      return "NotLoaded";
    case RewardVideoAdManager::LoadState::Loading:
      return "Loading";
    case RewardVideoAdManager::LoadState::Loaded:
      return "Loaded";
  }
  return "?";
}

RewardVideoAdManager::RewardVideoAdManager(QuenloSDK& sdk, Ember::PlatformServices& services,
                                           const SDKSettings& settings, std::string adId)
    : adId(std::move(adId)), sdk_(sdk), services_(services), settings_(settings) {}

Ember::MainLoopQueue& RewardVideoAdManager::MainLoop() { return services_.MainLoop(); }

void RewardVideoAdManager::LoadRewardAd() {
  // The reload pass and other callers may ask at any time; this check keeps them from requesting
  // again while a video is loading or loaded.
  if (loadState != LoadState::NotLoaded) return;
  // Set before the request goes out, so that an answer given during the call would not be
  // overwritten.
  loadState = LoadState::Loading;
  LoadRewardAd(adId, isExpress);
}

// Does not look at loadState or change it: the caller must have set Loading first, as both callers
// here do.
void RewardVideoAdManager::LoadRewardAd(const std::string& slotId, bool /*express*/) {
  Ember::RewardedVideoRequest request;
  request.slotId = slotId;
  // The name and amount describe the reward to the service. What the player gets is decided by the
  // action the SDK holds, not by these values.
  request.rewardName = "金币";
  request.rewardAmount = 3;
  request.userId = settings_.requestUserId;
  request.scenarioId = settings_.requestScenarioId;
  request.customData = settings_.CustomData();
  // weak_from_this needs the slot to be owned by a shared_ptr, as InitializeAdMediation makes it.
  // Otherwise the pointer is empty and the listener drops each answer.
  services_.LoadRewardedVideo(std::move(request), std::make_shared<RewardVideoAdListener>(weak_from_this()));
}

void RewardVideoAdManager::ShowRewardAd() {
  // Both must agree: the slot's own state and the service's current answer for this ad id.
  if (loadState != LoadState::Loaded || !services_.IsRewardedVideoReady(adId)) {
    Ember::Log::Infof("rewarded video {}: not loaded; load it first or wait until it has loaded", adId);
    return;
  }
  services_.ShowRewardedVideo(adId, std::make_shared<RewardAdInteractionListener>(weak_from_this(), MainLoop()));
}

// The doubled braces are fmt escapes and print as single ones.
void RewardVideoAdManager::setPrivacyConfig() {
  // The local service has no privacy switches; the placeholder configuration is only reported.
  Ember::Log::Infof("rewarded video {}: privacy config {{canUseLocation: false, canUsePhoneState: false}}", adId);
}

// Logs by comparing with the previous failure, so the stored code and message are updated only
// after the log. For example, three failures with code 5 and the same message log once; a fourth
// with code 7 logs "after 3 failed loads with Code: 5".
void RewardVideoAdManager::OnLoadError(int code, const std::string& message) {
  if (failedLoads_ == 0) {
    Ember::Log::Warningf(
        "rewarded video {}: load error, Code: {} Message: {}; asked again on every reload, "
        "logged again when the answer changes",
        adId, code, message);
  } else if (code != lastErrorCode_ || message != lastErrorMessage_) {
    Ember::Log::Warningf("rewarded video {}: load error, Code: {} Message: {} (after {} failed loads with Code: {})",
                         adId, code, message, failedLoads_, lastErrorCode_);
  }
  ++failedLoads_;
  lastErrorCode_ = code;
  lastErrorMessage_ = message;
  loadState = LoadState::NotLoaded;  // the five-second loop asks again
}

// Leaves the state at Loading, because a slot counts as Loaded only once the video is cached.
void RewardVideoAdManager::OnVideoLoaded() { Ember::Log::Infof("rewarded video {}: loaded", adId); }

void RewardVideoAdManager::OnVideoCached() {
  if (failedLoads_ > 0) Ember::Log::Infof("rewarded video {}: loaded after {} failed loads", adId, failedLoads_);
  // Reset after the log above has used the count. The next failure is then logged as a first one
  // again.
  failedLoads_ = 0;
  loadState = LoadState::Loaded;
  // Comes last, so a registered action that looks at this slot already finds it Loaded.
  sdk_.OnRvLoaded();
}

void RewardVideoAdManager::OnShown(const std::string& network, double revenue) {
  // A video serves one showing, so from here ShowRewardAd refuses until another has been cached.
  loadState = LoadState::NotLoaded;
  Ember::Log::Infof("rewarded video {}: shown, network {} revenue {}", adId, network, revenue);
}

// Requests the next video straight away instead of leaving it to the next reload pass.
void RewardVideoAdManager::OnClosed() {
  loadState = LoadState::Loading;
  LoadRewardAd(adId, isExpress);
}

// The name and amount are only logged. The SDK clears its pending action when it runs, so a second
// verified report for the same showing grants nothing more.
void RewardVideoAdManager::OnRewardVerified(bool verified, const std::string& rewardName, int rewardAmount) {
  Ember::Log::Infof("rewarded video {}: reward verified {} ({} x{})", adId, verified, rewardName, rewardAmount);
  // A report that says the reward was not verified grants nothing.
  if (verified) sdk_.OnReceiveRewarded();
}

}  // namespace Vesmark
