// Fuzzes the command line: the input is split into arguments at newlines. Any arguments
// either give options within their documented bounds or an error with a message.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "options.hpp"

namespace {

void require(bool promise) {
  if (!promise) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> args;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    args.push_back(std::string_view(text).substr(from, end - from));
    from = end + 1;
  }
  auto parsed = app::parse_options(args);
  if (!parsed) {
    require(!parsed.error().message.empty());
    return 0;
  }
  const app::Options& o = parsed.value();
  if (o.show_help || o.show_version) return 0;
  require(o.width >= 16 && o.width <= 8192 && o.height >= 16 && o.height <= 8192);
  require(o.fps_cap == 30 || o.fps_cap == 60);
  require(!o.level || (*o.level >= 0 && *o.level <= 7));
  require(!o.weapon || (*o.weapon >= 0 && *o.weapon <= 10));
  require(!o.headless || o.frames >= 1);
  require(o.soak >= 0 && (o.soak == 0 || o.headless));
  require(o.input.empty() || o.headless);
  require(o.record.empty() || (!o.headless && o.screenshot.empty()));
  return 0;
}
