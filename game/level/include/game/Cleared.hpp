#pragma once
// The kill counter: counts the creatures killed and starts the clear when the count reaches
// the level's kill target. Each level variant carries its own, with its own target.

#include "engine/core/component.hpp"

class Cleared : public engine::Component {
 public:
  int count = 0;       // creatures killed in this level
  int finalcount = 0;  // the kill target; grows by 1 each time the count reaches it

  void levelClear();  // runs as a delayed call, 4.5 s after the target is reached
  int otp_for_tests() const { return otp; }

 protected:
  void start() override;
  void update() override;

 private:
  int otp = 0;  // 1 once the clear has been paid
};
