/*
 * Runs small JSON scenarios against a headless engine and checks how each run ends, after how many
 * frames, how many steps completed and what the failure line says. A text is parsed with the
 * fixture's step kinds, the parsed scenario moves into a runner, and RunHeadless drives engine and
 * runner together until the steps finish or fail, the game quits or the frame limit is reached.
 * Frames are 1/60 s long, so the expected counts are seconds times 60. Step kinds and engine
 * systems have to be added before the run starts. The runner stays in the fixture so that a test
 * can still question it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/HeadlessLoop.h"
#include "app/Scenario.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::App {
namespace {

// An engine without content whose active scene is "Arena", and a scenario runner over it.
class ScenarioRun : public Ember::Testing::EngineFixture {
 protected:
  ScenarioRun() { engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Arena")); }

  // Replaces runner_, so a reference from an earlier call dangles after the next one. A parse
  // error is reported without stopping the test, and an empty scenario then stands in so that the
  // dereference below stays valid.
  ScenarioRunner& Load(const char* text) {
    ScenarioParseResult parsed = ParseScenarioText(text, "test.json", kinds_);
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    if (!parsed.scenario) parsed.scenario.emplace();
    runner_ = std::make_unique<ScenarioRunner>(std::move(*parsed.scenario), kinds_);
    return *runner_;
  }

  // The default limit only bounds a run that would otherwise not end. It lies far above the
  // longest expected run here, 600 frames, so reaching it shows up as a wrong end and frame count.
  HeadlessRunResult Play(const char* text, std::optional<long long> maxFrames = 10000) {
    return RunHeadless(engine, &Load(text), maxFrames);
  }

  ScenarioKinds kinds_ = BuiltInScenarioKinds();
  std::unique_ptr<ScenarioRunner> runner_;
};

TEST_F(ScenarioRun, WaitsCountFromTheFrameTheirStepBegins) {
  struct Case {
    const char* scenario;
    long long frames;
  };
  // Each wait starts counting where the step before it ended: ten frames and then 0.25 s give 10 +
  // 15 = 25. Waits of zero take no frame at all.
  const Case cases[] = {
      {.scenario = R"([{"wait": 0.5}])", .frames = 30},  // seconds of game time at 60 frames/s
      {.scenario = R"([{"wait": 1.5}])", .frames = 90},  // no drift from summing 1/60
      {.scenario = R"([{"waitFrames": 10}, {"waitFrames": 5}])", .frames = 15},
      {.scenario = R"([{"waitFrames": 10}, {"wait": 0.25}])", .frames = 25},
      {.scenario = R"([{"wait": 0}, {"waitFrames": 0}])", .frames = 0},
  };
  // One engine for every case: its clock is well past zero for the later ones, which is the point.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    HeadlessRunResult r = Play(c.scenario);
    EXPECT_EQ(r.end, RunEnd::ScenarioFinished);
    EXPECT_EQ(r.frames, c.frames);
    EXPECT_EQ(runner_->CompletedSteps(), runner_->StepCount());
  }
}

TEST_F(ScenarioRun, WaitFollowsTheTimeScale) {
  // At half speed a frame brings only 1/120 s of game time, so 0.5 s takes 60 frames instead of
  // 30.
  engine.GetTime().SetTimeScale(0.5f);
  EXPECT_EQ(Play(R"([{"wait": 0.5}])").frames, 60);
}

TEST_F(ScenarioRun, StepsThatHoldAtOnceFinishInTheSameFrame) {
  // The runner goes on to the next step without a frame in between as long as steps are done at
  // once, so all three complete before the first frame.
  HeadlessRunResult r = Play(R"([{"expect": {"scene": "Arena"}}, {"waitFrames": 0}, {"expect": {"scene": "Arena"}}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFinished);
  EXPECT_EQ(r.frames, 0);
  EXPECT_EQ(runner_->CompletedSteps(), 3);
  EXPECT_FALSE(runner_->Failure());
}

TEST_F(ScenarioRun, ExpectSceneFailsWithTheActiveScene) {
  // The expectation is checked in the frame the wait ends and is not retried, so the run stops at
  // frame 3. The failed step does not count as completed, and the last wait never begins.
  HeadlessRunResult r = Play(R"([{"waitFrames": 3}, {"expect": {"scene": "Menu"}}, {"waitFrames": 3}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFailed);
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(runner_->State(), ScenarioState::Failed);
  EXPECT_EQ(runner_->CompletedSteps(), 1);
  EXPECT_EQ(runner_->FailureLine(),
            R"(scenario: step 2 (expect {"scene":"Menu"}): active scene is "Arena", expected "Menu")");
}

TEST_F(ScenarioRun, WaitUntilTimesOutWithItsReason) {
  // 0.5 s at 60 frames/s is 30 frames. Unlike expect, waitUntil keeps checking, and the failure
  // carries the reason its condition did not hold.
  HeadlessRunResult r = Play(R"([{"waitUntil": {"scene": "Elsewhere"}, "timeout": 0.5}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFailed);
  EXPECT_EQ(r.frames, 30);
  EXPECT_EQ(runner_->FailureLine(), R"(scenario: step 1 (waitUntil {"scene":"Elsewhere"}): timed out after 0.5 s: )"
                                    R"(active scene is "Arena", expected "Elsewhere")");
}

TEST_F(ScenarioRun, WaitUntilTimeoutIsInUnscaledTimeAndDefaultsToTenSeconds) {
  // A paused game must not hang the run.
  engine.GetTime().SetTimeScale(0);
  // With game time standing still, 10 s of unscaled time is 600 frames, well below the 10000 frame
  // limit, so it is the timeout that ends the run.
  HeadlessRunResult r = Play(R"([{"waitUntil": {"scene": "Elsewhere"}}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFailed);
  EXPECT_EQ(r.frames, 600);
  EXPECT_NE(runner_->Failure()->find("timed out after 10 s"), std::string::npos) << *runner_->Failure();
}

TEST_F(ScenarioRun, WaitUntilFinishesTheFrameItsConditionHolds) {
  // Drives the runner by hand, one Advance before each frame, so that the scene can be swapped at
  // a known moment. Five frames stay well inside the timeout of 1 s, which is 60 frames.
  ScenarioRunner& runner = Load(R"([{"waitUntil": {"scene": "Menu"}, "timeout": 1}, {"expect": {"scene": "Menu"}}])");
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_EQ(runner.Advance(engine), ScenarioState::Running) << frame;
    Frames(1, kHeadlessFrameSeconds);
  }
  engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Menu"));
  // One Advance completes both steps: the wait sees the new scene and the expectation after it is
  // checked in the same call.
  EXPECT_EQ(runner.Advance(engine), ScenarioState::Finished);
  EXPECT_EQ(runner.CompletedSteps(), 2);
}

TEST_F(ScenarioRun, FrameLimitFailsAnUnfinishedScenario) {
  // The step needs 20 frames and the run allows 10, so the limit is reported as a failure of the
  // step that was still running.
  HeadlessRunResult r = Play(R"([{"waitFrames": 20}])", 10);
  EXPECT_EQ(r.end, RunEnd::ScenarioFailed);
  EXPECT_EQ(r.frames, 10);
  EXPECT_EQ(runner_->FailureLine(),
            "scenario: step 1 (waitFrames 20): the run reached its frame limit (10 frames) first");
}

TEST_F(ScenarioRun, StepDueOnTheLastFrameStillFinishes) {
  // The limit equals the length of the wait: the steps get their check after frame 10 before the
  // limit counts as a failure.
  HeadlessRunResult r = Play(R"([{"waitFrames": 10}])", 10);
  EXPECT_EQ(r.end, RunEnd::ScenarioFinished);
  EXPECT_EQ(r.frames, 10);
}

TEST_F(ScenarioRun, QuitEndsTheRunAndFailsAnUnfinishedScenario) {
  // FrameCount is already 3 while the third frame runs, so a quit requested there ends the run
  // with three frames counted.
  engine.AddSystem(Ember::FrameStage::Input, "quit at frame 3", [this] {
    if (engine.GetTime().FrameCount() == 3) engine.RequestQuit();
  });
  HeadlessRunResult r = Play(R"([{"waitFrames": 20}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFailed);
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(runner_->FailureLine(), "scenario: step 1 (waitFrames 20): the game quit before the step finished");
}

TEST_F(ScenarioRun, AScenarioThatExpectsAQuitPassesOnlyWhenItComesInTheLastStep) {
  struct Case {
    const char* scenario;
    long long quitAtFrame;  // 0: the game never quits
    RunEnd end;
    long long frames;
    const char* failure;  // empty when it passes
  };
  // In the first case the last step would run until frame 62 (2 + 60), so the quit at frame 10
  // falls inside it. In the third case the steps end at 2 + 5 = 7 and no quit has come.
  const Case cases[] = {
      {.scenario = R"({"expectQuit": true, "steps": [{"waitFrames": 2}, {"wait": 1}]})",
       .quitAtFrame = 10,
       .end = RunEnd::ScenarioFinished,
       .frames = 10,
       .failure = ""},
      // The quit cuts an earlier step short: the steps after it never ran.
      {.scenario = R"({"expectQuit": true, "steps": [{"waitFrames": 20}, {"wait": 1}]})",
       .quitAtFrame = 10,
       .end = RunEnd::ScenarioFailed,
       .frames = 10,
       .failure = "scenario: step 1 (waitFrames 20): the game quit before the step finished"},
      {.scenario = R"({"expectQuit": true, "steps": [{"waitFrames": 2}, {"waitFrames": 5}]})",
       .quitAtFrame = 0,
       .end = RunEnd::ScenarioFailed,
       .frames = 7,
       .failure = "scenario: step 2 (waitFrames 5): the last step ended and the game did not quit"},
      // Without expectQuit a quit is a failure even in the last step.
      {.scenario = R"({"steps": [{"waitFrames": 2}, {"wait": 1}]})",
       .quitAtFrame = 10,
       .end = RunEnd::ScenarioFailed,
       .frames = 10,
       .failure = "scenario: step 2 (wait 1): the game quit before the step finished"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    // Hides the fixture's engine on purpose: each case needs a frame count starting at 0 and must
    // not keep the quit system of the case before.
    Ember::Engine engine;
    const long long quitAt = c.quitAtFrame;
    engine.AddSystem(Ember::FrameStage::Input, "quit", [&engine, quitAt] {
      if (quitAt > 0 && engine.GetTime().FrameCount() == quitAt) engine.RequestQuit();
    });
    ScenarioParseResult parsed = ParseScenarioText(c.scenario, "test.json", kinds_);
    ASSERT_TRUE(parsed.scenario) << parsed.error;
    ScenarioRunner runner(std::move(*parsed.scenario), kinds_);
    HeadlessRunResult r = RunHeadless(engine, &runner, 1000);
    EXPECT_EQ(r.end, c.end);
    EXPECT_EQ(r.frames, c.frames);
    EXPECT_EQ(runner.FailureLine(), c.failure);
    // The last step, cut short by the quit it was waiting for, counts as completed.
    if (c.end == RunEnd::ScenarioFinished) EXPECT_EQ(runner.CompletedSteps(), runner.StepCount());
  }
}

TEST_F(ScenarioRun, QuitEndsARunWithoutScenario) {
  engine.AddSystem(Ember::FrameStage::Input, "quit at frame 7", [this] {
    if (engine.GetTime().FrameCount() == 7) engine.RequestQuit();
  });
  // Without a runner only a quit or the frame limit can end the run, and neither is a failure.
  HeadlessRunResult r = RunHeadless(engine, nullptr, 600);
  EXPECT_EQ(r.end, RunEnd::QuitRequested);
  EXPECT_EQ(r.frames, 7);
}

TEST_F(ScenarioRun, RunWithoutScenarioStopsAtItsFrameLimit) {
  HeadlessRunResult r = RunHeadless(engine, nullptr, 42);
  EXPECT_EQ(r.end, RunEnd::FrameLimit);
  EXPECT_EQ(r.frames, 42);
  EXPECT_EQ(engine.GetTime().FrameCount(), 42);
}

TEST_F(ScenarioRun, RegisteredStepKindsRunWithoutChangingTheRunner) {
  int calls = 0;
  // The step function is called once per frame from the frame the step begins, so the fourth call
  // comes at frame 3. The check against startFrame stops a step that never gets done after 100
  // frames.
  kinds_.AddStep({"countTo", {}, nullptr, [&calls](const nlohmann::json& step, StepContext& c) {
                    ++calls;
                    if (c.engine.GetTime().FrameCount() - c.startFrame > 100) return StepResult::Fail("runaway");
                    return calls >= step.at("countTo").get<int>() ? StepResult::Done() : StepResult::NotYet();
                  }});
  // An expectation returns an empty text when it holds and the reason when it does not. One
  // registration serves both expect and waitUntil.
  kinds_.AddExpectation(
      {"frame", {}, nullptr, [](const nlohmann::json& e, Ember::Engine& engine, const ScenarioKinds&) {
         return engine.GetTime().FrameCount() == e.at("frame").get<long long>() ? std::string()
                                                                                : std::string("wrong frame");
       }});
  // countTo ends at frame 3, the expectation holds in that same frame, and the wait then runs on
  // to frame 6.
  HeadlessRunResult r = Play(R"([{"countTo": 4}, {"expect": {"frame": 3}}, {"waitUntil": {"frame": 6}}])");
  EXPECT_EQ(r.end, RunEnd::ScenarioFinished) << runner_->FailureLine();
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(r.frames, 6);
}

}  // namespace
}  // namespace Vesmark::App
