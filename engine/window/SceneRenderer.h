#pragma once
// The 3D part of a frame: what one camera sees of RenderWorld, drawn with GL 3.3. Opaque meshes
// first (lit by the first directional light), then line renderers, then transparent meshes from
// far to near without writing depth, then particles as camera-facing quads, then outlines (a
// stencil of the outlined renderers and a widened copy drawn where the stencil is clear, through
// anything in front, as a target lock reads). Internal to the window module.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/window/GlResources.h"

namespace Ember {

class Camera;
class Engine;
class MeshRenderer;

struct SceneDrawStats {
  int meshes = 0;
  int transparentMeshes = 0;
  int particles = 0;
  int lineSegments = 0;
  int outlines = 0;
};

class SceneRenderer {
 public:
  bool Init(TriangleBatch& batch, unsigned whiteTexture, std::string& error);
  // Once per frame, before the cameras: ages the cache of convex meshes.
  void BeginFrame();
  // Draws the camera's view over the current picture; the caller has cleared what the camera
  // clears. `width` and `height` are the drawable's pixels.
  void DrawCamera(Engine& engine, const Camera& camera, int width, int height);
  const SceneDrawStats& Stats() const { return stats_; }

 private:
  struct Uniforms {
    int mvp = -1, normalMatrix = -1, color = -1, emission = -1, lightDir = -1, lightColor = -1, ambient = -1,
        inflate = -1, viewport = -1;
  };
  struct ConvexEntry {
    std::unique_ptr<GlMesh> mesh;
    long long lastUsed = 0;
  };
  struct Deferred {
    const MeshRenderer* renderer;
    float depth;
    Color color;
  };

  const GlMesh* MeshFor(const MeshRenderer& renderer);
  void DrawMesh(const MeshRenderer& renderer, const Matrix4& viewProjection, Color color, Color emission);

  TriangleBatch* batch_ = nullptr;
  unsigned white_ = 0;
  GlProgram lit_;
  Uniforms u_;
  std::array<GlMesh, 5> primitives_;
  std::unordered_map<std::uint64_t, ConvexEntry> convex_;
  GlTexture particle_;
  long long frame_ = 0;
  SceneDrawStats stats_;
  // Per-frame lists, kept so a steady frame allocates nothing.
  std::vector<Deferred> transparent_;
  std::vector<MeshRenderer*> outlined_;
};

}  // namespace Ember
