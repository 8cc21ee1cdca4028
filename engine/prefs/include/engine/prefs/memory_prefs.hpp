#pragma once
// A preferences store that lives in memory only, for tests. It can be told to fail its
// commits, as a locked or full disk would, to test what the game shows then.

#include <map>
#include <string>

#include "engine/prefs/prefs_store.hpp"

namespace engine {

class MemoryPrefs final : public PrefsStore {
 public:
  std::int32_t read_int(std::string_view key) const override;
  bool write_int(std::string_view key, std::int32_t value) override;
  bool write_ints(const PrefsValues& values) override;
  std::size_t unsaved_count() const override { return unsaved_.size(); }
  bool retry_unsaved() override;

  // The values as the game reads them (saved or not).
  const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }
  // The values as they would be found after a restart: only what was committed.
  const std::map<std::string, std::int32_t, std::less<>>& saved_values() const { return saved_; }
  // Number of values written so far (a write of an unchanged value counts too).
  int write_count() const { return write_count_; }
  // While true, every commit fails, as if the disk could not be written. [Default: false]
  void set_failing(bool failing) { failing_ = failing; }
  // Commits tried so far (writes and retries that had something to commit).
  int commit_attempts() const { return commit_attempts_; }

 private:
  bool commit();

  std::map<std::string, std::int32_t, std::less<>> values_;
  std::map<std::string, std::int32_t, std::less<>> saved_;
  std::map<std::string, std::int32_t, std::less<>> unsaved_;
  int write_count_ = 0;
  int commit_attempts_ = 0;
  bool failing_ = false;
};

}  // namespace engine
