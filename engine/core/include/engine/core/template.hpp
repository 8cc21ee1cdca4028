#pragma once
// Object templates: builder functions that make a fresh object tree. The builder receives the
// new root (already placed at the spawn position and rotation) and adds children and
// components, sets their fields and wires their internal references (handles or lookups).
// Every component of the tree awakes after the builder returns.

#include <functional>
#include <string>

namespace engine {

class Object;

struct Template {
  std::string name;                         // the spawned root's name
  std::function<void(Object& root)> build;  // must be set

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
