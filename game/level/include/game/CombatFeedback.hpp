#pragma once
// What the player sees and hears of the fight: a hit marker on the crosshair for every hit
// (its own look for a headshot, with a ring opening round the crosshair, and for a kill); for
// a strike, a soft red vignette, a glow on the side of the creature that struck and an arrow
// by the screen's edge pointing at it, gone once the player is down; a kill and a hurt sound,
// and a short kick of the camera on every shot.
// It reads the running counts of game::signals::feedback and keeps its own last-seen values.

#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/render/material.hpp"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine

class CombatFeedback : public engine::Component {
 public:
  enum Marker { kHitMarker, kHeadshotMarker, kKillMarker, kMarkerCount };
  enum Edge { kFront, kBack, kLeft, kRight, kEdgeCount };

  std::array<engine::Handle<engine::Object>, kMarkerCount> markers;  // shown one at a time
  std::array<engine::Handle<engine::Object>, kEdgeCount> edges;      // the hurt edges of the screen
  engine::Handle<engine::Object> vignette;                           // all round, with any edge
  // The arrow toward the striker: an image by the screen's edge, its texture the one of
  // `arrow_textures` (kArrowTurns of them, clockwise from up) nearest to the bearing.
  static constexpr int kArrowTurns = 32;
  engine::Handle<engine::Object> arrow;
  std::vector<engine::TexturePtr> arrow_textures;
  float arrow_inset = 120.0f;                    // from the screen's edges to the arrow's middle [Units: canvas]
  engine::Handle<engine::Object> headshot_ring;  // opens out while the headshot marker shows
  engine::ClipPtr kill_sound;
  engine::ClipPtr hurt_sound;
  engine::Handle<engine::AudioSource> source;
  float marker_seconds = 0.22f;  // [Units: s]
  float edge_seconds = 0.6f;
  float kick_degrees = 1.6f;  // the camera's pitch up at a shot, easing back
  float kick_seconds = 0.12f;

  // The marker shown now, or kMarkerCount.
  int shown_marker() const { return marker_; }
  // Whether the hurt edge `e` shows now.
  bool edge_shown(Edge e) const;
  // Whether the arrow toward the striker shows now, and its bearing: degrees clockwise from
  // straight ahead, as the player faces now.
  bool arrow_shown() const;
  float arrow_bearing() const { return bearing_; }
  // The camera kick now [Units: degrees].
  float kick_now() const;

  // The edge toward a point at `to` for a viewer at `from` looking along `forward` (xz).
  static Edge edge_toward(float from_x, float from_z, float forward_x, float forward_z, float to_x, float to_z);

 protected:
  void start() override;
  void update() override;
  void late_update() override;

 private:
  void show_marker(int which);
  int seen_shots_ = 0;
  int seen_hits_ = 0;
  int seen_headshots_ = 0;
  int seen_kills_ = 0;
  int seen_strikes_ = 0;
  int marker_ = kMarkerCount;
  float marker_left_ = 0.0f;
  std::array<float, kEdgeCount> edge_left_{};
  float hurt_left_ = 0.0f;  // the vignette and the arrow, since the last strike
  float bearing_ = 0.0f;
  void show_hurt(float dt);
  const engine::Object* tagged_player();
  float kick_left_ = 0.0f;
  engine::Handle<engine::Object> kicked_;  // the camera kicked in the last frame
  engine::Handle<engine::Object> player_;  // the object tagged "Player": looked up again only once gone
  glm::quat kicked_rotation_{1, 0, 0, 0};
  glm::quat unkicked_rotation_{1, 0, 0, 0};
};
