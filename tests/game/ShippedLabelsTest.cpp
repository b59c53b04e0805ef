// Every label of every shipped scene and template shows its whole text in its box, measured with
// the font the window draws with (see engine/ui/LabelFit.h for what counts as cut off). A
// failure names the file, the object, the text and the sizes: make the box fit the text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "tests/game/core/config/ConfigTestSupport.h"
#include "tests/support/DocumentLabels.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RealFont.h"

namespace Vesmark {
namespace {

// Every test of this program measures with the real font or fails saying it is missing.
[[maybe_unused]] ::testing::Environment* const kRealFont =
    ::testing::AddGlobalTestEnvironment(new Ember::Testing::RealFontRequired);

class ShippedLabels : public Ember::Testing::StateFixture {
 protected:
  ShippedLabels() {
    Ember::RegisterEngineComponents(Ember::ComponentRegistry::Global());
    RegisterGameComponents(Ember::ComponentRegistry::Global());
  }
};

TEST_F(ShippedLabels, NoSceneOrTemplateCutsOffALabelsText) {
  const auto content = Testing::ShippedContentDir();
  const std::vector<std::string> scenes = Ember::Testing::DocumentNames(content, "scenes");
  ASSERT_NE(std::find(scenes.begin(), scenes.end(), "SC Opening"), scenes.end()) << "the shipped scenes are read";
  for (const std::string& scene : scenes)
    for (const std::string& cut : Ember::Testing::CutOffLabelsInScene(content, scene)) ADD_FAILURE() << cut;
  for (const std::string& name : Ember::Testing::DocumentNames(content, "templates"))
    for (const std::string& cut : Ember::Testing::CutOffLabelsInTemplate(content, name)) ADD_FAILURE() << cut;
}

}  // namespace
}  // namespace Vesmark
