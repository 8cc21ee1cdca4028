// Scenes: removal, handles, lookups, templates, loading and objects kept across loads.

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/log.hpp"
#include "recorder.hpp"
#include "test_engine.hpp"

namespace {

using engine::Handle;
using engine::Object;
using engine::Scene;
using test::Journal;

// Two counts that separate tests read: calls grows when a delayed invoke of bump() runs, ticks
// when the sequence is resumed. Registered builds on it to have both next to its own
// registrations.
class Counter : public engine::Component {
 public:
  int calls = 0;
  int ticks = 0;
  void bump() { ++calls; }
  // Suspends before it counts, so starting it leaves ticks at 0 and each later frame adds one. It
  // has no end of its own: it stops when its component loses its sequences.
  engine::Sequence tick_forever() {
    for (;;) {
      co_await engine::next_frame();
      ++ticks;
    }
  }
};

// A template's root component that keeps a handle to a part of its own tree.
class Gun : public engine::Component {
 public:
  // Filled in by the template's build function, which runs once per copy, so each Gun refers to
  // the muzzle made beside it.
  Handle<Object> muzzle;
};

TEST(Scenes, AHandleReadsEmptyOnceItsObjectIsRemovedAtTheEndOfTheFrame) {
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  Object* doomed = nullptr;
  t.load([&](Scene& s) {
    doomed = &s.create_object("doomed");
    doomed->add<test::Recorder>(j, "D");
    s.create_object("child", doomed).add<test::Recorder>(j, "C");
  });
  Handle<Object> object_handle(*doomed);
  Handle<test::Recorder> component_handle(*doomed->get<test::Recorder>());
  // All three handles are taken while the tree is whole. The child's shows that destroying the
  // parent is enough, as nothing asks for the child's removal directly.
  Handle<Object> child_handle(*doomed->find_child("child"));

  t.scene().destroy(*doomed);
  EXPECT_TRUE(object_handle) << "removal waits for the end of the frame";
  t.frame();
  EXPECT_FALSE(object_handle);
  EXPECT_FALSE(component_handle);
  EXPECT_FALSE(child_handle) << "children go with their parent";
  EXPECT_EQ(object_handle.get(), nullptr);
  // The handle going empty is not enough: the child's component must also have had its on_destroy
  // call.
  EXPECT_NE(std::find(j.begin(), j.end(), "C:destroy"), j.end());
  EXPECT_EQ(t.scene().root_count(), 0u);
}

TEST(Scenes, ADestroyDuringAFrameKeepsTheTargetUntilTheFrameEnds) {
  class Destroyer : public engine::Component {
   public:
    Handle<Object> target;
    bool seen_alive_after_destroy = false;
    void update() override {
      // Read through the handle in each update: once the victim is gone get() gives null, and
      // destroy is not called on a dead object.
      if (Object* o = target.get()) {
        scene().destroy(*o);
        // Noted inside the update, right after the destroy, because by the time the test can look
        // again the frame is over and the handle is empty.
        seen_alive_after_destroy = static_cast<bool>(target);
      }
    }
  };
  test::TestEngine t;
  Destroyer* d = nullptr;
  t.load([&](Scene& s) {
    d = &s.create_object("d").add<Destroyer>();
    d->target = s.create_object("victim").handle();
  });
  t.frame();
  EXPECT_TRUE(d->seen_alive_after_destroy);
  EXPECT_FALSE(d->target);
}

TEST(Scenes, ARemovedSlotReusedByANewObjectDoesNotReviveOldHandles) {
  test::TestEngine t;
  t.load([](Scene&) {});
  Object& first = t.scene().create_object("first");
  Handle<Object> old(first);
  t.scene().destroy(first);
  // Carries out the removal at once, without running a frame, so the slot is free before the
  // second object is made.
  t.scene().flush_removals();
  Object& second = t.scene().create_object("second");
  // A handle has to tell the former holder of a slot from the present one; if it compared the slot
  // alone, it would now lead to "second".
  EXPECT_FALSE(old);
  EXPECT_TRUE(Handle<Object>(second));
}

TEST(Scenes, FromTheMomentOfDestroyTheTreeLeavesTheLookupsAndGoesWholeAtTheFrameEnd) {
  test::TestEngine t;
  t.load([](Scene&) {});
  Scene& s = t.scene();
  Object& root = s.create_object("root");
  Object& child = s.create_object("child", &root);
  child.set_tag("Part");
  child.add<Counter>();
  Object& outsider = s.create_object("outsider");
  s.destroy(root);
  // The mark is on the whole tree as soon as destroy returns, components included, though the
  // objects can still be reached until the frame ends.
  EXPECT_TRUE(child.removal_pending()) << "the children go with it";
  EXPECT_TRUE(child.get<Counter>()->removal_pending());
  EXPECT_EQ(s.find_first<Counter>(), nullptr);
  EXPECT_EQ(s.find_with_tag("Part"), nullptr);
  // A child added to a tree that is already going must take over the mark at creation, or its
  // Counter would turn up in the lookup below.
  Object& late = s.create_object("late", &root);  // made under it after the destroy
  late.add<Counter>();
  EXPECT_EQ(s.find_first<Counter>(), nullptr);
  outsider.set_parent(&child);  // moved into the tree: it goes with it
  EXPECT_TRUE(outsider.removal_pending());
  // Leaving the doomed parent does not clear the mark. It also makes the child a root for the rest
  // of the frame, so the root count at the end covers it too.
  child.set_parent(nullptr);  // moved out of the tree: it still goes, as asked
  // Taken after the last move and before the frame, since the references themselves must not be
  // used once the frame has removed the objects.
  const Handle<Object> handles[] = {root.handle(), child.handle(), late.handle(), outsider.handle()};
  t.frame();
  for (const Handle<Object>& h : handles) EXPECT_FALSE(h);
  EXPECT_EQ(s.root_count(), 0u);
}

TEST(Scenes, InstantiatePlacesTheCopyAndWiresItsInternalReferences) {
  test::TestEngine t;
  t.load([](Scene&) {});
  // The build function receives the copy's root and makes the parts in that root's own scene. The
  // local offsets add up along +Z: 1 for the barrel and 0.5 for the muzzle put the muzzle 1.5 from
  // the root.
  const engine::Template rifle{"Rifle", [](Object& root) {
                                 Object& barrel = root.scene().create_object("Barrel", &root);
                                 barrel.set_local_position({0, 0, 1});
                                 Object& muzzle = root.scene().create_object("Muzzle", &barrel);
                                 muzzle.set_local_position({0, 0, 0.5f});
                                 root.add<Gun>().muzzle = muzzle.handle();
                               }};
  const glm::quat quarter_turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  Object& a = t.scene().instantiate(rifle, {10, 0, 0}, quarter_turn);
  // The quaternion's arguments are w, x, y, z, so this is no rotation, and the second copy keeps
  // its forward along +Z.
  Object& b = t.scene().instantiate(rifle, {-5, 2, 0}, glm::quat(1, 0, 0, 0));

  EXPECT_EQ(a.name(), "Rifle");
  EXPECT_NEAR(glm::distance(a.position(), glm::vec3(10, 0, 0)), 0.0f, 1e-5f);
  // The dot product of two unit quaternions is 1 when they are the same rotation, which allows a
  // tolerance without comparing four parts.
  EXPECT_NEAR(glm::dot(a.rotation(), quarter_turn), 1.0f, 1e-5f);
  Object* a_muzzle = a.get<Gun>()->muzzle.get();
  Object* b_muzzle = b.get<Gun>()->muzzle.get();
  ASSERT_NE(a_muzzle, nullptr);
  ASSERT_NE(b_muzzle, nullptr);
  EXPECT_NE(a_muzzle, b_muzzle) << "each copy points at its own part";
  EXPECT_EQ(a_muzzle->parent()->parent(), &a);
  // 1.5 units along the copy's forward, which the quarter turn points along +X.
  EXPECT_NEAR(glm::distance(a_muzzle->position(), glm::vec3(11.5f, 0, 0)), 0.0f, 1e-4f);
  // Without a turn the 1.5 stays on Z: (-5, 2, 0) + (0, 0, 1.5).
  EXPECT_NEAR(glm::distance(b_muzzle->position(), glm::vec3(-5, 2, 1.5f)), 0.0f, 1e-4f);
}

TEST(Scenes, LookupsFindActiveObjectsOnly) {
  Journal j;  // outlives the engine: components write to it until they go
  test::TestEngine t;
  Object* hidden = nullptr;
  Object* zone = nullptr;
  t.load([&](Scene& s) {
    // Made before the player and with the same tag and component, so a lookup that did not skip
    // inactive objects would return this one first.
    hidden = &s.create_object("hidden");
    hidden->set_tag("Player");
    hidden->add<Counter>();
    hidden->set_active(false);
    Object& player = s.create_object("player");
    player.set_tag("Player");
    player.add<Counter>();
    Object& body = s.create_object("body", &player);
    zone = &s.create_object("Headshot", &body);
    zone->set_tag("Headshot");
  });
  Scene& s = t.scene();
  EXPECT_EQ(s.find_with_tag("Player")->name(), "player");
  EXPECT_EQ(s.find_all_with_tag("Player").size(), 1u);
  EXPECT_EQ(s.find_first<Counter>(), s.find_with_tag("Player")->get<Counter>());
  EXPECT_EQ(s.find_all<Counter>().size(), 1u);
  // The way up is Headshot, body, player; the first two have no Counter, so the search must pass
  // more than one level.
  EXPECT_EQ(zone->get_in_parent<Counter>(), s.find_first<Counter>()) << "from a hit zone up to its creature's root";
  EXPECT_EQ(s.find_with_tag("Nothing"), nullptr);
  EXPECT_EQ(s.find_object("hidden"), hidden) << "by name, inactive objects are found too";
  // No frame is run after this: activation counts in the lookups at once.
  hidden->set_active(true);
  EXPECT_EQ(s.find_all<Counter>().size(), 2u);
}

TEST(Scenes, LoadingDropsPendingCallsAndSequencesButKeepsSurvivors) {
  test::TestEngine t;
  Counter* stays = nullptr;
  Counter* goes = nullptr;
  auto build_first = [&](Scene& s) {
    Object& keeper = s.create_object("ads");
    stays = &keeper.add<Counter>();
    // Marks the object for every later load in this test; "level" is not marked and goes with its
    // scene.
    s.keep_across_loads(keeper);
    goes = &s.create_object("level").add<Counter>();
  };
  t.engine.register_scene(1, "second", [](Scene& s) { s.create_object("menu"); });
  t.load(build_first, 0);
  t.frame();
  // Both calls are due in 0.5 s and no frame runs before the load, so both are still pending when
  // it comes.
  stays->invoke(&Counter::bump, 0.5);
  goes->invoke(&Counter::bump, 0.5);
  stays->start_sequence(stays->tick_forever());
  Handle<Counter> gone(*goes);
  goes->start_sequence(goes->tick_forever());

  // Asked for between frames, the load is done before the call returns, as the build index on the
  // next line shows.
  t.engine.load_scene(1);
  EXPECT_EQ(t.engine.active_build_index(), 1);
  EXPECT_FALSE(gone) << "the old scene's objects went with the load";
  ASSERT_NE(t.scene().find_object("ads"), nullptr);
  EXPECT_EQ(t.scene().find_object("ads")->get<Counter>(), stays);
  // One of the two calls is left: the one whose component was removed is dropped, not run.
  EXPECT_EQ(t.engine.calls().pending_count(), 1u);
  // Ten frames of 0.1 s make 1 s, well past the 0.5 s of the surviving call. The sequence gains
  // one tick in each, so the load cost it no frame.
  t.frames(10);
  EXPECT_EQ(stays->calls, 1) << "the survivor's pending call still runs";
  EXPECT_EQ(stays->ticks, 10) << "and its sequence goes on";
  EXPECT_TRUE(stays->started());
}

// A scene system that components register with, as the renderer's and the physics' do.
struct Registry final : engine::SceneSystem {
  // Gives the scene's registry and makes it on first use, so components can register in whatever
  // order they wake and a new scene needs no setup.
  static Registry& in(Scene& s) {
    if (Registry* r = s.system<Registry>()) return *r;
    return s.add_system(std::make_unique<Registry>());
  }
  // Plain pointers in order of registration. Each member has to take itself out when it is
  // destroyed or moves to another scene, or the list would keep a dead pointer.
  std::vector<engine::Component*> members;
};

// Keeps one rule: an awoken component is listed in the registry of the scene it is in. awake()
// enters it, on_destroy() removes it, and the handover moves it from the old scene's list to the
// new one's.
class Registered : public Counter {
 public:
  // Stays null until a handover happens. The test compares this address with the first scene's and
  // does not read through it.
  Scene* handed_from = nullptr;
  int updates = 0;

 protected:
  void awake() override { Registry::in(scene()).members.push_back(this); }
  void update() override { ++updates; }
  void on_destroy() override { std::erase(Registry::in(scene()).members, this); }
  void on_scene_handover(Scene& previous) override {
    handed_from = &previous;
    // Asks for the system directly instead of through in(), which would add a registry to the
    // scene being left if it had none.
    if (Registry* old = previous.system<Registry>()) std::erase(old->members, this);
    // During the handover scene() already gives the new scene, while the old one is reached
    // through the parameter.
    Registry::in(scene()).members.push_back(this);
  }
};

TEST(Scenes, ASurvivorOfALoadDuringAFrameKeepsItsRegistrationsUpdatesCallsAndSequences) {
  test::TestEngine t;
  Registered* kept = nullptr;
  Registered* asleep = nullptr;  // under an inactive object: never awoke, never registered
  Scene* first = nullptr;
  t.engine.register_scene(1, "second", [](Scene& s) { s.create_object("menu").add<Registered>(); });
  t.load([&](Scene& s) {
    first = &s;
    Object& keeper = s.create_object("ads");
    kept = &keeper.add<Registered>();
    Object& sleeper = s.create_object("sleeper", &keeper);
    sleeper.set_active(false);
    asleep = &sleeper.add<Registered>();
    s.keep_across_loads(keeper);
    // Registered but not kept: if its entry came along, the new scene's list would hold three
    // members instead of two.
    s.create_object("level").add<Registered>();
  });
  t.frame();
  // Due in 0.25 s, while at most two frames of 0.1 s pass before the load, so the call is still
  // pending when the scenes change. The three frames after the load bring it due.
  kept->invoke(&Counter::bump, 0.25);
  kept->start_sequence(kept->tick_forever());
  class Loader : public engine::Component {
    void update() override { engine().load_scene(1); }
  };
  t.scene().create_object("loader").add<Loader>();
  t.frames(2);  // the loader starts, then asks for the load in its first update

  ASSERT_EQ(t.engine.active_build_index(), 1);
  EXPECT_EQ(kept->handed_from, first) << "the survivor was told which scene it left";
  EXPECT_EQ(asleep->handed_from, nullptr) << "a component that never awoke has nothing to move";
  const auto& members = Registry::in(t.scene()).members;
  ASSERT_EQ(members.size(), 2u) << "the survivor and the new scene's own component";
  EXPECT_EQ(members[0], kept) << "survivors are in place before the new scene is built";
  // Counted from here because the frames before the load have already added to both.
  const int updates = kept->updates;
  const int ticks = kept->ticks;
  t.frames(3);
  EXPECT_EQ(kept->updates, updates + 3) << "it keeps its updates";
  EXPECT_EQ(kept->ticks, ticks + 3) << "and its sequence";
  EXPECT_EQ(kept->calls, 1) << "and its delayed call";

  // Its first activation runs awake() in the new scene, so it enters that registry directly, with
  // no handover and no frame in between.
  t.scene().find_object("sleeper")->set_active(true);
  EXPECT_EQ(Registry::in(t.scene()).members.size(), 3u) << "it registers where it wakes";
}

TEST(Scenes, ARemovalAskedForBetweenFramesHappensBeforeALoad) {
  test::TestEngine t;
  Journal j;
  t.engine.register_scene(1, "second", [](Scene& s) { s.create_object("menu"); });
  t.load([&](Scene& s) {
    Object& keeper = s.create_object("ads");
    // A child of the kept object, so the load would carry it along if its pending removal were not
    // done first.
    s.create_object("banner", &keeper).add<test::Recorder>(j, "banner");
    s.keep_across_loads(keeper);
  });
  t.frame();
  t.scene().destroy(*t.scene().find_object("banner"));
  // Drops the lines of the first frame; what is left afterwards was written by the load itself, as
  // no further frame is run.
  j.clear();
  t.engine.load_scene(1);
  EXPECT_EQ(j, (Journal{"banner:destroy"}));
  EXPECT_EQ(t.scene().find_object("banner"), nullptr) << "not carried into the next scene half removed";
  ASSERT_NE(t.scene().find_object("ads"), nullptr);
}

TEST(Scenes, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  class Loader : public engine::Component {
   public:
    int target = 1;
    int updates_after_request = 0;
    bool requested = false;
    void update() override {
      if (requested) ++updates_after_request;
      if (!requested) {
        // During a frame this only records the request. The loader and its scene must outlive the
        // call, since the rest of this update still uses them.
        engine().load_scene(target);
        requested = true;
        EXPECT_EQ(engine().active_build_index(), 0) << "the scene stays until the end of the frame";
      }
    }
  };
  test::TestEngine t;
  t.engine.register_scene(1, "next", [](Scene& s) { s.create_object("next-root"); });
  t.load([](Scene& s) { s.create_object("loader").add<Loader>(); });
  t.frame();
  EXPECT_EQ(t.engine.active_build_index(), 1);
  EXPECT_NE(t.scene().find_object("next-root"), nullptr);
}

TEST(Scenes, AnUnknownBuildIndexIsReportedAndKeepsTheScene) {
  test::TestEngine t;
  t.load([](Scene& s) { s.create_object("only"); });
  engine::LogCapture capture;
  // No scene was registered under 7. The index is checked before the current scene is given up, so
  // a failed load leaves a scene to go on with.
  t.engine.load_scene(7);
  EXPECT_TRUE(capture.contains(engine::LogLevel::error, "build index 7"));
  EXPECT_EQ(t.engine.active_build_index(), 0);
}

TEST(Scenes, ReparentingKeepsTheWorldPlacement) {
  test::TestEngine t;
  t.load([](Scene&) {});
  Scene& s = t.scene();
  Object& holder = s.create_object("holder");
  holder.set_local_position({5, 0, 0});
  holder.set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  Object& item = s.create_object("item");
  item.set_local_position({1, 2, 3});
  // To stay at (1, 2, 3) the item needs a new local position: less the holder's place that is (-4,
  // 2, 3), and with the quarter turn undone (-3, 2, -4).
  item.set_parent(&holder);
  EXPECT_NEAR(glm::distance(item.position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_EQ(s.root_count(), 1u);
  item.set_parent(nullptr);
  EXPECT_NEAR(glm::distance(item.position(), glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_EQ(s.root_count(), 2u);
}

}  // namespace

namespace {

// What an object's world transform is, worked out afresh through its parents.
glm::mat4 fresh_matrix(const Object& o) {
  // Applied from right to left: scale, then rotation, then translation. The comparisons are exact,
  // so the order of these products matters even where another grouping would be equal in
  // mathematics but round differently.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), o.local_position()) * glm::toMat4(o.local_rotation()) *
                          glm::scale(glm::mat4(1.0f), o.local_scale());
  return o.parent() == nullptr ? local : fresh_matrix(*o.parent()) * local;
}
// Multiplies the rotations alone. The arm's uneven scale goes into the matrix, from which a turned
// child's rotation could not be read back cleanly.
glm::quat fresh_rotation(const Object& o) {
  return o.parent() == nullptr ? o.local_rotation() : fresh_rotation(*o.parent()) * o.local_rotation();
}
// The object's own rotation and scale do not move its origin, so only the parent's matrix is
// applied; the 1 in w lets its translation count.
glm::vec3 fresh_position(const Object& o) {
  return o.parent() == nullptr ? o.local_position()
                               : glm::vec3(fresh_matrix(*o.parent()) * glm::vec4(o.local_position(), 1.0f));
}

// The world transform is kept between reads; whatever moves an object or one of its parents
// (or gives it another parent) shows in the next read, bit for bit as worked out afresh.
TEST(Transforms, AKeptWorldTransformFollowsEveryMoveOfTheObjectOrItsParents) {
  struct Case {
    const char* what;
    std::function<void(Object& root, Object& arm, Object& hand, Object& other)> move;
  };
  const glm::quat turn = glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 2, 0.5f)));
  const Case cases[] = {
      {"the root moves",
       [](Object& r, Object&, Object&, Object&) {
         r.set_local_position({4, -1, 2});
       }},
      {"the root turns", [&](Object& r, Object&, Object&, Object&) { r.set_local_rotation(turn); }},
      {"the root grows",
       [](Object& r, Object&, Object&, Object&) {
         r.set_local_scale({2, 1, 0.5f});
       }},
      {"the arm is placed in the world",
       [](Object&, Object& a, Object&, Object&) {
         a.set_position({7, 7, 7});
       }},
      {"the arm is turned in the world", [&](Object&, Object& a, Object&, Object&) { a.set_rotation(turn); }},
      {"the hand moves to another parent", [](Object&, Object&, Object& h, Object& o) { h.set_parent(&o); }},
      {"the hand moves to another parent in place", [](Object&, Object&, Object& h, Object& o) { h.set_parent(&o, false); }},
      {"the hand becomes a root", [](Object&, Object&, Object& h, Object&) { h.set_parent(nullptr); }},
      {"another tree moves",
       [](Object&, Object&, Object&, Object& o) {
         o.set_local_position({-3, 0, 9});
       }},
      {"the arm moves, then the root",
       [&](Object& r, Object& a, Object&, Object&) {
         a.set_local_position({0, 3, 0});
         (void)a.position();  // read in between: the root's move must still reach the hand
         r.set_local_rotation(turn);
       }},
  };
  // A new engine for each case, so that every move starts from the same placement with its
  // transforms already read.
  for (const Case& c : cases) {
    test::TestEngine t;
    t.load([](Scene&) {});
    Scene& s = t.scene();
    Object& root = s.create_object("root");
    root.set_local_position({1, 2, 3});
    root.set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Object& arm = s.create_object("arm", &root);
    arm.set_local_position({0.5f, 1.5f, 0});
    arm.set_local_scale({1, 2, 1});
    Object& hand = s.create_object("hand", &arm);
    hand.set_local_position({0, -0.6f, 0.1f});
    hand.set_local_rotation(glm::angleAxis(glm::radians(-20.0f), glm::vec3(1, 0, 0)));
    // No case moves the tip itself: it changes only through the objects above it, which shows
    // whether a move reaches the far end of the chain.
    Object& tip = s.create_object("tip", &hand);
    tip.set_local_position({0, 0, 0.3f});
    Object& other = s.create_object("other");
    other.set_local_position({10, 0, 0});
    other.set_local_rotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));
    // Without these reads the checks after the move would work everything out for the first time
    // and could not catch a stale value.
    for (const Object* o : {&root, &arm, &hand, &tip, &other}) {  // every one read, so kept
      (void)o->position();
      (void)o->rotation();
      (void)o->world_matrix();
    }
    c.move(root, arm, hand, other);
    for (const Object* o : {&root, &arm, &hand, &tip, &other}) {
      EXPECT_EQ(o->position(), fresh_position(*o)) << c.what << ": " << o->name();
      EXPECT_EQ(o->rotation(), fresh_rotation(*o)) << c.what << ": " << o->name();
      EXPECT_EQ(o->world_matrix(), fresh_matrix(*o)) << c.what << ": " << o->name();
    }
  }
}

TEST(Transforms, LookRotationTurnsForwardAlongTheDirection) {
  // Besides plain directions the list has one that is not of unit length and one straight up,
  // where an up vector of +Y gives no sideways axis.
  for (glm::vec3 dir : {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0.3f, -1, 0.5f), glm::vec3(0, 1, 0)}) {
    const glm::quat r = engine::look_rotation(dir);
    EXPECT_NEAR(glm::distance(r * glm::vec3(0, 0, 1), glm::normalize(dir)), 0.0f, 1e-5f);
  }
  // A zero vector has no direction and cannot be normalized; the answer is no rotation instead of
  // NaN.
  EXPECT_EQ(engine::look_rotation(glm::vec3(0.0f)), glm::quat(1, 0, 0, 0));
}

}  // namespace
