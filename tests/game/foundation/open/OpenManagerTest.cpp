// The opening scene's flow, on a small copy of its controls (tests/data/open/scenes/Opening.json)
// with a placeholder start scene, the local store login and a preferences file in a fresh folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/platform/PlatformServices.h"
#include "engine/runtime/Engine.h"
#include "engine/store/FileSystem.h"
#include "engine/store/PlayerPreferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/foundation/audio/AudioManagerComponents.h"
#include "game/foundation/open/OpenComponents.h"
#include "game/foundation/open/OpenManager.h"
#include "game/foundation/sdk/SDKComponents.h"
#include "game/foundation/sdk/SDKManager.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIButton.h"
#include "game/foundation/ui/UIKitComponents.h"
#include "game/foundation/ui/UIPage.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace Vesmark {
namespace {

// Paths as engine.Find takes them. They have to match the object names in the Opening scene.
const char* const kDialog = "Canvas/Privacy Dialog";
const char* const kMain = "Canvas/Main Area";
const char* const kLogin = "Canvas/Login Button";
const char* const kBar = "Canvas/Bar";

using TempDir = Ember::Testing::TempFolder;

// Has to run before a scene is loaded, since the scene's objects name these component types. It
// runs again for each engine made here, on the one global registry, so registering a type twice
// must do no harm.
void RegisterOpenTestComponents() {
  Ember::ComponentRegistry& registry = Ember::ComponentRegistry::Global();
  Ember::RegisterEngineComponents(registry);
  RegisterSDKComponents(registry);
  RegisterTweenComponents(registry);
  RegisterUIKitComponents(registry);
  RegisterOpenComponents(registry);
  RegisterAudioManagerComponents(registry);  // a tip sounds as it appears
}

// The options of a launch, with every component type of the opening scene registered.
Ember::EngineOptions OpenOptions(std::filesystem::path contentDir) {
  // Registering while the options are built means an engine made from them cannot miss a component
  // type the scene needs.
  RegisterOpenTestComponents();
  return {.seed = 3, .contentDir = std::move(contentDir)};
}

// What is on the disk, read the way the next launch reads it.
std::optional<nlohmann::json> StoredValue(const std::filesystem::path& folder) {
  // Gives nothing both when the file is missing and when it lacks the key. The JSON value is
  // returned as it is, not as an int, so that a stored text "1" stays different from the number 1.
  std::ifstream in(folder / Ember::PlayerPreferences::kFileName);
  if (!in) return std::nullopt;
  nlohmann::json doc = nlohmann::json::parse(in);
  if (!doc.contains(OpenManager::kUserAgreedKey)) return std::nullopt;
  return doc[OpenManager::kUserAgreedKey];
}

// The texts of the tips shown in a tip area, oldest first.
std::vector<std::string> Tips(Ember::Engine& e, const char* area = "Canvas/Tips") {
  std::vector<std::string> texts;
  Ember::GameObject* tips = e.Find(area);
  // An area that is not found gives an empty list, the same answer as an area with no tip showing.
  // Labels that are switched off are skipped.
  for (int i = 0; tips && i < tips->ChildCount(); ++i)
    if (const auto* label = tips->Child(i)->GetComponent<Ember::Label>(); label && tips->Child(i)->ActiveInHierarchy())
      texts.push_back(label->PlainText());
  return texts;
}

// The log and the preferences' folder and file system: made before the engine, gone after it.
struct LaunchFiles {
  Ember::LogCapture log;
  TempDir data;
  Ember::RealFileSystem fs;
};

// LaunchFiles stands first among the bases because C++ builds bases in that order and destroys
// them in reverse. The preferences are opened on its file system and folder, which must outlast
// the engine.
class OpenManagerTest : protected LaunchFiles, public Ember::Testing::EngineFixture {
 protected:
  // The folder is a parameter so that a derived fixture can run the same flow on different
  // content.
  explicit OpenManagerTest(std::filesystem::path contentDir = VESMARK_TEST_DATA_DIR "/open")
      : EngineFixture({.seed = 3, .contentDir = std::move(contentDir)}) {
    RegisterOpenTestComponents();
    // The folder is new and empty, so a test that does not call Store sees a first launch.
    engine.GetModule<Ember::PlayerPreferences>().Open(fs, data.Path());
  }

  // The result of Parse is dereferenced without a check, so the text must be one it understands,
  // such as "ok", "no-user" or "fail=1001". Calling this again on a running engine changes the
  // answer to the next login.
  void Login(const char* behaviour) {
    engine.GetModule<Ember::PlatformServices>().Configure(Ember::AdBehaviour{},
                                                          *Ember::LoginBehaviour::Parse(behaviour));
  }
  // A preference value left by an earlier launch.
  void Store(const nlohmann::json& value) {
    // The preferences are already open, so a file written behind them needs the Reload below. The
    // temporary stream closes at the end of this statement, which makes the file complete before
    // it is read. Call this before Launch, because the stored value decides whether the dialog is
    // shown.
    std::ofstream(data.Path() / Ember::PlayerPreferences::kFileName)
        << nlohmann::json{{OpenManager::kUserAgreedKey, value}}.dump();
    engine.GetModule<Ember::PlayerPreferences>().Values()->Reload();
  }
  // A failed ASSERT inside a helper leaves just the helper, and the calling test carries on. The
  // same goes for Tap and ToLoginButton.
  void Launch() { ASSERT_TRUE(engine.Scenes().LoadScene("Opening")); }

  // A path that finds nothing counts as inactive, so a check that a control is hidden also holds
  // for an object that does not exist.
  bool Active(const char* path) {
    Ember::GameObject* o = engine.Find(path);
    return o && o->ActiveInHierarchy();
  }
  // Steps until the predicate holds; false when it has not after `seconds`.
  template <typename F>
  bool RunUntil(F done, double seconds = 3) {
    // Tested once before stepping, so a condition that already holds costs no frame. Later answers
    // are kept in held, so the predicate is not called again after the last step; some predicates
    // here also record what they see.
    bool held = done();
    if (!held) FramesUntil([&] { return held = done(); }, FramesFor(seconds));
    return held;
  }
  // Presses and releases pointer 0 at the centre of the control. One frame runs after each event,
  // so the press and the release are handled apart and the effects of the click can be checked
  // when Tap returns.
  void Tap(const char* path) {
    Ember::GameObject* o = engine.Find(path);
    ASSERT_TRUE(o && o->ActiveInHierarchy()) << path;
    Ember::Vec2 p = Ember::RectTransformUtility::ScreenCenter(*o->GetComponent<Ember::RectTransform>());
    auto& events = engine.GetModule<Ember::EventSystem>();
    events.InjectPointerDown(0, p);
    Frames(1);
    events.InjectPointerUp(0, p);
    Frames(1);
  }
  std::string SceneName() { return engine.ActiveScene().Name(); }

  int LogCount(std::string_view fragment) {
    int n = 0;
    // Counts lines, so a line that holds the fragment twice still adds one.
    for (const auto& line : log.Lines()) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
  // Agrees on a first launch and waits for the login button.
  void ToLoginButton() {
    Launch();
    ASSERT_TRUE(RunUntil([&] { return Active(kDialog); }));
    Tap("Canvas/Privacy Dialog/Agree");
    // The login button is already active while the dialog is still closing. Waiting for the dialog
    // to go as well keeps it from lying over the next tap.
    ASSERT_TRUE(RunUntil([&] { return Active(kLogin) && !Active(kDialog); }));
  }
};

TEST_F(OpenManagerTest, FirstLaunchAsksConsentStoresItAndLoadsTheStartSceneBehindTheBar) {
  Login("ok");
  Launch();
  // The controls are switched off when the scene is made; the title then appears on its own.
  EXPECT_FALSE(Active(kDialog));
  EXPECT_FALSE(Active(kMain));
  EXPECT_FALSE(Active(kLogin));
  Frames(1);
  EXPECT_TRUE(Active(kMain));
  EXPECT_FALSE(Active(kDialog)) << "the dialog waits for the title to finish appearing";
  ASSERT_TRUE(RunUntil([&] { return Active(kDialog); }, 1));
  EXPECT_TRUE(log.Contains("ShowPrivacy"));
  EXPECT_FALSE(Active(kLogin));
  // Showing the dialog is not an answer, so nothing may be on the disk yet.
  EXPECT_FALSE(StoredValue(data.Path()).has_value());

  Tap("Canvas/Privacy Dialog/Agree");
  EXPECT_EQ(StoredValue(data.Path()), nlohmann::json(1)) << "written to the file at once";
  EXPECT_TRUE(Active(kLogin));
  EXPECT_FALSE(Active(kBar));
  ASSERT_TRUE(RunUntil([&] { return !Active(kDialog); }, 0.5));
  EXPECT_FALSE(log.Contains("LoadSDK")) << "the player starts the login";

  Tap(kLogin);
  // Counted, not just looked for: one press must start exactly one login.
  EXPECT_EQ(LogCount("LoadSDK"), 1);
  EXPECT_FALSE(Active(kLogin));
  EXPECT_TRUE(Active(kBar));

  // Loading the start scene destroys this image while the loop below still runs. The Ref turns
  // false then, and the predicate tests it before reading the fill.
  Ember::Ref<Ember::Image> fill(engine.Find("Canvas/Bar/Fill")->GetComponent<Ember::Image>());
  std::vector<float> fills;
  ASSERT_TRUE(RunUntil([&] {
    // A fill is noted only when it differs from the last one, so the list holds the steps of the
    // bar and not one entry per frame.
    if (fill && (fills.empty() || fills.back() != fill->FillAmount())) fills.push_back(fill->FillAmount());
    return SceneName() == OpenManager::kStartScene;
  }));
  EXPECT_TRUE(log.Contains("store login verified the player"));
  ASSERT_GE(fills.size(), 3u) << "idle, verified, then following the load";
  EXPECT_FLOAT_EQ(fills[0], 0.0f);
  EXPECT_FLOAT_EQ(fills[1], OpenManager::kLoginFill);
  // Neighbours in the list are never equal, so what this comparison catches is a bar that moves
  // backwards.
  for (std::size_t i = 2; i < fills.size(); ++i) {
    EXPECT_GT(fills[i], fills[i - 1]);
    EXPECT_LE(fills[i], 1.0f);
  }
  EXPECT_EQ(engine.Find("Open Manager"), nullptr) << "the opening scene is replaced";
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 0) << testing::PrintToString(log.Texts(Ember::LogLevel::Error));
}

// What an earlier launch left in the preferences decides whether the dialog is asked again.
// Launches of their own, one engine each.
using OpenManagerLaunches = Ember::Testing::StateFixture;

TEST_F(OpenManagerLaunches, OnlyAStoredOneSkipsTheDialog) {
  struct Case {
    std::optional<nlohmann::json> stored;
    bool asks;
  };
  // The rows vary the type as well as the value. nlohmann writes 1.0 with its decimal point, so it
  // is read back as a floating-point number and not as the integer 1.
  const Case cases[] = {
      {.stored = std::nullopt, .asks = true},  // a first launch
      {.stored = 0, .asks = true},             // consent taken back
      {.stored = 1, .asks = false},            // the one value that means agreed
      {.stored = 2, .asks = true},             // other numbers, texts and fractions are no consent
      {.stored = -1, .asks = true},
      {.stored = "1", .asks = true},
      {.stored = 1.0, .asks = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored->dump() : "absent");
    // The engine is declared last so that it is destroyed first, while the file system, the folder
    // and the log still exist. Each row gets a new set, so nothing but the row's own file can
    // influence a launch.
    Ember::LogCapture log;
    TempDir folder;
    Ember::RealFileSystem fs;
    Ember::Engine run(OpenOptions(VESMARK_TEST_DATA_DIR "/open"));
    // Written before the preferences are opened, so no reload is needed here. The absent row
    // writes no file at all.
    if (c.stored)
      std::ofstream(folder.Path() / Ember::PlayerPreferences::kFileName)
          << nlohmann::json{{OpenManager::kUserAgreedKey, *c.stored}}.dump();
    run.GetModule<Ember::PlayerPreferences>().Open(fs, folder.Path());
    run.GetModule<Ember::PlatformServices>().Configure(Ember::AdBehaviour{}, Ember::LoginBehaviour{});
    ASSERT_TRUE(run.Scenes().LoadScene("Opening"));
    bool dialogSeen = false, loginButtonSeen = false;
    auto active = [&](const char* path) {
      Ember::GameObject* o = run.Find(path);
      return o && o->ActiveInHierarchy();
    };
    Ember::Testing::RunUntil(
        run,
        [&] {
          // The flags collect over the steps, so a control that appears and goes away again is
          // still noticed. In the rows that ask, nobody taps an answer, the scene never changes
          // and the loop runs to its limit.
          dialogSeen |= active(kDialog);
          loginButtonSeen |= active(kLogin);
          return run.ActiveScene().Name() != "Opening";
        },
        120);
    EXPECT_EQ(dialogSeen, c.asks);
    EXPECT_EQ(log.Contains("ShowPrivacy"), c.asks);
    EXPECT_FALSE(loginButtonSeen) << "a stored consent logs in without the button";
    // A login starts by itself exactly when the consent was already stored. Otherwise it waits for
    // the player.
    EXPECT_EQ(log.Contains("LoadSDK"), !c.asks);
    EXPECT_EQ(run.ActiveScene().Name(), c.asks ? "Opening" : OpenManager::kStartScene);
    EXPECT_EQ(StoredValue(folder.Path()), c.stored) << "showing the dialog writes nothing";
  }
}

TEST_F(OpenManagerTest, RefusingEndsTheGameWithoutWritingThePreference) {
  // The 2 does two jobs: it is no consent, so the dialog appears, and it is a marker, since a
  // refusal that wrote 0 or 1 would replace it.
  Store(2);
  Login("ok");
  Launch();
  ASSERT_TRUE(RunUntil([&] { return Active(kDialog); }));
  Tap("Canvas/Privacy Dialog/Refuse");
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(StoredValue(data.Path()), nlohmann::json(2));
  EXPECT_FALSE(log.Contains("LoadSDK"));
}

TEST_F(OpenManagerTest, AFailedLoginShowsTheButtonAgainAndAPressTriesAgain) {
  Login("fail=1001");
  ToLoginButton();
  Tap(kLogin);
  // The tap hid the button, so seeing it again means the failure has been handled.
  ASSERT_TRUE(RunUntil([&] { return Active(kLogin); }));
  EXPECT_FALSE(Active(kBar));
  EXPECT_TRUE(log.Contains("Code: 1001"));
  // The player reads why, in the scene's words around the store's.
  ASSERT_TRUE(RunUntil([&] { return !Tips(engine).empty(); }, 1));
  // The whole text is compared, so a change to the scene's wording or to the local store's message
  // has to be repeated here.
  EXPECT_EQ(Tips(engine), std::vector<std::string>{"login failed (1001): refused by the local store login"});
  EXPECT_EQ(SceneName(), "Opening");
  EXPECT_FALSE(engine.QuitRequested());

  // The same services, now answering yes.
  Login("ok");
  Tap(kLogin);
  // The count covers the whole test: one login for the first press and one for this retry.
  EXPECT_EQ(LogCount("LoadSDK"), 2);
  EXPECT_TRUE(Active(kBar));
  EXPECT_TRUE(RunUntil([&] { return SceneName() == OpenManager::kStartScene; }));
}

// A login without a user lets the player try again, while the codes 2003 and 2005 end the game.
// The code 1001, in the test above, also allows a retry but comes with a tip.
TEST_F(OpenManagerLaunches, LoginAnswersThatAreNotASuccess) {
  struct Case {
    const char* login;
    bool quits;
  };
  for (const Case c : {Case{.login = "no-user", .quits = false}, Case{.login = "fail=2003", .quits = true},
                       Case{.login = "fail=2005", .quits = true}}) {
    SCOPED_TRACE(c.login);
    Ember::LogCapture log;
    TempDir folder;
    Ember::RealFileSystem fs;
    Ember::Engine run(OpenOptions(VESMARK_TEST_DATA_DIR "/open"));
    // The stored 1 skips the dialog, so the login starts without a tap. The key is spelled out
    // here and must stay the same as OpenManager::kUserAgreedKey.
    std::ofstream(folder.Path() / Ember::PlayerPreferences::kFileName) << R"({"IsUserAgreed": 1})";
    run.GetModule<Ember::PlayerPreferences>().Open(fs, folder.Path());
    run.GetModule<Ember::PlatformServices>().Configure(Ember::AdBehaviour{}, *Ember::LoginBehaviour::Parse(c.login));
    ASSERT_TRUE(run.Scenes().LoadScene("Opening"));
    // In the row that does not quit, the condition never holds. The loop then runs to its limit,
    // which gives the login answer time to arrive.
    Ember::Testing::RunUntil(
        run, [&] { return run.QuitRequested(); }, 90);
    // The button is looked up even where it should be hidden, and must be found, so that a missing
    // object cannot pass for a hidden one.
    Ember::GameObject* button = run.Find(kLogin);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(run.QuitRequested(), c.quits);
    EXPECT_EQ(button->ActiveInHierarchy(), !c.quits) << "the button comes back only for a retry";
    EXPECT_EQ(run.ActiveScene().Name(), "Opening");
    EXPECT_TRUE(Tips(run).empty()) << "no store code, no tip";
  }
}

TEST_F(OpenManagerTest, ALoginAnswerAfterTheSceneIsGoneTouchesNothing) {
  Store(1);
  Login("ok");
  Launch();
  // Waits until the login has started but not until it is answered, so the manager is destroyed
  // while the answer is still on its way.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("LoadSDK"); }));
  engine.Destroy(engine.Find("Open Manager"));
  Seconds(1);
  EXPECT_EQ(SceneName(), "Opening") << "nobody left to load the start scene";
  // Without this check the test would also hold if no answer had come within the second, and would
  // prove nothing about a late one.
  EXPECT_TRUE(log.Contains("store login verified the player")) << "the answer did arrive";
}

TEST_F(OpenManagerTest, ResetPrivacyWritesZero) {
  Store(1);
  Login("fail=1001");  // keeps the scene up
  Launch();
  ASSERT_TRUE(RunUntil([&] { return log.Contains("LoadSDK"); }));
  // The pointer stays good because the failed login leaves the opening scene, and the manager in
  // it, in place.
  auto* manager = engine.Find("Open Manager")->GetComponent<OpenManager>();
  EXPECT_TRUE(manager->IsUserAgreed());
  manager->ResetPrivacy();
  EXPECT_FALSE(manager->IsUserAgreed());
  // The file is read with no frame in between, so ResetPrivacy itself has to write it. The key
  // stays, with the value 0, which makes the next launch ask again.
  EXPECT_EQ(StoredValue(data.Path()), nlohmann::json(0));
}

TEST_F(OpenManagerTest, AManagerWithoutItsControlsNamesEachMissingFieldAndStillAsks) {
  Ember::GameObject* bare = engine.CreateObject("Bare");
  bare->AddComponent<OpenManager>();
  // The object is active, so the component wakes inside AddComponent and reports before any frame
  // has run. The count is one error for each missing field, so it changes when a required control
  // is added or removed.
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 8);
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "OpenManager on 'Bare': field mainArea = null"));
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "field refuseButton = null"));
  // Two frames are enough here. In the full scene the dialog comes later, once the title has
  // appeared.
  Frames(2);
  EXPECT_TRUE(log.Contains("ShowPrivacy")) << "no title to wait for";
}

using OpenManagerWithoutPreferences = Ember::Testing::StateFixture;

// The preferences are never opened on a folder in this test. Reading then gives not agreed, and
// writing leaves a warning in place of a value, so the getter still says false after the setter
// was called.
TEST_F(OpenManagerWithoutPreferences, ReadsNotAgreedAndKeepsNothing) {
  Ember::LogCapture log;
  Ember::Engine engine(OpenOptions(VESMARK_TEST_DATA_DIR "/open"));
  ASSERT_TRUE(engine.Scenes().LoadScene("Opening"));
  auto* manager = engine.Find("Open Manager")->GetComponent<OpenManager>();
  EXPECT_FALSE(manager->IsUserAgreed());
  manager->IsUserAgreed(true);
  EXPECT_FALSE(manager->IsUserAgreed());
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Warning, "IsUserAgreed = 1 is not kept"));
}

// A content folder with the opening scene but no start scene.
class OpenManagerNoStartSceneTest : public OpenManagerTest {
 protected:
  // The base is built first and needs the path at once. That works because content is static and
  // so already exists.
  OpenManagerNoStartSceneTest() : OpenManagerTest(content.Path()) {}

 private:
  struct Content : TempDir {
    // Runs as the program starts, before the first test and even if the test below is not
    // selected. An exception thrown while copying would therefore end the whole program. The start
    // scene is left out on purpose, so that loading it fails.
    Content() {
      const std::filesystem::path from = VESMARK_TEST_DATA_DIR "/open";
      // Made first because copy_file does not create missing parent folders.
      std::filesystem::create_directories(Path() / "scenes");
      std::filesystem::copy(from / "settings", Path() / "settings", std::filesystem::copy_options::recursive);
      std::filesystem::copy_file(from / "scenes" / "Opening.json", Path() / "scenes" / "Opening.json");
    }
  };
  // Made before the base's engine reads it: the base is built first, so this cannot be a member.
  static inline Content content;
};

TEST_F(OpenManagerNoStartSceneTest, AStartSceneThatFailsToLoadIsReportedAndNoLongerFollowed) {
  Store(1);
  Login("ok");
  Launch();
  ASSERT_TRUE(RunUntil([&] { return log.Contains("did not load"); }));
  EXPECT_TRUE(log.Contains(Ember::LogLevel::Error, "OpenManager: the start scene \"SC Start\" did not load"));
  EXPECT_EQ(SceneName(), "Opening");
  // The login was verified, so the bar has reached kLoginFill. It stays below 1 because the load
  // never finished.
  float fill = engine.Find("Canvas/Bar/Fill")->GetComponent<Ember::Image>()->FillAmount();
  EXPECT_GE(fill, OpenManager::kLoginFill);
  EXPECT_LT(fill, 1.0f);
}

// The shipped opening scene: every control bound, the dialog's texts, and no content errors.
using ShippedOpeningScene = Ember::Testing::StateFixture;

// Uses the game's real content folder and not the small copy, so the object names and texts here
// have to follow the shipped scene.
TEST_F(ShippedOpeningScene, BindsItsControlsAndAsksForConsent) {
  Ember::LogCapture log;
  TempDir data;
  Ember::RealFileSystem fs;
  Ember::Engine engine(OpenOptions(VESMARK_CONTENT_DIR));
  engine.GetModule<Ember::PlayerPreferences>().Open(fs, data.Path());
  ASSERT_TRUE(engine.Scenes().LoadScene("SC Opening"));
  Ember::GameObject* holder = engine.Find("OpenManager");
  ASSERT_NE(holder, nullptr);
  auto* manager = holder->GetComponent<OpenManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->mainArea && manager->privacyDialog && manager->loginButton && manager->barBorder &&
              manager->barMask && manager->agreeButton && manager->refuseButton);
  EXPECT_NE(SDKManager::Registered(), nullptr) << "the scene starts the SDK's loading loop";
  // The result of the loop is not used, so the condition is checked again below. Running out of
  // steps then shows as a failure there.
  Ember::Testing::RunUntil(
      engine, [&] { return manager->privacyDialog->GetGameObject().ActiveInHierarchy(); }, 120);
  EXPECT_TRUE(manager->privacyDialog->GetGameObject().ActiveInHierarchy());
  // Expects each button to have a child named Label that holds the text.
  auto text = [&](Ember::Component* button) {
    return button->GetGameObject().Find("Label")->GetComponent<Ember::Label>()->PlainText();
  };
  EXPECT_EQ(text(manager->agreeButton.Get()), "同意");
  EXPECT_EQ(text(manager->refuseButton.Get()), "拒绝");
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 0);
  // Warnings count as well, so a problem in the content that is merely warned about also fails the
  // test.
  EXPECT_EQ(log.Count(Ember::LogLevel::Warning), 0);
}

TEST_F(ShippedOpeningScene, AFailedLoginTellsThePlayerWhy) {
  Ember::LogCapture log;
  TempDir data;
  Ember::RealFileSystem fs;
  Ember::Engine engine(OpenOptions(VESMARK_CONTENT_DIR));
  // Stored before the preferences are opened, so the launch finds consent and logs in without the
  // dialog or a tap.
  std::ofstream(data.Path() / Ember::PlayerPreferences::kFileName) << R"({"IsUserAgreed": 1})";
  engine.GetModule<Ember::PlayerPreferences>().Open(fs, data.Path());
  engine.GetModule<Ember::PlatformServices>().Configure(Ember::AdBehaviour{},
                                                        *Ember::LoginBehaviour::Parse("fail=1001"));
  ASSERT_TRUE(engine.Scenes().LoadScene("SC Opening"));
  Ember::Testing::RunUntil(
      engine, [&] { return !Tips(engine, "Canvas/Login Tips").empty(); }, 120);
  // This scene has its own tip area and its own wording, with the message before the code. The
  // colon and brackets are full-width characters and have to match exactly.
  EXPECT_EQ(Tips(engine, "Canvas/Login Tips"),
            std::vector<std::string>{"登录失败：refused by the local store login（1001）"});
  // A refused login is an ordinary outcome for the player to read, so it must not be logged as an
  // error.
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 0) << testing::PrintToString(log.Texts(Ember::LogLevel::Error));
}

}  // namespace
}  // namespace Vesmark
