// The player's hands on the real weapon rigs: where they hold each weapon, that they stay on
// it through every reload, that they take the knife and throw the grenade, and that they hide
// wherever the weapon does.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/render/components.hpp"
#include "game/WaveEnemyss.hpp"
#include "game/content/weapon_content.hpp"
#include "game/effects.hpp"
#include "level_fixture.hpp"

namespace {

using engine::Object;

// Indexes of the three weapons whose reloads differ in the part that is worked: a magazine, a bolt
// and a carried rocket.
constexpr int kSniper = 0;
constexpr int kBoltAction = 5;
constexpr int kLauncher = 8;

// A level with a weapon in hand and no waves.
struct Range : test::Level {
  // The long countdown keeps creatures away, and the 1.2 seconds of play let the weapon come to
  // hand before a test records any pose as its rest.
  explicit Range(int weapon) : Level(0, weapon) {
    scene().find_first<WaveEnemyss>()->countDown = 1.0e6f;
    seconds(1.2);
  }
  Object& rig() { return gun().object(); }
  // The path starts below the gun's own object, with a slash between levels. It returns a
  // reference, so the path has to exist on the weapon in hand; the rigs differ, as with the
  // fore-end and the front grip.
  Object& part(const std::string& path) {
    Object* o = rig().find_child(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  engine::MeshRenderer& renderer(const std::string& path) { return *part(path).get<engine::MeshRenderer>(); }
  engine::Animator& anim() { return *rig().get<engine::Animator>(); }
  // Measures between world positions, so parts that hang under different parents can be compared
  // directly.
  float apart(const std::string& a, const std::string& b) { return glm::distance(part(a).position(), part(b).position()); }
  // The reload of the weapon in hand: RELOAD on a rifle, a shot that empties a launcher.
  void start_reload(bool launcher) {
    (launcher ? gunHandler::fire : gunHandler::reload) = true;
    frames(1);
    // The flags are static and stay set until cleared. One frame is enough for the gun to read the
    // request, and clearing both keeps a second shot or reload from following.
    gunHandler::fire = gunHandler::reload = false;
  }
};

const char* const kHandParts[] = {"Pivot/TriggerHand/Glove", "Pivot/TriggerHand/Sleeve", "Pivot/SupportHand/Glove",
                                  "Pivot/SupportHand/Sleeve"};

TEST(Hands, EveryRigHoldsItsWeaponByTheGripAndTheForeEndOrFrontGrip) {
  for (int weapon = 0; weapon < game::keys::kWeaponCount; ++weapon) {
    SCOPED_TRACE("weapon " + std::to_string(weapon));
    Range r(weapon);
    for (const char* path : kHandParts) {
      engine::MeshRenderer& hand = r.renderer(path);
      EXPECT_TRUE(hand.enabled()) << path;
      EXPECT_EQ(hand.layer, engine::kLayerWeapon) << path << ": drawn by the gun camera alone";
    }
    // The hand directly under the rig gives the hold position, while the gloves and sleeves
    // checked above sit under Pivot.
    EXPECT_LT(r.apart("TriggerHand", "Pivot/Grip"), 0.01f);
    const bool launcher = game::weapon_spec(weapon).weapon_class == game::WeaponClass::rocket_launcher;
    // A launcher is held by its front grip and the other classes by the fore-end, so the path
    // depends on the class.
    EXPECT_LT(r.apart("SupportHand", launcher ? "Pivot/FrontGrip" : "Pivot/Forend"), 0.02f);
    EXPECT_FALSE(r.renderer("Knife/KnifeHand/Glove").enabled()) << "the knife is put away";
    EXPECT_FALSE(r.renderer("ThrowHand/Glove").enabled());
  }
}

TEST(Hands, AHandAndTheWeaponTogetherStayWithinAFewThousandTriangles) {
  for (int weapon = 0; weapon < game::keys::kWeaponCount; ++weapon) {
    Range r(weapon);
    std::size_t triangles = 0;
    // Walks the tree below Pivot with a stack of its own. The knife and the throwing hand hang
    // outside Pivot and so are not counted.
    std::vector<Object*> open = {&r.part("Pivot")};
    while (!open.empty()) {
      Object* o = open.back();
      open.pop_back();
      const auto* mesh = o->get<engine::MeshRenderer>();
      // A hidden mesh adds nothing, but its children are still visited because each renderer is
      // switched on or off by itself.
      if (mesh != nullptr && mesh->enabled()) triangles += engine::meshes::triangle_count(*mesh->mesh);
      for (std::size_t i = 0; i < o->child_count(); ++i) open.push_back(&o->child(i));
    }
    // The lower bound makes sure the walk really found the weapon and hands, since a sum of zero
    // would pass the upper bound.
    EXPECT_GT(triangles, 1000u) << "weapon " << weapon;
    EXPECT_LT(triangles, 4000u) << "weapon " << weapon << ": a phone draws these every frame";
  }
}

// Frame by frame through a reload: the hands never leave the weapon's reach, the working hand
// is on the part it works in every frame that part moves (the launcher's: while the new rocket
// shows in the hand), and both are back in place afterwards.
struct ReloadCase {
  int weapon;
  const char* hand;    // the hand that works
  const char* worked;  // the part it holds meanwhile
  const char* moved;   // the object whose motion says the work is on
};

TEST(Hands, StayOnTheWeaponAndWorkItThroughEachReload) {
  for (const ReloadCase& c : {ReloadCase{kSniper, "SupportHand", "Pivot/Magazine/MagazineBody", "Pivot/Magazine"},
                              ReloadCase{kBoltAction, "TriggerHand", "Pivot/Bolt/BoltKnob", "Pivot/Bolt"},
                              ReloadCase{kLauncher, "SupportHand", "Pivot/SupportHand/CarriedRocket/CarriedWarhead",
                                         "Pivot/SupportHand/CarriedRocket"}}) {
    SCOPED_TRACE("weapon " + std::to_string(c.weapon));
    Range r(c.weapon);
    const bool launcher = c.weapon == kLauncher;
    Object& moved = r.part(c.moved);
    const glm::vec3 moved_rest = moved.local_position();
    // Two poses are kept: the rest pose for the comparison at the end, and the pose of the
    // previous frame to tell whether the part is moving now.
    glm::vec3 moved_was = moved_rest;
    glm::quat turned_was = moved.local_rotation();
    const glm::vec3 trigger_rest = r.part("TriggerHand").local_position();
    const glm::vec3 support_rest = r.part("SupportHand").local_position();
    r.start_reload(launcher);
    int working_frames = 0;
    bool reloading_seen = false;
    // The reload need not begin in the first frame, so the loop waits until it has been seen and
    // then runs until it is over. The limit of 200 frames ends the test if either never happens.
    for (int frame = 0; frame < 200 && (!reloading_seen || r.gun().reloading()); ++frame) {
      r.frames(1);
      reloading_seen = reloading_seen || r.gun().reloading();
      for (const char* hand : {"TriggerHand", "SupportHand"}) {
        ASSERT_LT(r.apart(hand, "Pivot"), 0.5f) << hand << " left the weapon in frame " << frame;
      }
      // The launcher's work is told by the carried rocket being visible, the others' by movement
      // or turning since the last frame. The dot product of two rotations is the cosine of half
      // the angle between them, so this threshold is about 0.16 degrees. The absolute value is
      // needed because q and -q are the same rotation.
      const bool working = launcher ? r.renderer(c.worked).enabled()
                                    : glm::distance(moved.local_position(), moved_was) > 1e-4f ||
                                          std::abs(glm::dot(moved.local_rotation(), turned_was)) < 1.0f - 1e-6f;
      // Updated after the comparison; done before it, the part would be compared with itself and
      // never seem to move.
      moved_was = moved.local_position();
      turned_was = moved.local_rotation();
      if (working) {
        ++working_frames;
        EXPECT_LT(glm::distance(r.part(c.hand).position(), r.part(c.worked).position()), 0.12f)
            << c.hand << " is on " << c.worked << " in frame " << frame;
      }
    }
    EXPECT_TRUE(reloading_seen);
    // The hand is checked only in working frames, so without this count a reload that never moved
    // its part would pass.
    EXPECT_GT(working_frames, 5) << "the reload works its part for a while";
    r.seconds(1.0);
    // Local positions leave out any movement of the whole rig, so this compares the pose alone.
    EXPECT_LT(glm::distance(r.part("TriggerHand").local_position(), trigger_rest), 1e-4f);
    EXPECT_LT(glm::distance(r.part("SupportHand").local_position(), support_rest), 1e-4f);
    if (!launcher) {
      EXPECT_LT(glm::distance(moved.local_position(), moved_rest), 1e-4f);
    }
  }
}

TEST(Hands, TheLoadedRocketShowsWhereTheCarriedOneWasPushedIn) {
  Range r(kLauncher);
  r.start_reload(true);
  engine::MeshRenderer& carried = r.renderer("Pivot/SupportHand/CarriedRocket/CarriedWarhead");
  engine::MeshRenderer& loaded = r.renderer("Pivot/Warhead");
  // The launcher still shows its loaded rocket when the shot is asked for. The search below stops
  // as soon as that rocket is visible, so it must be gone first.
  for (int frame = 0; frame < 10 && loaded.enabled(); ++frame) r.frames(1);
  ASSERT_FALSE(loaded.enabled()) << "the launcher is empty";
  glm::vec3 last_carried{0.0f};
  bool carried_seen = false;
  for (int frame = 0; frame < 200 && !loaded.enabled(); ++frame) {
    // The position is taken before each step, so when the loop ends it holds the last place where
    // the carried rocket was seen, just before the loaded one appeared.
    if (carried.enabled()) {
      carried_seen = true;
      last_carried = carried.object().position();
    }
    r.frames(1);
  }
  ASSERT_TRUE(carried_seen);
  ASSERT_TRUE(loaded.enabled());
  EXPECT_FALSE(carried.enabled()) << "one rocket, never two";
  // The two rockets are separate objects that change over in one moment. A larger gap would show
  // as a jump.
  EXPECT_LT(glm::distance(last_carried, loaded.object().position()), 0.03f);
}

TEST(Hands, TheOtherHandSwingsTheKnifeAndThrowsTheGrenadeThenTakesTheWeaponAgain) {
  Range r(kBoltAction);
  // The references stay good through the whole test, as the rig switches these renderers on and
  // off and does not replace them.
  engine::MeshRenderer& support = r.renderer("Pivot/SupportHand/Glove");
  engine::MeshRenderer& knife_hand = r.renderer("Knife/KnifeHand/Glove");
  gunHandler::lftknife = true;
  r.frames(2);
  EXPECT_TRUE(knife_hand.enabled());
  EXPECT_TRUE(r.renderer("Knife/Handle").enabled()) << "the knife in the hand";
  EXPECT_FALSE(support.enabled()) << "the hand that holds the knife is not on the rifle";
  // A second is enough for the swing to end, and the support hand must be back before the grenade
  // is asked for.
  r.seconds(1.0);
  EXPECT_FALSE(knife_hand.enabled());
  EXPECT_FALSE(r.renderer("Knife/Handle").enabled());
  EXPECT_TRUE(support.enabled());

  engine::MeshRenderer& in_hand = r.renderer("ThrowHand/GrenadeInHand");
  gunHandler::grenade = true;
  r.frames(2);
  EXPECT_TRUE(r.renderer("ThrowHand/Glove").enabled());
  EXPECT_TRUE(in_hand.enabled());
  EXPECT_FALSE(support.enabled());
  glm::vec3 last_in_hand{0.0f};
  int frame = 0;
  // Waits for the moment the real grenade enters the scene, for at most about 100 frames. The
  // hand's position is saved before each step because the grenade in it is already hidden once the
  // thrown one exists.
  while (r.scene().find_first<Grenade>() == nullptr && frame++ < 100) {
    last_in_hand = in_hand.object().position();
    r.frames(1);
  }
  ASSERT_NE(r.scene().find_first<Grenade>(), nullptr);
  Object* thrown = &r.scene().find_first<Grenade>()->object();
  EXPECT_FALSE(in_hand.enabled()) << "it has left the hand";
  // The thrown grenade may have flown for part of a frame already, so the two places are close but
  // need not be equal.
  EXPECT_LT(glm::distance(thrown->position(), last_in_hand), 0.12f) << "thrown from the hand";
  r.seconds(1.0);
  EXPECT_FALSE(r.renderer("ThrowHand/Glove").enabled());
  EXPECT_TRUE(support.enabled());
}

TEST(Hands, HideWithTheWeaponInTheScopeWhenHolsteredAndOnceThePlayerIsDown) {
  Range r(kSniper);
  gunHandler::zoom = true;
  r.seconds(1.0);
  // The scope hides by setting the layer to 0, which the gun camera does not draw, and not by the
  // enabled flag that the knife test reads. The check on the rifle comes first, as the hands are
  // compared with what it does.
  ASSERT_EQ(r.renderer("Pivot/Receiver").layer, 0u) << "the scope hides the rifle";
  for (const char* path : kHandParts) EXPECT_EQ(r.renderer(path).layer, 0u) << path;
  gunHandler::zoom = false;
  r.seconds(1.0);
  for (const char* path : kHandParts) EXPECT_EQ(r.renderer(path).layer, engine::kLayerWeapon) << path;

  // Holstered, the rifle goes down out of the view, the hands on it.
  const glm::vec3 held = r.part("SupportHand").position() - r.part("Pivot/Forend").position();
  const float held_height = r.part("TriggerHand").position().y;
  r.t.input.key_down(engine::Key::E);
  r.frames(1);
  r.t.input.key_up(engine::Key::E);
  r.seconds(1.0);
  ASSERT_TRUE(r.gun().holstered_now());
  // The height must drop clearly, since the offset check below would also pass if nothing had
  // moved.
  EXPECT_LT(r.part("TriggerHand").position().y, held_height - 0.1f);
  EXPECT_LT(glm::distance(r.part("SupportHand").position() - r.part("Pivot/Forend").position(), held), 0.01f);

  // Down: the gun camera, the only one that draws the hands, is off.
  r.power().set_fill_amount(0.0f);
  r.seconds(0.5);
  engine::Camera* gun_camera = r.scene().find_object("Gun Camera")->get<engine::Camera>();
  // With the camera off the hands need no change of their own to disappear, because their layer is
  // drawn by no other camera.
  EXPECT_FALSE(gun_camera->enabled());
}

}  // namespace
