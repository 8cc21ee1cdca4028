#include "engine/prefs/memory_prefs.hpp"

namespace engine {

std::int32_t MemoryPrefs::read_int(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool MemoryPrefs::write_int(std::string_view key, std::int32_t value) {
  ++write_count_;
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  return true;
}

bool MemoryPrefs::write_ints(std::vector<std::pair<std::string, int>> values) {
  for (const auto& [key, value] : values) write_int(key, value);
  return true;
}

}  // namespace engine
