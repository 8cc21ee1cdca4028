// Fuzzes the play-script parser: any text either parses into actions that keep the script's
// promises or gives an error that names the file and a line.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "input_script.hpp"

namespace {

void require(bool promise) {
  if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto parsed = app::parse_script(text, "fuzz.txt");
  if (!parsed) {
    require(parsed.error().message.rfind("fuzz.txt:", 0) == 0);
    return 0;
  }
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n';
  engine::Ticks last = 0;
  for (const app::ScriptAction& a : parsed.value()) {
    require(a.at >= last);  // sorted by time
    last = a.at;
    require(a.line >= 1 && static_cast<std::size_t>(a.line) <= lines);
    require(std::isfinite(a.event.position.x) && std::isfinite(a.event.position.y));
    if (a.kind == app::ScriptAction::Kind::joystick) {
      require(std::abs(a.deflection.x) <= 1.0f && std::abs(a.deflection.y) <= 1.0f);
    }
    if (a.kind == app::ScriptAction::Kind::press || a.kind == app::ScriptAction::Kind::release) {
      require(!a.control.empty());
    }
  }
  return 0;
}
