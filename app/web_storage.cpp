#include "web_storage.hpp"

#include <emscripten.h>

// The browser's storage answers asynchronously; a write-out asked for while another runs is
// done once that one ends, so the last commit always reaches it.
// The JavaScript below keeps its own layout: clang-format would break its === and its regular expressions.
// clang-format off
EM_JS(void, waveshooter_mount_data_dir, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdir(path);
  FS.mount(IDBFS, {}, path);
  Module.waveshooterStorage = {path : path, ready : false, busy : false, again : false};
  FS.syncfs(true, function(err) {
    if (err) console.error("waveshooter: the saved progress could not be read back: " + err);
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

// The files are put into the same database and store as the file system's own write-out, in
// its own shape, so that the next start reads them back as usual. The write is queued in the
// browser before this returns, which a page that is going away still completes.
EM_JS(void, waveshooter_keep_data_dir_now, (), {
  const storage = Module.waveshooterStorage;
  if (!storage || !storage.ready) return;  // not read back yet: nothing of this run to keep
  const db = IDBFS.dbs[storage.path];
  if (!db) return;
  try {
    const store = db.transaction([IDBFS.DB_STORE_NAME], "readwrite").objectStore(IDBFS.DB_STORE_NAME);
    FS.readdir(storage.path).forEach(function(name) {
      const file = storage.path + "/" + name;
      if (!FS.isFile(FS.stat(file).mode)) return;
      IDBFS.loadLocalEntry(file, function(err, entry) {
        if (err) return;
        IDBFS.storeRemoteEntry(store, file, entry, function(stored) {
          if (stored) console.error("waveshooter: the saved progress could not be kept: " + stored);
        });
      });
    });
  } catch (e) {
    console.error("waveshooter: the saved progress could not be kept: " + e);
  }
});

// 0 while the browser has not answered, 1 held (until the tab closes), 2 held by another tab.
// A browser without Web Locks has no way to tell: the game starts.
EM_JS(void, waveshooter_request_tab_lock, (), {
  Module.waveshooterTabLock = 0;
  if (!navigator.locks) {
    Module.waveshooterTabLock = 1;
    return;
  }
  navigator.locks.request("waveshooter-saved-progress", {ifAvailable : true}, function(lock) {
    if (!lock) {
      Module.waveshooterTabLock = 2;
      return;
    }
    Module.waveshooterTabLock = 1;
    return new Promise(function() {});  // never settles: the lock goes with the tab
  });
});

EM_JS(int, waveshooter_tab_lock_state, (), { return Module.waveshooterTabLock || 0; });

EM_JS(void, waveshooter_show_page_message, (const char* text), {
  const message = UTF8ToString(text);
  if (Module.showMessage) {
    Module.showMessage(message);
  } else {
    console.error(message);
  }
});
// clang-format on

namespace app::web {

void keep_data_dir_now() { waveshooter_keep_data_dir_now(); }

void request_tab_lock() { waveshooter_request_tab_lock(); }

TabLock tab_lock() {
  switch (waveshooter_tab_lock_state()) {
    case 1: return TabLock::held;
    case 2: return TabLock::refused;
    default: return TabLock::waiting;
  }
}

void show_page_message(const char* text) { waveshooter_show_page_message(text); }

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
