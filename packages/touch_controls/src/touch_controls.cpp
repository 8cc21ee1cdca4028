/*
 * Turns touches, mouse and keys into a movement vector and a look turn, and applies them to a
 * rigid body and to two rotated objects. Joystick and LookPad each claim one finger that begins
 * inside their own rectangle and off buttons and sliders, then follow it by id until it ends. Each
 * update() stores a result that JoystickMover reads in the physics step and FirstPersonLook adds
 * to its angles. Both controls compare frame counts to notice that they were not updated for a
 * while, and then forget their finger.
 */
#include "packages/touch_controls.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/widgets.hpp"

namespace touch {
namespace {

// A finger that lands on a button belongs to the button, not to a control's zone.
bool on_button(engine::Scene& scene, glm::vec2 px) {
  // The hit test takes the raw touch position, not the canvas point the callers compare with their
  // zone.
  const engine::Object* hit = engine::UiSystem::in(scene).hit_test(px);
  return hit != nullptr &&
         (hit->get_in_parent<engine::Button>() != nullptr || hit->get_in_parent<engine::Slider>() != nullptr);
}

}  // namespace

void Joystick::set_axis_speed(std::string_view axis_name, float speed) {
  auto it = speeds_.find(axis_name);
  if (it == speeds_.end()) {
    speeds_.emplace(std::string(axis_name), speed);
  } else {
    it->second = speed;
  }
}

float Joystick::axis_speed(std::string_view axis_name) const {
  auto it = speeds_.find(axis_name);
  // An axis without an entry has speed 0, so axis() stays at zero however far the stick is pushed.
  return it == speeds_.end() ? 0.0f : it->second;
}

glm::vec2 Joystick::deflection() const {
  // The physics steps read the deflection of the frame before theirs: once updates stop (the
  // screen hid), or before the first one after it shows again, the stick is at rest.
  const bool current = active_and_enabled() && updated_frame_ + 1 >= engine().clock().frame_count();
  // A deflection from the update of frame 10 counts in frames 10 and 11 and reads as zero from
  // frame 12.
  return current ? deflection_ : glm::vec2(0.0f);
}

float Joystick::axis(std::string_view name) const {
  if (name == "Horizontal") return deflection().x * axis_speed(name);
  if (name == "Vertical") return deflection().y * axis_speed(name);
  return 0.0f;
}

// Steers without a finger: update() uses the value in this frame and the next, and only while no
// finger is held, so a lasting push needs repeated calls.
void Joystick::steer(glm::vec2 deflection) {
  steer_ = deflection;
  steered_frame_ = engine().clock().frame_count();
}

void Joystick::update() {
  const engine::Input& input = engine().input();
  const auto* zone = object().get<engine::RectTransform>();
  const auto* canvas = zone != nullptr ? zone->canvas() : nullptr;
  // Leaving before updated_frame_ is set lets the old deflection expire.
  if (zone == nullptr || canvas == nullptr) return;
  engine::Object* base_object = base.get();
  // Taken once, before the code below first moves the base; a later reading could store a thumb
  // position as the rest position.
  if (!rest_taken_ && base_object != nullptr) {
    rest_base_ = base_object->get<engine::RectTransform>() != nullptr
                     ? base_object->get<engine::RectTransform>()->anchored_position
                     : glm::vec2(0.0f);
    rest_taken_ = true;
  }
  const engine::Rect area = zone->rect();
  const std::int64_t frame = engine().clock().frame_count();
  if (updated_frame_ + 1 < frame) finger_ = kNoFinger;  // hidden meanwhile: its finger's lift went unseen
  updated_frame_ = frame;
  // A held finger missing from this frame's touches leaves the thumb at the centre, which gives no
  // deflection.
  glm::vec2 thumb = centre_;
  for (const engine::Touch& t : input.touches()) {
    const glm::vec2 p = canvas->to_canvas(t.position);
    if (finger_ == kNoFinger && t.phase == engine::TouchPhase::Began && area.contains(p) &&
        !on_button(scene(), t.position)) {
      finger_ = t.id;  // the joystick floats: it centres where the thumb lands
      centre_ = p;
    }
    if (t.id != finger_) continue;
    thumb = p;
    // Releasing here sends this same frame into the branch without a finger, so a lift takes
    // effect at once.
    if (t.phase == engine::TouchPhase::Ended) finger_ = kNoFinger;
  }
  if (finger_ != kNoFinger) {
    // With radius 100, a thumb 50 to the right gives 0.5, and one 200 away gives 2, which is cut
    // to length 1. The lower bound of 1 prevents a division by zero.
    glm::vec2 d = (thumb - centre_) / std::max(radius, 1.0f);
    d.y = -d.y;  // up on the screen is forward
    const float length = glm::length(d);
    deflection_ = length > 1.0f ? d / length : d;
  } else {
    deflection_ = steered_frame_ + 1 >= frame ? steer_ : glm::vec2(0.0f);
    if (keyboard) {
      deflection_.x += input.axis("Horizontal");
      deflection_.y += input.axis("Vertical");
    }
    // Two keys at once give (1, 1), of length 1.41; scaling to (0.71, 0.71) keeps diagonals no
    // faster than straight moves.
    const float length = glm::length(deflection_);
    if (length > 1.0f) deflection_ /= length;
  }
  // Visuals: the base sits under the thumb's landing point, the knob under the thumb.
  if (base_object != nullptr) {
    if (auto* rt = base_object->get<engine::RectTransform>()) {
      // Subtracting the zone's corner and the anchor's share of its size turns a canvas point into
      // an offset from the anchor.
      rt->anchored_position = held() ? centre_ - area.min - zone->rect().size() * rt->anchor_min : rest_base_;
    }
  }
  if (engine::Object* knob_object = knob.get()) {
    if (auto* rt = knob_object->get<engine::RectTransform>()) {
      rt->anchored_position = glm::vec2(deflection_.x, -deflection_.y) * radius * 0.5f;
    }
  }
}

void LookPad::update() {
  const engine::Input& input = engine().input();
  // The delta covers one frame only, so it starts from zero even when there is no zone or canvas.
  delta_ = glm::vec2(0.0f);
  const std::int64_t frame = engine().clock().frame_count();
  if (updated_frame_ + 1 < frame) finger_ = kNoFinger;  // hidden meanwhile: its finger's lift went unseen
  updated_frame_ = frame;
  const float factor = scoped ? scoped_factor : 1.0f;
  const auto* zone = object().get<engine::RectTransform>();
  const auto* canvas = zone != nullptr ? zone->canvas() : nullptr;
  if (zone != nullptr && canvas != nullptr) {
    const engine::Rect area = zone->rect();
    for (const engine::Touch& t : input.touches()) {
      const glm::vec2 p = canvas->to_canvas(t.position);
      if (finger_ == kNoFinger && t.phase == engine::TouchPhase::Began && area.contains(p) &&
          !on_button(scene(), t.position)) {
        finger_ = t.id;
        last_ = p;
        // Landing only sets the reference point; without this the turn would jump by the distance
        // from the previous finger.
        continue;
      }
      if (t.id != finger_) continue;
      const glm::vec2 moved = p - last_;
      last_ = p;
      delta_ += glm::vec2(moved.x, -moved.y) * touch_sensitivity * factor;
      if (t.phase == engine::TouchPhase::Ended) finger_ = kNoFinger;
    }
  }
  if (mouse) delta_ += glm::vec2(input.axis("Mouse X"), input.axis("Mouse Y")) * mouse_sensitivity * factor;
  delta_ += pending_turn_ * factor;
  // A pending turn is spent in one update; kept, it would turn the view again every frame.
  pending_turn_ = glm::vec2(0.0f);
  if (invert_y) delta_.y = -delta_.y;
}

void JoystickMover::fixed_update() {
  auto* body = object().get<engine::RigidBody>();
  if (!stick_) {
    if (Joystick* found = scene().find_first<Joystick>()) stick_ = engine::Handle<Joystick>(*found);
  }
  const Joystick* stick = stick_.get();
  if (body == nullptr || stick == nullptr) return;
  const glm::vec3 forward = object().forward();
  // Looking straight up or down leaves almost no horizontal part to normalise, so +Z stands in.
  const glm::vec3 flat_forward = glm::length(glm::vec2(forward.x, forward.z)) > 1e-4f
                                     ? glm::normalize(glm::vec3(forward.x, 0.0f, forward.z))
                                     : glm::vec3(0, 0, 1);
  const glm::vec3 flat_right(flat_forward.z, 0.0f, -flat_forward.x);
  const glm::vec3 move = flat_forward * stick->axis("Vertical") + flat_right * stick->axis("Horizontal");
  const glm::vec3 v = body->velocity();
  // The vertical speed is kept so that falling and jumping go on; the horizontal speed is replaced
  // at each step, so a released stick stops the body.
  body->set_velocity({move.x, v.y, move.z});
}

void FirstPersonLook::start() {
  if (engine::Object* y = yaw.get()) {
    const glm::vec3 f = y->forward();
    // Starting from the object's own heading keeps the first update from snapping it to 0; facing
    // +X gives 90 degrees.
    yaw_ = glm::degrees(std::atan2(f.x, f.z));
  }
}

void FirstPersonLook::update() {
  const LookPad* pad = pad_.get(scene());
  if (pad == nullptr) return;
  const glm::vec2 d = pad->delta();
  // Keeps the angle small over long play: 350 + 20 becomes 10.
  yaw_ = std::fmod(yaw_ + d.x, 360.0f);
  pitch_ = std::clamp(pitch_ - d.y, min_pitch, max_pitch);  // looking up is a negative pitch about +X
  if (engine::Object* y = yaw.get()) y->set_local_rotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
  if (engine::Object* p = pitch.get()) p->set_local_rotation(glm::angleAxis(glm::radians(pitch_), glm::vec3(1, 0, 0)));
}

// Switches only the images and texts of the whole subtree; the objects stay active.
void set_controls_drawn(engine::Object& root, bool drawn) {
  if (auto* image = root.get<engine::Image>()) image->set_enabled(drawn);
  if (auto* text = root.get<engine::Text>()) text->set_enabled(drawn);
  for (std::size_t i = 0; i < root.child_count(); ++i) set_controls_drawn(root.child(i), drawn);
}

}  // namespace touch
