// What a child sees at the end of a step: the lady takes the apple, shakes her head and hands it
// back (the apple stays in the bag); a won apple, the key and the gear off the hook fly into the
// bag, which bounces as each lands.
#include <string>

#include "chapter1/tools/into_bag.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

class Outcomes : public ChapterFixture {
 protected:
  void startAt(const std::string& goTo, std::initializer_list<std::pair<const char*, const char*>> attrs = {}) {
    launch(Launch{.goTo = goTo});
    for (auto& [name, value] : attrs) ok(std::string("set attr ") + name + " " + value);
    play();
  }
  mg::Point centre(const mg::Node* n) const {
    mg::Rect b = n->bounds(chapter());
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  mg::Node* flying() const { return chapter()->child("into_bag"); }
  mg::Node* bag() const { return chapter()->lbMenu()->child("lb_menu_butt"); }
};

TEST_F(Outcomes, TheLadyTakesTheAppleShakesHerHeadAndHandsItBack) {
  startAt("still4", {{"bug_awakened", "1"}, {"meet_lb", "1"}, {"intro", "1"}, {"menu_apple", "1"}});
  ASSERT_TRUE(tickUntil([&] { return get("label @loc") == "still"; }, 5000));
  mg::Clip* loc = layer()->shownClip();
  loc->gotoAndStop("bring_apple");
  auto* film = loc->childAs<mg::Clip>("apple_mc");
  ASSERT_TRUE(film);
  mg::Node* lady = loc->find("piene_lb/piene/lb_ji");
  mg::Node* head = loc->find("piene_lb/piene/lb_ji/galva");
  ASSERT_TRUE(lady && head);
  auto near = [&](const mg::Node* a, const mg::Node* b, double within) {
    mg::Point p = centre(a), q = centre(b);
    return std::abs(p.x - q.x) <= within && std::abs(p.y - q.y) <= within;
  };
  ASSERT_TRUE(tickUntil([&] { return film->currentFrame() >= 77; }, 5000));
  mg::Node* apple = film->child("apple");
  ASSERT_TRUE(apple);
  // In front of her while she answers.
  EXPECT_TRUE(near(apple, lady, 60));
  double swing = 0;
  ASSERT_TRUE(tickUntil([&] {
    swing = std::max(swing, std::abs(head->rotation));
    return film->currentFrame() >= 100;
  }, 3000));
  EXPECT_GE(swing, 8);
  EXPECT_EQ(head->rotation, 0);
  // Handed back: with the ladybug, away from the lady, and still the ladybug's.
  ASSERT_TRUE(tickUntil([&] { return film->currentFrame() >= 125; }, 3000));
  EXPECT_FALSE(near(apple, lady, 90));
  EXPECT_TRUE(near(apple, film->child("lb"), 110));
  EXPECT_EQ(get("attr menu_apple"), "1");
}

TEST_F(Outcomes, AWonAppleTheKeyAndTheGearFlyIntoTheBag) {
  struct Row {
    const char* what;
    std::string goTo;
    std::vector<std::pair<const char*, const char*>> attrs;
    std::function<void()> start;
    const char* held;  // the count the item goes to
  };
  const Row rows[] = {
      {"the apple", "krepsys_still", {{"muse1_pagauta", "1"}, {"muse2_pagauta", "1"}, {"muse3_pagauta", "1"}},
       [] { layer()->shownClip()->childAs<mg::Clip>("obuolys")->gotoAndPlay("obuolys"); }, "menu_apple"},
      {"the key", "still8", {{"found_key", "1"}, {"still8_muses_out", "1"}},
       [] { layer()->shownClip()->childAs<mg::Clip>("muses2")->gotoAndPlay(290); }, "menu_key"},
      {"the gear", "still6", {{"tree_kablys", "1"}, {"cargo_nr", "4"}},
       [] { ok("tap @loc/kranas/cargo/gear_mc"); }, "menu_gear"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    launch(Launch{.goTo = r.goTo});
    for (auto& [name, value] : r.attrs) ok(std::string("set attr ") + name + " " + value);
    play();
    r.start();
    ASSERT_TRUE(tickUntil([&] { return flying() != nullptr; }, 10000));
    mg::Point from = centre(flying()), to = centre(bag());
    const double before = std::hypot(from.x - to.x, from.y - to.y);
    EXPECT_FALSE(flying()->mouseEnabled);
    runFor(kIntoBagSeconds * 500);
    ASSERT_TRUE(flying());
    mg::Point mid = centre(flying());
    EXPECT_LT(std::hypot(mid.x - to.x, mid.y - to.y), before);
    // Landed: the picture is gone, the bag bounces, and the item is held.
    ASSERT_TRUE(tickUntil([&] { return flying() == nullptr; }, 2000));
    ticks(2);
    EXPECT_GT(bag()->scaleX, 1);
    runFor(1000);
    EXPECT_EQ(bag()->scaleX, 1);
    EXPECT_EQ(get(std::string("attr ") + r.held), "1");
    TearDown();
  }
}

}  // namespace
}  // namespace mossglen
