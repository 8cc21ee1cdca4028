#pragma once
// The game's event trace: one JSON line per event (scene loaded, screen shown, preferences
// write, sound played, level lost, level cleared) with the frame number and game time.
// Off unless the app opens a sink; the game only reports, it never reads the trace.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Engine;
}

namespace game::trace {

// A field of an event: a name and a value that is already JSON (a number) or a string.
struct Field {
  std::string name;
  std::string json;
};
Field number(std::string name, long long value);
Field text(std::string name, std::string_view value);

// Receives each line, without its newline.
void set_sink(std::function<void(const std::string&)> sink);
bool enabled();
void event(const engine::Engine& engine, std::string_view name, const std::vector<Field>& fields = {});

}  // namespace game::trace
