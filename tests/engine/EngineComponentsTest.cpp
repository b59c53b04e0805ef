// Every engine component type is registered by the module it belongs to, and the engine's one
// registration registers each of them once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineComponents.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/console/ConsoleComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/pool/PoolComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/track/TrackComponents.h"
#include "engine/ui/UiComponents.h"

namespace Ember {
namespace {

// Pairs a module's registration function with the names it must produce. The list is compared
// whole with TypeNames(), so both its order and its length count.
struct ModuleRegistration {
  const char* module;
  void (*registerTypes)(ComponentRegistry&);
  std::vector<std::string> types;  // sorted
};

// The table both tests read, built once on the first call. A new component type goes into its
// module's row at its sorted place, or both tests fail. A whole new module without a row is
// noticed only by the combined test, since the other one walks just the rows listed here.
const std::vector<ModuleRegistration>& Modules() {
  static const std::vector<ModuleRegistration> modules = {
      {.module = "pool", .registerTypes = RegisterPoolComponents, .types = {"ObjectPool"}},
      {.module = "console", .registerTypes = RegisterConsoleComponents, .types = {"DeveloperConsole"}},
      {.module = "physics",
       .registerTypes = RegisterPhysicsComponents,
       .types = {"BoxCollider", "CapsuleCollider", "MeshCollider", "Rigidbody", "SphereCollider"}},
      {.module = "track", .registerTypes = RegisterTrackComponents, .types = {"SplineFollower", "SplinePath"}},
      {.module = "navigation",
       .registerTypes = RegisterNavigationComponents,
       .types = {"NavMeshAgent", "NavMeshSurface"}},
      {.module = "camera",
       .registerTypes = RegisterCameraComponents,
       .types = {"Camera", "ImpulseListener", "ImpulseSource", "VirtualCamera"}},
      {.module = "animation", .registerTypes = RegisterAnimationComponents, .types = {"Animator"}},
      {.module = "render",
       .registerTypes = RegisterRenderComponents,
       .types = {"Light", "LineRenderer", "MeshRenderer", "Outline", "ParticleSystem"}},
      {.module = "ui",
       .registerTypes = RegisterUiComponents,
       .types = {"Button",
                 "Canvas",
                 "CanvasGroup",
                 "ContentSizeFitter",
                 "Dropdown",
                 "EventSystemHost",
                 "GridLayoutGroup",
                 "HorizontalLayoutGroup",
                 "Image",
                 "InputField",
                 "Label",
                 "LayoutElement",
                 "Mask",
                 "RectMask2D",
                 "RectTransform",
                 "ScrollRect",
                 "Selectable",
                 "Slider",
                 "Toggle",
                 "ToggleGroup",
                 "VerticalLayoutGroup"}},
      {.module = "audio", .registerTypes = RegisterAudioComponents, .types = {"AudioListener", "AudioSource"}},
  };
  return modules;
}

TEST(ModuleComponents, EachModuleRegistersItsOwnTypes) {
  for (const ModuleRegistration& m : Modules()) {
    // Each module gets an empty registry, so a type registered by the wrong module shows up as an
    // extra name there and as a missing one in its own row.
    ComponentRegistry registry;
    m.registerTypes(registry);
    EXPECT_EQ(registry.TypeNames(), m.types) << m.module;
  }
}

TEST(EngineComponents, RegistersEveryModulesTypesOnceAndAgainWithoutError) {
  std::vector<std::string> expected;
  for (const ModuleRegistration& m : Modules()) expected.insert(expected.end(), m.types.begin(), m.types.end());
  // The rows are sorted one by one but joined in module order: the list starts with ObjectPool
  // before this sort and with Animator after it. Sorting keeps duplicates, so a name listed in two
  // rows would stay twice in the expected list.
  std::sort(expected.begin(), expected.end());

  // The capture starts before the first registration, so an error from either call is heard.
  LogCapture log;
  ComponentRegistry registry;
  RegisterEngineComponents(registry);
  RegisterEngineComponents(registry);  // as every test fixture and the app's start-up may
  EXPECT_EQ(registry.TypeNames(), expected);
  // Comparing the texts with an empty list, not just their count, makes a failure print the errors
  // themselves.
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
}  // namespace Ember
