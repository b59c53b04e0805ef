#include "game/foundation/sdk/QuenloSDK.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/runtime/Engine.h"

namespace Vesmark {

// The store calls back on its own thread; every effect is posted to the main loop, where the
// opening scene's progress bar and scene load run.
class QuenloSDK::AuthListenerProxy : public Ember::StoreLoginListener,
                                     public std::enable_shared_from_this<QuenloSDK::AuthListenerProxy> {
 public:
  AuthListenerProxy(QuenloSDK& sdk, Ember::Engine& engine, std::weak_ptr<bool> sdkAlive, Action success, Action fail,
                    Action initad)
      : success(std::move(success)),
        fail(std::move(fail)),
        initad(std::move(initad)),
        sdk_(sdk),
        engine_(engine),
        mainLoop_(engine.GetModule<Ember::MainLoopQueue>()),
        sdkAlive_(std::move(sdkAlive)) {}

  void OnLoginSuccess(const std::optional<std::string>& user) override {
    Post([this, user] {
      if (!user) {
        Ember::Log::Warning("store login answered without a user; treated as a failure");
        if (fail) fail();
        return;
      }
      Ember::Log::Info("store login verified the player, User: " + *user);
      if (initad) initad();
      if (success) success();
    });
  }

  void OnLoginFailure(int code, const std::string& message) override {
    Post([this, code, message] {
      if (code == kLoginCodeQuitA || code == kLoginCodeQuitB) {
        Ember::Log::Errorf("store login refused the player (Code: {} Message: {}); the game ends", code, message);
        engine_.RequestQuit();
        return;
      }
      Ember::Log::Warningf("Code: {0} Message: {1}", code, message);
      sdk_.lastLoginFailure_ = LoginFailure{code, message};
      if (fail) fail();
    });
  }

  Action success;
  Action fail;
  Action initad;

 private:
  template <typename F>
  void Post(F effect) {
    // The proxy stays alive until its effect has run; the SDK may not, so the effect checks it.
    mainLoop_.Post([self = shared_from_this(), alive = sdkAlive_, effect = std::move(effect)] {
      if (alive.expired()) return;
      effect();
    });
  }
  QuenloSDK& sdk_;  // reached only from posted effects, which check that it lives
  Ember::Engine& engine_;
  Ember::MainLoopQueue& mainLoop_;  // found on the main thread: the service thread only posts
  std::weak_ptr<bool> sdkAlive_;
};

QuenloSDK::QuenloSDK(Ember::Engine& engine, SDKSettings settings)
    : engine_(engine), services_(engine.GetModule<Ember::PlatformServices>()), settings_(std::move(settings)) {}

QuenloSDK::~QuenloSDK() = default;

void QuenloSDK::Initialize(Action success, Action fail) {
  lastLoginFailure_.reset();
  InitializeAdMediation();
  auto proxy = std::make_shared<AuthListenerProxy>(*this, engine_, alive_, std::move(success), std::move(fail),
                                                   [this] { LoadADs(); });
  services_.InitializeStoreLogin(settings_.storeGameId, Ember::ScreenOrientation::Portrait, proxy);
}

void QuenloSDK::InitializeAdMediation() {
  services_.InitializeAdMediation(settings_.adAppId, settings_.appName, /*logging=*/false);
  auto make = [this](Placement p) {
    return std::make_shared<RewardVideoAdManager>(*this, services_, settings_, settings_.slotIds[static_cast<int>(p)]);
  };
  _coinX3 = make(Placement::CoinX3);
  _revive = make(Placement::Revive);
  _giftBag = make(Placement::GiftBag);
  _buyGold = make(Placement::BuyGold);
  _dailyShop = make(Placement::DailyShop);
  _offshoreAccount = make(Placement::OffshoreAccount);
}

RewardVideoAdManager* QuenloSDK::Slot(Placement placement) const {
  switch (placement) {
    case Placement::CoinX3:
      return _coinX3.get();
    case Placement::Revive:
      return _revive.get();
    case Placement::GiftBag:
      return _giftBag.get();
    case Placement::BuyGold:
      return _buyGold.get();
    case Placement::DailyShop:
      return _dailyShop.get();
    case Placement::OffshoreAccount:
      return _offshoreAccount.get();
  }
  return nullptr;
}

void QuenloSDK::LoadADs() {
  // Said once per pass that asks a slot for the first time since it last loaded; a slot that
  // keeps failing is asked on every pass without a word (its errors say what changes).
  std::string asked;
  for (int i = 0; i < kPlacementCount; ++i) {
    RewardVideoAdManager* slot = Slot(static_cast<Placement>(i));
    if (!slot || slot->loadState != RewardVideoAdManager::LoadState::NotLoaded) continue;
    if (slot->FailedLoads() == 0)
      asked += fmt::format("{}{}", asked.empty() ? "" : ", ", PlacementName(static_cast<Placement>(i)));
    slot->LoadRewardAd();
  }
  if (!asked.empty()) Ember::Log::Infof("rewarded videos: loading {}", asked);
}

void QuenloSDK::ShowRewardedVideo(Placement placement, Action action) {
  int index = static_cast<int>(placement);
  if (index < 0 || index >= kPlacementCount) return;
  _receiveRewardAction = std::move(action);
  if (RewardVideoAdManager* slot = Slot(placement)) slot->ShowRewardAd();
}

bool QuenloSDK::IsRewardVideoReady() { return services_.IsRewardedVideoReady(); }

void QuenloSDK::OnReceiveRewarded() {
  if (!_receiveRewardAction) return;
  // Cleared before it runs: a second confirmation of the same showing (or one that arrives after
  // the reward was taken) must not grant the reward again, and the action may ask for a new video.
  Action reward = std::move(_receiveRewardAction);
  _receiveRewardAction = nullptr;
  reward();
}

void QuenloSDK::OnRvLoaded() {
  if (_rvLoadedAction) _rvLoadedAction();
}

}  // namespace Vesmark
