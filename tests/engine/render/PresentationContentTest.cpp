// The presentation components as content documents write them: every type registers with its
// fields, a scene sets them (references, enums by number, bursts and curves included), and bad
// values fail the load with a line naming the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/Impulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Curve.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/track/SplineFollower.h"
#include "engine/track/SplinePath.h"
#include "engine/track/TrackComponents.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/support/EngineFixture.h"

namespace Ember {
namespace {

using nlohmann::json;

// A game-side component with a curve field, the way gameplay code will tune fall-offs.
class Falloff : public Component {
  // Scene documents use the name given here, TestFalloff, while C++ code asks for the class,
  // Falloff.
  EMBER_COMPONENT(TestFalloff)
 public:
  static void Fields(FieldList<Falloff>& f) { f.Add("byDistance", &Falloff::byDistance); }
  Curve byDistance;
};

// The modules that make up presentation: tracks, cameras, animation and rendering.
void RegisterPresentation(ComponentRegistry& registry) {
  // Each call adds to the registry it is handed, so the same helper fills both the global registry
  // that scene loading uses and the empty one that the registration test inspects.
  RegisterTrackComponents(registry);
  RegisterCameraComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterRenderComponents(registry);
}

class PresentationContent : protected Testing::OwnContent, public Testing::EngineFixture {
 protected:
  // The content folder must exist before the engine options are made from its path, which the
  // order of the bases ensures. The constructor runs for each test, so when several run in one
  // process the global registry is handed types it already holds.
  PresentationContent() : EngineFixture(Options(content.Path())) {
    RegisterPresentation(ComponentRegistry::Global());
    ComponentRegistry::Global().Register<Falloff>();
  }
  static EngineOptions Options(const std::filesystem::path& dir) {
    EngineOptions o;
    o.contentDir = dir;
    return o;
  }
  // Wraps the objects in a scene document, writes it under the name Level and loads it. The result
  // is false when the load fails, which the bad-value test depends on.
  bool Load(const json& objects) {
    content.WriteScene("Level", {{"objects", objects}});
    return engine.Scenes().LoadScene("Level");
  }
};

TEST(PresentationRegistration, RegistersEveryTypeWithItsFields) {
  // A registry of its own, not the global one: the fixture adds TestFalloff there, which would
  // upset the count.
  ComponentRegistry registry;
  RegisterPresentation(registry);
  struct Registered {
    std::string type;
    std::string fields;  // in the order documents may write them
  };
  // Field lists are compared as whole strings, so adding, renaming or reordering a field has to be
  // repeated here.
  const std::vector<Registered> expected = {
      {.type = "SplinePath", .fields = "points, closed"},
      {.type = "SplineFollower", .fields = "path, speed, follow, distance, endBehaviour, faceDirection, up"},
      {.type = "Camera",
       .fields = "fieldOfView, nearClip, farClip, orthographic, orthographicSize, backgroundColor, depth, cullingMask, "
                 "renderType, stack"},
      {.type = "VirtualCamera",
       .fields =
           "name, priority, follow, lookAt, followOffset, offsetInTargetSpace, damping, lookAtDamping, fieldOfView"},
      {.type = "ImpulseSource", .fields = "channel, amplitude, duration, frequency"},
      {.type = "ImpulseListener", .fields = "gain, channels"},
      {.type = "Animator", .fields = "state, speed"},
      {.type = "MeshRenderer", .fields = "mesh, vertices, material, overrideColor, color, alpha"},
      {.type = "LineRenderer", .fields = "points, startWidth, endWidth, widthMultiplier, color, useWorldSpace, loop"},
      {.type = "ParticleSystem",
       .fields =
           "duration, looping, playOnAwake, startLifetime, startSpeed, startSize, startColor, emission, emissionRate, "
           "bursts, "
           "maxParticles, gravityModifier, shape, coneAngle, simulationSpeed"},
      {.type = "Light", .fields = "type, color, intensity, range"},
      {.type = "Outline", .fields = "color, width"},
  };
  // The lookups below would miss an extra type; the count catches it.
  EXPECT_EQ(registry.Count(), static_cast<int>(expected.size()));
  for (const Registered& e : expected) {
    const ComponentType* type = registry.Find(e.type);
    // Stops the test on a missing type, since the next line reads through the pointer.
    ASSERT_NE(type, nullptr) << e.type;
    EXPECT_EQ(type->FieldNames(), e.fields) << e.type;
  }
}

TEST_F(PresentationContent, SceneSetsTheAuthoredFields) {
  LogCapture log;
  // Main Camera refers to UI Camera, which comes later in the list, so references may point
  // forward. Track gives no points and takes its path from its two children. Fields that are left
  // out keep their defaults.
  const json objects = json::parse(R"([
    {"name": "Track", "components": [{"type": "SplinePath"}],
     "children": [{"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [0, 0, 20]}]},
    {"name": "Convoy", "components": [{"type": "SplineFollower",
      "fields": {"path": {"ref": "Track"}, "speed": 4, "distance": 5, "endBehaviour": 2}}]},
    {"name": "Main Camera", "tag": "MainCamera",
     "components": [{"type": "Camera", "fields": {"fieldOfView": 40, "orthographic": true, "cullingMask": 5,
                                                  "stack": [{"ref": "UI Camera"}]}}]},
    {"name": "UI Camera", "components": [{"type": "Camera", "fields": {"renderType": 1, "depth": -5}}]},
    {"name": "Chase", "components": [
      {"type": "VirtualCamera", "fields": {"name": "chase", "priority": 20, "follow": {"ref": "Convoy"},
                                           "followOffset": [0, 8, -6]}},
      {"type": "ImpulseListener", "fields": {"gain": 0.5, "channels": ["blast"]}}]},
    {"name": "Effects", "components": [
      {"type": "ParticleSystem", "fields": {"bursts": [{"time": 0, "count": 12}, {"time": 0.5, "count": [3, 6]}],
                                            "emissionRate": 0, "shape": 0, "startColor": "#FF0000",
                                            "startSpeed": [2, 3]}},
      {"type": "LineRenderer", "fields": {"points": [[0, 0, 0], [1, 0, 0]], "widthMultiplier": 0.2, "loop": true,
                                          "useWorldSpace": false}},
      {"type": "Animator", "fields": {"state": "Idle", "speed": 1.5}},
      {"type": "MeshRenderer", "fields": {"mesh": 1, "material": "", "overrideColor": true, "color": [0, 0, 1]}},
      {"type": "TestFalloff", "fields": {"byDistance": {"keys": [[0, 1], [10, 0]]}}}]}
  ])");
  // On failure this prints the last captured line; everything below needs the loaded objects.
  ASSERT_TRUE(Load(objects)) << (log.Lines().empty() ? "" : log.Lines().back().text);

  auto* path = ContentTest::Need(engine.Find("Track")).GetComponent<SplinePath>();
  // P0 and P1 are 20 apart along z, so a length of 20 shows that the children became the path.
  EXPECT_NEAR(path->Length(), 20, 1e-3f);
  auto* follower = ContentTest::Need(engine.Find("Convoy")).GetComponent<SplineFollower>();
  EXPECT_EQ(follower->path.Get(), path);
  EXPECT_EQ(follower->endBehaviour, SplineEndBehaviour::PingPong);
  EXPECT_FLOAT_EQ(follower->Distance(), 5);

  Camera* main = Camera::Main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetGameObject().Name(), "Main Camera");
  EXPECT_TRUE(main->orthographic);
  // 5 is binary 101, so bits 0 and 2 are set.
  EXPECT_EQ(main->cullingMask, 5u);
  Camera* ui = ContentTest::Need(engine.Find("UI Camera")).GetComponent<Camera>();
  EXPECT_EQ(ui->renderType, CameraRenderType::Overlay);
  EXPECT_EQ(main->StackedCameras(), std::vector<Camera*>{ui});

  auto& chase = ContentTest::Need(engine.Find("Chase"));
  // The field says chase and the object is called Chase, so the lower-case result shows that the
  // field is what counts.
  EXPECT_EQ(chase.GetComponent<VirtualCamera>()->CameraName(), "chase");
  EXPECT_FLOAT_EQ(chase.GetComponent<ImpulseListener>()->gain, 0.5f);

  auto& effects = ContentTest::Need(engine.Find("Effects"));
  auto* ps = effects.GetComponent<ParticleSystem>();
  // A plain count gives a burst of exactly that number, and a pair gives a range, here 3 to 6.
  EXPECT_EQ(ps->bursts, (std::vector<ParticleBurst>{{0, 12}, {0.5f, 3, 6}}));
  EXPECT_EQ(ps->startSpeed, ParticleValue::Range(2, 3));
  auto* line = effects.GetComponent<LineRenderer>();
  // The document sets no startWidth, so the default 0.1 stands and the multiplier makes it 0.02.
  EXPECT_FLOAT_EQ(line->WidthAt(0), 0.1f * 0.2f);
  EXPECT_TRUE(line->loop);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_EQ(ps->shape, ParticleShape::Sphere);
  EXPECT_EQ(effects.GetComponent<Animator>()->CurrentState(), "Idle");
  EXPECT_FLOAT_EQ(effects.GetComponent<Animator>()->Speed(), 1.5f);
  auto* mesh = effects.GetComponent<MeshRenderer>();
  EXPECT_EQ(mesh->mesh, PrimitiveMesh::Sphere);
  // overrideColor lets the colour replace the default material's; three numbers leave alpha at 1.
  EXPECT_EQ(mesh->EffectiveColor(), (Color{0, 0, 1, 1}));
  // The curve falls from 1 at distance 0 to 0 at 10, so a quarter of the way along it is 0.75.
  EXPECT_NEAR(effects.GetComponent<Falloff>()->byDistance.Evaluate(2.5f), 0.75f, 1e-5f);

  // One frame on, the rig and the systems run from what the document set.
  Frames(1);
  EXPECT_NEAR(follower->Distance(), 5 + 4 / 60.0f, 1e-4f);
  // The track runs along z from the origin, so the follower's z is its distance, and the offset
  // puts the camera 6 behind: about 5.067 - 6 = -0.933. The match needs the follower to move
  // before the camera is placed in the same frame; the other order would leave the camera one
  // step, about 0.067, off.
  EXPECT_NEAR(main->GetTransform().Position().z, follower->Distance() - 6, 1e-3f);
  // These come from the burst at time 0 alone, as the rate is 0 and the next burst is at 0.5 s.
  EXPECT_EQ(ps->ParticleCount(), 12);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PresentationContent, BadValuesFailTheLoadNamingTheField) {
  struct Case {
    const char* component;
    const char* fields;
    const char* fragment;
  };
  // Each entry is valid JSON with one fault: a fractional count, an unknown key, curve times
  // running from 1 back to 0, a negative mask, a range with its larger end first, three numbers
  // where a range has two, an unknown key beside a curve, or a multiplier without one.
  const std::vector<Case> cases = {
      {.component = "ParticleSystem",
       .fields = R"({"bursts": [{"time": 0, "count": 2.5}]})",
       .fragment = "field \"bursts\": element 0: expected a burst"},
      {.component = "ParticleSystem",
       .fields = R"({"bursts": [{"when": 0, "count": 2}]})",
       .fragment = "unknown key \"when\""},
      {.component = "TestFalloff",
       .fields = R"({"byDistance": {"keys": [[1, 0], [0, 1]]}})",
       .fragment = "field \"byDistance\": expected a curve"},
      {.component = "Camera", .fields = R"({"cullingMask": -1})", .fragment = "field \"cullingMask\""},
      {.component = "ParticleSystem",
       .fields = R"({"bursts": [{"time": 0, "count": [5, 2]}]})",
       .fragment = "runs backwards"},
      {.component = "ParticleSystem",
       .fields = R"({"startSpeed": [1, 2, 3]})",
       .fragment = "field \"startSpeed\": expected a number, a range"},
      {.component = "ParticleSystem",
       .fields = R"({"emissionRate": {"curve": {"keys": [[0, 1]]}, "scale": 2}})",
       .fragment = "unknown key \"scale\""},
      {.component = "ParticleSystem",
       .fields = R"({"emissionRate": {"multiplier": 2}})",
       .fragment = "\"curve\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // A fresh capture per case, so the single error expected below belongs to this load.
    LogCapture log;
    // nlohmann turns a braced list of pairs that start with a string into an object, so the inner
    // braces make objects; json::array is spelled out where a one-element list has to stay an
    // array.
    json objects =
        json::array({{{"name", "Thing"},
                      {"components", json::array({{{"type", c.component}, {"fields", json::parse(c.fields)}}})}}});
    EXPECT_FALSE(Load(objects));
    // Also guards front() below, which needs at least one line.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string line = log.Texts(LogLevel::Error).front();
    EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
    EXPECT_NE(line.find("\"Thing\""), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace Ember
