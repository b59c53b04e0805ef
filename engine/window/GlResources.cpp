/*
 * Wraps GL programs, meshes and textures in objects that delete them on destruction, so the
 * context must still be current when they die. TriangleBatch builds on the program wrapper: Quad
 * and Triangle only append vertices on the CPU, and Flush uploads and draws them with the current
 * matrix, texture and clip. The setters flush before changing that state, so vertices already
 * collected are drawn with the state they were added under. The last run of a frame has no setter
 * after it and needs an explicit Flush.
 */
#include "engine/window/GlResources.h"

#include <algorithm>
#include <cassert>

#include "engine/window/GlApi.h"

namespace Ember {

namespace {

// Returns 0 on failure, which GL never uses for a shader, with the driver's log cut to 1023
// characters.
unsigned Compile(GLenum type, const char* source, std::string& error) {
  GLuint shader = Gl::CreateShader(type);
  Gl::ShaderSource(shader, 1, &source, nullptr);
  Gl::CompileShader(shader);
  GLint ok = 0;
  Gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    Gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    Gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

const char* kBatchVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

const char* kBatchFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; })";

}  // namespace

GlProgram::~GlProgram() {
  if (id_) Gl::DeleteProgram(id_);
}

// The shader objects are needed only until the link, so they are deleted on each path once
// compiled. After a failed link id_ is still set, and the destructor deletes that program.
bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    Gl::DeleteShader(vs);
    return false;
  }
  id_ = Gl::CreateProgram();
  Gl::AttachShader(id_, vs);
  Gl::AttachShader(id_, fs);
  Gl::LinkProgram(id_);
  Gl::DeleteShader(vs);
  Gl::DeleteShader(fs);
  GLint ok = 0;
  Gl::GetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    Gl::GetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    return false;
  }
  return true;
}

void GlProgram::Use() const { Gl::UseProgram(id_); }

int GlProgram::Uniform(const char* name) const { return Gl::GetUniformLocation(id_, name); }

GlMesh::~GlMesh() {
  if (vao_) Gl::DeleteVertexArrays(1, &vao_);
  if (vbo_) Gl::DeleteBuffers(1, &vbo_);
  if (ibo_) Gl::DeleteBuffers(1, &ibo_);
}

// May be called again to replace the data: the GL objects are made once and their stores refilled.
// Attribute 0 is the position and 1 the normal, which a shader drawing the mesh must match.
void GlMesh::Upload(const MeshData& data) {
  if (!vao_) {
    Gl::GenVertexArrays(1, &vao_);
    Gl::GenBuffers(1, &vbo_);
    Gl::GenBuffers(1, &ibo_);
  }
  Gl::BindVertexArray(vao_);
  Gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first; Draw then needs to bind only
  // the vertex array.
  Gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  Gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  Gl::EnableVertexAttribArray(0);
  Gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  Gl::EnableVertexAttribArray(1);
  Gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  Gl::BindVertexArray(0);
  indexCount_ = static_cast<int>(data.indices.size());
}

void GlMesh::Draw() const {
  if (!indexCount_) return;
  Gl::BindVertexArray(vao_);
  Gl::DrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

GlTexture::~GlTexture() {
  if (id_) Gl::DeleteTextures(1, &id_);
}

void GlTexture::Create(int width, int height, const std::uint8_t* rgba, bool smooth) {
  if (!id_) Gl::GenTextures(1, &id_);
  width_ = width;
  height_ = height;
  Gl::BindTexture(GL_TEXTURE_2D, id_);
  Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  Gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  // The default minifying filter expects mipmaps. Only level 0 is uploaded, so without this the
  // texture would be incomplete and not sample properly.
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  Gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlTexture::Update(int x, int y, int width, int height, const std::uint8_t* rgba) {
  Gl::BindTexture(GL_TEXTURE_2D, id_);
  Gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  Gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

bool TriangleBatch::Init(std::string& error) {
  if (!program_.Build(kBatchVertex, kBatchFragment, error)) return false;
  viewProjection_ = program_.Uniform("uViewProjection");
  program_.Use();
  // Sampler uniforms are set on the program in use, hence Use first. Unit 0 is the one Flush binds
  // the texture to.
  Gl::Uniform1i(program_.Uniform("uTexture"), 0);
  Gl::GenVertexArrays(1, &vao_);
  Gl::GenBuffers(1, &vbo_);
  Gl::BindVertexArray(vao_);
  Gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  Gl::EnableVertexAttribArray(0);
  Gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, position)));
  Gl::EnableVertexAttribArray(1);
  Gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, uv)));
  Gl::EnableVertexAttribArray(2);
  Gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex),
                          reinterpret_cast<void*>(offsetof(BatchVertex, color)));
  Gl::BindVertexArray(0);
  // Room for 4096 quads up front, not a limit; clearing the vector in Flush keeps the capacity.
  vertices_.reserve(6 * 4096);
  return true;
}

TriangleBatch::~TriangleBatch() {
  if (vao_) Gl::DeleteVertexArrays(1, &vao_);
  if (vbo_) Gl::DeleteBuffers(1, &vbo_);
}

// Flushes first, while matrix_ still holds the view-projection the pending vertices were meant
// for.
void TriangleBatch::Begin(const Matrix4& viewProjection) {
  Flush();
  matrix_ = viewProjection;
}

void TriangleBatch::SetTexture(unsigned texture) {
  if (texture == texture_) return;
  Flush();
  texture_ = texture;
}

void TriangleBatch::SetFrame(ScissorRect picture) {
  Flush();
  frame_ = picture;
}

void TriangleBatch::SetScissor(std::optional<ScissorRect> scissor) {
  if (scissor == scissor_) return;
  Flush();
  scissor_ = scissor;
}

// Split along the a-c diagonal into a-b-c and a-c-d, so the corners must go round the quad in
// order.
void TriangleBatch::Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d) {
  vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void TriangleBatch::Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

// Binds program, texture and vertex array anew each time, since meshes and texture uploads change
// the bindings in between. Blending and depth state are left as the caller set them.
void TriangleBatch::Flush() {
  if (vertices_.empty()) return;
  program_.Use();
  Gl::UniformMatrix4fv(viewProjection_, 1, GL_FALSE, matrix_.Data());
  Gl::ActiveTexture(GL_TEXTURE0);
  Gl::BindTexture(GL_TEXTURE_2D, texture_);
  if (scissor_) {
    // Moves the clip into the picture's box and intersects the two. With a frame at x 420, 1080
    // wide, and a clip at x 1000, 200 wide: x0 is 1420, x1 is min(1500, 1620) = 1500, so 80 pixels
    // remain.
    const int x0 = std::max(frame_.x, frame_.x + scissor_->x);
    const int y0 = std::max(frame_.y, frame_.y + scissor_->y);
    const int x1 = std::min(frame_.x + frame_.width, frame_.x + scissor_->x + scissor_->width);
    const int y1 = std::min(frame_.y + frame_.height, frame_.y + scissor_->y + scissor_->height);
    // A clip wholly outside the frame gives a negative size, which GL rejects, keeping the old
    // box; zero draws nothing instead.
    Gl::Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
  }
  Gl::BindVertexArray(vao_);
  Gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  const std::size_t bytes = vertices_.size() * sizeof(BatchVertex);
  // A fresh store each time: the driver need not wait for the previous draw from this buffer.
  Gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices_.data(), GL_STREAM_DRAW);
  Gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  // Puts back the picture's box, which the caller's own drawing relies on.
  if (scissor_) Gl::Scissor(frame_.x, frame_.y, frame_.width, frame_.height);
  ++drawCalls_;
  vertices_.clear();
}

}  // namespace Ember
