/*
 * Turns one list of OpenGL entry points into a table of typed function pointers. KP_GL_FUNCTIONS
 * holds the list and applies whatever macro it is given to each row: the struct expands it to
 * declare the pointers, and FGLFunctions::Load expands it again to look each one up. Because both
 * come from the same rows, a pointer declared through the list is also one that Load fills.
 * Callers share the global GL, and Load must have returned true before they draw through it; until
 * then the pointers start out null.
 */
#pragma once
// The OpenGL 3.3 core functions the window back end draws with, loaded from the context through
// SDL_GL_GetProcAddress after it is made current: GL.Clear(...), GL.DrawArrays(...).
#include <GL/glcorearb.h>

// Each row gives the pointer type from glcorearb.h, the member name and the real symbol. The row
// for Clear, for example, becomes a PFNGLCLEARPROC member called Clear in the struct, and a lookup
// of the string "glClear" in Load. To use another function, add a row here and nothing else. Every
// row is a requirement, since Load fails on the first symbol it cannot find, so an optional
// function does not belong in this list. Each row but the last needs its trailing backslash, and a
// // comment between rows would swallow the ones after it.
#define KP_GL_FUNCTIONS(X)                                                                                   \
    X(PFNGLCLEARPROC, Clear, glClear)                                                                        \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                                         \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                                               \
    X(PFNGLENABLEPROC, Enable, glEnable)                                                                     \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                                                  \
    X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                                                            \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                                            \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                                            \
    X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                                                            \
    X(PFNGLSCISSORPROC, Scissor, glScissor)                                                                  \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                                         \
    X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                                                         \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                                      \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                                               \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                                            \
    X(PFNGLFINISHPROC, Finish, glFinish)                                                                     \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                                   \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                                                \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                                      \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                                       \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                                   \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                                                \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                                   \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)                                 \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                                      \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                                    \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                                                \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                                 \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                                            \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                                            \
    X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                                                            \
    X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                                                            \
    X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                                                            \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                                                         \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                                         \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv, glUniformMatrix3fv)                                       \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                                       \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                                          \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                                          \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                                 \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                                         \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                                         \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                                         \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                                                \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)                              \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray)                  \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                                         \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                                      \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                                      \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                                         \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)                                                \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                                                \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                                             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                                                \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                                             \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced, glDrawArraysInstanced)                              \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor)                              \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                                                \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                                          \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                                          \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D)                           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)                     \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                                 \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer, glDrawBuffer)                                                         \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                                               \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)

// Holds nothing but the pointers, and their null defaults are constants, so the global table is
// ready before any static object's constructor runs. Code that may run before Load can therefore
// test a pointer rather than read garbage, as FFontAtlas::Release does with DeleteTextures. Load
// may be called again, and each symbol it finds overwrites the pointer from before.
struct FGLFunctions
{
// Symbol is not used here, but the parameter has to stay because each row passes three arguments.
// The semicolon belongs to the macro, as the rows have no separator of their own. The helper is
// undefined again straight after use so that it does not leak into including files, while
// KP_GL_FUNCTIONS stays defined because Load needs it.
#define KP_GL_DECLARE(Type, Name, Symbol) Type Name = nullptr;
    // The members come out in row order, which is also the order Load looks them up in, so the row
    // order decides which name is reported when several symbols are missing.
    KP_GL_FUNCTIONS(KP_GL_DECLARE)
#undef KP_GL_DECLARE

    // Loads every function from the current context; false (naming the first missing one) when one is
    // not there.
    bool Load(const char** OutMissing = nullptr);
};

// One table serves the whole program and is defined beside Load. Its pointers come from the
// context that was current during Load; on some platforms another context may have different
// addresses, so load again after making a new one. A non-null pointer is not enough for a call to
// work, as OpenGL also needs a context current on the calling thread.
extern FGLFunctions GL;
