// The shipped opening scene drawn offscreen (SDL's offscreen driver, OpenGL on the software
// renderer, no X server) on a first launch, checked the way a person would look at it: the
// consent dialog stands out from the background, its texts and the title behind it have glyphs,
// and the picture has the canvas's portrait shape. Never exact pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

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

  // Closed before the engine goes.
  std::unique_ptr<Ember::GameWindow> window;
};

TEST_F(OpeningSceneRenderTest, AFirstLaunchShowsTheConsentDialogWithItsTexts) {
  engine.GetModule<Ember::PlayerPreferences>().Open(fs, dataDir.Path());  // empty: a first launch
  Ember::WindowOptions options;
  options.size = {540, 960};
  options.vsync = false;
  std::string error;
  window = Ember::GameWindow::Open(engine, options, error);
  ASSERT_TRUE(window) << "the offscreen OpenGL window could not be opened: " << error;
  ASSERT_TRUE(engine.Scenes().LoadScene("SC Opening"));

  PixelImage image = Ember::Testing::RenderFrames(engine, *window, 90);  // past the title's appearing and the dialog's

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

}  // namespace
}  // namespace Vesmark
