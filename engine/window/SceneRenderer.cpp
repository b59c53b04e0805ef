/*
 * Draws the world as one camera sees it, using a lit shader for meshes and a shared triangle batch
 * for lines and particles. Init must succeed first; after that BeginFrame opens a frame, and
 * DrawCamera may run for several cameras, adding to the same statistics. Within a camera the order
 * is opaque meshes, lines, transparent meshes, particles, then outlines, because the later passes
 * rely on the depth already written or deliberately ignore it. Meshes reach the GPU through
 * DrawMesh, which asks MeshFor for a prebuilt primitive or a cached hull.
 */
#include "engine/window/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/object/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/window/GlApi.h"

namespace Ember {

namespace {

// The outline offset is computed in normalised device coordinates, where the viewport spans 2
// units: 4 pixels at a width of 800 is 4 * 2 / 800 = 0.01. Multiplying by clip.w cancels the later
// perspective division, so the rim keeps its width at any distance.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormalMatrix;
uniform float uInflate;  // outline width in pixels; 0 draws the mesh as it is
uniform vec2 uViewport;
out vec3 vNormal;
void main() {
  vNormal = uNormalMatrix * aNormal;
  vec4 clip = uMvp * vec4(aPosition, 1.0);
  if (uInflate > 0.0 && length(aPosition) > 1e-4) {
    // Push the vertex outwards on screen, away from the shape's centre, by a fixed pixel width.
    vec4 ahead = uMvp * vec4(aPosition * 1.01, 1.0);
    vec2 dir = ahead.xy / ahead.w - clip.xy / clip.w;
    if (length(dir) > 1e-6) clip.xy += normalize(dir) * uInflate * 2.0 / uViewport * clip.w;
  }
  gl_Position = clip;
})";

// The normal is normalised again because interpolation and the inverse scale change its length.
// Emission is added after the lighting, so it shows on unlit sides too, and alpha is left
// untouched by light.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDir;    // where the light shines, world space
uniform vec3 uLightColor;  // zero: no directional light
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 lit = uColor.rgb * (uAmbient + uLightColor * diffuse) + uEmission;
  fragColor = vec4(lit, uColor.a);
})";

// Rotation times inverse scale: what carries normals of a scaled, rotated mesh.
void NormalMatrix(const Transform& t, float out[9]) {
  Vec3 s = t.LossyScale();
  // A flattened axis yields 0 instead of a division by zero. A scale of (2, 1, 1) halves the
  // normal's x part, which keeps it perpendicular to the stretched surface.
  auto inv = [](float v) { return std::abs(v) > 1e-6f ? 1.0f / v : 0.0f; };
  Matrix4 m = Matrix4::Rotation(t.Rotation()) * Matrix4::Scale({inv(s.x), inv(s.y), inv(s.z)});
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = m(r, c);
}

Matrix4 ModelMatrix(const Transform& t) { return Matrix4::Trs(t.Position(), t.Rotation(), t.LossyScale()); }

std::uint64_t HashVertices(const std::vector<Vec3>& vertices) {
  std::uint64_t h = 1469598103934665603ull;
  for (Vec3 v : vertices)
    for (float f : {v.x, v.y, v.z}) {
      std::uint32_t bits = 0;
      std::memcpy(&bits, &f, sizeof bits);
      h = (h ^ bits) * 1099511628211ull;
    }
  return h ^ vertices.size();
}

// A soft round dot for particles.
std::vector<std::uint8_t> DotPixels(int size) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      // Opacity falls from the centre to zero at the inscribed circle, and the factor 1.6 makes
      // the inner 0.375 of the radius solid. In a 32-pixel dot, pixel (28, 16) lies 0.782 out, so
      // a is 0.218 and alpha 89.
      float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      std::uint8_t* p =
          px.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
      // The colour stays white even where alpha is zero, so filtering between texels cannot darken
      // the rim.
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(Clamp01(a * 1.6f) * 255));
    }
  return px;
}

BatchVertex V(Vec3 p, Vec2 uv, Color c) { return {p, uv, c}; }

}  // namespace

// Keeps a pointer to the batch without owning it, so the batch must outlive the drawing. If the
// shader does not build, it returns before any mesh or texture is uploaded.
bool SceneRenderer::Init(TriangleBatch& batch, unsigned whiteTexture, std::string& error) {
  batch_ = &batch;
  white_ = whiteTexture;
  if (!lit_.Build(kLitVertex, kLitFragment, error)) return false;
  u_.mvp = lit_.Uniform("uMvp");
  u_.normalMatrix = lit_.Uniform("uNormalMatrix");
  u_.color = lit_.Uniform("uColor");
  u_.emission = lit_.Uniform("uEmission");
  u_.lightDir = lit_.Uniform("uLightDir");
  u_.lightColor = lit_.Uniform("uLightColor");
  u_.ambient = lit_.Uniform("uAmbient");
  u_.inflate = lit_.Uniform("uInflate");
  u_.viewport = lit_.Uniform("uViewport");
  // Slots are filled by the enum's numeric value, and MeshFor finds them by the same cast, so
  // reordering the enum affects both.
  for (int i = 0; i < 5; ++i)
    primitives_[static_cast<std::size_t>(i)].Upload(BuildPrimitive(static_cast<PrimitiveMesh>(i)));
  auto dot = DotPixels(32);
  particle_.Create(32, 32, dot.data(), true);
  return true;
}

// Call it once per frame, not per camera, since frame_ is the clock for ageing hulls. A hull last
// used in frame 100 is dropped in frame 701, the first with a difference above 600.
void SceneRenderer::BeginFrame() {
  ++frame_;
  stats_ = {};
  // A fragment's mesh goes once no renderer has used it for ten seconds or so.
  std::erase_if(convex_, [this](const auto& entry) { return frame_ - entry.second.lastUsed > 600; });
}

const GlMesh* SceneRenderer::MeshFor(const MeshRenderer& renderer) {
  if (renderer.mesh != PrimitiveMesh::Convex) {
    auto index = static_cast<std::size_t>(renderer.mesh);
    return index < primitives_.size() ? &primitives_[index] : nullptr;
  }
  // Fewer than four points enclose no volume, so nothing is drawn for them.
  if (renderer.vertices.size() < 4) return nullptr;
  // The points are hashed at every draw, so changed points lead to a new hull while the old entry
  // ages out. Renderers with equal points share one mesh.
  std::uint64_t key = HashVertices(renderer.vertices);
  ConvexEntry& entry = convex_[key];
  if (!entry.mesh) {
    entry.mesh = std::make_unique<GlMesh>();
    entry.mesh->Upload(BuildConvexHull(renderer.vertices));
  }
  entry.lastUsed = frame_;
  return entry.mesh.get();
}

// Sets only the per-object uniforms. The lit program must already be in use, and the light,
// inflate and viewport values are whatever the caller set last.
void SceneRenderer::DrawMesh(const MeshRenderer& renderer, const Matrix4& viewProjection, Color color, Color emission) {
  const GlMesh* mesh = MeshFor(renderer);
  if (!mesh) return;
  const Transform& t = renderer.GetTransform();
  Matrix4 mvp = viewProjection * ModelMatrix(t);
  float normal[9];
  NormalMatrix(t, normal);
  Gl::UniformMatrix4fv(u_.mvp, 1, GL_FALSE, mvp.Data());
  Gl::UniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, normal);
  const float c[4] = {color.r, color.g, color.b, color.a};
  Gl::Uniform4fv(u_.color, 1, c);
  const float e[3] = {emission.r, emission.g, emission.b};
  Gl::Uniform3fv(u_.emission, 1, e);
  mesh->Draw();
}

// The width and height only turn outline widths from pixels into screen units; setting the GL
// viewport is left to the caller.
void SceneRenderer::DrawCamera(Engine& engine, const Camera& camera, int width, int height) {
  RenderWorld& world = engine.GetModule<RenderWorld>();
  const Matrix4 viewProjection = camera.ViewProjectionMatrix();
  const Matrix4 view = camera.WorldToCameraMatrix();
  auto sees = [&camera](const Component& c) { return camera.SeesLayer(c.GetGameObject().Layer()); };

  // The first directional light lights everything; without one, surfaces show their own colour.
  Vec3 lightDir{0, -1, 0};
  Vec3 lightColor{0, 0, 0};
  // Full ambient with a black light makes the shader return the surface colour plus emission.
  Vec3 ambient{1, 1, 1};
  for (const Light* light : world.Lights().Items()) {
    if (light->type != LightType::Directional) continue;
    lightDir = light->Direction().Normalized();
    lightColor = Vec3{light->color.r, light->color.g, light->color.b} * light->intensity;
    // Sides turned away from the light keep this share of their colour. With a white light of
    // intensity 1 at 60 degrees, red is scaled by 0.35 + 0.5 = 0.85.
    ambient = {0.35f, 0.37f, 0.42f};
    break;
  }

  lit_.Use();
  // Passing the address of x relies on Vec3 holding its three floats next to each other.
  Gl::Uniform3fv(u_.lightDir, 1, &lightDir.x);
  Gl::Uniform3fv(u_.lightColor, 1, &lightColor.x);
  Gl::Uniform3fv(u_.ambient, 1, &ambient.x);
  Gl::Uniform1f(u_.inflate, 0);
  Gl::Uniform2f(u_.viewport, static_cast<float>(width), static_cast<float>(height));

  Gl::Enable(GL_DEPTH_TEST);
  Gl::DepthFunc(GL_LEQUAL);
  Gl::DepthMask(GL_TRUE);
  Gl::Disable(GL_BLEND);

  // The list is a member so its capacity is reused; its renderer pointers are meant for this call
  // only.
  std::vector<Deferred>& transparent = transparent_;
  transparent.clear();
  for (const MeshRenderer* r : world.MeshRenderers().Items()) {
    if (!sees(*r)) continue;
    const Material& material = r->GetMaterial();
    Color color = r->EffectiveColor();
    if (r->IsTransparent()) {
      // Depth is taken at the object's origin, so sorting orders whole objects, not their
      // individual triangles.
      float depth = view.MultiplyPoint3x4(r->GetTransform().Position()).z;
      transparent.push_back({r, depth, color});
      continue;
    }
    DrawMesh(*r, viewProjection, color, material.emission);
    ++stats_.meshes;
  }

  // Lines and particles go through the batch in world space, facing the camera.
  const Transform& eye = camera.GetTransform();
  const Vec3 eyePos = eye.Position();
  const Vec3 eyeForward = eye.Forward();
  Gl::Enable(GL_BLEND);
  // Alpha has its own factors so that the target's coverage is kept: 0.5 over an opaque pixel
  // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  Gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  batch_->Begin(viewProjection);
  batch_->SetTexture(white_);
  for (const LineRenderer* line : world.LineRenderers().Items()) {
    if (!sees(*line)) continue;
    std::vector<Vec3> points = line->WorldPoints();
    const int segments = line->SegmentCount();
    const int n = static_cast<int>(points.size());
    for (int s = 0; s < segments; ++s) {
      Vec3 a = points[static_cast<std::size_t>(s)];
      // The modulo closes a loop: with four points and four segments, the last one joins point 3
      // to point 0.
      Vec3 b = points[static_cast<std::size_t>((s + 1) % n)];
      float ta = static_cast<float>(s) / static_cast<float>(std::max(1, segments));
      float tb = static_cast<float>(s + 1) / static_cast<float>(std::max(1, segments));
      // An orthographic view looks the same way everywhere, so the reversed forward replaces the
      // direction to the eye. Crossing it with the segment gives a side vector that turns the
      // ribbon's flat face to the camera.
      Vec3 toEye = camera.orthographic ? -eyeForward : eyePos - (a + b) * 0.5f;
      Vec3 side = Vec3::Cross(b - a, toEye).Normalized();
      Vec3 sa = side * (line->WidthAt(ta) * 0.5f), sb = side * (line->WidthAt(tb) * 0.5f);
      batch_->Quad(V(a - sa, {0, 0}, line->color), V(a + sa, {0, 1}, line->color), V(b + sb, {1, 1}, line->color),
                   V(b - sb, {1, 0}, line->color));
      ++stats_.lineSegments;
    }
  }
  // Lines have to be drawn before the depth mask changes below, as queued quads take the GL state
  // in force when they are flushed.
  batch_->Flush();

  // Transparent surfaces far to near, testing depth but not writing it, so all of them show.
  std::sort(transparent.begin(), transparent.end(),
            [](const Deferred& a, const Deferred& b) { return a.depth > b.depth; });
  Gl::DepthMask(GL_FALSE);
  // DrawMesh needs the lit program current again after the batch. Uniforms belong to their
  // program, so the light values set earlier still hold.
  lit_.Use();
  for (const Deferred& d : transparent) {
    DrawMesh(*d.renderer, viewProjection, d.color, d.renderer->GetMaterial().emission);
    ++stats_.transparentMeshes;
  }

  // Particles are squares spanned by the camera's right and up, reaching half their size each way.
  // Depth writing is still off, so opaque meshes hide them but they do not cut into each other.
  const Vec3 right = eye.Right(), up = eye.Up();
  batch_->Begin(viewProjection);
  batch_->SetTexture(particle_.Id());
  for (const ParticleSystem* system : world.ParticleSystems().Items()) {
    if (!sees(*system)) continue;
    for (const Particle& p : system->Particles()) {
      Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
      batch_->Quad(V(p.position - r - u, {0, 1}, p.color), V(p.position + r - u, {1, 1}, p.color),
                   V(p.position + r + u, {1, 0}, p.color), V(p.position - r + u, {0, 0}, p.color));
      ++stats_.particles;
    }
  }
  batch_->Flush();
  // Clearing the depth buffer obeys this mask, so leaving it off would keep old depths in the next
  // frame.
  Gl::DepthMask(GL_TRUE);

  if (!world.Outlines().Items().empty()) {
    // Without the depth test an outline also shows through whatever stands in front of the object.
    Gl::Disable(GL_DEPTH_TEST);
    Gl::Enable(GL_STENCIL_TEST);
    lit_.Use();
    const Vec3 none{0, 0, 0}, flat{1, 1, 1};
    Gl::Uniform3fv(u_.lightColor, 1, &none.x);
    Gl::Uniform3fv(u_.ambient, 1, &flat.x);
    std::vector<MeshRenderer*>& renderers = outlined_;
    for (const Outline* outline : world.Outlines().Items()) {
      if (!sees(*outline)) continue;
      renderers.clear();
      outline->GetGameObject().GetComponentsInChildren(renderers);
      std::erase_if(renderers, [&](const MeshRenderer* r) { return !r->Enabled() || !sees(*r); });
      if (renderers.empty()) continue;
      // The stencil clear obeys the write mask, so the mask is opened first. Clearing for each
      // outline stops one object's mark from cutting into another's rim.
      Gl::StencilMask(0xFF);
      Gl::Clear(GL_STENCIL_BUFFER_BIT);
      // The shapes themselves mark the stencil ...
      Gl::StencilFunc(GL_ALWAYS, 1, 0xFF);
      // With the depth test off, each covered pixel takes the third action and stores 1.
      Gl::StencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      Gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      Gl::Uniform1f(u_.inflate, 0);
      for (const MeshRenderer* r : renderers) DrawMesh(*r, viewProjection, Color::White(), Color::Clear());
      // ... and the widened copy colours only the rim around them.
      Gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      Gl::StencilFunc(GL_NOTEQUAL, 1, 0xFF);
      Gl::StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      // At width 0, or a negative one raised to 0, the copy covers just the marked pixels, and no
      // rim appears.
      Gl::Uniform1f(u_.inflate, std::max(0.0f, outline->width));
      for (const MeshRenderer* r : renderers) DrawMesh(*r, viewProjection, outline->color, Color::Black());
      ++stats_.outlines;
    }
    Gl::Uniform1f(u_.inflate, 0);
    Gl::Disable(GL_STENCIL_TEST);
    Gl::Enable(GL_DEPTH_TEST);
  }
}

}  // namespace Ember
