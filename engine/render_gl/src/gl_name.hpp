#pragma once
// GL object names owned like any other resource: deleted when their owner goes.

#include <utility>

#include "gl.hpp"

namespace engine {

// One GL object name with the call that deletes it.
class GlName {
 public:
  GlName() = default;
  GlName(GLuint id, void (*release)(GLuint)) : id_(id), release_(release) {}
  GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)), release_(o.release_) {}
  GlName& operator=(GlName&& o) noexcept {
    reset();
    id_ = std::exchange(o.id_, 0);
    release_ = o.release_;
    return *this;
  }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName() { reset(); }
  GLuint id() const { return id_; }
  void reset();

 private:
  GLuint id_ = 0;
  void (*release_)(GLuint) = nullptr;
};

GlName make_buffer();
GlName make_vertex_array();
GlName make_texture();
GlName make_framebuffer();
GlName make_renderbuffer();

}  // namespace engine
