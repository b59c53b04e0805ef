// The shipped opening scene drawn offscreen (SDL's offscreen driver, OpenGL on the software
// renderer, no X server) on a first launch, checked the way a person would look at it: the
// consent dialog stands out from the background, its texts and the title behind it have glyphs,
// and the picture has the canvas's portrait shape. Never exact pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/store/FileSystem.h"
#include "engine/store/PlayerPreferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/GameWindow.h"
#include "engine/window/Letterbox.h"
#include "engine/window/PixelImage.h"
#include "game/foundation/open/OpenComponents.h"
#include "game/foundation/open/OpenManager.h"
#include "game/foundation/sdk/SDKComponents.h"
#include "game/foundation/sdk/SDKManager.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIKitComponents.h"
#include "tests/support/PictureChecks.h"
#include "tests/support/TempFolder.h"

namespace Vesmark {
namespace {

using Ember::Color;
using Ember::PixelImage;
using Ember::Rect;

using Ember::Testing::InkFraction;
using Ember::Testing::Mean;

// The log and the preferences' folder and file system: made before the engine, gone after it.
struct OpeningFiles {
  Ember::LogCapture log;
  Ember::Testing::TempFolder dataDir;
  Ember::RealFileSystem fs;
};

class OpeningSceneRenderTest : protected OpeningFiles, public Ember::Testing::EngineFixture {
 protected:
  OpeningSceneRenderTest() : EngineFixture({.seed = 1, .contentDir = VESMARK_CONTENT_DIR}) {
    auto& registry = Ember::ComponentRegistry::Global();
    Ember::RegisterEngineComponents(registry);
    RegisterSDKComponents(registry);
    RegisterTweenComponents(registry);
    RegisterUIKitComponents(registry);
    RegisterOpenComponents(registry);
  }
  static void SetUpTestSuite() { Ember::Testing::UseOffscreenDrivers(); }

  Rect ScreenRectOf(const char* path) { return Ember::Testing::ScreenRectOf(engine, path); }

  // A first launch in an offscreen window of `size`, shown until the title and the dialog have
  // appeared; the last frame's picture.
  PixelImage FirstLaunch(Ember::Vec2 size) {
    engine.GetModule<Ember::PlayerPreferences>().Open(fs, dataDir.Path());  // empty: a first launch
    Ember::WindowOptions options;
    options.size = size;
    options.vsync = false;
    std::string error;
    window = Ember::GameWindow::Open(engine, options, error);
    EXPECT_TRUE(window) << "the offscreen OpenGL window could not be opened: " << error;
    if (!window) return {};
    EXPECT_TRUE(engine.Scenes().LoadScene("SC Opening"));
    return Ember::Testing::RenderFrames(engine, *window, 90);  // past the title's appearing and the dialog's
  }

  // Closed before the engine goes.
  std::unique_ptr<Ember::GameWindow> window;
};

TEST_F(OpeningSceneRenderTest, AFirstLaunchShowsTheConsentDialogWithItsTexts) {
  PixelImage image = FirstLaunch({540, 960});
  ASSERT_TRUE(window);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  Ember::Vec2 canvas = engine.Find("Canvas")->GetComponent<Ember::Canvas>()->CanvasSize();
  EXPECT_NEAR(static_cast<float>(image.width) / static_cast<float>(image.height), canvas.x / canvas.y, 0.005f);

  const Ember::Testing::Average background = Mean(image, {2, 2, 6, 6});
  const Rect panel = ScreenRectOf("Canvas/Privacy Dialog/Panel");
  ASSERT_GT(panel.width, 100);
  const Ember::Testing::Average paper = Mean(image, {panel.x + 4, panel.y + panel.height - 10, 6, 6});
  EXPECT_GT(paper.Distance(background), 0.6f) << "the dialog does not stand out from the background";

  for (const char* text : {"Canvas/Privacy Dialog/Panel/Title", "Canvas/Privacy Dialog/Panel/Terms",
                           "Canvas/Privacy Dialog/Panel/Agree/Label"}) {
    SCOPED_TRACE(text);
    const Rect box = ScreenRectOf(text);
    const Color ground = Ember::Testing::PixelAt(image, {box.x + 1, box.y + 1});
    const float ink = InkFraction(image, box, ground);
    EXPECT_GT(ink, 0.01f) << "no glyph pixels";
    EXPECT_LT(ink, 0.6f) << "a solid block, not text";
  }
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 0);

  // Behind the dialog, the title and subtitle are drawn whole: their boxes hold a line of the
  // real font (a box shorter than its line shows nothing at all).
  engine.Find("Canvas/Privacy Dialog")->SetActive(false);
  image = Ember::Testing::RenderFrames(engine, *window, 1);
  for (const char* text : {"Canvas/Main Area/Title Art/Title", "Canvas/Main Area/Title Art/Subtitle"}) {
    SCOPED_TRACE(text);
    const Rect box = ScreenRectOf(text);
    const Color ground = Ember::Testing::PixelAt(image, {box.x + 1, box.y + 1});
    EXPECT_GT(InkFraction(image, box, ground), 0.02f) << "no glyph pixels";
  }
}

TEST_F(OpeningSceneRenderTest, ALandscapeScreenshotHoldsBothConsentButtons) {
  const PixelImage image = FirstLaunch({1920, 1080});
  ASSERT_TRUE(window);
  ASSERT_EQ(image.width, 1920);
  ASSERT_EQ(image.height, 1080);
  const Ember::Letterbox box = window->Picture();
  ASSERT_EQ(box.height, 1080);
  ASSERT_LT(box.width, 1920) << "a landscape window shows the portrait picture with bars";

  const Color black{0, 0, 0, 1};
  EXPECT_LT(InkFraction(image, {0, 0, static_cast<float>(box.x) - 1, 1080}, black), 0.001f) << "the left bar";
  for (const char* button : {"Canvas/Privacy Dialog/Panel/Agree", "Canvas/Privacy Dialog/Panel/Refuse"}) {
    SCOPED_TRACE(button);
    const Rect screen = ScreenRectOf(button);
    ASSERT_GT(screen.width, 20);
    // The button's place in the screenshot: its screen rectangle moved into the box.
    const Rect shot{screen.x + static_cast<float>(box.x), screen.y, screen.width, screen.height};
    EXPECT_GE(shot.x, static_cast<float>(box.x));
    EXPECT_LE(shot.x + shot.width, static_cast<float>(box.x + box.width));
    EXPECT_GE(shot.y, 0);
    EXPECT_LE(shot.y + shot.height, 1080);
    // ... and it is drawn there: the button's face, not the bars' black.
    EXPECT_GT(InkFraction(image, Ember::Testing::Inset(shot, 3), black), 0.8f);
  }
  EXPECT_EQ(log.Count(Ember::LogLevel::Error), 0);
}

}  // namespace
}  // namespace Vesmark
