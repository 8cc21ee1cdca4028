#pragma once
// The persistent integer preferences store: 32-bit integers by case-sensitive string key.
// A key never written reads as 0. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  // The stored value, or 0 when the key was never written.
  virtual std::int32_t read_int(std::string_view key) const = 0;
  // Stores `value` under `key`, replacing any earlier value. Returns false (and logs an
  // error) when the value could not be made durable; it is still read back in this run.
  virtual bool write_int(std::string_view key, std::int32_t value) = 0;
  // Stores every (key, value) pair as one change: all of them or, when they could not be made
  // durable together, none of them (then returns false, logs an error, and every key still
  // reads its earlier value). A key given twice ends with its last value.
  virtual bool write_ints(std::vector<std::pair<std::string, int>> values) = 0;
};

}  // namespace engine
