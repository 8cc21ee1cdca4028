// Saves that fail: a write that finds the store locked (or a full disk) is kept in memory,
// committed by a later retry together with what was written meanwhile, and never waits for
// the lock during play.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/prefs/memory_prefs.hpp"
#include "engine/prefs/sqlite_prefs.hpp"
#include "prefs_fixture.hpp"
#include "web_skips.hpp"

namespace {

using test::OtherConnection;
using test::PrefsFile;

// Collects log lines while it lives. The sink holds a pointer to this object, so the destructor
// must remove the sink before the lines are gone.
struct CapturedLog {
  std::vector<engine::LogLine> lines;
  CapturedLog() {
    engine::log::set_sink([this](const engine::LogLine& line) { lines.push_back(line); });
  }
  ~CapturedLog() { engine::log::reset_sink(); }
  int errors_with(const std::string& text) const {
    int n = 0;
    // The comparison gives 0 or 1, so n counts the error lines that contain the text.
    for (const auto& l : lines) n += l.level == engine::LogLevel::error && l.text.find(text) != std::string::npos;
    return n;
  }
};

TEST_F(PrefsFile, AWriteThatFindsTheStoreLockedIsKeptAndARetrySavesItOnceTheLockIsGone) {
  auto opened = engine::SqlitePrefs::open(file_);
  ASSERT_TRUE(opened) << opened.error().message;
  engine::SqlitePrefs& store = *opened.value();
  ASSERT_TRUE(store.write_int("GameScore", 5000));

  OtherConnection other(file_);
  // BEGIN IMMEDIATE takes the write lock at once but lets others read, so the store's writes fail
  // while the file stays readable.
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE;"), "");  // another program holds the write lock
  CapturedLog log;
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(store.write_int("GameScore", 5100));
  // The store would wait up to its 2 s lock wait if a frame waited for the lock at all.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1000)) << "the frame waited";
  EXPECT_EQ(log.errors_with("could not save 'GameScore' = 5100 (the store is in use by another program)"), 1);
  // The store now answers from memory: it reads 5100 while the disk still holds the 5000 committed
  // earlier.
  EXPECT_EQ(store.read_int("GameScore"), 5100) << "play goes on with the new value";
  EXPECT_EQ(store.unsaved_count(), 1u);
  EXPECT_EQ(other.on_disk("GameScore"), 5000);

  EXPECT_FALSE(store.retry_unsaved());
  EXPECT_FALSE(store.write_int("lock1", 1));
  // The count goes by value waiting to be saved: GameScore from before and now lock1. The failed
  // retry in between neither dropped nor doubled anything.
  EXPECT_EQ(store.unsaved_count(), 2u);
  EXPECT_EQ(log.errors_with("could not save"), 2) << "one line per failed write, none per retry";

  ASSERT_EQ(other.exec("ROLLBACK;"), "");
  EXPECT_TRUE(store.retry_unsaved());
  EXPECT_EQ(store.unsaved_count(), 0u);
  // Read through the other connection, which sees only what is committed and not what the store
  // keeps in memory.
  EXPECT_EQ(other.on_disk("GameScore"), 5100);
  EXPECT_EQ(other.on_disk("lock1"), 1);
  EXPECT_TRUE(store.retry_unsaved()) << "nothing left to do";
}

TEST_F(PrefsFile, TheNextSuccessfulWriteCarriesTheUnsavedValuesWithIt) {
  auto opened = engine::SqlitePrefs::open(file_);
  ASSERT_TRUE(opened);
  engine::SqlitePrefs& store = *opened.value();
  OtherConnection other(file_);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE;"), "");
  EXPECT_FALSE(store.write_int("lock3", 1));
  ASSERT_EQ(other.exec("ROLLBACK;"), "");
  // No retry is called here. Writing one key must also commit lock3, which was left over from the
  // failed write.
  EXPECT_TRUE(store.write_int("levelSlection", 1));
  EXPECT_EQ(store.unsaved_count(), 0u);
  EXPECT_EQ(other.on_disk("lock3"), 1);
  EXPECT_EQ(other.on_disk("levelSlection"), 1);
}

TEST_F(PrefsFile, ValuesWrittenTogetherReachTheDiskTogetherOrNotAtAll) {
  auto opened = engine::SqlitePrefs::open(file_);
  ASSERT_TRUE(opened);
  engine::SqlitePrefs& store = *opened.value();
  ASSERT_TRUE(store.write_int("GameScore", 5000));
  OtherConnection other(file_);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE;"), "");
  // The score drops from 5000 to 4550 as the weapon is gained, so saving only one of the two would
  // lose points or give the weapon for nothing.
  EXPECT_FALSE(store.write_ints({{"GameScore", 4550}, {"weapon3", 1}}));  // a purchase
  EXPECT_EQ(store.read_int("GameScore"), 4550);
  EXPECT_EQ(store.read_int("weapon3"), 1);
  ASSERT_EQ(other.exec("ROLLBACK;"), "");
  EXPECT_EQ(other.on_disk("GameScore"), 5000);
  // on_disk tells a missing row from a stored zero, so this shows that no row was written at all.
  EXPECT_EQ(other.on_disk("weapon3"), std::nullopt);
  EXPECT_TRUE(store.retry_unsaved());
  EXPECT_EQ(other.on_disk("GameScore"), 4550);
  EXPECT_EQ(other.on_disk("weapon3"), 1);
}

// A kill at any moment of a burst of two-value writes leaves both values from the same write.
TEST_F(PrefsFile, AKillNeverSplitsValuesWrittenTogether) {
  SKIP_WITHOUT_PROCESSES();
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(acks[0]);
    auto store = engine::SqlitePrefs::open(file_);
    if (!store) _exit(1);
    // Rounds count from 1, which leaves 0 in last_ack to mean that nothing was acknowledged. The
    // score encodes the round: i = 121 gives 100000 - 18150 = 81850, along with weapon0 = 121.
    for (std::int32_t i = 1;; ++i) {
      if (!store.value()->write_ints({{"GameScore", 100000 - i * 150}, {"weapon" + std::to_string(i % 11), i}})) _exit(2);
      if (write(acks[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
  }
  // Closing the parent's write end lets the later reads come to an end once the child is dead.
  close(acks[1]);
  std::int32_t last_ack = 0;
  std::int32_t received = 0;
  while (last_ack < 120 && read(acks[0], &received, sizeof received) == static_cast<ssize_t>(sizeof received)) {
    last_ack = received;
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  while (read(acks[0], &received, sizeof received) == static_cast<ssize_t>(sizeof received)) last_ack = received;
  close(acks[0]);
  ASSERT_TRUE(WIFSIGNALED(status));

  auto store = engine::SqlitePrefs::open(file_);
  ASSERT_TRUE(store) << store.error().message;
  const std::int32_t score = store.value()->read_int("GameScore");
  // Turns the score back into its round: (100000 - 81850) / 150 = 121. It can be later than
  // last_ack when the kill came between the commit and the report.
  const std::int32_t last = (100000 - score) / 150;  // the last write that reached the disk
  EXPECT_GE(last, last_ack);
  // Each weapon key comes round again after 11 writes. If only the score of round 121 had been
  // saved, weapon0 would still hold 110 and not match.
  EXPECT_EQ(store.value()->read_int("weapon" + std::to_string(last % 11)), last) << "the pair was split";
}

TEST_F(PrefsFile, ValuesStillUnsavedWhenTheStoreClosesAreTriedOnceMore) {
  {
    auto opened = engine::SqlitePrefs::open(file_, std::chrono::milliseconds(0));
    ASSERT_TRUE(opened);
    // Declared after the store, so this connection is destroyed first and the store is the last to
    // close.
    OtherConnection other(file_);
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE;"), "");
    EXPECT_FALSE(opened.value()->write_int("GameScore", 5100));
    EXPECT_FALSE(opened.value()->save_before_exit());
    ASSERT_EQ(other.exec("ROLLBACK;"), "");
  }  // the store closes after the lock is gone
  auto reopened = engine::SqlitePrefs::open(file_);
  ASSERT_TRUE(reopened);
  // Both earlier attempts returned false, so the value can only have been saved while the store
  // was closing.
  EXPECT_EQ(reopened.value()->read_int("GameScore"), 5100);
}

TEST_F(PrefsFile, TheLastSaveOfARunSucceedsOnceTheLockIsGone) {
  auto opened = engine::SqlitePrefs::open(file_, std::chrono::milliseconds(0));
  ASSERT_TRUE(opened);
  engine::SqlitePrefs& store = *opened.value();
  OtherConnection other(file_);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE;"), "");
  EXPECT_FALSE(store.write_int("lock2", 1));
  EXPECT_FALSE(store.save_before_exit());
  // A failed last save does not throw the value away, so the call can be repeated once the lock is
  // gone.
  EXPECT_EQ(store.unsaved_count(), 1u);
  ASSERT_EQ(other.exec("ROLLBACK;"), "");
  EXPECT_TRUE(store.save_before_exit());
  EXPECT_EQ(other.on_disk("lock2"), 1);
}

TEST(MemoryPrefs, AFailingStoreKeepsValuesReadableButUnsavedUntilARetrySucceeds) {
  engine::MemoryPrefs prefs;
  prefs.write_int("GameScore", 5000);
  prefs.set_failing(true);
  // From here the two views differ: read_int gives the new values, while saved_values holds what a
  // real store would have on disk.
  EXPECT_FALSE(prefs.write_ints({{"GameScore", 4850}, {"weapon1", 1}}));
  EXPECT_EQ(prefs.read_int("GameScore"), 4850);
  EXPECT_EQ(prefs.saved_values().at("GameScore"), 5000);
  EXPECT_EQ(prefs.saved_values().count("weapon1"), 0u);
  EXPECT_EQ(prefs.unsaved_count(), 2u);
  EXPECT_FALSE(prefs.retry_unsaved());
  prefs.set_failing(false);
  // The retry saves both waiting values without their being written again by the caller.
  EXPECT_TRUE(prefs.retry_unsaved());
  EXPECT_EQ(prefs.saved_values().at("GameScore"), 4850);
  EXPECT_EQ(prefs.saved_values().at("weapon1"), 1);
  EXPECT_EQ(prefs.write_count(), 3);
}

}  // namespace
