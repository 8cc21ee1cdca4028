// Network profiles as the app's option spells them: names, key=value items, and the errors.

#include <gtest/gtest.h>

#include "ads/profile.hpp"

using namespace ads;

namespace {

// Checks how a profile text becomes settings, mostly through two tables: texts that must parse and
// texts that must be refused. A good row is parsed, compared with its expected settings, then
// written out by describe() and parsed again. A bad row must give an error that holds a given
// fragment. The test of the default profile stands apart and checks the latency only as a range.
TEST(NetworkProfile, TheDefaultFillsEveryRequestAfterAShortLatency) {
  const NetworkProfile profile = default_profile();
  EXPECT_EQ(profile.fill_rate, 1.0);
  EXPECT_GT(profile.load_latency_seconds, 0.0);
  EXPECT_LE(profile.load_latency_seconds, 1.0);
  EXPECT_EQ(profile.show_failure_rate, 0.0);
}

// One text and the six settings it must give. Rows spell out all six, so what a left-out key falls
// back to is checked as well: "fill=0.5,latency=2.0" must still give one image and "No fill.".
struct GoodCase {
  const char* text;
  double fill;
  double latency;
  double show_fail;
  bool stays_loaded;
  int images;
  const char* message;
};

class GoodProfiles : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodProfiles, ParseToTheirSettings) {
  const GoodCase& c = GetParam();
  auto parsed = parse_network_profile(c.text);
  // ASSERT and not EXPECT, because the lines below read value(), which a refused text does not
  // have.
  ASSERT_TRUE(parsed.ok()) << parsed.error().message;
  const NetworkProfile& p = parsed.value();
  EXPECT_DOUBLE_EQ(p.fill_rate, c.fill);
  EXPECT_DOUBLE_EQ(p.load_latency_seconds, c.latency);
  EXPECT_DOUBLE_EQ(p.show_failure_rate, c.show_fail);
  EXPECT_EQ(p.shown_ad_stays_loaded, c.stays_loaded);
  EXPECT_EQ(p.native_image_count, c.images);
  EXPECT_EQ(p.failure_message, c.message);
  // What describe() writes reads back to the same profile.
  auto again = parse_network_profile(describe(p));
  ASSERT_TRUE(again.ok()) << again.error().message;
  EXPECT_DOUBLE_EQ(again.value().fill_rate, p.fill_rate);
  EXPECT_DOUBLE_EQ(again.value().load_latency_seconds, p.load_latency_seconds);
  EXPECT_EQ(again.value().failure_message, p.failure_message);
}

INSTANTIATE_TEST_SUITE_P(
    NetworkProfile, GoodProfiles,
    testing::Values(GoodCase{"always", 1.0, 0.3, 0.0, false, 1, "No fill."},
                    GoodCase{"never", 0.0, 0.3, 0.0, false, 1, "No fill."},
                    GoodCase{"slow", 1.0, 6.0, 0.0, false, 1, "No fill."},
                    GoodCase{"flaky", 0.5, 1.5, 0.2, false, 1, "Network error."},
                    GoodCase{"fill=0.5,latency=2.0", 0.5, 2.0, 0.0, false, 1, "No fill."},
                    GoodCase{" flaky , latency = 3 ", 0.5, 3.0, 0.2, false, 1, "Network error."},
                    GoodCase{"fill=0,message=Server busy.", 0.0, 0.3, 0.0, false, 1, "Server busy."},
                    GoodCase{"stays_loaded=true,images=3,show_fail=1", 1.0, 0.3, 1.0, true, 3, "No fill."},
                    GoodCase{"latency=0,images=0,stays_loaded=0", 1.0, 0.0, 0.0, false, 0, "No fill."}));

struct BadCase {
  const char* text;
  const char* error;  // a fragment the message holds
};

class BadProfiles : public testing::TestWithParam<BadCase> {};

TEST_P(BadProfiles, AreRefusedNamingTheItemAtFault) {
  const auto parsed = parse_network_profile(GetParam().text);
  ASSERT_FALSE(parsed.ok());
  EXPECT_NE(parsed.error().message.find(GetParam().error), std::string::npos) << parsed.error().message;
}

// An empty text is an error and does not mean the default. "latency=2,never" fails on order alone,
// since a name followed by items parses. "nan" has its own row because NaN compares false with
// both ends of a range, so a check for too small or too large would not stop it.
INSTANTIATE_TEST_SUITE_P(NetworkProfile, BadProfiles,
                         testing::Values(BadCase{"", "empty ads profile"},
                                         BadCase{"sometimes", "unknown ads profile 'sometimes'"},
                                         BadCase{"fill=2", "'fill=2': a rate is from 0 to 1"},
                                         BadCase{"fill=half", "'fill=half': 'half' is not a number"},
                                         BadCase{"latency=-1", "'latency=-1': a latency is from 0 to 3600 seconds"},
                                         BadCase{"fill=", "'fill=': '' is not a number"},
                                         BadCase{"seconds=0", "'seconds=0': an ad lasts more than 0"},
                                         BadCase{"images=1.5", "images is a whole number"},
                                         BadCase{"stays_loaded=maybe", "stays_loaded is true, false, 1 or 0"},
                                         BadCase{"colour=red", "unknown key 'colour'"},
                                         BadCase{"latency=2,never", "a profile name comes first"},
                                         BadCase{"fill=nan", "'nan' is not a number"}));

}  // namespace
