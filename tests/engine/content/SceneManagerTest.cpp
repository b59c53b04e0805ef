// Scene loads over frames: one step per frame at the frame's end, the new scene active only when
// the operation is done, the previous scene's objects destroyed except those kept across loads.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace Ember {
namespace {

using ContentTest::Journal;
using ContentTest::LiveComponents;
using ContentTest::Need;

enum class Broken { No, LateTemplate, Reference };

// Three groups of `perGroup` children; the first group's Recorder refers forwards to the last
// child of the last group. A broken scene ends in an instance of a missing template (found while
// building the last batch) or refers to a missing object (found when binding, after every batch).
nlohmann::json BigScene(int perGroup, Broken broken = Broken::No) {
  nlohmann::json objects = nlohmann::json::array();
  for (int g = 0; g < 3; ++g) {
    nlohmann::json group = {{"name", fmt::format("Group{}", g)}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < perGroup; ++i) group["children"].push_back({{"name", fmt::format("Item{}", i)}});
    objects.push_back(group);
  }
  std::string target = broken == Broken::Reference ? "Group2/Missing" : fmt::format("Group2/Item{}", perGroup - 1);
  objects[0]["components"] = nlohmann::json::parse(fmt::format(
      R"([{{"type": "ContentRecorder", "fields": {{"label": "big", "target": {{"ref": "{}"}}}}}}])", target));
  if (broken == Broken::LateTemplate) objects[2]["children"].push_back({{"template", "Missing"}});
  return {{"objects", objects}};
}

class LoadRequester : public Component {
  EMBER_COMPONENT(LoadRequester)
 public:
  void Update() override {
    if (!op) op = GetEngine().Scenes().LoadSceneAsync("First");
  }
  std::shared_ptr<AsyncOperation> op;
};

class SceneLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    ContentTest::RegisterTestComponents();
    dir_.WriteScene("First", nlohmann::json::parse(R"({"objects": [
        {"name": "Keeper", "components": [{"type": "ContentRecorder", "fields": {"label": "keeper"}}]},
        {"name": "Old", "components": [{"type": "ContentRecorder", "fields": {"label": "old"}}]}]})"));
    dir_.WriteScene("Big", BigScene(150));
    dir_.WriteScene("BigLateTemplate", BigScene(150, Broken::LateTemplate));
    dir_.WriteScene("BigBadReference", BigScene(150, Broken::Reference));
    EngineOptions options;
    options.contentDir = dir_.Path();
    engine_ = std::make_unique<Engine>(options);
    Journal().clear();
  }
  void TearDown() override { engine_.reset(); }

  // Loads First, keeps Keeper across loads, and clears the journal.
  void StartInFirst() {
    ASSERT_TRUE(engine_->Scenes().LoadScene("First"));
    keeper_ = engine_->Find("Keeper");
    old_ = engine_->Find("Old");
    ASSERT_TRUE(keeper_ && old_);
    engine_->KeepAcrossLoads(keeper_.Get());
    Journal().clear();
  }

  ContentTest::TempContent dir_;
  LogCapture log_;
  std::unique_ptr<Engine> engine_;
  Ref<GameObject> keeper_;
  Ref<GameObject> old_;
};

TEST_F(SceneLoading, ProgressRisesOverFramesAndTheSceneSwapsOnlyWhenDone) {
  StartInFirst();
  auto op = engine_->Scenes().LoadSceneAsync("Big");
  EXPECT_EQ(op->Progress(), 0.0f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(engine_->Scenes().IsLoading());

  std::vector<float> progress;
  for (int frame = 0; frame < 20 && !op->IsDone(); ++frame) {
    engine_->Tick(0.016);
    progress.push_back(op->Progress());
    if (op->IsDone()) break;
    SCOPED_TRACE(frame);
    EXPECT_EQ(engine_->ActiveScene().Name(), "First");
    EXPECT_TRUE(old_);
    EXPECT_EQ(engine_->Find("Group0"), nullptr);
    EXPECT_EQ(Journal(), std::vector<std::string>{});
  }
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed()) << op->Error();
  // Parse, three batches of at most 200 objects (453 in all), then the swap: the same frames on
  // every run.
  ASSERT_EQ(progress.size(), 5u);
  EXPECT_FLOAT_EQ(progress[0], 0.3f);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]) << i;
  EXPECT_LE(progress[3], 0.9f);
  EXPECT_EQ(progress.back(), 1.0f);

  EXPECT_EQ(engine_->ActiveScene().Name(), "Big");
  EXPECT_EQ(engine_->ActiveScene().RootCount(), 3);
  EXPECT_EQ(engine_->Find("Group1")->ChildCount(), 150);
  EXPECT_FALSE(old_);
  ASSERT_TRUE(keeper_);
  EXPECT_TRUE(Need(keeper_).IsKeptAcrossLoads());
  EXPECT_TRUE(Need(keeper_).ActiveInHierarchy());
  // The old scene goes before the new one is born; the kept object sees neither.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDestroy old", "Awake big -> Group2/Item149", "OnEnable big"}));
  EXPECT_FALSE(engine_->Scenes().IsLoading());
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(SceneLoading, FirstStepRunsAtTheEndOfTheRequestingFrame) {
  auto* requester = engine_->CreateObject("Requester")->AddComponent<LoadRequester>();
  engine_->Tick(0.016);
  std::shared_ptr<AsyncOperation> op = requester->op;
  ASSERT_TRUE(op);
  EXPECT_FLOAT_EQ(op->Progress(), 0.3f);
  EXPECT_EQ(engine_->Find("Keeper"), nullptr);
  engine_->Tick(0.016);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  engine_->Tick(0.016);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(engine_->ActiveScene().Name(), "First");
  EXPECT_NE(engine_->Find("Keeper"), nullptr);
}

TEST_F(SceneLoading, QueuedLoadsRunInOrder) {
  StartInFirst();
  auto big = engine_->Scenes().LoadSceneAsync("Big");
  auto first = engine_->Scenes().LoadSceneAsync("First");
  int bigDone = -1, firstDone = -1;
  for (int frame = 0; frame < 30 && !first->IsDone(); ++frame) {
    engine_->Tick(0.016);
    if (big->IsDone() && bigDone < 0) {
      bigDone = frame;
      EXPECT_EQ(engine_->ActiveScene().Name(), "Big");
    }
    if (!big->IsDone()) {
      EXPECT_EQ(first->Progress(), 0.0f);
    }
    if (first->IsDone()) firstDone = frame;
  }
  EXPECT_FALSE(big->Failed());
  EXPECT_FALSE(first->Failed());
  EXPECT_EQ(bigDone, 4);
  EXPECT_EQ(firstDone, bigDone + 3);
  EXPECT_EQ(engine_->ActiveScene().Name(), "First");
  EXPECT_FALSE(engine_->Scenes().IsLoading());
  // The reloaded First brings its own Keeper into the active scene; the kept one stays alone.
  EXPECT_TRUE(keeper_);
  EXPECT_EQ(engine_->KeptScene().RootCount(), 1);
}

TEST_F(SceneLoading, FailureAfterSeveralBatchesKeepsThePreviousScene) {
  StartInFirst();
  int liveBefore = LiveComponents();
  struct Case {
    std::string scene;
    int failsInFrame;
    std::string error;
  };
  std::string prefix = (dir_.Path() / "scenes").string();
  std::vector<Case> cases = {
      {"BigLateTemplate", 4,
       prefix + "/BigLateTemplate.json: object \"Group2/Missing\": cannot load template \"Missing\": " +
           (dir_.Path() / "templates" / "Missing.json").string() + ": no template \"Missing\""},
      {"BigBadReference", 5,
       prefix + "/BigBadReference.json: object \"Group0\" component ContentRecorder field \"target\": reference "
                "\"Group2/Missing\" matches no object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    log_.Clear();
    auto op = engine_->Scenes().LoadSceneAsync(c.scene);
    int frames = 0;
    while (!op->IsDone() && frames < 20) {
      engine_->Tick(0.016);
      ++frames;
    }
    ASSERT_TRUE(op->Failed());
    EXPECT_EQ(frames, c.failsInFrame);
    EXPECT_EQ(op->Error(), c.error);
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{op->Error()});
    EXPECT_EQ(engine_->ActiveScene().Name(), "First");
    EXPECT_TRUE(Need(old_).ActiveInHierarchy());
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    engine_->Tick(0.016);
    EXPECT_EQ(LiveComponents(), liveBefore);
  }

  // The manager goes on with the next request.
  auto next = engine_->Scenes().LoadSceneAsync("Big");
  for (int frame = 0; frame < 20 && !next->IsDone(); ++frame) engine_->Tick(0.016);
  EXPECT_TRUE(next->IsDone());
  EXPECT_FALSE(next->Failed());
  EXPECT_EQ(engine_->ActiveScene().Name(), "Big");
}

TEST_F(SceneLoading, MissingSceneFailsAtItsFirstStep) {
  StartInFirst();
  EXPECT_TRUE(engine_->Scenes().SceneExists("Big"));
  EXPECT_FALSE(engine_->Scenes().SceneExists("Nowhere"));
  auto op = engine_->Scenes().LoadSceneAsync("Nowhere");
  engine_->Tick(0.016);
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(op->Error(), (dir_.Path() / "scenes" / "Nowhere.json").string() + ": no scene \"Nowhere\"");
  EXPECT_EQ(engine_->ActiveScene().Name(), "First");
  EXPECT_FALSE(engine_->Scenes().LoadScene("Nowhere"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

TEST_F(SceneLoading, EngineShutdownDuringALoadFreesTheHalfBuiltScene) {
  StartInFirst();
  int liveBefore = LiveComponents();
  auto op = engine_->Scenes().LoadSceneAsync("Big");
  engine_->Tick(0.016);
  engine_->Tick(0.016);
  ASSERT_FALSE(op->IsDone());
  engine_.reset();
  // Never born, so no hook ran; the Keeper and Old got their OnDestroy at shutdown.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDestroy old", "OnDestroy keeper"}));
  EXPECT_EQ(LiveComponents(), liveBefore - 2);
}

}  // namespace
}  // namespace Ember
