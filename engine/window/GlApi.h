/*
 * One table of OpenGL functions drives everything here: a row gives a pointer type, a short name
 * and the symbol to look up. It is expanded here into declarations, and in GlApi.cpp into
 * definitions and lookups. The pointers are namespace-scope variables shared by the whole module,
 * so Gl::UseProgram(id) is a call through a pointer. They start null and cannot be called until
 * Load has run with a context current, so Load has to come before the first GL object is built.
 * There is one set, not one per context, and a later Load overwrites it.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer uses, fetched through SDL once a context exists.
// SDL finds them whichever way the context was made (GLX on a desktop, EGL with the offscreen
// driver), so nothing links libGL directly. Internal to the window module: only its .cpp files
// include this, since it brings in SDL's GL header.
#include <SDL_opengl.h>

#include <string>

namespace Ember::Gl {

// X is a macro taking (type, name, symbol), and whoever expands the table decides what a row
// becomes: with the lookup macro in GlApi.cpp, the UseProgram row assigns the address found for
// "glUseProgram" to Gl::UseProgram. A new function needs a row here and nothing else. The older
// functions, which the GL header declares as plain prototypes, take their pointer type by
// decltype; that reads the declaration without evaluating it, so it creates no link reference.
// Every row but the last needs its trailing backslash, and a // comment inside the table would
// swallow the rows after it.
#define EMBER_GL_FUNCTIONS(X)                                                             \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                  \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                  \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                               \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                     \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                      \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                  \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                               \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                  \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                     \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                  \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                               \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                        \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                      \
  X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, glUniformMatrix3fv)                      \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                        \
  X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                                        \
  X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                           \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                           \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                           \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                         \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                         \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                        \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                        \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                        \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                               \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                               \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)             \
  X(decltype(&::glDrawElements), DrawElements, glDrawElements)                            \
  X(decltype(&::glDrawArrays), DrawArrays, glDrawArrays)                                  \
  X(decltype(&::glGenTextures), GenTextures, glGenTextures)                               \
  X(decltype(&::glBindTexture), BindTexture, glBindTexture)                               \
  X(decltype(&::glTexImage2D), TexImage2D, glTexImage2D)                                  \
  X(decltype(&::glTexSubImage2D), TexSubImage2D, glTexSubImage2D)                         \
  X(decltype(&::glTexParameteri), TexParameteri, glTexParameteri)                         \
  X(decltype(&::glDeleteTextures), DeleteTextures, glDeleteTextures)                      \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                               \
  X(decltype(&::glPixelStorei), PixelStorei, glPixelStorei)                               \
  X(decltype(&::glViewport), Viewport, glViewport)                                        \
  X(decltype(&::glClearColor), ClearColor, glClearColor)                                  \
  X(decltype(&::glClear), Clear, glClear)                                                 \
  X(decltype(&::glClearStencil), ClearStencil, glClearStencil)                            \
  X(decltype(&::glEnable), Enable, glEnable)                                              \
  X(decltype(&::glDisable), Disable, glDisable)                                           \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)                   \
  X(decltype(&::glDepthMask), DepthMask, glDepthMask)                                     \
  X(decltype(&::glDepthFunc), DepthFunc, glDepthFunc)                                     \
  X(decltype(&::glColorMask), ColorMask, glColorMask)                                     \
  X(decltype(&::glStencilFunc), StencilFunc, glStencilFunc)                               \
  X(decltype(&::glStencilOp), StencilOp, glStencilOp)                                     \
  X(decltype(&::glStencilMask), StencilMask, glStencilMask)                               \
  X(decltype(&::glScissor), Scissor, glScissor)                                           \
  X(decltype(&::glReadPixels), ReadPixels, glReadPixels)                                  \
  X(decltype(&::glReadBuffer), ReadBuffer, glReadBuffer)                                  \
  X(PFNGLFENCESYNCPROC, FenceSync, glFenceSync)                                           \
  X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync, glClientWaitSync)                            \
  X(PFNGLDELETESYNCPROC, DeleteSync, glDeleteSync)                                        \
  X(decltype(&::glGetError), GetError, glGetError)                                        \
  X(decltype(&::glGetString), GetString, glGetString)

// A row becomes a declaration, for example "extern PFNGLUSEPROGRAMPROC UseProgram;". The extern
// matters: without it each .cpp including this header would define its own variable of that name,
// and the link would fail on duplicates. The one definition comes from the same table in
// GlApi.cpp, so type and name cannot drift apart. This helper macro is undefined straight after
// use, while EMBER_GL_FUNCTIONS stays defined because GlApi.cpp still has to expand it. The
// namespace keeps names as general as Clear, Enable and Viewport from meeting others in the
// engine.
#define EMBER_GL_DECLARE(type, name, symbol) extern type name;
EMBER_GL_FUNCTIONS(EMBER_GL_DECLARE)
#undef EMBER_GL_DECLARE

// Fetches every entry point for the current context. False, with the missing names, when the
// driver lacks one (a context older than 3.3).
bool Load(std::string& error);

}  // namespace Ember::Gl
