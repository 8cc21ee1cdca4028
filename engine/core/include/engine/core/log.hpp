#pragma once
// The engine's log: plain text lines at information, warning or error level.
// Thread-safe: the ad SDK threads write to it too. Sinks are called under the log's lock, in
// the order lines were written.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { info, warning, error };

// "info", "warning" or "error".
std::string_view log_level_name(LogLevel level);

struct LogLine {
  LogLevel level;
  std::string text;
};

// Receives every line written while it is installed.
using LogSink = std::function<void(const LogLine&)>;

namespace log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

// Replaces the sink (the default writes "[level] text" to standard error). An empty sink
// drops every line.
void set_sink(LogSink sink);
// Restores the standard-error sink.
void reset_sink();

}  // namespace log

// Captures every line while it lives, for tests; restores the standard-error sink when it
// goes. Only one capture may live at a time.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // True when some captured line of `level` contains `fragment`.
  bool contains(LogLevel level, std::string_view fragment) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

}  // namespace engine
