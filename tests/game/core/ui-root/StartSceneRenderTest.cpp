// The shipped start scene drawn offscreen (SDL's offscreen driver, OpenGL on the software
// renderer, no X server) and looked at as a player would: the tab bar along the bottom with a
// label under each tab, the currency counters at the top with their amounts, the open page's
// title; and a tab switch that shows the new page on the very frame it happens. Regions and
// colours, never exact pixels.
#include <gtest/gtest.h>

#include <memory>

#include "engine/window/GameWindow.h"
#include "engine/window/PixelImage.h"
#include "tests/game/core/ui-root/UIRootFixture.h"
#include "tests/support/PictureChecks.h"

namespace Vesmark::Testing {
namespace {

using Ember::Color;
using Ember::PixelImage;
using Ember::Rect;
using Ember::Testing::InkFraction;
using Ember::Testing::Mean;
using Ember::Testing::PixelAt;

constexpr const char* kMenu = "UIGame/Canvas/Start UI/Menu Page";

class StartSceneRenderTest : public UIRootFixture {
 protected:
  static void SetUpTestSuite() { Ember::Testing::UseOffscreenDrivers(); }

  void Open() {
    window = Ember::Testing::OpenOffscreenWindow(engine, {540, 960});
    ASSERT_TRUE(window);
    ASSERT_NO_FATAL_FAILURE(LoadStart());
  }

  PixelImage Render(int frames) { return Ember::Testing::RenderFrames(engine, *window, frames); }

  Rect ScreenRectOf(const std::string& path) { return Ember::Testing::ScreenRectOf(engine, path); }

  // Glyphs in the box: some ink on the colour at its corner, but no solid block.
  void ExpectText(const PixelImage& image, const std::string& path) {
    SCOPED_TRACE(path);
    const Rect box = ScreenRectOf(path);
    ASSERT_GT(box.width, 4);
    ASSERT_GT(box.height, 4);
    const Color ground = PixelAt(image, {box.x + 1, box.y + 1});
    const float ink = InkFraction(image, box, ground);
    EXPECT_GT(ink, 0.01f) << "no glyph pixels";
    EXPECT_LT(ink, 0.7f) << "a solid block, not text";
  }

  // Closed before the engine goes.
  std::unique_ptr<Ember::GameWindow> window;
};

TEST_F(StartSceneRenderTest, TheMenuBarTheCountersAndThePageTitleAreOnScreen) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const PixelImage image = Render(30);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);

  // The tab bar spans the bottom edge and stands out from the page above it.
  const Rect bar = ScreenRectOf(std::string(kMenu) + "/Tab Bar");
  EXPECT_LE(bar.y, 1.0f);
  EXPECT_NEAR(bar.width, 540, 1.0f);
  EXPECT_LT(bar.height, 960 * 0.2f);
  const Rect page = ScreenRectOf("UIGame/Canvas/Start UI/Battle Page");
  EXPECT_GT(Mean(image, {page.x + 4, page.y + page.height / 2, 8, 8})
                .Distance(Mean(image, {bar.x + 4, bar.y + bar.height - 10, 8, 8})),
            0.05f)
      << "the tab bar does not stand out from the page";
  for (const char* tab : {"Tab Shop", "Tab Equip", "Tab Battle", "Tab Vehicle"})
    ExpectText(image, std::string(kMenu) + "/Tab Bar/" + tab + "/TEXT Nl");

  // Both counters sit in the top strip, their amounts readable.
  for (const char* counter : {"Gold Counter", "Develop Counter"}) {
    const std::string count = std::string(kMenu) + "/Top Bar/" + counter + "/Count";
    EXPECT_GT(ScreenRectOf(count).y, 960 * 0.85f) << counter;
    ExpectText(image, count);
  }
  ExpectText(image, "UIGame/Canvas/Start UI/Battle Page/Chapter Info/Area Name");
}

// The closing page must not be drawn over the opening one, not even for the switch's frame: the
// title strip of that frame is the one the new page keeps showing.
TEST_F(StartSceneRenderTest, ATabSwitchShowsTheNewPageOnItsFirstFrame) {
  ASSERT_NO_FATAL_FAILURE(Open());
  const PixelImage battle = Render(10);
  TabToggle(Menu().shopPageToggle).SetIsOn(true);
  const PixelImage switched = Render(1);
  const PixelImage settled = Render(10);
  // Where the shop page shows its title; the battle tab shows its chapter there.
  const Rect title = ScreenRectOf("UIGame/Canvas/Start UI/Shop Page/Title");
  EXPECT_GT(Mean(battle, title).Distance(Mean(settled, title)), 0.01f) << "the two titles look alike";
  EXPECT_LT(Mean(switched, title).Distance(Mean(settled, title)), 0.005f)
      << "the switch's frame still shows the page that closed";
}

}  // namespace
}  // namespace Vesmark::Testing
