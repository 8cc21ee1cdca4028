#include "engine/core/startup_timings.hpp"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace engine::startup {
namespace {

using Clock = std::chrono::steady_clock;

struct Record {
  std::mutex mutex;
  std::vector<Step> steps;
  Clock::time_point origin{};
  std::thread::id main_thread;
};

// Never destroyed: a worker thread may still record while the statics go at exit.
Record& record_of() {
  static Record& r = *new Record;
  return r;
}

std::atomic<bool> on{false};

double ms_between(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

void enable() {
  Record& r = record_of();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.steps.clear();
  r.origin = Clock::now();
  r.main_thread = std::this_thread::get_id();
  on.store(true, std::memory_order_release);
}

bool enabled() { return on.load(std::memory_order_acquire); }

double elapsed_ms() {
  if (!enabled()) return 0.0;
  Record& r = record_of();
  const std::lock_guard<std::mutex> lock(r.mutex);
  return ms_between(r.origin, Clock::now());
}

void record(std::string_view name, double spent_ms) {
  if (!enabled()) return;
  Record& r = record_of();
  const std::lock_guard<std::mutex> lock(r.mutex);
  const double ended = ms_between(r.origin, Clock::now());
  r.steps.push_back(Step{std::string(name), ended - spent_ms, spent_ms, std::this_thread::get_id() != r.main_thread});
}

std::vector<Step> steps() {
  Record& r = record_of();
  const std::lock_guard<std::mutex> lock(r.mutex);
  return r.steps;
}

std::string report() {
  // Steps of one name (each sound, each texture) become one line: their first start, the sum
  // of their lengths and how many there were.
  struct Line {
    Step step;
    int count = 0;
  };
  std::vector<Line> lines;
  std::map<std::string, std::size_t> index;
  for (const Step& s : steps()) {
    const std::string key = s.name + (s.on_worker ? "/worker" : "");
    auto [it, added] = index.try_emplace(key, lines.size());
    if (added) {
      lines.push_back(Line{s, 1});
    } else {
      Line& l = lines[it->second];
      l.step.spent_ms += s.spent_ms;
      ++l.count;
    }
  }
  std::string out;
  char text[160];
  for (const Line& l : lines) {
    std::snprintf(text, sizeof text, "%-28s %-6s at %7.1f ms  took %7.1f ms", l.step.name.c_str(),
                  l.step.on_worker ? "worker" : "main", l.step.began_ms, l.step.spent_ms);
    out += text;
    if (l.count > 1) out += " (" + std::to_string(l.count) + " times)";
    out += '\n';
  }
  return out;
}

void reset() {
  on.store(false, std::memory_order_release);
  Record& r = record_of();
  const std::lock_guard<std::mutex> lock(r.mutex);
  r.steps.clear();
}

Timed::Timed(std::string_view name) : name_(name), on_(enabled()) {
  if (on_) began_ = Clock::now();
}

Timed::~Timed() {
  if (on_) record(name_, ms_between(began_, Clock::now()));
}

}  // namespace engine::startup
