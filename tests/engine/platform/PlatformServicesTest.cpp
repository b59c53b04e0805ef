/*
 * Checks the local ad and login services: which configuration texts they accept, which callbacks
 * each outcome gives, on which thread and in which frame. Listeners write to a shared Journal that
 * tags each line with its thread. A test configures the services, starts a request, steps the
 * engine by frames or seconds and then takes the lines gathered so far. Load answers are expected
 * on the main thread, show and login answers on the service thread. Ads must be initialised before
 * a load can succeed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/platform/PlatformServices.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {
namespace {

using ::testing::ElementsAre;

TEST(AdBehaviourParse, AcceptsTheDocumentedFormsOnly) {
  struct Row {
    const char* text;
    bool ok;
    AdBehaviour::Outcome outcome;
    double delay;
  };
  // Outcome words without a delay of their own expect 0.5 s, and delay=2.5 alone keeps the Ok
  // outcome. Among the refused texts are a missing number, a negative one, trailing letters and
  // the wrong case.
  const Row rows[] = {
      {.text = "ok", .ok = true, .outcome = AdBehaviour::Outcome::Ok, .delay = 0.5},
      {.text = "not-loaded", .ok = true, .outcome = AdBehaviour::Outcome::NotLoaded, .delay = 0.5},
      {.text = "no-reward", .ok = true, .outcome = AdBehaviour::Outcome::NoReward, .delay = 0.5},
      {.text = "fail", .ok = true, .outcome = AdBehaviour::Outcome::Fail, .delay = 0.5},
      {.text = "delay=2.5", .ok = true, .outcome = AdBehaviour::Outcome::Ok, .delay = 2.5},
      {.text = "delay=", .ok = false, .outcome = {}, .delay = 0},
      {.text = "delay=-1", .ok = false, .outcome = {}, .delay = 0},
      {.text = "delay=1s", .ok = false, .outcome = {}, .delay = 0},
      {.text = "OK", .ok = false, .outcome = {}, .delay = 0},
      {.text = "", .ok = false, .outcome = {}, .delay = 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    std::string error;
    auto b = AdBehaviour::Parse(r.text, &error);
    // Fatal on a mismatch, because the checks further down dereference b.
    ASSERT_EQ(b.has_value(), r.ok) << error;
    if (!r.ok) {
      // A refused text must come with a message; its outcome and delay columns are not compared.
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(b->outcome, r.outcome);
    EXPECT_DOUBLE_EQ(b->delaySeconds, r.delay);
  }
}

TEST(LoginBehaviourParse, AcceptsTheDocumentedFormsOnly) {
  auto ok = LoginBehaviour::Parse("ok");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->outcome, LoginBehaviour::Outcome::Ok);
  auto noUser = LoginBehaviour::Parse("no-user");
  ASSERT_TRUE(noUser);
  EXPECT_EQ(noUser->outcome, LoginBehaviour::Outcome::NoUser);
  auto fail = LoginBehaviour::Parse("fail=2005");
  ASSERT_TRUE(fail);
  EXPECT_EQ(fail->outcome, LoginBehaviour::Outcome::Fail);
  EXPECT_EQ(fail->failCode, 2005);
  // A login fail needs a numeric code, whereas the ad form accepts a bare fail. no_user differs
  // from no-user only in its underscore, and delay is an ad setting.
  for (const char* bad : {"fail", "fail=", "fail=x", "no_user", "delay=1"}) {
    std::string error;
    EXPECT_FALSE(LoginBehaviour::Parse(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

// Records callbacks with the thread each came on (journal writes are locked: some come from the
// service thread).
struct Journal {
  std::mutex mutex;
  std::vector<std::string> lines;
  // Taken when the journal is constructed, so construct it on the thread that steps the engine, or
  // the tags come out wrong.
  std::thread::id mainThread = std::this_thread::get_id();
  void Add(const std::string& what) {
    std::lock_guard lock(mutex);
    lines.push_back(what + (std::this_thread::get_id() == mainThread ? "@main" : "@service"));
  }
  // Reads and empties under one lock, so no line is lost between the two and each call returns
  // only what came since the last.
  std::vector<std::string> Take() {
    std::lock_guard lock(mutex);
    return std::exchange(lines, {});
  }
};

struct LoadListener : RewardedVideoLoadListener {
  explicit LoadListener(Journal& j) : journal(j) {}
  // Callbacks write through this reference, so the journal has to exist until the last one has
  // come.
  Journal& journal;
  void OnLoadError(int code, const std::string&) override { journal.Add("error " + std::to_string(code)); }
  void OnVideoLoaded() override { journal.Add("loaded"); }
  void OnVideoCached() override { journal.Add("cached"); }
};

struct ShowListener : RewardedVideoShowListener {
  explicit ShowListener(Journal& j) : journal(j) {}
  Journal& journal;
  void OnShown(const AdRevenue&) override { journal.Add("shown"); }
  void OnVideoComplete() override { journal.Add("complete"); }
  // An unverified reward gets a different line, so a test that expects "reward" checks the flag
  // too.
  void OnRewardVerified(const RewardInfo& r) override { journal.Add(r.verified ? "reward" : "reward?"); }
  void OnSkipped() override { journal.Add("skipped"); }
  void OnShowFailed(int code, const std::string&) override { journal.Add("show failed " + std::to_string(code)); }
  void OnClosed() override { journal.Add("closed"); }
};

struct LoginListener : StoreLoginListener {
  explicit LoginListener(Journal& j) : journal(j) {}
  Journal& journal;
  void OnLoginSuccess(const std::optional<std::string>& user) override {
    // A login without a user still counts as a success and is journalled apart from one with a
    // name.
    journal.Add(user ? "success " + *user : "success without user");
  }
  void OnLoginFailure(int code, const std::string&) override { journal.Add("failure " + std::to_string(code)); }
};

class LocalServices : public EngineFixture {
 protected:
  Journal j;
  PlatformServices& services = engine.GetModule<PlatformServices>();

  void Configure(const char* ads, const char* login = "ok") {
    // Both parse results are dereferenced unchecked, so pass only texts that parse. Table tests
    // call this once per row on the same services, replacing the previous behaviour.
    services.Configure(*AdBehaviour::Parse(ads), *LoginBehaviour::Parse(login));
    services.InitializeAdMediation("test-app", "Test", false);
  }
  void Load(const char* slot) {
    services.LoadRewardedVideo({slot, "coins", 3, "u", "s", "{}"}, std::make_shared<LoadListener>(j));
  }
  void Show(const char* slot) { services.ShowRewardedVideo(slot, std::make_shared<ShowListener>(j)); }
};

TEST_F(LocalServices, LoadedVideoShowsOnceWithItsRewardFromTheServiceThread) {
  Configure("ok");
  Load("slot-a");
  // With the 0.5 s default, nothing may arrive by 0.4 s, and both load callbacks must be there by
  // 0.6 s.
  Seconds(0.4);
  EXPECT_TRUE(j.Take().empty()) << "a load takes its delay";
  Seconds(0.2);
  EXPECT_THAT(j.Take(), ElementsAre("loaded@main", "cached@main"));
  EXPECT_TRUE(services.IsRewardedVideoReady("slot-a"));
  EXPECT_FALSE(services.IsRewardedVideoReady("slot-b"));

  Show("slot-a");
  Frames(1);
  EXPECT_THAT(j.Take(), ElementsAre("shown@service"));
  // Called without a slot, the query must find no ready video at all.
  EXPECT_FALSE(services.IsRewardedVideoReady()) << "a video plays once";
  Seconds(0.6);
  EXPECT_THAT(j.Take(), ElementsAre("complete@service", "reward@service", "closed@service"));

  // The first show used up the loaded video, so this one fails at once with 30001.
  Show("slot-a");
  Frames(1);
  EXPECT_THAT(j.Take(), ElementsAre("show failed 30001@service"));
}

TEST_F(LocalServices, OutcomesFollowTheConfiguredBehaviour) {
  struct Row {
    const char* behaviour;
    std::vector<std::string> afterLoad;
    std::vector<std::string> afterShow;
  };
  // The stage of failure differs: not-loaded gives its error on load, and the later show then
  // finds nothing, while fail loads normally and gives 40001 only on show. A no-reward video still
  // shows and closes, but is skipped instead of completed.
  const Row rows[] = {
      {.behaviour = "not-loaded", .afterLoad = {"error 20001@main"}, .afterShow = {"show failed 30001@service"}},
      {.behaviour = "no-reward",
       .afterLoad = {"loaded@main", "cached@main"},
       .afterShow = {"shown@service", "skipped@service", "closed@service"}},
      {.behaviour = "fail", .afterLoad = {"loaded@main", "cached@main"}, .afterShow = {"show failed 40001@service"}},
      {.behaviour = "delay=0",
       .afterLoad = {"loaded@main", "cached@main"},
       .afterShow = {"shown@service", "complete@service", "reward@service", "closed@service"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.behaviour);
    Configure(r.behaviour);
    Load("slot");
    // One second is well past the 0.5 s default, so each step's callbacks are all in before they
    // are taken.
    Seconds(1);
    EXPECT_EQ(j.Take(), r.afterLoad);
    Show("slot");
    Seconds(1);
    EXPECT_EQ(j.Take(), r.afterShow);
  }
}

TEST_F(LocalServices, LoadBeforeInitialisingReportsAnError) {
  // Configure is deliberately not called, so mediation is uninitialised and the load is answered
  // with an error within one frame.
  Load("slot");
  Frames(1);
  EXPECT_THAT(j.Take(), ElementsAre("error 30001@main"));
}

TEST_F(LocalServices, LoginAnswersOnTheServiceThread) {
  struct Row {
    const char* behaviour;
    const char* expected;
  };
  for (const Row& r : {Row{.behaviour = "ok", .expected = "success local-player@service"},
                       Row{.behaviour = "no-user", .expected = "success without user@service"},
                       Row{.behaviour = "fail=2003", .expected = "failure 2003@service"}}) {
    SCOPED_TRACE(r.behaviour);
    Configure("ok", r.behaviour);
    services.InitializeStoreLogin("game", ScreenOrientation::Portrait, std::make_shared<LoginListener>(j));
    Seconds(0.5);
    EXPECT_THAT(j.Take(), ElementsAre(r.expected));
  }
}

// Answers come from another thread, yet in the same frame on every run.
TEST(LocalServicesTiming, AnswersArriveInTheSameFrameEveryRun) {
  // Builds a new engine for each run, so no clock or service state carries over, and returns the
  // frame of the answer or -1 if none came.
  auto frameOfAnswer = [] {
    Engine engine;
    auto& services = engine.GetModule<PlatformServices>();
    services.Configure(*AdBehaviour::Parse("delay=0.25"), LoginBehaviour{});
    services.InitializeAdMediation("app", "Test", false);
    Journal j;
    services.LoadRewardedVideo({"slot", "", 0, "", "", ""}, std::make_shared<LoadListener>(j));
    bool answered = false;
    // Take both polls and empties the journal. The result is kept in answered because the frame
    // number alone would not tell an answer from reaching the limit of 99.
    int frame = Testing::RunUntil(
        engine, [&] { return answered = !j.Take().empty(); }, 99);
    return answered ? frame : -1;
  };
  int first = frameOfAnswer();
  // 0.25 s at 60 frames per second (the sum of fifteen 1/60 s frames rounds just below 0.25).
  EXPECT_TRUE(first == 15 || first == 16) << first;
  for (int run = 0; run < 20; ++run) EXPECT_EQ(frameOfAnswer(), first);
}

}  // namespace
}  // namespace Ember::Testing
