// The game's one registration: every module's component types, each registered by exactly one
// module, and together everything the shipped scenes and templates name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/armament/ArmamentComponents.h"
#include "game/battle/BattleComponents.h"
#include "game/core/hub/HubComponents.h"
#include "game/core/level/LevelComponents.h"
#include "game/core/save/SaveComponents.h"
#include "game/core/ui-root/UIRootComponents.h"
#include "game/foundation/audio/AudioManagerComponents.h"
#include "game/foundation/base/FoundationComponents.h"
#include "game/foundation/device/DeviceComponents.h"
#include "game/foundation/fx/FXComponents.h"
#include "game/foundation/open/OpenComponents.h"
#include "game/foundation/sdk/SDKComponents.h"
#include "game/foundation/tween/TweenComponents.h"
#include "game/foundation/ui/UIKitComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/tutorial/TutorialComponents.h"
#include "tests/game/core/config/ConfigTestSupport.h"

namespace Vesmark {
namespace {

// Checks component registration from two sides. TypesOf runs a module's function against an empty
// registry, and the first test maps each returned name to its module, reports a name offered
// twice, and compares the collected names with what RegisterGameComponents yields. The second test
// fills one registry with engine and game types and looks up every type named in the shipped JSON
// documents. A new module needs a row in kModules as well as a call in RegisterGameComponents, or
// the two sets differ.
struct Module {
  const char* name;
  void (*registerComponents)(Ember::ComponentRegistry&);
};

// The row order has no effect on the set comparison; it only decides which module counts as the
// first owner of a name that two of them register.
const Module kModules[] = {
    {.name = "foundation/base", .registerComponents = RegisterFoundationComponents},
    {.name = "foundation/sdk", .registerComponents = RegisterSDKComponents},
    {.name = "foundation/audio", .registerComponents = RegisterAudioManagerComponents},
    {.name = "foundation/device", .registerComponents = RegisterDeviceComponents},
    {.name = "foundation/tween", .registerComponents = RegisterTweenComponents},
    {.name = "foundation/fx", .registerComponents = RegisterFXComponents},
    {.name = "foundation/ui", .registerComponents = RegisterUIKitComponents},
    {.name = "foundation/open", .registerComponents = RegisterOpenComponents},
    {.name = "core/save", .registerComponents = RegisterSaveComponents},
    {.name = "core/hub", .registerComponents = RegisterHubComponents},
    {.name = "core/ui-root", .registerComponents = RegisterUIRootComponents},
    {.name = "core/level", .registerComponents = RegisterLevelComponents},
    {.name = "armament", .registerComponents = RegisterArmamentComponents},
    {.name = "battle", .registerComponents = RegisterBattleComponents},
    {.name = "shop", .registerComponents = RegisterShopComponents},
    {.name = "tutorial", .registerComponents = RegisterTutorialComponents},
};

std::vector<std::string> TypesOf(void (*registerComponents)(Ember::ComponentRegistry&)) {
  // A registry of its own for each call keeps the names of one module from mixing with those of
  // the module run before it.
  Ember::ComponentRegistry registry;
  registerComponents(registry);
  return registry.TypeNames();
}

TEST(GameComponents, EachTypeBelongsToOneModuleAndTheGameRegistersEveryModule) {
  std::map<std::string, std::string> owner;
  for (const Module& module : kModules) {
    std::vector<std::string> types = TypesOf(module.registerComponents);
    // A module without types would add nothing to either set below, so the comparison alone could
    // not notice it.
    EXPECT_FALSE(types.empty()) << module.name << " registers nothing";
    for (const std::string& type : types) {
      // emplace leaves an existing entry alone, so on a duplicate the iterator still points at the
      // first owner and the message can name both modules.
      auto [it, added] = owner.emplace(type, module.name);
      EXPECT_TRUE(added) << type << " is registered by " << it->second << " and by " << module.name;
    }
  }
  std::set<std::string> byModules;
  for (const auto& [type, module] : owner) byModules.insert(type);
  std::vector<std::string> game = TypesOf(RegisterGameComponents);
  // Comparing sets ignores order and repeats; repeats between modules are already reported by the
  // loop above.
  EXPECT_EQ(std::set<std::string>(game.begin(), game.end()), byModules)
      << "RegisterGameComponents must call every module's registration (and only those)";
}

// Every object's components, children and template overrides included.
void CollectTypes(const nlohmann::json& node, std::set<std::string>& types) {
  if (node.is_object()) {
    if (auto it = node.find("components"); it != node.end() && it->is_array())
      for (const auto& component : *it)
        if (component.is_object() && component.contains("type")) types.insert(component["type"].get<std::string>());
    // This walks every value, the components array included, so types nested inside a component's
    // own fields are found too. Plain values and null match neither branch and end the recursion.
    for (const auto& [key, value] : node.items()) CollectTypes(value, types);
  } else if (node.is_array()) {
    for (const auto& value : node) CollectTypes(value, types);
  }
}

TEST(GameComponents, EveryTypeTheShippedScenesAndTemplatesNameIsRegistered) {
  Ember::ComponentRegistry registry;
  Ember::RegisterEngineComponents(registry);
  RegisterGameComponents(registry);
  std::set<std::string> named;
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : std::filesystem::directory_iterator(Testing::ShippedContentDir() / folder))
      if (entry.path().extension() == ".json") CollectTypes(Testing::ReadJsonFile(entry.path()), named);
  // Without this check an empty set would let the loop below pass without looking up a single
  // type.
  ASSERT_TRUE(named.contains("GameManager")) << "the start scene's hub is among the shipped content";
  // EXPECT keeps the loop going, so one run lists all the unregistered names.
  for (const std::string& type : named) EXPECT_NE(registry.Find(type), nullptr) << type;
}

}  // namespace
}  // namespace Vesmark
