#pragma once
// A fixture component that writes each lifecycle call into a journal as "name:call".

#include <string>

#include "engine/core/component.hpp"
#include "test_engine.hpp"

namespace test {

class Recorder : public engine::Component {
 public:
  Recorder(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

  void awake() override { note("awake"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void late_update() override { note("late"); }
  void fixed_update() override { note("fixed"); }
  void on_destroy() override { note("destroy"); }
  void delayed() { note("delayed"); }

  void note(const std::string& what) { journal_->push_back(name_ + ":" + what); }
  const std::string& name() const { return name_; }
  Journal& journal() const { return *journal_; }

 private:
  Journal* journal_;
  std::string name_;
};

// The journal without the fixed-step lines, for tests about the other phases.
inline Journal without_fixed(const Journal& j) {
  Journal out;
  for (const auto& line : j)
    if (!line.ends_with(":fixed")) out.push_back(line);
  return out;
}

}  // namespace test
