// The trace file: sounds go into the trace frame by frame, and the mixer's record is taken
// with them, so that a traced run of any length keeps one frame's plays.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_folder.hpp"
#include "test_engine.hpp"
#include "trace_output.hpp"

namespace {

// Plays named clips through the mixer over four frames, lets the trace file take them after each
// frame, then reads the clip names back from the file. The order within a frame matters: play, run
// the frame, then after_frame, which writes the plays and empties the mixer's record.
engine::ClipPtr clip_named(const std::string& name) {
  auto c = std::make_shared<engine::AudioClip>();
  c->name = name;
  c->samples.assign(64, 0.1f);
  return c;
}

std::vector<std::string> lines_of(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TraceOutput, EachFrameTakesTheSoundsPlayedSinceTheLastAndLeavesTheRecordEmpty) {
  const auto file = test::scratch_path("drain-trace.jsonl");
  test::TestEngine t;
  t.load([](engine::Scene&) {});
  const auto source = t.mixer.new_source_id();
  {
    auto trace = app::TraceFile::open(file);
    ASSERT_TRUE(trace) << trace.error().message;
    // The frame without sounds shows that nothing is written again: a record left full would
    // repeat 'shot' and 'click'.
    const std::vector<std::vector<std::string>> frames = {{"shot", "click"}, {}, {"growl"}, {"shot"}};
    for (const auto& plays : frames) {
      for (const auto& clip : plays) t.mixer.play(source, clip_named(clip), 1.0f, false, true);
      t.frame();
      EXPECT_EQ(t.mixer.plays().size(), plays.size()) << "the record holds this frame's plays only";
      trace.value()->after_frame(t.engine, t.mixer);
      EXPECT_TRUE(t.mixer.plays().empty());
    }
  }
  std::vector<std::string> clips;
  for (const auto& line : lines_of(file)) {
    const auto at = line.find("\"clip\":\"");
    // The 8 is the length of the searched text, from its first quote to the one that opens the
    // name; the name runs to the next quote.
    if (at != std::string::npos) clips.push_back(line.substr(at + 8, line.find('"', at + 8) - at - 8));
  }
  EXPECT_EQ(clips, (std::vector<std::string>{"shot", "click", "growl", "shot"})) << "each sound once, in order";
}

}  // namespace
