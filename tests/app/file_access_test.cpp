// The files the command line names: what is refused, and the reason each refusal gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "file_access.hpp"
#include "input_script.hpp"
#include "scratch_folder.hpp"

namespace {
namespace fs = std::filesystem;

using test::fresh_folder;

// The temporary stream closes at the end of the statement, so the text is on disk before the
// caller goes on.
void write_file(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(FileAccess, AnInputThatIsNotABoundedRegularFileIsRefused) {
  const fs::path folder = fresh_folder("inputs");
  const fs::path big = folder / "big.txt";
  // Twice the limit of 1024 that the loop below passes.
  write_file(big, std::string(2048, '#'));
  struct Case {
    fs::path file;
    const char* message;
  };
  const Case cases[] = {
      {"/dev/zero", "is not a regular file"},  // streams without end
      {folder, "is a folder, not a file"},
      {folder / "missing.txt", "does not exist"},
      {big, "is larger than"},
  };
  for (const Case& c : cases) {
    auto read = app::read_bounded_file(c.file, "input file", 1024);
    ASSERT_FALSE(read) << c.file;
    // The whole beginning of the message is checked, such as: the input file '/dev/zero' is not a
    // regular file.
    EXPECT_NE(read.error().message.find("the input file '" + c.file.string() + "' " + c.message), std::string::npos)
        << read.error().message;
  }
  // Scripts have to pass the same checks; reading this device to its end would never finish.
  EXPECT_FALSE(app::load_script("/dev/zero"));
  EXPECT_FALSE(app::load_script(folder)) << "a folder is not an empty script";
}

TEST(FileAccess, AFileAtTheLimitIsReadWhole) {
  const fs::path file = fresh_folder("limit") / "play.txt";
  // 1023 characters and the newline make exactly 1024 bytes, so the limit itself is still allowed
  // and nothing is cut off.
  const std::string text = std::string(1023, '#') + "\n";
  write_file(file, text);
  auto read = app::read_bounded_file(file, "input file", 1024);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read.value(), text);
  // The limit used for real input is 16 MiB, or 16,777,216 bytes.
  EXPECT_EQ(app::kMaxInputFileBytes, 16u * 1024u * 1024u);
}

TEST(FileAccess, AnOutputThatCannotBeWrittenIsRefusedWithItsReason) {
  const fs::path folder = fresh_folder("outputs");
  struct Case {
    fs::path file;
    std::string message;
  };
  const Case cases[] = {
      {folder, "is a folder, not a file"},
      {folder / "missing" / "trace.jsonl", "the folder '" + (folder / "missing").string() + "' does not exist"},
      {"/sys/trace.jsonl", "Permission denied"},  // not writable, even for root
  };
  // The file's name and the reason are looked for separately, so the words between them may
  // change.
  for (const Case& c : cases) {
    auto opened = app::open_output_file(c.file, "trace file");
    ASSERT_FALSE(opened) << c.file;
    EXPECT_NE(opened.error().message.find("the trace file '" + c.file.string() + "'"), std::string::npos)
        << opened.error().message;
    EXPECT_NE(opened.error().message.find(c.message), std::string::npos) << opened.error().message;
  }
}

TEST(FileAccess, AnOutputNeverOverwritesAFileItMustKeep) {
  const fs::path folder = fresh_folder("keep");
  const fs::path store = folder / "prefs.sqlite3";
  write_file(store, "saved progress");
  // The same file under another name is still the same file.
  auto opened = app::open_output_file(folder / "." / "prefs.sqlite3", "trace file",
                                      app::KeptFiles{store, {folder / "play.txt"}});
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("which writing it would destroy"), std::string::npos) << opened.error().message;
  // Reading the store back shows that the refusal came before the file was opened for writing,
  // which would have emptied it.
  std::ifstream in(store);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "saved progress");

  auto other = app::open_output_file(folder / "trace.jsonl", "trace file", app::KeptFiles{store, {}});
  EXPECT_TRUE(other) << "a new file beside it is fine";
}

// The saved progress is the store with every file it keeps beside it, the lock file and the
// script; an output is refused on any of them however its path is spelt, and only on them.
TEST(FileAccess, NoOutputLandsOnTheSavedProgressTheLockOrTheScriptWhateverTheSpelling) {
  const fs::path folder = fresh_folder("kept-spellings");
  const fs::path data = folder / "data";
  // The subfolder serves as the working folder for the relative paths, and as a place where a file
  // with a store's name is harmless.
  fs::create_directories(data / "sub");
  const fs::path store = data / "prefs.sqlite3";
  write_file(store, "saved progress");
  write_file(data / "prefs.sqlite3-wal", "log");
  write_file(data / "play.txt", "0 press fire\n");
  // Links, where the file system makes them (the web build's under node makes no hard links).
  std::error_code no_links;
  fs::create_symlink(store, folder / "link-to-store", no_links);
  // A relative link is resolved from the folder that holds it, so this one leads to
  // data/prefs.sqlite3-shm whatever the working folder is.
  fs::create_symlink("data/prefs.sqlite3-shm", folder / "relative-link-to-shm", no_links);  // its target does not exist yet
  fs::create_symlink(folder / "link-to-store", folder / "link-to-link", no_links);
  fs::create_symlink(data, folder / "data-link", no_links);
  std::error_code no_hard_link;
  // A hard link shares no part of the store's path and is no link to follow; only comparing the
  // files themselves reveals it.
  fs::create_hard_link(store, folder / "hard-link", no_hard_link);
  // The -wal, -shm and journal files are not listed, so the check has to derive them from the
  // store's name. The lock file is listed but never created here, and must be refused all the
  // same.
  const app::KeptFiles kept{store, {data / "game.lock", data / "play.txt"}};
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  fs::current_path(data / "sub", ec);
  struct Case {
    fs::path target;
    bool refused;
  };
  std::vector<fs::path> skipped;
  // Where links could not be made, their cases would name ordinary new files, so they are left
  // out.
  if (no_links)
    skipped = {folder / "data-link" / "prefs.sqlite3-journal", folder / "link-to-store", folder / "link-to-link",
               folder / "relative-link-to-shm"};
  if (no_hard_link) skipped.push_back(folder / "hard-link");
  // The allowed cases matter as much: prefs.sqlite3.txt begins with the store's name but is none
  // of its files, so a plain prefix test would refuse too much.
  const Case cases[] = {
      {store, true},
      {data / "prefs.sqlite3-wal", true},
      {data / "prefs.sqlite3-shm", true},  // not there yet: the store makes it when it opens
      {data / "prefs.sqlite3-journal", true},
      {data / "prefs.sqlite3-mj1A2B3C4D", true},  // a commit's super-journal
      {data / "game.lock", true},
      {data / "play.txt", true},
      {data / "sub" / ".." / "prefs.sqlite3-wal", true},
      {"../prefs.sqlite3", true},  // relative to the working folder, data/sub
      {"../prefs.sqlite3-shm", true},
      {folder / "data-link" / "prefs.sqlite3-journal", true},
      {folder / "link-to-store", true},
      {folder / "link-to-link", true},
      {folder / "relative-link-to-shm", true},
      {folder / "hard-link", true},
      {data / "trace.jsonl", false},
      {data / "prefs.sqlite3.txt", false},
      {data / "sub" / "prefs.sqlite3-wal", false},  // another folder's file of that name
      {folder / "shot.png", false},
  };
  for (const Case& c : cases) {
    // Paths compare by their spelling here, so a case is skipped only if written exactly as in the
    // list.
    if (std::find(skipped.begin(), skipped.end(), c.target) != skipped.end()) continue;
    const auto refused = app::refuse_kept(c.target, "trace file", kept);
    // The result is true when the target is allowed and holds an error when it is refused, hence
    // the negation.
    EXPECT_EQ(!refused, c.refused) << c.target << (refused ? "" : ": " + refused.error().message);
    if (!refused) {
      EXPECT_NE(refused.error().message.find("which writing it would destroy"), std::string::npos)
          << refused.error().message;
    }
  }
  // The working folder belongs to the whole process, so it is put back for later tests. The loop
  // uses EXPECT, not ASSERT, so a failed case still gets here.
  fs::current_path(here, ec);
  std::ifstream in(store);
  std::string text;
  std::getline(in, text);
  // The check must leave the store's content alone, even through the links.
  EXPECT_EQ(text, "saved progress");
}

TEST(FileAccess, ARecordTargetThatTakesNothingIsRefusedAtOnce) {
  // On Linux this device opens normally and fails each write for lack of space, so open() has to
  // write something through to notice it before any recording starts.
  auto recorder = app::ScriptRecorder::open("/dev/full");
  ASSERT_FALSE(recorder);
  EXPECT_NE(recorder.error().message.find("cannot write the record file '/dev/full'"), std::string::npos)
      << recorder.error().message;
}

}  // namespace
