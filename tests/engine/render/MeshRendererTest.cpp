/*
 * Tests how renderers, lines, lights and outlines behave as components of a running engine. One
 * fixture writes material files into a folder of its own and reads them back through
 * MaterialLibrary, by name or through a renderer that names a material, while a LogCapture records
 * what was reported. The other needs no content: its tests change transforms and component
 * settings, then check the computed bounds, widths and reach, or the lists RenderWorld keeps as
 * components come and go. One test stands apart and reads the shipped material folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/content/ContentTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VecExpectations.h"

namespace Ember {
namespace {

using Testing::ExpectNear;

// An engine over a content folder of the test's own, with a few material files.
class MaterialTest : protected Testing::OwnContent, public Testing::EngineFixture {
 protected:
  // Bases are built in the order they are listed, so the folder exists before its path goes to
  // EngineFixture. The files are written in the body, after both bases, and the tests then ask for
  // them by name.
  MaterialTest() : EngineFixture(Options(content.Path())) {
    std::filesystem::create_directories(content.Path() / "materials");
    content.Write("materials/Hull.json", R"({"color": [0.8, 0.2, 0.2], "emission": "#FF8000"})");
    content.Write("materials/Glass.json", R"({"color": "#80C0FF", "alpha": 0.25})");
    content.Write("materials/Odd.json", R"({"color": "red", "transparent": true, "shine": 3})");
    content.Write("materials/Broken.json", R"({"color": )");
  }
  static EngineOptions Options(const std::filesystem::path& dir) {
    EngineOptions o;
    o.contentDir = dir;
    return o;
  }
  MeshRenderer* MakeRenderer(const std::string& material) {
    auto* r = engine.CreateObject("Thing")->AddComponent<MeshRenderer>();
    r->SetMaterial(material);
    return r;
  }
};

TEST_F(MaterialTest, ReadsNamedMaterialFiles) {
  LogCapture log;
  const Material& hull = engine.GetModule<MaterialLibrary>().Get("Hull");
  EXPECT_FALSE(hull.isDefault);
  EXPECT_FLOAT_EQ(hull.color.r, 0.8f);
  EXPECT_FLOAT_EQ(hull.color.a, 1);
  EXPECT_FALSE(hull.transparent);
  // In #FF8000 the green byte is 0x80, which is 128, so the channel reads 128/255, about 0.502.
  EXPECT_FLOAT_EQ(hull.emission.g, 128 / 255.0f);

  const Material& glass = engine.GetModule<MaterialLibrary>().Get("Glass");
  EXPECT_FLOAT_EQ(glass.color.a, 0.25f);
  EXPECT_TRUE(glass.transparent) << "an alpha below one makes it transparent unless told otherwise";
  EXPECT_EQ(log.Lines().size(), 0u);
  // Equal addresses mean the second lookup returned the same object, and that reading Glass in
  // between did not move it.
  EXPECT_EQ(&engine.GetModule<MaterialLibrary>().Get("Hull"), &hull) << "resolved once";
}

TEST_F(MaterialTest, MissingMaterialLogsOneLineAndFallsBack) {
  LogCapture log;
  MeshRenderer* a = MakeRenderer("Chrome");
  MeshRenderer* b = MakeRenderer("Chrome");
  EXPECT_TRUE(a->GetMaterial().isDefault);
  EXPECT_EQ(a->EffectiveColor(), Color::White());
  EXPECT_TRUE(b->GetMaterial().isDefault);
  // Both renderers have already met the missing file; asking once more must not add a line to the
  // count below.
  a->GetMaterial();
  // One line, naming the file, who asked (object and field) and the name.
  ASSERT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("materials/Chrome.json"));
  EXPECT_TRUE(log.Contains("\"Thing\" MeshRenderer field \"material\""));
  EXPECT_TRUE(log.Contains("material \"Chrome\""));
  EXPECT_EQ(log.Lines().size(), 1u);
  // The fallback is a stand-in with the name asked for, so the renderer still knows its material.
  EXPECT_EQ(a->GetMaterial().name, "Chrome");
  EXPECT_EQ(a->GetMaterial().color, engine.GetModule<MaterialLibrary>().Default().color);

  // No name is the default material, quietly.
  EXPECT_TRUE(MakeRenderer("")->GetMaterial().isDefault);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(MaterialTest, BadFilesAndValuesLogAndKeepDefaults) {
  LogCapture log;
  const Material& odd = engine.GetModule<MaterialLibrary>().Get("Odd");
  EXPECT_EQ(odd.color, Color::White()) << "the bad colour keeps its default";
  // White has alpha 1, which alone would leave the material opaque, so this can only come from the
  // file's transparent key.
  EXPECT_TRUE(odd.transparent) << "the good keys still apply";
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("field \"color\""));
  EXPECT_TRUE(log.Contains("\"red\""));
  EXPECT_TRUE(log.Contains("unknown field \"shine\""));

  // A file that does not parse: the reader's line, then what it costs.
  log.Clear();
  EXPECT_TRUE(engine.GetModule<MaterialLibrary>().Get("Broken").isDefault);
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("Broken.json"));
  EXPECT_TRUE(log.Contains("using the default material"));

  // A name that would leave the materials folder is refused without touching the file system.
  content.Write("secret.json", R"({"color": [0, 0, 0]})");
  log.Clear();
  // The first two names lead to secret.json, which really exists, so a path that slipped through
  // would load and isDefault would be false. The last two cover a bare parent reference and a
  // backslash.
  for (const char* name : {"../secret", "sub/../../secret", "..", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(engine.GetModule<MaterialLibrary>().Get(name).isDefault);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_TRUE(log.Contains("\"../secret\" is not a file name"));
}

TEST_F(MaterialTest, PropertyBlockOverridesOneRendererOnly) {
  MeshRenderer* a = MakeRenderer("Hull");
  MeshRenderer* b = MakeRenderer("Hull");
  a->SetColor({0, 1, 0, 1});
  a->SetAlpha(0.5f);
  EXPECT_EQ(a->EffectiveColor(), (Color{0, 1, 0, 0.5f}));
  EXPECT_TRUE(a->IsTransparent());
  // Both renderers use the same Hull material, so an unchanged 0.8 here shows that the override
  // belongs to the renderer and is not written into the material.
  EXPECT_FLOAT_EQ(b->EffectiveColor().r, 0.8f);
  EXPECT_FALSE(b->IsTransparent());
  a->ClearColor();
  EXPECT_FLOAT_EQ(a->EffectiveColor().r, 0.8f);
  // ClearColor drops the colour alone; the alpha override still multiplies Hull's own alpha of 1.
  EXPECT_FLOAT_EQ(a->EffectiveColor().a, 0.5f);
  a->ClearPropertyBlock();
  EXPECT_FALSE(a->IsTransparent());
  // A transparent material multiplies in the renderer's alpha.
  MeshRenderer* glass = MakeRenderer("Glass");
  glass->SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(glass->EffectiveColor().a, 0.125f);
  // Changing the name resolves the new material.
  glass->SetMaterial("Hull");
  EXPECT_EQ(glass->GetMaterial().name, "Hull");
}

TEST(ShippedMaterials, EveryFileReadsWithoutAWarning) {
  const std::filesystem::path dir = std::filesystem::path(VESMARK_TEST_DATA_DIR) / ".." / ".." / "content";
  EngineOptions options;
  options.contentDir = dir;
  Engine engine(options);
  // Starts after the engine is built, so lines from its start-up are not held against the
  // materials.
  LogCapture log;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / MaterialLibrary::kFolder)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().stem().string();
    EXPECT_FALSE(engine.GetModule<MaterialLibrary>().Get(name).isDefault) << name;
    ++count;
  }
  // Without this an empty folder would pass, since the loop would have checked nothing.
  EXPECT_GT(count, 0);
  for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;
}

class RenderComponentsTest : public Testing::EngineFixture {};

TEST_F(RenderComponentsTest, WorldBoundsFollowTheTransform) {
  GameObject* o = engine.CreateObject("Crate");
  auto* r = o->AddComponent<MeshRenderer>();
  o->GetTransform().SetPosition({10, 0, 0});
  o->GetTransform().SetLocalScale({2, 4, 6});
  Bounds b = r->WorldBounds();
  // Scale 2, 4, 6 on a mesh one unit wide gives half sizes 1, 2, 3 around (10, 0, 0).
  ExpectNear(b.Min(), {9, -2, -3});
  ExpectNear(b.Max(), {11, 2, 3});
  // A quarter turn about y swaps the x and z extents.
  o->GetTransform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
  b = r->WorldBounds();
  ExpectNear(b.Size(), {6, 4, 2});
  ExpectNear(b.center, {10, 0, 0});

  r->SetMesh(PrimitiveMesh::Capsule);
  o->GetTransform().SetRotation(Quat::Identity());
  o->GetTransform().SetLocalScale({1, 1, 1});
  ExpectNear(r->WorldBounds().Size(), {1, 2, 1});
  r->SetMesh(PrimitiveMesh::Plane);
  EXPECT_FLOAT_EQ(r->WorldBounds().Size().y, 0);

  // A convex piece is bounded by its own vertices, rotated with the object.
  r->SetConvex({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 3}});
  o->GetTransform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
  b = r->WorldBounds();
  // The quarter turn takes (x, y, z) to (z, y, -x). The vertex at z = 3 lands 3 along x, giving
  // 13, and the one at x = 1 lands at z = -1, so the box is not centred on the object.
  ExpectNear(b.Min(), {10, 0, -1});
  ExpectNear(b.Max(), {13, 2, 0});
}

TEST_F(RenderComponentsTest, RenderWorldListsWhatIsEnabled) {
  RenderWorld& world = engine.GetModule<RenderWorld>();
  GameObject* o = engine.CreateObject("Ship");
  auto* mesh = o->AddComponent<MeshRenderer>();
  auto* line = o->AddComponent<LineRenderer>();
  auto* light = o->AddComponent<Light>();
  auto* outline = o->AddComponent<Outline>();
  EXPECT_EQ(world.MeshRenderers().Items(), std::vector<MeshRenderer*>{mesh});
  EXPECT_EQ(world.LineRenderers().Count(), 1);
  EXPECT_EQ(world.Lights().Items(), std::vector<Light*>{light});
  EXPECT_EQ(world.Outlines().Count(), 1);
  outline->SetEnabled(false);
  EXPECT_EQ(world.Outlines().Count(), 0);
  o->SetActive(false);
  EXPECT_EQ(world.MeshRenderers().Count(), 0);
  EXPECT_EQ(world.LineRenderers().Count(), 0);
  o->SetActive(true);
  EXPECT_EQ(world.MeshRenderers().Count(), 1);
  // Destruction is immediate, so the lists can be checked without running a frame. The line
  // pointer must not be used after this.
  engine.DestroyImmediate(line);
  EXPECT_EQ(world.LineRenderers().Count(), 0);
  engine.DestroyImmediate(o);
  EXPECT_EQ(world.MeshRenderers().Count(), 0);
  EXPECT_EQ(world.Lights().Count(), 0);
}

TEST_F(RenderComponentsTest, LinePointsInLocalSpaceFollowTheObject) {
  GameObject* o = engine.CreateObject("Laser");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 0, 10}});
  line->startWidth = 0.2f;
  line->endWidth = 1;
  o->GetTransform().SetPosition({5, 1, 0});
  ExpectNear(line->WorldPoint(1), {0, 0, 10});  // world space by default
  line->useWorldSpace = false;
  o->GetTransform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));
  // Turned a quarter about y, (0, 0, 10) becomes (10, 0, 0), and the position adds (5, 1, 0).
  ExpectNear(line->WorldPoint(1), {15, 1, 0});
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.6f);
  Bounds b = line->WorldBounds();
  // The points span x from 5 to 15 at y = 1. The box grows by half the widest width, 1 / 2 = 0.5,
  // along each axis.
  ExpectNear(b.Min(), {4.5f, 0.5f, -0.5f});
  ExpectNear(b.Max(), {15.5f, 1.5f, 0.5f});
  // The multiplier scales both ends, keeping the taper.
  line->widthMultiplier = 0.5f;
  EXPECT_FLOAT_EQ(line->WidthAt(0), 0.1f);
  EXPECT_FLOAT_EQ(line->WidthAt(1), 0.5f);
  ExpectNear(line->WorldBounds().Max(), {15.25f, 1.25f, 0.25f});
}

TEST_F(RenderComponentsTest, LoopsCloseTheLineWithOneMoreSegment) {
  auto* line = engine.CreateObject("Ring")->AddComponent<LineRenderer>();
  struct Case {
    int points;
    bool loop;
    int segments;
  };
  // With two points the closing segment would only retrace the first, so a loop adds nothing until
  // there are three. Zero or one point gives no segment, and never a negative count.
  for (const Case& c : std::vector<Case>{
           {0, false, 0}, {1, true, 0}, {2, false, 1}, {2, true, 1}, {3, false, 2}, {3, true, 3}, {40, true, 40}}) {
    line->SetPositions(std::vector<Vec3>(static_cast<std::size_t>(c.points)));
    line->loop = c.loop;
    EXPECT_EQ(line->SegmentCount(), c.segments) << c.points << " points, loop " << c.loop;
  }
}

TEST_F(RenderComponentsTest, PointLightsReachTheirRange) {
  GameObject* o = engine.CreateObject("Lamp");
  auto* light = o->AddComponent<Light>();
  EXPECT_TRUE(light->Reaches({1000, 0, 0})) << "directional lights reach everything";
  light->type = LightType::Point;
  light->range = 5;
  // (3, 4, 0) is exactly 5 away, so the edge of the range counts as reached; with y at 4.1 the
  // distance is about 5.08.
  EXPECT_TRUE(light->Reaches({3, 4, 0}));
  EXPECT_FALSE(light->Reaches({3, 4.1f, 0}));
  o->GetTransform().SetEulerAngles({90, 0, 0});
  ExpectNear(light->Direction(), {0, -1, 0});
}

}  // namespace
}  // namespace Ember
