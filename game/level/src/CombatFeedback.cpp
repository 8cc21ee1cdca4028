#include "game/CombatFeedback.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/widgets.hpp"
#include "game/signals.hpp"

using feedback = game::signals::feedback;

namespace {
void show(const engine::Handle<engine::Object>& o, bool shown) {
  if (engine::Object* object = o.get()) {
    if (object->active_self() != shown) object->set_active(shown);
  }
}
}  // namespace

CombatFeedback::Edge CombatFeedback::edge_toward(float from_x, float from_z, float forward_x, float forward_z, float to_x,
                                                 float to_z) {
  const float dx = to_x - from_x;
  const float dz = to_z - from_z;
  const float ahead = dx * forward_x + dz * forward_z;
  const float right = dx * forward_z - dz * forward_x;  // +x is to the right of +z, seen from above
  if (std::abs(ahead) >= std::abs(right)) return ahead >= 0.0f ? kFront : kBack;
  return right >= 0.0f ? kRight : kLeft;
}

bool CombatFeedback::edge_shown(Edge e) const { return edge_left_[static_cast<std::size_t>(e)] > 0.0f; }

bool CombatFeedback::arrow_shown() const { return hurt_left_ > 0.0f; }

const engine::Object* CombatFeedback::tagged_player() {
  // Looked up once, and again only when the one found has gone: a walk over the whole scene.
  if (!player_) {
    if (engine::Object* tagged = scene().find_with_tag("Player")) player_ = tagged->handle();
  }
  return player_.get();
}

void CombatFeedback::show_hurt(float) {
  if (game::signals::jumpScript::die) {  // once the player is down, the screens say the rest
    edge_left_.fill(0.0f);
    hurt_left_ = 0.0f;
  }
  // Strong at once, fading over the last two thirds.
  const auto strength = [this](float left) { return std::clamp(left / edge_seconds * 1.5f, 0.0f, 1.0f); };
  for (std::size_t i = 0; i < edges.size(); ++i) {
    show(edges[i], edge_left_[i] > 0.0f);
    if (engine::Object* o = edges[i].get(); o != nullptr && edge_left_[i] > 0.0f) {
      if (auto* image = o->get<engine::Image>()) image->color.a = 0.85f * strength(edge_left_[i]);
    }
  }
  const bool hurt = hurt_left_ > 0.0f;
  show(vignette, hurt);
  if (engine::Object* o = vignette.get(); o != nullptr && hurt) {
    if (auto* image = o->get<engine::Image>()) image->color.a = 0.7f * strength(hurt_left_);
  }
  show(arrow, hurt);
  engine::Object* a = arrow.get();
  const engine::Object* player = tagged_player();
  if (!hurt || a == nullptr || player == nullptr) return;
  // The bearing as the player faces now: the arrow follows a turn toward the striker.
  const glm::vec3 at = player->position();
  const glm::vec3 f = player->forward();
  const float dx = feedback::strike_x - at.x;
  const float dz = feedback::strike_z - at.z;
  const float ahead = dx * f.x + dz * f.z;
  const float right = dx * f.z - dz * f.x;
  bearing_ = glm::degrees(std::atan2(right, ahead));
  auto* rt = a->get<engine::RectTransform>();
  const auto* canvas = rt != nullptr ? rt->canvas() : nullptr;
  if (rt == nullptr || canvas == nullptr) return;
  // On an ellipse inside the screen's edges: up for ahead, down for behind.
  const glm::vec2 half = canvas->root_rect().size() * 0.5f - glm::vec2(arrow_inset);
  const float b = glm::radians(bearing_);
  rt->anchored_position = {std::sin(b) * half.x, -std::cos(b) * half.y};
  if (auto* image = a->get<engine::Image>()) {
    image->color.a = 0.95f * strength(hurt_left_);
    if (!arrow_textures.empty()) {
      const int n = static_cast<int>(arrow_textures.size());
      const int k = (static_cast<int>(std::lround(bearing_ / 360.0f * static_cast<float>(n))) % n + n) % n;
      image->texture = arrow_textures[static_cast<std::size_t>(k)];
    }
  }
}

float CombatFeedback::kick_now() const {
  return kick_seconds > 0.0f && kick_left_ > 0.0f ? kick_degrees * kick_left_ / kick_seconds : 0.0f;
}

void CombatFeedback::start() {
  // A level starts with the counts where they stand: earlier levels' hits show nothing here.
  seen_shots_ = feedback::shots;
  seen_hits_ = feedback::hits;
  seen_headshots_ = feedback::headshots;
  seen_kills_ = feedback::kills;
  seen_strikes_ = feedback::strikes;
  for (const auto& m : markers) show(m, false);
  for (const auto& e : edges) show(e, false);
}

void CombatFeedback::show_marker(int which) {
  marker_ = which;
  marker_left_ = marker_seconds;
  for (int i = 0; i < kMarkerCount; ++i) show(markers[static_cast<std::size_t>(i)], i == which);
}

void CombatFeedback::update() {
  // The HUD's own timing: it runs on real time, so a slowed or stopped game still shows it.
  const float dt = static_cast<float>(engine().clock().unscaled_delta_seconds());
  engine::AudioSource* audio = source.get();
  // A kill outranks a headshot, which outranks a plain hit, when they come in one frame.
  if (feedback::kills != seen_kills_) {
    show_marker(kKillMarker);
    if (audio != nullptr && kill_sound) audio->play_one_shot(kill_sound, 1.0f);
  } else if (feedback::headshots != seen_headshots_) {
    show_marker(kHeadshotMarker);
  } else if (feedback::hits != seen_hits_) {
    show_marker(kHitMarker);
  } else if (marker_ != kMarkerCount) {
    marker_left_ -= dt;
    if (marker_left_ <= 0.0f) show_marker(kMarkerCount);
  }
  seen_kills_ = feedback::kills;
  seen_headshots_ = feedback::headshots;
  seen_hits_ = feedback::hits;

  for (float& left : edge_left_) left -= dt;
  hurt_left_ -= dt;
  if (feedback::strikes != seen_strikes_) {
    seen_strikes_ = feedback::strikes;
    if (const engine::Object* player = tagged_player()) {
      const glm::vec3 at = player->position();
      const glm::vec3 f = player->forward();
      const Edge e = edge_toward(at.x, at.z, f.x, f.z, feedback::strike_x, feedback::strike_z);
      edge_left_[static_cast<std::size_t>(e)] = edge_seconds;
      hurt_left_ = edge_seconds;
    }
    if (audio != nullptr && hurt_sound) audio->play_one_shot(hurt_sound, 1.0f);
  }
  show_hurt(dt);
  if (engine::Object* ring = headshot_ring.get()) {
    // Opens from the crosshair's size to twice it and fades as the marker's time runs out.
    const float t = marker_ == kHeadshotMarker && marker_seconds > 0.0f ? 1.0f - marker_left_ / marker_seconds : 1.0f;
    if (auto* rt = ring->get<engine::RectTransform>()) rt->size = glm::vec2(44.0f + 56.0f * t);
    if (auto* image = ring->get<engine::Image>()) image->color.a = 1.0f - t * t;
  }

  if (feedback::shots != seen_shots_) {
    seen_shots_ = feedback::shots;
    kick_left_ = kick_seconds;
  } else {
    kick_left_ = std::max(0.0f, kick_left_ - dt);
  }
}

void CombatFeedback::late_update() {
  // After the look has set this frame's pitch: the kick tilts the main camera up a little.
  // If nothing set the pitch since the last kick, that kick is taken back first, so that
  // kicks never add up.
  engine::Object* eye = kicked_.get();
  if (eye != nullptr && eye->local_rotation() == kicked_rotation_) eye->set_local_rotation(unkicked_rotation_);
  kicked_ = {};
  const float kick = kick_now();
  if (kick <= 0.0f) return;
  for (engine::Camera* c : scene().find_all<engine::Camera>()) {
    if (!c->main) continue;
    eye = &c->object();
    unkicked_rotation_ = eye->local_rotation();
    eye->set_local_rotation(unkicked_rotation_ * glm::angleAxis(glm::radians(-kick), glm::vec3(1, 0, 0)));
    kicked_rotation_ = eye->local_rotation();
    kicked_ = eye->handle();
    break;
  }
}
