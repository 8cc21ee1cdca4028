/*
 * Joins an event's name, clock values and fields into one JSON line and hands it to the single
 * sink that the whole process shares. Field values arrive already encoded by number or text, so
 * event appends them as they are.
 */
#include "game/trace.hpp"

#include <cstdio>

#include "engine/core/engine.hpp"

namespace game::trace {
namespace {

// Built on first use, so it can be set during another file's static initialisation; an empty
// function means off.
std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> instance;
  return instance;
}

std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

}  // namespace

Field number(std::string name, long long value) { return {std::move(name), std::to_string(value)}; }
Field text(std::string name, std::string_view value) { return {std::move(name), quoted(value)}; }

void set_sink(std::function<void(const std::string&)> s) { sink() = std::move(s); }
bool enabled() { return static_cast<bool>(sink()); }

void event(const engine::Engine& engine, std::string_view name, const std::vector<Field>& fields) {
  if (!sink()) return;
  // 29 fixed characters, two numbers of at most 20 and the terminator make 70 bytes.
  char head[96];
  // Game time in milliseconds keeps the line free of float formatting differences.
  std::snprintf(head, sizeof head,
                "{\"frame\":%lld,\"time_ms\":%lld,\"event\":", static_cast<long long>(engine.clock().frame_count()),
                static_cast<long long>(engine.clock().time_ticks() / 1'000'000));
  std::string line = head + quoted(name);
  for (const Field& f : fields) line += "," + quoted(f.name) + ":" + f.json;
  line += "}";
  sink()(line);
}

}  // namespace game::trace
