#pragma once
// The web build's data folder: the browser keeps it in its own storage (IndexedDB). It is
// read back before the preferences store opens and written out after every commit, so that
// the saved progress survives a reload of the page.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/prefs/prefs_store.hpp"

namespace app::web {

// Where the page's data folder is mounted.
inline constexpr const char* kDataDir = "/data";

// Mounts the data folder and starts reading the kept files back (the browser answers later).
void mount_data_dir();
// True once the kept files are back (or there were none, or the browser could not give them).
bool data_dir_ready();
// Puts every file of the data folder into the browser's storage in one write that is under way
// when this returns: for a page being hidden or closed, whose later callbacks may never run.
void keep_data_dir_now();

// One game per saved progress in the browser too: the page asks for a Web Lock named after
// the game, held as long as the tab is open, before it reads the data folder. A second tab
// is refused and shows a message instead of the game.
enum class TabLock { waiting, held, refused };
void request_tab_lock();
TabLock tab_lock();
// Shows `text` on the page instead of the game.
void show_page_message(const char* text);

// Passes every call on, and writes the data folder out to the browser's storage after each
// commit that reached the file.
class PersistingPrefs final : public engine::PrefsStore {
 public:
  explicit PersistingPrefs(engine::PrefsStore& inner) : inner_(inner) {}
  std::int32_t read_int(std::string_view key) const override { return inner_.read_int(key); }
  bool write_int(std::string_view key, std::int32_t value) override;
  bool write_ints(const engine::PrefsValues& values) override;
  std::size_t unsaved_count() const override { return inner_.unsaved_count(); }
  bool retry_unsaved() override;

 private:
  engine::PrefsStore& inner_;
};

}  // namespace app::web
