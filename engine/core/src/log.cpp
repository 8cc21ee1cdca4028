#include "engine/core/log.hpp"

#include <cassert>
#include <cstdio>

namespace engine {
namespace {

void write_to_stderr(const LogLine& line) {
  // Using data() as a C string works because log_level_name returns literals, which end in a zero;
  // a string_view in general need not.
  std::fprintf(stderr, "[%s] %s\n", log_level_name(line.level).data(), line.text.c_str());
}

struct LogState {
  std::mutex mutex;
  LogSink sink = write_to_stderr;
  bool capturing = false;
};

LogState& state() {
  // Never destroyed: a worker thread may still log while the statics go at exit.
  static LogState& instance = *new LogState;
  return instance;
}

}  // namespace

std::string_view log_level_name(LogLevel level) {
  switch (level) {
    case LogLevel::info: return "info";
    case LogLevel::warning: return "warning";
    case LogLevel::error: return "error";
  }
  return "unknown";
}

namespace log {

void write(LogLevel level, std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.sink) s.sink(LogLine{level, std::string(text)});
}

void info(std::string_view text) { write(LogLevel::info, text); }
void warning(std::string_view text) { write(LogLevel::warning, text); }
void error(std::string_view text) { write(LogLevel::error, text); }

void set_sink(LogSink sink) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void reset_sink() { set_sink(write_to_stderr); }

}  // namespace log

LogCapture::LogCapture() {
  {
    // The block ends the lock before set_sink takes the same mutex; holding it across that call
    // would deadlock.
    std::lock_guard lock(state().mutex);
    assert(!state().capturing && "only one LogCapture may live at a time");
    state().capturing = true;
  }
  log::set_sink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() {
  // Comes first because it waits for a write in progress, so no line reaches lines_ afterwards. It
  // installs the default sink, not the one in place before the capture.
  log::reset_sink();
  std::lock_guard lock(state().mutex);
  state().capturing = false;
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const LogLine& line : lines_) {
    if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
