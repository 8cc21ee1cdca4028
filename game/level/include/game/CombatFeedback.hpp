#pragma once
// What the player sees and hears of the fight: a hit marker on the crosshair for every hit
// (its own look for a headshot and for a kill), a red edge of the screen on the side of the
// creature that struck, a kill and a hurt sound, and a short kick of the camera on every shot.
// It reads the running counts of game::signals::feedback and keeps its own last-seen values.

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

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
  engine::ClipPtr kill_sound;
  engine::ClipPtr hurt_sound;
  engine::Handle<engine::AudioSource> source;
  float marker_seconds = 0.22f;  // [Units: s]
  float edge_seconds = 0.6f;
  float kick_degrees = 1.6f;     // the camera's pitch up at a shot, easing back
  float kick_seconds = 0.12f;

  // The marker shown now, or kMarkerCount.
  int shown_marker() const { return marker_; }
  // Whether the hurt edge `e` shows now.
  bool edge_shown(Edge e) const;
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
  float kick_left_ = 0.0f;
  engine::Handle<engine::Object> kicked_;  // the camera kicked in the last frame
  engine::Handle<engine::Object> player_;  // the object tagged "Player": looked up again only once gone
  glm::quat kicked_rotation_{1, 0, 0, 0};
  glm::quat unkicked_rotation_{1, 0, 0, 0};
};
