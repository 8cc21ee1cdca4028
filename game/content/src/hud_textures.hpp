#pragma once
// The soft shapes of the fight's HUD, drawn in code (internal to content): the red glow of a
// strike along one side of the screen, the vignette all round, the arrow toward the creature
// that struck, and the ring of a headshot.

#include <vector>

#include "engine/render/material.hpp"

namespace game::hud_textures {

// Red, strongest at the screen's edge and fading inward. `side`: 0 top, 1 bottom, 2 left, 3 right.
engine::TexturePtr edge_glow(int side);
// Clear in the middle, a soft red toward every edge.
engine::TexturePtr vignette();
// An arrowhead pointing `count` ways round from straight up, clockwise: entry k points
// k * 360 / count degrees round.
std::vector<engine::TexturePtr> arrows(int count);
// A thin bright ring.
engine::TexturePtr ring();
// A five-pointed star, white (the image's colour tints it), point up.
engine::TexturePtr star();

}  // namespace game::hud_textures
