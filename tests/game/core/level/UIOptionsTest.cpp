// The settings controls set from the save: a small options panel authored as the settings page
// will hold it, read from a template, and the saved flags and quality level it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "game/core/level/LevelComponents.h"
#include "game/core/level/UIOptions.h"
#include "game/core/save/PlayerData.h"
#include "game/foundation/ui/UIButtonSelector.h"
#include "game/foundation/ui/UIButtonSwitch.h"
#include "game/foundation/ui/UIKitComponents.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempContent.h"

namespace Vesmark {
namespace {

using Quality = QualityData::QualityLevelType;

// The panel's three refs name its children, and a child's name is also how the tests find it. The
// order of "values" has to match the Quality enumerators, because the tests compare the selector's
// index with the enumerator's number: Low is 0 and Ultra, the authored index, is 3.
constexpr const char* kOptions = R"({
  "name": "Options",
  "components": [{"type": "UIOptions", "fields": {
    "buttonSound": {"ref": "Sound"}, "buttonHaptic": {"ref": "Haptic"}, "buttonQuality": {"ref": "Quality"}}}],
  "children": [
    {"name": "Sound", "components": [{"type": "UIButtonSwitch", "fields": {"eventName": "ui_button_switch_audio"}}]},
    {"name": "Haptic", "components": [{"type": "UIButtonSwitch", "fields": {"eventName": "ui_button_switch_haptic"}}]},
    {"name": "Quality", "components": [{"type": "UIButtonSelector", "fields": {
      "eventName": "ui_button_selector_quality", "values": ["Low", "Medium", "High", "Ultra"], "index": 3}}]}
  ]
})";

// The content folder is made before the engine and removed after it.
class UIOptionsTest : protected Ember::Testing::OwnContent, public Ember::Testing::EngineFixture {
 protected:
  // The path can be passed on here because OwnContent is the first base and is therefore
  // constructed before EngineFixture.
  UIOptionsTest() : EngineFixture({.contentDir = content.Path()}) {
    auto& registry = Ember::ComponentRegistry::Global();
    Ember::RegisterEngineComponents(registry);
    RegisterUIKitComponents(registry);
    RegisterLevelComponents(registry);
    // The template names its components by type, so the registrations above and this write must
    // both be done before a test makes a panel.
    content.WriteTemplate("Options", kOptions);
  }

  // The panel made as a page makes it, with every On and Off its switches raise journalled.
  Ember::GameObject* MakePanel() {
    Ember::GameObject* panel = engine.GetResources().Instantiate("Options");
    if (!panel) return nullptr;
    for (const char* name : {"Sound", "Haptic"}) {
      // Listening starts before the panel's first frame, so the events raised when the saved
      // settings are applied are caught as well.
      auto* toggle = Switch(panel, name);
      toggle->On.AddListener([this, name] { raised.push_back(std::string(name) + " On"); });
      toggle->Off.AddListener([this, name] { raised.push_back(std::string(name) + " Off"); });
    }
    return panel;
  }
  // The child and its component must exist, as neither is checked. Only the names written in the
  // template will do.
  static UIButtonSwitch* Switch(Ember::GameObject* panel, const char* name) {
    return panel->Find(name)->GetComponent<UIButtonSwitch>();
  }
  static UIButtonSelector* Selector(Ember::GameObject* panel) {
    return panel->Find("Quality")->GetComponent<UIButtonSelector>();
  }

  // Holds the events in the order they were raised, so comparing it with a list checks the order
  // too: sound comes before haptics.
  std::vector<std::string> raised;
};

struct OptionsCase {
  const char* name;
  bool sound;
  bool haptic;
  Quality quality;
  std::vector<std::string> raised;
  const char* shown;  // the selector's value afterwards
};

// Each row makes a fresh panel, changes the save after that, and runs a single frame. The controls
// must then show the later values, which proves when the save is read.
TEST_F(UIOptionsTest, BeforeItsFirstFrameTheControlsTakeTheSavedSettings) {
  const OptionsCase cases[] = {
      {.name = "both on, low",
       .sound = true,
       .haptic = true,
       .quality = Quality::Low,
       .raised = {"Sound On", "Haptic On"},
       .shown = "Low"},
      {.name = "sound off, medium",
       .sound = false,
       .haptic = true,
       .quality = Quality::Medium,
       .raised = {"Sound Off", "Haptic On"},
       .shown = "Medium"},
      {.name = "haptics off, high",
       .sound = true,
       .haptic = false,
       .quality = Quality::High,
       .raised = {"Sound On", "Haptic Off"},
       .shown = "High"},
      {.name = "both off, ultra",
       .sound = false,
       .haptic = false,
       .quality = Quality::Ultra,
       .raised = {"Sound Off", "Haptic Off"},
       .shown = "Ultra"},
  };
  for (const OptionsCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The list belongs to the fixture and would otherwise still hold the previous row's events.
    raised.clear();
    // The authored index is the last value, so the saved level has to move the selector.
    LivePlayerData().qualityLevel = Quality::Ultra;
    Ember::GameObject* panel = MakePanel();
    ASSERT_NE(panel, nullptr);
    // Read when the panel's first frame begins, not when it is made.
    LivePlayerData().enableSound = c.sound;
    LivePlayerData().enableHaptic = c.haptic;
    LivePlayerData().qualityLevel = c.quality;
    // Neither making the panel nor changing the save may raise anything; the events belong to the
    // frame that follows.
    EXPECT_TRUE(raised.empty());
    Frames(1);

    EXPECT_EQ(raised, c.raised);
    EXPECT_EQ(Switch(panel, "Sound")->State(), c.sound);
    EXPECT_EQ(Switch(panel, "Haptic")->State(), c.haptic);
    EXPECT_EQ(Selector(panel)->Value(), c.shown);
    EXPECT_EQ(Selector(panel)->Index(), static_cast<int>(c.quality));
    // The rows share one engine, so the panel is taken away before the next row makes its own.
    engine.Destroy(panel);
  }
}

// The save is read once. Later the controls own their state, and a save changed behind them must
// not pull them back.
TEST_F(UIOptionsTest, ItSetsTheControlsOnceAndLeavesLaterChangesToThem) {
  LivePlayerData().enableSound = true;
  LivePlayerData().qualityLevel = Quality::High;
  Ember::GameObject* panel = MakePanel();
  ASSERT_NE(panel, nullptr);
  Frames(1);
  ASSERT_TRUE(Switch(panel, "Sound")->State());

  LivePlayerData().enableSound = false;
  LivePlayerData().qualityLevel = Quality::Low;
  // Drops the events of the first frame, so whatever is found after the next five would come from
  // a second reading of the save.
  raised.clear();
  Frames(5);
  EXPECT_TRUE(raised.empty());
  EXPECT_TRUE(Switch(panel, "Sound")->State());
  EXPECT_EQ(Selector(panel)->Value(), "High");
}

TEST_F(UIOptionsTest, AControlThePanelDoesNotNameIsLeftOut) {
  LivePlayerData().enableSound = false;
  Ember::GameObject* panel = MakePanel();
  ASSERT_NE(panel, nullptr);
  auto* options = panel->GetComponent<UIOptions>();
  // Cleared after the template has filled the references and before the first frame, when the
  // panel would use them. The haptic switch itself stays in the panel with its listeners, so
  // setting it by mistake would add an entry to the list.
  options->buttonHaptic = nullptr;
  options->buttonQuality = nullptr;
  Frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"Sound Off"}));
  EXPECT_EQ(Selector(panel)->Index(), 3) << "the authored index stays";
}

}  // namespace
}  // namespace Vesmark
