#include "game/Cleared.hpp"

#include "engine/core/scene.hpp"
#include "game/GamEPlaY.hpp"
#include "game/jumpScript.hpp"

void Cleared::start() {
  count = 0;
  otp = 0;
}

void Cleared::update() {
  if (count != finalcount) return;
  if (GamEPlaY* flow = scene().find_first<GamEPlaY>()) flow->gamescren(GamEPlaY::kInterludeScreen);
  if (jumpScript* body = scene().find_first<jumpScript>()) body->clearedSound();
  invoke(&Cleared::levelClear, 4.5);
  finalcount = finalcount + 1;  // so that the test does not hold again in the next frame
}

void Cleared::levelClear() {
  if (otp != 0) return;
  if (GamEPlaY* flow = scene().find_first<GamEPlaY>()) flow->clear();
  otp = 1;
}
