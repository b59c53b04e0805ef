/*
 * Runs the shipped opening scene headless and checks three readings of one screen: the dialog or
 * controls a finger can reach, the JSON tree dump, and the text summary of a run. The fixture
 * loads the scene and lets two seconds pass; the tests then query that engine, two of them again
 * after a tap on the consent button. Taps are pointer events injected into the EventSystem, so
 * they go through the UI instead of calling a button directly. The last test builds a bare engine
 * of its own to show the answers when there is nothing to press.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessSummary.h"
#include "app/SceneTreeDump.h"
#include "app/ScreenReading.h"
#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/GameComponents.h"
#include "tests/support/EngineFixture.h"

namespace Vesmark::App {
namespace {

using Ember::Testing::kFrame;

// Made before the engine, so it hears everything the engine says.
struct ScreenLog {
  // OpeningScreen lists this base first. C++ builds bases in that order and destroys them in
  // reverse, so the capture also outlasts the engine.
  Ember::LogCapture log;
};

// The shipped opening scene on a first launch (no preferences file: no consent yet).
class OpeningScreen : protected ScreenLog, public Ember::Testing::EngineFixture {
 protected:
  OpeningScreen() : EngineFixture({.seed = 1, .contentDir = VESMARK_CONTENT_DIR}) {
    // Both registrations come before LoadScene, so the registry knows the engine's and the game's
    // component types when the scene is built.
    Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
    Vesmark::RegisterGameComponents(Ember::ComponentRegistry::Global());
    EXPECT_TRUE(engine.Scenes().LoadScene("SC Opening"));
    Seconds(2);  // the title appears, then the dialog
  }
  // Presses and releases pointer 0 at the centre of the object's rectangle. The path must name an
  // object with a RectTransform, as both lookups are used unchecked.
  void Tap(const std::string& path) {
    auto* rect = engine.Find(path)->GetComponent<Ember::RectTransform>();
    auto& events = engine.GetModule<Ember::EventSystem>();
    Ember::Vec2 at = Ember::RectTransformUtility::ScreenCenter(*rect);
    events.InjectPointerDown(0, at);
    // A frame has to run between press and release so that the UI sees the pointer down before it
    // goes up.
    Frames(1);
    events.InjectPointerUp(0, at);
    Seconds(1);
  }
  static std::vector<std::string> Texts(const std::vector<ScreenControl>& controls) {
    std::vector<std::string> texts;
    for (const auto& c : controls) texts.push_back(c.text);
    return texts;
  }
  // The dump entry of the first object, depth first, whose "text" reads `text`; and its parent.
  static bool FindByText(const nlohmann::ordered_json& entry, const std::string& text,
                         const nlohmann::ordered_json*& found, const nlohmann::ordered_json*& parent) {
    // Only children are compared, not the entry passed in, and a child is tested before its own
    // subtree, so the first match in depth-first order wins. Every entry needs a "children" list,
    // because indexing a const json does not add a missing key. The results point into the
    // caller's tree and stay unset when nothing matches.
    for (const auto& child : entry["children"]) {
      if (child.value("text", std::string()) == text) {
        found = &child;
        parent = &entry;
        return true;
      }
      if (FindByText(child, text, found, parent)) return true;
    }
    return false;
  }

  ScreenReader screen = ScreenReader::ForGame();
};

TEST_F(OpeningScreen, AFirstLaunchWaitsOnTheConsentDialog) {
  auto dialog = screen.WaitingDialog(engine);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->path, "Canvas/Privacy Dialog");
  EXPECT_EQ(Texts(dialog->choices), (std::vector<std::string>{"同意", "拒绝"}));
  EXPECT_EQ(dialog->choices[0].path, "Canvas/Privacy Dialog/Panel/Agree");

  // Once agreed, nothing covers the screen and the login button is what a finger can press.
  Tap("Canvas/Privacy Dialog/Panel/Agree");
  EXPECT_FALSE(screen.WaitingDialog(engine));
  EXPECT_EQ(Texts(screen.ReachableControls(engine)), (std::vector<std::string>{"登录游戏"}));
}

TEST_F(OpeningScreen, TheTreeDumpNamesTheButtonThatReadsAgreeWithItsBoxAndState) {
  SceneTreeDumper dumper;
  screen.AddTreeKeys(dumper);
  nlohmann::ordered_json tree = dumper.Dump(engine);
  const nlohmann::ordered_json* opening = nullptr;
  for (const auto& scene : tree)
    if (scene["scene"] == "SC Opening") opening = &scene;
  ASSERT_TRUE(opening);
  // FindByText starts from an entry's children, so the scene's objects are wrapped in a made-up
  // root. The wrapping copies them: label and button point into root, not into tree.
  nlohmann::ordered_json root = {{"children", (*opening)["objects"]}};

  const nlohmann::ordered_json* label = nullptr;
  const nlohmann::ordered_json* button = nullptr;
  ASSERT_TRUE(FindByText(root, "同意", label, button));
  EXPECT_EQ((*button)["name"], "Agree");
  EXPECT_EQ((*button)["interactable"], true);
  // Inside the reference screen, and the label fills its button.
  const auto& rect = (*button)["rect"];
  // The four numbers are x, y, width and height, so the sums below are the far edges and must stay
  // within 1080 by 1920.
  ASSERT_EQ(rect.size(), 4u);
  EXPECT_GE(rect[0].get<float>(), 0);
  EXPECT_GE(rect[1].get<float>(), 0);
  EXPECT_LE(rect[0].get<float>() + rect[2].get<float>(), 1080);
  EXPECT_LE(rect[1].get<float>() + rect[3].get<float>(), 1920);
  EXPECT_GT(rect[2].get<float>(), 0);
  EXPECT_EQ((*label)["rect"], rect);
  EXPECT_FALSE(label->contains("interactable")) << "a label is no control";

  // The hidden login button is there, and says it cannot be pressed; rich-text tags are gone.
  const nlohmann::ordered_json* loginLabel = nullptr;
  const nlohmann::ordered_json* login = nullptr;
  ASSERT_TRUE(FindByText(root, "登录游戏", loginLabel, login));
  EXPECT_EQ((*login)["interactable"], false);
  const nlohmann::ordered_json* subtitle = nullptr;
  const nlohmann::ordered_json* titleArt = nullptr;
  EXPECT_TRUE(FindByText(root, "钢铁战车", subtitle, titleArt));
}

TEST_F(OpeningScreen, TheSummarySaysWhereThePlayerStoppedAndHowToSeeIt) {
  std::string waiting = HeadlessSummary(engine, screen, {{.frames = 120, .end = RunEnd::FrameLimit}, false});
  EXPECT_NE(waiting.find("played 120 frames headless, 2.0 s of game time; ended at its frame limit"), std::string::npos)
      << waiting;
  EXPECT_NE(waiting.find("scene:      SC Opening"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("stopped at: the dialog \"Canvas/Privacy Dialog\", waiting for a choice: \"同意\", \"拒绝\""),
            std::string::npos)
      << waiting;
  EXPECT_NE(waiting.find("--screenshot FILE --frames 120"), std::string::npos) << waiting;

  Tap("Canvas/Privacy Dialog/Panel/Agree");
  // The fixture's two seconds were 120 frames. Tap added one between press and release and 60 for
  // the second after it, which makes 181.
  std::string agreed = HeadlessSummary(engine, screen, {{.frames = 181, .end = RunEnd::ScenarioFinished}, true});
  EXPECT_NE(agreed.find("the scenario passed"), std::string::npos) << agreed;
  EXPECT_NE(agreed.find("stopped at: no dialog; a finger can press \"登录游戏\""), std::string::npos) << agreed;
  EXPECT_NE(agreed.find("add --screenshot FILE to the command"), std::string::npos) << agreed;
}

TEST(ScreenReader, AScreenWithoutControlsHasNothingToPress) {
  Ember::Engine engine;
  engine.ReplaceActiveScene(std::make_unique<Ember::Scene>("Arena"));
  engine.CreateObject("Track");
  Ember::Testing::RunFrames(engine, 1);
  ScreenReader screen;
  EXPECT_TRUE(screen.ReachableControls(engine).empty());
  EXPECT_FALSE(screen.WaitingDialog(engine));
  // Track was given no RectTransform, so it has no box on the reference screen.
  EXPECT_FALSE(ScreenReader::ReferenceRect(engine, *engine.Find("Track")));
  EXPECT_NE(HeadlessSummary(engine, screen, {}).find("stopped at: nothing on the screen takes a press"),
            std::string::npos);
}

}  // namespace
}  // namespace Vesmark::App
