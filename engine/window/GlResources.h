#pragma once
// Small owners of GL objects (programs, meshes, textures) and the batch of textured, coloured
// triangles that draws the interface, lines and particles. Internal to the window module. GL
// names are plain unsigned ints here so this header needs no GL header.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Matrix.h"
#include "engine/window/PrimitiveGeometry.h"

namespace Ember {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
  void Use() const;
  int Uniform(const char* name) const;

 private:
  unsigned id_ = 0;
};

class GlMesh {
 public:
  GlMesh() = default;
  ~GlMesh();
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Upload(const MeshData& data);
  void Draw() const;
  bool Empty() const { return indexCount_ == 0; }

 private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int indexCount_ = 0;
};

class GlTexture {
 public:
  GlTexture() = default;
  ~GlTexture();
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;

  // RGBA8, top row first; null pixels leave it undefined (an atlas filled later).
  void Create(int width, int height, const std::uint8_t* rgba, bool smooth);
  void Update(int x, int y, int width, int height, const std::uint8_t* rgba);
  unsigned Id() const { return id_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  unsigned id_ = 0;
  int width_ = 0, height_ = 0;
};

struct BatchVertex {
  Vec3 position;
  Vec2 uv;
  Color color;
};

// Pixels, origin lower left (what glScissor takes).
struct ScissorRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScissorRect&) const = default;
};

// Triangles collected in order and drawn in as few calls as texture and clip changes allow.
class TriangleBatch {
 public:
  bool Init(std::string& error);
  ~TriangleBatch();

  // Starts a run of drawing through this view-projection.
  void Begin(const Matrix4& viewProjection);
  void SetTexture(unsigned texture);
  // The picture's box in the drawable for this frame. The caller keeps GL's scissor test on and
  // set to it while drawing, so nothing lands on the bars around it; clip rectangles are in the
  // picture's screen pixels and are moved into the box and cut to it.
  void SetFrame(ScissorRect picture);
  void SetScissor(std::optional<ScissorRect> scissor);
  // A quad a-b-c-d (either winding).
  void Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
  void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
  // Draws what is pending.
  void Flush();
  int DrawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

 private:
  GlProgram program_;
  int viewProjection_ = -1;
  unsigned vao_ = 0, vbo_ = 0;
  std::vector<BatchVertex> vertices_;
  unsigned texture_ = 0;
  std::optional<ScissorRect> scissor_;
  ScissorRect frame_;
  Matrix4 matrix_;
  int drawCalls_ = 0;
};

}  // namespace Ember
