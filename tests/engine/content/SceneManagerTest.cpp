// Scene loads over frames: one step per frame at the frame's end, the new scene active only when
// the operation is done, the previous scene's objects destroyed except those kept across loads.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/support/EngineFixture.h"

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

class SceneLoading : protected Testing::OwnContent, public Testing::EngineFixture {
 protected:
  SceneLoading() : EngineFixture(EngineOptions{.contentDir = content.Path()}) {}

  void SetUp() override {
    ContentTest::RegisterTestComponents();
    content.WriteScene("First", nlohmann::json::parse(R"({"objects": [
        {"name": "Keeper", "components": [{"type": "ContentRecorder", "fields": {"label": "keeper"}}]},
        {"name": "Old", "components": [{"type": "ContentRecorder", "fields": {"label": "old"}}]}]})"));
    content.WriteScene("Big", BigScene(150));
    content.WriteScene("BigLateTemplate", BigScene(150, Broken::LateTemplate));
    content.WriteScene("BigBadReference", BigScene(150, Broken::Reference));
    Journal().clear();
  }

  // Loads First, keeps Keeper across loads, and clears the journal.
  void StartInFirst() {
    ASSERT_TRUE(engine.Scenes().LoadScene("First"));
    keeper_ = engine.Find("Keeper");
    old_ = engine.Find("Old");
    ASSERT_TRUE(keeper_ && old_);
    engine.KeepAcrossLoads(keeper_.Get());
    Journal().clear();
  }

  LogCapture log_;
  Ref<GameObject> keeper_;
  Ref<GameObject> old_;
};

TEST_F(SceneLoading, ProgressRisesOverFramesAndTheSceneSwapsOnlyWhenDone) {
  StartInFirst();
  auto op = engine.Scenes().LoadSceneAsync("Big");
  EXPECT_EQ(op->Progress(), 0.0f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_TRUE(engine.Scenes().IsLoading());

  std::vector<float> progress;
  FramesUntil(
      [&] {
        progress.push_back(op->Progress());
        if (op->IsDone()) return true;
        SCOPED_TRACE(progress.size());
        EXPECT_EQ(engine.ActiveScene().Name(), "First");
        EXPECT_TRUE(old_);
        EXPECT_EQ(engine.Find("Group0"), nullptr);
        EXPECT_EQ(Journal(), std::vector<std::string>{});
        return false;
      },
      20);
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed()) << op->Error();
  // Parse, three batches of at most 200 objects (453 in all), then the swap: the same frames on
  // every run.
  ASSERT_EQ(progress.size(), 5u);
  EXPECT_FLOAT_EQ(progress[0], 0.3f);
  for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]) << i;
  EXPECT_LE(progress[3], 0.9f);
  EXPECT_EQ(progress.back(), 1.0f);

  EXPECT_EQ(engine.ActiveScene().Name(), "Big");
  EXPECT_EQ(engine.ActiveScene().RootCount(), 3);
  EXPECT_EQ(engine.Find("Group1")->ChildCount(), 150);
  EXPECT_FALSE(old_);
  ASSERT_TRUE(keeper_);
  EXPECT_TRUE(Need(keeper_).IsKeptAcrossLoads());
  EXPECT_TRUE(Need(keeper_).ActiveInHierarchy());
  // The old scene goes before the new one is born; the kept object sees neither.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDestroy old", "Awake big -> Group2/Item149", "OnEnable big"}));
  EXPECT_FALSE(engine.Scenes().IsLoading());
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(SceneLoading, FirstStepRunsAtTheEndOfTheRequestingFrame) {
  auto* requester = engine.CreateObject("Requester")->AddComponent<LoadRequester>();
  Frames(1);
  std::shared_ptr<AsyncOperation> op = requester->op;
  ASSERT_TRUE(op);
  EXPECT_FLOAT_EQ(op->Progress(), 0.3f);
  EXPECT_EQ(engine.Find("Keeper"), nullptr);
  Frames(1);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  Frames(1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(engine.ActiveScene().Name(), "First");
  EXPECT_NE(engine.Find("Keeper"), nullptr);
}

TEST_F(SceneLoading, QueuedLoadsRunInOrder) {
  StartInFirst();
  auto big = engine.Scenes().LoadSceneAsync("Big");
  auto first = engine.Scenes().LoadSceneAsync("First");
  int frame = -1, bigDone = -1, firstDone = -1;
  FramesUntil(
      [&] {
        ++frame;
        if (big->IsDone() && bigDone < 0) {
          bigDone = frame;
          EXPECT_EQ(engine.ActiveScene().Name(), "Big");
        }
        if (!big->IsDone()) {
          EXPECT_EQ(first->Progress(), 0.0f);
        }
        if (first->IsDone()) firstDone = frame;
        return first->IsDone();
      },
      30);
  EXPECT_FALSE(big->Failed());
  EXPECT_FALSE(first->Failed());
  EXPECT_EQ(bigDone, 4);
  EXPECT_EQ(firstDone, bigDone + 3);
  EXPECT_EQ(engine.ActiveScene().Name(), "First");
  EXPECT_FALSE(engine.Scenes().IsLoading());
  // The reloaded First brings its own Keeper into the active scene; the kept one stays alone.
  EXPECT_TRUE(keeper_);
  EXPECT_EQ(engine.KeptScene().RootCount(), 1);
}

TEST_F(SceneLoading, FailureAfterSeveralBatchesKeepsThePreviousScene) {
  StartInFirst();
  int liveBefore = LiveComponents();
  struct Case {
    std::string scene;
    int failsInFrame;
    std::string error;
  };
  std::string prefix = (content.Path() / "scenes").string();
  std::vector<Case> cases = {
      {.scene = "BigLateTemplate",
       .failsInFrame = 4,
       .error = prefix + "/BigLateTemplate.json: object \"Group2/Missing\": cannot load template \"Missing\": " +
                (content.Path() / "templates" / "Missing.json").string() + ": no template \"Missing\""},
      {.scene = "BigBadReference",
       .failsInFrame = 5,
       .error = prefix +
                "/BigBadReference.json: object \"Group0\" component ContentRecorder field \"target\": reference "
                "\"Group2/Missing\" matches no object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    log_.Clear();
    auto op = engine.Scenes().LoadSceneAsync(c.scene);
    int frames = FramesUntil([&] { return op->IsDone(); }, 20);
    ASSERT_TRUE(op->Failed());
    EXPECT_EQ(frames, c.failsInFrame);
    EXPECT_EQ(op->Error(), c.error);
    EXPECT_EQ(log_.Texts(LogLevel::Error), std::vector<std::string>{op->Error()});
    EXPECT_EQ(engine.ActiveScene().Name(), "First");
    EXPECT_TRUE(Need(old_).ActiveInHierarchy());
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    Frames(1);
    EXPECT_EQ(LiveComponents(), liveBefore);
  }

  // The manager goes on with the next request.
  auto next = engine.Scenes().LoadSceneAsync("Big");
  FramesUntil([&] { return next->IsDone(); }, 20);
  EXPECT_TRUE(next->IsDone());
  EXPECT_FALSE(next->Failed());
  EXPECT_EQ(engine.ActiveScene().Name(), "Big");
}

TEST_F(SceneLoading, MissingSceneFailsAtItsFirstStep) {
  StartInFirst();
  EXPECT_TRUE(engine.Scenes().SceneExists("Big"));
  EXPECT_FALSE(engine.Scenes().SceneExists("Nowhere"));
  auto op = engine.Scenes().LoadSceneAsync("Nowhere");
  Frames(1);
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(op->Error(), (content.Path() / "scenes" / "Nowhere.json").string() + ": no scene \"Nowhere\"");
  EXPECT_EQ(engine.ActiveScene().Name(), "First");
  EXPECT_FALSE(engine.Scenes().LoadScene("Nowhere"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 2);
}

TEST_F(SceneLoading, EngineShutdownDuringALoadFreesTheHalfBuiltScene) {
  StartInFirst();
  int liveBefore = LiveComponents();
  auto op = engine.Scenes().LoadSceneAsync("Big");
  Frames(2);
  ASSERT_FALSE(op->IsDone());
  ShutDown();
  // Never born, so no hook ran; the Keeper and Old got their OnDestroy at shutdown.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"OnDestroy old", "OnDestroy keeper"}));
  EXPECT_EQ(LiveComponents(), liveBefore - 2);
}

}  // namespace
}  // namespace Ember
