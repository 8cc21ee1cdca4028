/*
 * Keeps preferences in memory: a write is readable at once, and a commit moves everything unsaved
 * into saved_.
 */
#include "engine/prefs/memory_prefs.hpp"

namespace engine {

std::int32_t MemoryPrefs::read_int(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool MemoryPrefs::write_int(std::string_view key, std::int32_t value) { return write_ints({{std::string(key), value}}); }

bool MemoryPrefs::write_ints(const PrefsValues& values) {
  for (const auto& [key, value] : values) {
    // Counts pairs, not keys: a=1 then a=2 adds two but leaves one unsaved entry, a=2.
    ++write_count_;
    values_.insert_or_assign(key, value);
    unsaved_.insert_or_assign(key, value);
  }
  return commit();
}

bool MemoryPrefs::retry_unsaved() { return unsaved_.empty() || commit(); }

bool MemoryPrefs::commit() {
  ++commit_attempts_;
  // Leaves before any copying, so unsaved_ stays whole for the next try.
  if (failing_) return false;
  for (const auto& [key, value] : unsaved_) saved_.insert_or_assign(key, value);
  unsaved_.clear();
  return true;
}

}  // namespace engine
