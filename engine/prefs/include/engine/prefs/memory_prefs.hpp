#pragma once
// A preferences store that lives in memory only, for tests.

#include <map>
#include <string>

#include "engine/prefs/prefs_store.hpp"

namespace engine {

class MemoryPrefs final : public PrefsStore {
 public:
  std::int32_t read_int(std::string_view key) const override;
  bool write_int(std::string_view key, std::int32_t value) override;
  bool write_ints(std::vector<std::pair<std::string, int>> values) override;

  const std::map<std::string, std::int32_t, std::less<>>& values() const { return values_; }
  // Number of writes so far (a write of an unchanged value counts too; write_ints counts one
  // per pair).
  int write_count() const { return write_count_; }

 private:
  std::map<std::string, std::int32_t, std::less<>> values_;
  int write_count_ = 0;
};

}  // namespace engine
