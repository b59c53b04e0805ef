// The real font's metrics, and the UI measuring with them.
#include <gtest/gtest.h>

#include "engine/ui/FontMetrics.h"
#include "engine/ui/Label.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/RealFont.h"

namespace Ember {
namespace {

// Every test of this program measures with the real font or fails saying it is missing.
[[maybe_unused]] ::testing::Environment* const kRealFont =
    ::testing::AddGlobalTestEnvironment(new Testing::RealFontRequired);

std::unique_ptr<FontMetrics> OpenInstalled() {
  std::string error;
  auto fonts = FontMetrics::Open(FontFiles{}, error);
  EXPECT_TRUE(fonts) << error;
  return fonts;
}

TEST(FontMetrics, MeasuresTheNotoCjkFaceAsItIsDrawn) {
  auto fonts = OpenInstalled();
  ASSERT_TRUE(fonts);
  // Ideographs are one em wide; Latin capitals narrower; bold wider than regular.
  EXPECT_FLOAT_EQ(fonts->Advance(U'钢', "", 56, false, false), 56);
  EXPECT_LT(fonts->Advance(U'V', "", 56, false, false), 56 * 0.75f);
  EXPECT_GT(fonts->Advance(U'V', "", 56, true, false), fonts->Advance(U'V', "", 56, false, false));
  EXPECT_FLOAT_EQ(fonts->Advance(U'\t', "", 56, false, false), fonts->Advance(U' ', "", 56, false, false));
  // A line of this face is much taller than 1.2 font sizes: boxes sized by that estimate were
  // too short to show a single line.
  EXPECT_GT(fonts->LineHeight("", 120), 120 * 1.4f);
  EXPECT_LT(fonts->LineHeight("", 120), 120 * 1.5f);
  EXPECT_NEAR(fonts->LineHeight("", 60), fonts->LineHeight("", 120) / 2, 1e-3f);
  EXPECT_GT(fonts->Ascent(120), 120 * 0.9f);
  EXPECT_LT(fonts->Ascent(120), fonts->LineHeight("", 120));
}

TEST(FontMetrics, AMissingFontSaysWhatToInstallAndAMissingBoldIsEmboldened) {
  std::string error;
  EXPECT_EQ(FontMetrics::Open(FontFiles{.regular = "/no/such/NotoSansCJK-Regular.ttc"}, error), nullptr);
  EXPECT_NE(error.find("/no/such/NotoSansCJK-Regular.ttc"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-noto-cjk"), std::string::npos) << error;

  auto installed = OpenInstalled();
  auto noBold = FontMetrics::Open(FontFiles{.bold = "/no/such/bold.ttc"}, error);
  ASSERT_TRUE(installed && noBold) << error;
  EXPECT_TRUE(installed->HasBoldFile());
  EXPECT_FALSE(noBold->HasBoldFile());
  EXPECT_GT(noBold->Advance(U'V', "", 64, true, false), noBold->Advance(U'V', "", 64, false, false));
  EXPECT_FLOAT_EQ(noBold->Advance(U'V', "", 64, false, false), installed->Advance(U'V', "", 64, false, false));
}

class UiFontTest : public UiTest::UiFixture {};

TEST_F(UiFontTest, LabelsMeasureWithTheRealFontHeadless) {
  ASSERT_NE(ui.Fonts(), nullptr) << ui.FontError();
  EXPECT_EQ(&ui.GetTextMeasurer(), ui.Fonts());
  RectTransform& box = Box("Title", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {800, 160});
  auto* title = box.GetGameObject().AddComponent<Label>();
  title->SetFontSize(120);
  title->SetText("VESMARK");
  // One line of 120 px needs more than 160: a truncating box of that height shows nothing.
  EXPECT_NEAR(title->PreferredHeight(), ui.Fonts()->LineHeight("", 120), 1e-3f);
  EXPECT_TRUE(title->Lines().empty());
  box.SetSizeDelta({800, 180});
  EXPECT_EQ(title->Lines(), std::vector<std::string>{"VESMARK"});
}

}  // namespace
}  // namespace Ember
