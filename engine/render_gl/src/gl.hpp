#pragma once
// The project's one way in to OpenGL: desktop GL 3.3 core through epoxy. The shaders are
// written in the common subset of GLSL 3.30 core and GLSL ES 3.00, after a preamble that
// names the version; a GLES 3.0 build only needs another include and preamble here.

#include <epoxy/gl.h>

namespace engine::gl {

// Put before every shader source.
inline constexpr const char* kShaderPreamble = "#version 330 core\n";

// True when the current context runs our shaders and calls (OpenGL 3.3 or newer).
inline bool context_supported() { return epoxy_gl_version() >= 33; }

// What create() says when context_supported() is false.
inline constexpr const char* kContextNeeded = "OpenGL 3.3 or newer is needed";

}  // namespace engine::gl
