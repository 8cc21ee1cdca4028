#pragma once
// The level scene (build index 1): every level as a variant, the play screen with its
// controls and overlays, the result screens, and one player rig template per weapon.

#include <string>

#include "engine/audio/audio_clip.hpp"

namespace engine {
class Scene;
}

namespace game {

inline constexpr int kLevelVariantCount = 8;

// The scene's settings: its sounds.
struct LevelSettings {
  engine::ClipPtr button_click;
  engine::ClipPtr footstep_walk;
  engine::ClipPtr footstep_run;
  engine::ClipPtr cleared;
  engine::ClipPtr failed;
  engine::ClipPtr kill;  // the HUD's kill and hurt sounds
  engine::ClipPtr hurt;
  static LevelSettings defaults();
};

// The kill target of each level variant: the creatures its waves spawn.
int kill_target(int level);

void build_level_scene(engine::Scene& scene, const LevelSettings& settings);

}  // namespace game
