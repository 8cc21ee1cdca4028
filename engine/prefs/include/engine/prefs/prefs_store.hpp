#pragma once
// The persistent integer preferences store: 32-bit integers by case-sensitive string key.
// A key never written reads as 0. Main thread only.
//
// A write that cannot reach permanent storage (the file is locked by another program, the
// disk is full) is not lost for the run: the value is read back at once and the store keeps
// it as unsaved until a later write or retry_unsaved() gets it onto the disk.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Values written together: every one of them reaches the disk, or none does.
using PrefsValues = std::vector<std::pair<std::string, std::int32_t>>;

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;
  // The stored value, or 0 when the key was never written.
  virtual std::int32_t read_int(std::string_view key) const = 0;
  // Stores `value` under `key`, replacing any earlier value. Returns false (and logs an
  // error) when the value could not be made durable now; it is still read back in this run
  // and stays unsaved until a later commit succeeds.
  virtual bool write_int(std::string_view key, std::int32_t value) = 0;
  // Stores every pair in one commit: on the disk either all of them are changed or none is.
  // Returns false as write_int does; the values are read back in this run either way.
  virtual bool write_ints(const PrefsValues& values) = 0;
  // How many keys hold values written in this run that have not reached the disk yet.
  virtual std::size_t unsaved_count() const = 0;
  // Tries once more, without waiting, to commit the unsaved values. Returns true when
  // nothing is left unsaved. Cheap when everything is saved: call it once a frame.
  virtual bool retry_unsaved() = 0;
};

}  // namespace engine
