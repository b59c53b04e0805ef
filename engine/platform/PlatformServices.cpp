/*
 * Simulates rewarded video ads and a store login, with outcomes and delays set through Configure.
 * Requests become tasks on worker_, whose clock Pump moves forward each frame. Ad mediation must
 * be initialised before a load can succeed; a successful load puts its slot in cached_, and a show
 * takes it out again. Load answers are posted to the main loop queue, while show and login
 * listeners are called straight from the worker's task.
 */
#include "engine/platform/PlatformServices.h"

#include <charconv>

#include "engine/core/Log.h"

namespace Ember {

namespace {

std::optional<double> ParseSeconds(std::string_view text) {
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The negated test also refuses NaN, for which every ordered comparison is false. Checking end
  // refuses trailing text such as "2.5s"; 0 and 3600 themselves pass.
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0) || value > 3600) return std::nullopt;
  return value;
}

std::optional<int> ParseCode(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for int sets ec and is refused like any other bad text; negative codes
  // pass.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <typename T>
std::optional<T> Refuse(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

std::optional<AdBehaviour> AdBehaviour::Parse(std::string_view text, std::string* error) {
  AdBehaviour b;
  if (text == "ok") return b;
  if (text == "not-loaded") {
    b.outcome = Outcome::NotLoaded;
    return b;
  }
  if (text == "no-reward") {
    b.outcome = Outcome::NoReward;
    return b;
  }
  if (text == "fail") {
    b.outcome = Outcome::Fail;
    return b;
  }
  // One text sets one thing: "delay=2.5" yields 2.5 seconds and leaves the outcome at its default,
  // so a delay cannot be combined with a failure.
  if (text.starts_with("delay=")) {
    auto seconds = ParseSeconds(text.substr(6));
    if (!seconds) return Refuse<AdBehaviour>(error, "delay must be seconds from 0 to 3600");
    b.delaySeconds = *seconds;
    return b;
  }
  return Refuse<AdBehaviour>(error, "expected ok, not-loaded, no-reward, fail or delay=SECONDS");
}

std::optional<LoginBehaviour> LoginBehaviour::Parse(std::string_view text, std::string* error) {
  LoginBehaviour b;
  if (text == "ok") return b;
  if (text == "no-user") {
    b.outcome = Outcome::NoUser;
    return b;
  }
  if (text.starts_with("fail=")) {
    auto code = ParseCode(text.substr(5));
    if (!code) return Refuse<LoginBehaviour>(error, "fail needs a whole-number code, e.g. fail=2005");
    b.outcome = Outcome::Fail;
    b.failCode = *code;
    return b;
  }
  return Refuse<LoginBehaviour>(error, "expected ok, no-user or fail=CODE");
}

// Fetching the queue in the initialiser makes sure its constructor has added its system before
// this one adds Pump, which gives the order described below.
PlatformServices::PlatformServices(Engine& engine) : engine_(engine), mainLoop_(engine.GetModule<MainLoopQueue>()) {
  // The queue's own system comes first in the input stage; Pump moves the service clock and then
  // runs the queue once more, so answers that fell due this frame are handled this frame.
  engine.AddSystem(FrameStage::Input, "platform services", [this] { Pump(); });
}

PlatformServices::~PlatformServices() = default;

void PlatformServices::Configure(AdBehaviour ads, LoginBehaviour login) {
  ads_ = ads;
  login_ = login;
}

void PlatformServices::Pump() {
  // The clock must move before the queue runs, or answers posted by tasks that fall due now would
  // wait another frame. Unscaled time keeps the delays independent of the game's time scale.
  worker_.AdvanceTo(engine_.GetTime().UnscaledTime());
  mainLoop_.RunPending();
}

void PlatformServices::InitializeAdMediation(std::string appId, std::string appName, bool logging) {
  std::lock_guard lock(mutex_);
  appId_ = std::move(appId);
  adsInitialized_ = true;
  if (logging) Log::Infof("ad mediation (local): initialised for \"{}\"", appName);
}

bool PlatformServices::AdMediationInitialized() const {
  std::lock_guard lock(mutex_);
  return adsInitialized_;
}

void PlatformServices::LoadRewardedVideo(RewardedVideoRequest request,
                                         std::shared_ptr<RewardedVideoLoadListener> listener) {
  if (!listener) return;
  if (!AdMediationInitialized()) {
    // Even this immediate refusal is posted, so the listener is not called from inside the
    // caller's own call.
    mainLoop_.Post([listener] { listener->OnLoadError(kNotReadyCode, "ad mediation is not initialised"); });
    return;
  }
  // The behaviour is copied at request time, so a later Configure leaves requests already under
  // way unchanged. A video loaded under one behaviour can still be shown under another.
  const AdBehaviour behaviour = ads_;
  worker_.Schedule(behaviour.delaySeconds, [this, behaviour, request = std::move(request), listener] {
    // Of the outcomes, this one alone stops a load. NoReward and Fail still fill the slot and take
    // effect when the video is shown.
    if (behaviour.outcome == AdBehaviour::Outcome::NotLoaded) {
      mainLoop_.Post([listener] { listener->OnLoadError(kNoFillCode, "no fill"); });
      return;
    }
    {
      std::lock_guard lock(mutex_);
      // The slot is stored before the answer is posted, so a listener that reacts to OnVideoLoaded
      // by showing the video finds it ready.
      cached_.insert(request.slotId);
    }
    // Load results reach the game on its main loop.
    mainLoop_.Post([listener] {
      listener->OnVideoLoaded();
      listener->OnVideoCached();
    });
  });
}

bool PlatformServices::IsRewardedVideoReady() const {
  std::lock_guard lock(mutex_);
  return !cached_.empty();
}

bool PlatformServices::IsRewardedVideoReady(std::string_view slotId) const {
  std::lock_guard lock(mutex_);
  return cached_.find(slotId) != cached_.end();
}

void PlatformServices::ShowRewardedVideo(std::string_view slotId, std::shared_ptr<RewardedVideoShowListener> listener) {
  if (!listener) return;
  const AdBehaviour behaviour = ads_;
  // The task runs after this call may have returned, when the caller's string_view could dangle,
  // so it keeps its own copy.
  std::string slot(slotId);
  worker_.Schedule(0, [this, behaviour, slot, listener] {
    bool ready = false;
    {
      std::lock_guard lock(mutex_);
      // Testing and removing in one locked step lets only one of two shows win a single cached
      // video. The slot is used up even when the outcome below is Fail.
      ready = cached_.erase(slot) > 0;  // a video plays once
    }
    if (!ready) {
      listener->OnShowFailed(kNotReadyCode, "no video is ready for slot " + slot);
      return;
    }
    if (behaviour.outcome == AdBehaviour::Outcome::Fail) {
      listener->OnShowFailed(kShowFailedCode, "the video failed to show");
      return;
    }
    listener->OnShown(AdRevenue{"local", 0});
    // The rest of the showing takes the configured time, as the player watches.
    worker_.Schedule(behaviour.delaySeconds, [behaviour, listener] {
      // With a delay of 5, OnShown comes first and these calls follow 5 seconds later. A skipped
      // video closes without OnRewardVerified, and OnClosed comes last on both paths.
      if (behaviour.outcome == AdBehaviour::Outcome::NoReward) {
        listener->OnSkipped();
        listener->OnClosed();
        return;
      }
      listener->OnVideoComplete();
      listener->OnRewardVerified(RewardInfo{true, "local reward", 1});
      listener->OnClosed();
    });
  });
}

void PlatformServices::InitializeStoreLogin(std::string gameId, ScreenOrientation orientation,
                                            std::shared_ptr<StoreLoginListener> listener) {
  if (!listener) return;
  Log::Infof("store login (local): game \"{}\", {}", gameId,
             orientation == ScreenOrientation::Portrait ? "portrait" : "landscape");
  const LoginBehaviour behaviour = login_;
  worker_.Schedule(behaviour.delaySeconds, [behaviour, listener] {
    switch (behaviour.outcome) {
      case LoginBehaviour::Outcome::Ok:
        listener->OnLoginSuccess(std::string("local-player"));
        return;
      case LoginBehaviour::Outcome::NoUser:
        // Having no user counts as a successful login with an empty id, so listeners must check
        // the value and not rely on success alone.
        listener->OnLoginSuccess(std::nullopt);
        return;
      case LoginBehaviour::Outcome::Fail:
        listener->OnLoginFailure(behaviour.failCode, "refused by the local store login");
        return;
    }
  });
}

}  // namespace Ember
