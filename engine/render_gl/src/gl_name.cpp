/*
 * Each maker generates one GL name and pairs it with a captureless lambda that deletes it, so
 * reset() can release any kind of object alike. GL calls are made on both ends, so a context must
 * be current at creation and at release.
 */
#include "gl_name.hpp"

namespace engine {

void GlName::reset() {
  if (id_ != 0 && release_ != nullptr) release_(id_);
  id_ = 0;
}

GlName make_buffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return {id, [](GLuint i) { glDeleteBuffers(1, &i); }};
}

GlName make_vertex_array() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return {id, [](GLuint i) { glDeleteVertexArrays(1, &i); }};
}

GlName make_texture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return {id, [](GLuint i) { glDeleteTextures(1, &i); }};
}

GlName make_framebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return {id, [](GLuint i) { glDeleteFramebuffers(1, &i); }};
}

GlName make_renderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return {id, [](GLuint i) { glDeleteRenderbuffers(1, &i); }};
}

}  // namespace engine
