// The stag beetle that the chase here and the stump and crane beetles later share: its five body
// poses set the wings and jaws, the legs step in turn, and the eating jaws bite again at random.
#include <gtest/gtest.h>

#include "chapter1/register_chapter.h"
#include "chapter1/opening/stag_beetle.h"
#include "platform/debug_log.h"
#include "platform/library.h"
#include "platform/runtime.h"

namespace mossglen {
namespace {

class StagBeetle : public ::testing::Test {
 protected:
  void SetUp() override {
    mg::Runtime::instance().reset(7);
    mg::Library::instance().clear();
    registerChapterClasses();
    auto errors = mg::Library::instance().load(MG_BINARY_DIR);
    ASSERT_TRUE(errors.empty()) << errors.front();
    mg::DebugLog::instance().mark();
    beetle = mg::Library::instance().createClip("ev");
    mg::Runtime::instance().stage().addChild(beetle);
    beetle->initialize();
    body = beetle->childAs<EvBody>("ev");
    ASSERT_TRUE(body);
  }
  void TearDown() override {
    EXPECT_EQ(mg::DebugLog::instance().sinceMark().find("unknown"), std::string::npos)
        << mg::DebugLog::instance().sinceMark();
    mg::Runtime::instance().reset();
    mg::Library::instance().clear();
  }
  mg::Clip* part(const char* name) const { return body->childAs<mg::Clip>(name); }

  std::shared_ptr<mg::Clip> beetle;
  EvBody* body = nullptr;
};

TEST_F(StagBeetle, TheWrapperKeepsTapsOffTheBodyAndTheBodyRestsStandingStill) {
  EXPECT_FALSE(body->mouseEnabled);
  EXPECT_FALSE(body->mouseChildren);
  EXPECT_EQ(body->currentFrame(), 1);
  EXPECT_FALSE(body->isPlaying());
  for (const char* child : {"sparnas1", "sparnas2", "z1", "z2", "legs1", "legs2"})
    EXPECT_TRUE(part(child)) << child;
}

struct PoseRow {
  int frame;
  const char* pose;
  const char* wings;    // the wings' label just after the pose is entered
  bool wingsPlay;
  const char* jaws;
};

TEST_F(StagBeetle, EachOfTheFivePosesSetsTheWingsAndTheJaws) {
  const PoseRow rows[] = {
      // frame pose       wings      played  jaws
      {1, "still",   "still",   false, "s1"},
      {2, "start",   "start",   true,  "s2"},
      {3, "fly",     "fly",     false, "s2"},
      {4, "land",    "land",    true,  "s1"},
      {5, "nervous", "nervous", true,  "s2"},
  };
  // Entered in an order where every pose follows a different one, so each row sees a change.
  for (int order : {3, 1, 5, 2, 4, 1, 3}) {
    const PoseRow& row = rows[order - 1];
    SCOPED_TRACE(row.pose);
    body->gotoAndStop(row.pose);
    EXPECT_EQ(body->currentFrame(), row.frame);
    for (const char* w : {"sparnas1", "sparnas2"}) {
      EXPECT_EQ(part(w)->currentLabel(), row.wings) << w;
      EXPECT_EQ(part(w)->isPlaying(), row.wingsPlay) << w;
    }
    for (const char* z : {"z1", "z2"}) {
      EXPECT_EQ(part(z)->currentLabel(), row.jaws) << z;
      EXPECT_TRUE(part(z)->isPlaying()) << z;
    }
  }
}

TEST_F(StagBeetle, TheWingsGoOnFromTheirMovesToWhereTheyRest) {
  // Taking off ends beating on "fly"; landing ends folded on "still"; the twitch goes on.
  body->gotoAndStop("start");
  mg::Runtime::instance().runTicks(20);
  EXPECT_EQ(part("sparnas1")->currentLabel(), "fly");
  EXPECT_FALSE(part("sparnas1")->isPlaying());
  body->gotoAndStop("land");
  mg::Runtime::instance().runTicks(20);
  EXPECT_EQ(part("sparnas1")->currentLabel(), "still");
  EXPECT_FALSE(part("sparnas1")->isPlaying());
  body->gotoAndStop("nervous");
  mg::Runtime::instance().runTicks(45);
  EXPECT_EQ(part("sparnas2")->currentLabel(), "nervous");
  EXPECT_TRUE(part("sparnas2")->isPlaying());
  // The jaws keep to their own loop whatever the time.
  EXPECT_EQ(part("z1")->currentLabel(), "s2");
}

TEST_F(StagBeetle, TheLegsStepInTurnAndRestOnStill) {
  struct Row {
    const char* legs;
    const char* walk;
  };
  for (Row row : {Row{"legs1", "forward"}, Row{"legs2", "forward2"}, Row{"legs1", "backward"},
                  Row{"legs2", "backward2"}}) {
    SCOPED_TRACE(std::string(row.legs) + " " + row.walk);
    auto* legs = part(row.legs);
    legs->gotoAndPlay(row.walk);
    auto leg = [&](const char* l) { return legs->childAs<mg::Clip>(l); };
    // One leg steps while the other two come to the end of theirs: never all three at once.
    for (int t = 0; t < 12; ++t) {
      mg::Runtime::instance().runTicks(1);
      int stepping = 0;
      for (const char* l : {"l1", "l2", "l3"}) stepping += leg(l)->currentFrame() == 2;
      EXPECT_LT(stepping, 3) << "tick " << t;
    }
    EXPECT_EQ(legs->currentLabel(), row.walk);  // the walk goes round until told to stop
    legs->gotoAndStop("still");
    mg::Runtime::instance().runTicks(6);
    for (const char* l : {"l1", "l2", "l3"}) {
      EXPECT_EQ(leg(l)->currentFrame(), 1) << l;
      EXPECT_EQ(leg(l)->child("leg")->rotation, 0) << l;
    }
  }
}

TEST_F(StagBeetle, TheEatingJawsBiteAgainAboutOneTimeInTwo) {
  auto eat = mg::Library::instance().createClip("ev_znyples_eat");
  mg::Runtime::instance().stage().addChild(eat);
  eat->initialize();
  int again = 0, pauses = 0;
  for (int bite = 0; bite < 200; ++bite) {
    eat->gotoAndPlay(EvZnyplesEat::kBiteEnd - 1);
    mg::Runtime::instance().runTicks(1);  // enters frame 30 and decides
    (eat->currentFrame() == 1 ? again : pauses)++;
  }
  EXPECT_GT(again, 70);
  EXPECT_GT(pauses, 70);
}

}  // namespace
}  // namespace mossglen
