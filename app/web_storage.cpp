/*
 * Keeps preferences across page loads through Emscripten's IDBFS, whose files live in memory until
 * a sync copies them to or from IndexedDB. Mounting starts the sync inwards, and readiness is
 * polled; later, successful commits start syncs outwards. The three JavaScript functions share
 * their state in one object on Module.
 */
#include "web_storage.hpp"

#include <emscripten.h>

// The browser's storage answers asynchronously; a write-out asked for while another runs is
// done once that one ends, so the last commit always reaches it.
EM_JS(void, waveshooter_mount_data_dir, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  Module.waveshooterStorage = {ready : false, busy : false, again : false};
  FS.syncfs(true, function(err) {
    if (err) console.error("waveshooter: the saved progress could not be read back: " + err);
    // Set after an error too, so that a caller waiting for it can go on without the old files.
    Module.waveshooterStorage.ready = true;
  });
});

EM_JS(int, waveshooter_data_dir_ready, (), {
  return Module.waveshooterStorage && Module.waveshooterStorage.ready ? 1 : 0;
});

EM_JS(void, waveshooter_write_out_data_dir, (), {
  const storage = Module.waveshooterStorage;
  if (!storage) return;  // not mounted: node runs on the real file system
  if (storage.busy) {
    // Requests made during a sync merge: three commits meanwhile cause one more sync, not three.
    storage.again = true;
    return;
  }
  storage.busy = true;
  const run = function() {
    // Cleared before the sync starts; clearing it afterwards would drop a request made meanwhile.
    storage.again = false;
    FS.syncfs(false, function(err) {
      if (err) console.error("waveshooter: the saved progress could not be kept: " + err);
      if (storage.again) {
        // Busy stays set across the repeat, so no second sync can start beside it.
        run();
      } else {
        storage.busy = false;
      }
    });
  };
  run();
});

namespace app::web {

void mount_data_dir() { waveshooter_mount_data_dir(kDataDir); }

bool data_dir_ready() { return waveshooter_data_dir_ready() != 0; }

bool PersistingPrefs::write_int(std::string_view key, std::int32_t value) {
  const bool saved = inner_.write_int(key, value);
  if (saved) waveshooter_write_out_data_dir();
  return saved;
}

bool PersistingPrefs::write_ints(const engine::PrefsValues& values) {
  const bool saved = inner_.write_ints(values);
  if (saved) waveshooter_write_out_data_dir();
  return saved;
}

bool PersistingPrefs::retry_unsaved() {
  // Asked before the retry, so that a retry with nothing waiting does not start a sync.
  const bool had_unsaved = inner_.unsaved_count() > 0;
  const bool saved = inner_.retry_unsaved();
  if (had_unsaved && saved) waveshooter_write_out_data_dir();
  return saved;
}

}  // namespace app::web
