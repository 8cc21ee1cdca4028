#pragma once
// While the weapon on this object aims through its scope, the look pad turns at its scoped
// sensitivity, so that a thumb can hold a far target.

#include "engine/core/component.hpp"
#include "engine/core/partner.hpp"

namespace touch {
class LookPad;
}

class ScopedLook : public engine::Component {
 protected:
  void update() override;

 private:
  engine::Partner<touch::LookPad> pad_;  // the scene's look pad
};
