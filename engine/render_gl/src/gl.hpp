#pragma once
// The project's one way in to OpenGL: desktop GL 3.3 core through epoxy, or GLES 3.0 (WebGL2)
// on the web. The shaders are written in the common subset of GLSL 3.30 core and GLSL ES
// 3.00, after a preamble that names the version (and, for ES, the precisions).

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

#if defined(__EMSCRIPTEN__)
// Put before every shader source.
inline constexpr const char* kShaderPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
// A WebGL2 context runs every call and shader we use; the page says so when it has none.
inline bool context_supported() { return true; }
inline constexpr const char* kContextNeeded = "WebGL 2 is needed";
#else
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
// True when the current context runs our shaders and calls (OpenGL 3.3 or newer).
inline bool context_supported() { return epoxy_gl_version() >= 33; }
inline constexpr const char* kContextNeeded = "OpenGL 3.3 or newer is needed";
#endif

}  // namespace engine::gl
