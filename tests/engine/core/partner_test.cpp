// Lookups by class: the scene's per-class index, and partners that are looked up once.

#include <gtest/gtest.h>

#include "engine/core/partner.hpp"
#include "test_engine.hpp"

namespace {

using engine::Object;
using engine::Partner;
using engine::Scene;

// Checks how a scene answers lookups by component class, and how a Partner holds on to one answer.
// The first two tests call find_all and find_first directly while objects are created, destroyed,
// switched off or carried through a scene load. The partner tests go through Asker, whose update
// copies whatever flow.get(scene()) yields into seen. A change made between frames therefore shows
// in seen only after another frame has run.
class Flow : public engine::Component {};
class Crate : public engine::Component {};
class BigCrate : public Crate {};

// A component that looks its Flow partner up every frame, as the game's components do.
class Asker : public engine::Component {
 public:
  Partner<Flow> flow;
  Flow* seen = nullptr;

 protected:
  void update() override { seen = flow.get(scene()); }
};

TEST(ClassLookups, StayRightAsComponentsComeAndGoAfterTheFirstLookup) {
  test::TestEngine t;
  t.load([](Scene& s) { s.create_object("a").add<Crate>(); });
  Scene& s = t.scene();
  ASSERT_EQ(s.find_all<Crate>().size(), 1u);  // the index of Crate exists from here on

  Object& big = s.create_object("big");
  // Created after the index of Crate was first asked for, so the scene has to file it under its
  // own class and its base without a fresh start.
  BigCrate& added = big.add<BigCrate>();
  Object& other = s.create_object("other");
  other.add<Crate>();
  EXPECT_EQ(s.find_all<Crate>().size(), 3u) << "a derived class counts as its base";
  EXPECT_EQ(s.find_all<Crate>()[1], &added) << "in creation order";
  EXPECT_EQ(s.find_first<BigCrate>(), &added);

  s.destroy(big);
  EXPECT_EQ(s.find_all<Crate>().size(), 2u) << "what is being removed is out of lookups at once";
  EXPECT_EQ(s.find_first<BigCrate>(), nullptr);
  // The frame carries out the removal itself; the same two checks then show that this step neither
  // drops a second entry nor brings the old one back.
  t.frame();
  EXPECT_EQ(s.find_all<Crate>().size(), 2u);
  EXPECT_EQ(s.find_first<BigCrate>(), nullptr);

  other.set_active(false);
  EXPECT_EQ(s.find_all<Crate>().size(), 1u) << "inactive objects are out of lookups";
  other.set_active(true);
  EXPECT_EQ(s.find_all<Crate>().size(), 2u);
}

TEST(ClassLookups, ASurvivorIsFoundInTheNextSceneAndTheOldSceneIsForgotten) {
  test::TestEngine t;
  Crate* kept = nullptr;
  t.engine.register_scene(1, "next", [](Scene& s) { s.create_object("fresh").add<Crate>(); });
  t.load([&](Scene& s) {
    Object& keeper = s.create_object("keeper");
    kept = &keeper.add<Crate>();
    s.keep_across_loads(keeper);
    s.create_object("left").add<Crate>();
  });
  ASSERT_EQ(t.scene().find_all<Crate>().size(), 2u);
  t.engine.load_scene(1);
  // Two are expected: the kept Crate and the one on "fresh". A third would mean that the one on
  // "left" still counted. The order is left open, so the test looks for kept in either place.
  const std::vector<Crate*> found = t.scene().find_all<Crate>();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(found[0] == kept || found[1] == kept);
}

TEST(Partners, ReadEmptyWhileThereIsNone) {
  test::TestEngine t;
  Asker* asker = nullptr;
  t.load([&](Scene& s) { asker = &s.create_object("asker").add<Asker>(); });
  t.frames(2);
  EXPECT_EQ(asker->seen, nullptr);

  Flow& late = t.scene().create_object("flow").add<Flow>();
  t.frame();
  EXPECT_EQ(asker->seen, &late) << "one that comes later is found";
}

TEST(Partners, KeepTheOneFoundWhileItLivesWithoutLookingAgain) {
  test::TestEngine t;
  Object* earlier = nullptr;
  Flow* first_found = nullptr;
  Asker* asker = nullptr;
  t.load([&](Scene& s) {
    earlier = &s.create_object("earlier");
    earlier->add<Flow>();
    // Created first but inactive, so the first lookup passes over it and settles on the Flow of
    // "flow".
    earlier->set_active(false);
    first_found = &s.create_object("flow").add<Flow>();
    asker = &s.create_object("asker").add<Asker>();
  });
  t.frame();
  ASSERT_EQ(asker->seen, first_found);

  // A fresh lookup would now give the earlier one; the partner must not have looked.
  earlier->set_active(true);
  // Proves the setup: if a fresh lookup still gave first_found, the check after the three frames
  // could not tell a kept partner from a repeated search.
  ASSERT_NE(t.scene().find_first<Flow>(), first_found);
  t.frames(3);
  EXPECT_EQ(asker->seen, first_found);
}

TEST(Partners, FindAnotherOnceTheirsIsRemovedOrInactive) {
  test::TestEngine t;
  Object* a = nullptr;
  Object* b = nullptr;
  Asker* asker = nullptr;
  t.load([&](Scene& s) {
    a = &s.create_object("a");
    a->add<Flow>();
    b = &s.create_object("b");
    b->add<Flow>();
    asker = &s.create_object("asker").add<Asker>();
  });
  t.frame();
  ASSERT_EQ(asker->seen, a->get<Flow>());

  a->set_active(false);
  t.frame();
  EXPECT_EQ(asker->seen, b->get<Flow>()) << "an inactive partner is out of lookups";

  t.scene().destroy(*b);
  t.frame();  // b is still there during this frame's updates
  t.frame();
  EXPECT_EQ(asker->seen, nullptr) << "the removed one is gone, the other is inactive";

  // By now the partner has read empty for a frame, so this also shows that an empty result is not
  // kept: the next update searches again and finds a's Flow.
  a->set_active(true);
  t.frame();
  EXPECT_EQ(asker->seen, a->get<Flow>());
}

}  // namespace
