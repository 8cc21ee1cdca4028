// The files the command line names: what is refused, and the reason each refusal gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "file_access.hpp"
#include "input_script.hpp"
#include "scratch_folder.hpp"

namespace {
namespace fs = std::filesystem;

using test::fresh_folder;

void write_file(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(FileAccess, AnInputThatIsNotABoundedRegularFileIsRefused) {
  const fs::path folder = fresh_folder("inputs");
  const fs::path big = folder / "big.txt";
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
    EXPECT_NE(read.error().message.find("the input file '" + c.file.string() + "' " + c.message), std::string::npos)
        << read.error().message;
  }
  EXPECT_FALSE(app::load_script("/dev/zero"));
  EXPECT_FALSE(app::load_script(folder)) << "a folder is not an empty script";
}

TEST(FileAccess, AFileAtTheLimitIsReadWhole) {
  const fs::path file = fresh_folder("limit") / "play.txt";
  const std::string text = std::string(1023, '#') + "\n";
  write_file(file, text);
  auto read = app::read_bounded_file(file, "input file", 1024);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read.value(), text);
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
  auto opened = app::open_output_file(folder / "." / "prefs.sqlite3", "trace file", {folder / "play.txt", store});
  ASSERT_FALSE(opened);
  EXPECT_NE(opened.error().message.find("which writing it would destroy"), std::string::npos) << opened.error().message;
  std::ifstream in(store);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "saved progress");

  auto other = app::open_output_file(folder / "trace.jsonl", "trace file", {store});
  EXPECT_TRUE(other) << "a new file beside it is fine";
}

TEST(FileAccess, ARecordTargetThatTakesNothingIsRefusedAtOnce) {
  auto recorder = app::ScriptRecorder::open("/dev/full");
  ASSERT_FALSE(recorder);
  EXPECT_NE(recorder.error().message.find("cannot write the record file '/dev/full'"), std::string::npos)
      << recorder.error().message;
}

}  // namespace
