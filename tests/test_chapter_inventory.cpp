// The inventory bar: the layout of the held items, adding and removing with their sounds and
// clamps, opening and closing (button, the next press, Menu key, Back, the touch gate), and the
// drag of an item onto the drop targets of the shown location, tried on small fixture boards.
#include <cmath>

#include "app/progress.h"
#include "chapter1/tools/drop_targets.h"
#include "chapter1/tools/flag_board.h"
#include "chapter1/tools/lb_menu.h"
#include "platform/library.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

// A flag board as the flag panels will have it: it remembers which hole it was asked to show.
class FixtureBoard : public mg::Clip, public FlagBoard {
 public:
  std::vector<std::string> shown;
  void formatBox(const std::string& which) override { shown.push_back(which); }
};

class Inventory : public ChapterFixture {
 protected:
  // Starts the chapter at `label` with the given held counts ("menu_apple=1 ...").
  void start(const std::string& label, const std::vector<std::pair<std::string, std::string>>& counts,
             const std::string& device = "desktop") {
    launch({.device = device, .goTo = label});
    for (auto& [name, value] : counts) ok("set attr " + name + " " + value);
    play();
    chapter()->touchEnabled(true);
    runFor(200);
  }
  LbMenu* menu() { return dynamic_cast<LbMenu*>(chapter()->lbMenu()); }
  mg::Node* slot(const char* name) { return menu()->slot(name); }
  mg::Node* butt() { return menu()->child("lb_menu_butt"); }
  std::string attr(const char* name) { return get(std::string("attr ") + name); }
  mg::Clip* loc() { return layer()->shownClip(); }
  // A hidden guide of w x h at (x, y) in the location, under the given path of containers.
  mg::Node* guide(const std::string& path, double x, double y, double w = 60, double h = 60) {
    mg::Node* at = loc();
    std::string rest = path;
    while (true) {
      auto slash = rest.find('/');
      std::string part = rest.substr(0, slash);
      mg::Node* next = at->child(part);
      if (!next) {
        std::shared_ptr<mg::Node> made;
        if (slash == std::string::npos) {
          auto s = mg::make<mg::Shape>();
          s->w = w;
          s->h = h;
          s->x = x;
          s->y = y;
          s->visible = false;  // guides hide themselves: the drop still tests their box
          made = s;
        } else if (part == "box" || part == "lenta") {
          made = std::make_shared<FixtureBoard>();
        } else {
          made = mg::make<mg::Node>();
        }
        made->name = part;
        next = at->addChild(made);
      }
      at = next;
      if (slash == std::string::npos) return at;
      rest = rest.substr(slash + 1);
    }
  }
};

TEST_F(Inventory, HeldItemsSitFromX150WithGapsOf20AndTheButtonShowsOnlyWhileSomethingIsHeld) {
  struct Row {
    std::vector<std::pair<std::string, std::string>> counts;
    std::vector<std::pair<const char*, double>> shown;  // slot, x
    std::map<std::string, std::string> after;           // counts after the rebuild
  };
  const Row rows[] = {
      {{}, {}, {{"menu_apple", ""}, {"menu_flag", ""}}},
      {{{"menu_apple", "1"}, {"menu_key", "1"}}, {{"mc_apple", 150}, {"mc_key", 260}}, {}},
      {{{"menu_apple", "1"}, {"menu_flag", "2"}, {"menu_key", "1"}},
       {{"mc_apple", 150}, {"mc_flag1", 260}, {"mc_flag2", 370}, {"mc_key", 480}}, {}},
      {{{"menu_apple", "1"}, {"menu_gear", "1"}, {"menu_flag", "1"}, {"menu_key", "1"}},
       {{"mc_apple", 150}, {"mc_gear", 260}, {"mc_flag1", 370}, {"mc_key", 480}}, {}},
      // Counts above their maximum are cut back and written back; a count that is not a number
      // is not held.
      {{{"menu_flag", "5"}, {"menu_apple", "3"}, {"menu_gear", "x"}},
       {{"mc_apple", 150}, {"mc_flag1", 260}, {"mc_flag2", 370}},
       {{"menu_flag", "2"}, {"menu_apple", "1"}, {"menu_gear", "0"}}},
      {{{"menu_key", "-2"}}, {}, {{"menu_key", "0"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.counts));
    start("still4", row.counts);
    std::set<std::string> seen;
    for (auto& [name, x] : row.shown) {
      SCOPED_TRACE(name);
      EXPECT_TRUE(slot(name)->visible);
      EXPECT_EQ(slot(name)->x, x);
      EXPECT_EQ(slot(name)->y, 6);
      seen.insert(name);
    }
    for (const char* name : {"mc_apple", "mc_gear", "mc_flag1", "mc_flag2", "mc_key"})
      if (!seen.count(name)) {
        EXPECT_FALSE(slot(name)->visible) << name;
      }
    EXPECT_EQ(butt()->visible, !row.shown.empty());
    EXPECT_EQ(menu()->inner()->visible, !row.shown.empty());
    for (auto& [name, value] : row.after) EXPECT_EQ(attr(name.c_str()), value) << name;
    TearDown();
  }
}

TEST_F(Inventory, AddingFlagsDropsEachInWithItsSoundsAndAThirdIsCutBack) {
  start("still4", {});
  EXPECT_FALSE(butt()->visible);
  menu()->addItem("menu_flag");
  EXPECT_EQ(attr("menu_flag"), "1");
  EXPECT_TRUE(sounds().isPlaying("flag_take"));
  EXPECT_TRUE(sounds().isPlaying("menu_take"));
  EXPECT_TRUE(butt()->visible);
  // The bar was closed: it opens, and the flag drops from 50 above into its place.
  EXPECT_TRUE(menu()->menuVisible);
  EXPECT_EQ(slot("mc_flag1")->alpha, 0);
  EXPECT_EQ(slot("mc_flag1")->y, 6 - 50);
  runFor(100 + 350 + 50);
  EXPECT_EQ(slot("mc_flag1")->alpha, 1);
  EXPECT_EQ(slot("mc_flag1")->y, 6);
  EXPECT_EQ(menu()->inner()->y, 0);

  menu()->addItem("menu_flag");
  EXPECT_EQ(slot("mc_flag1")->alpha, 1) << "the first flag stays put";
  EXPECT_EQ(slot("mc_flag2")->y, 6 - 50) << "the second drops in";
  menu()->addItem("menu_flag");
  EXPECT_EQ(attr("menu_flag"), "2");

  // Taking away: the flags go one by one with "flag_put"; the last item closes the bar.
  runFor(2000);
  menu()->removeItem("menu_flag");
  EXPECT_EQ(attr("menu_flag"), "1");
  EXPECT_TRUE(sounds().isPlaying("flag_put"));
  EXPECT_FALSE(slot("mc_flag2")->visible);
  menu()->removeItem("menu_flag");
  EXPECT_FALSE(butt()->visible);
  EXPECT_FALSE(menu()->menuVisible);
  mg::DebugLog::instance().mark();
  menu()->removeItem("menu_flag");
  EXPECT_EQ(attr("menu_flag"), "0") << "never below 0";
  EXPECT_NE(logged().find("Atimama daugiau is meniu nei yra"), std::string::npos);
  menu()->addItem("menu_pear");
  EXPECT_NE(logged().find("no item \"menu_pear\""), std::string::npos);
  EXPECT_EQ(attr("menu_pear"), "");
}

TEST_F(Inventory, TheButtonOpensTheBarAndTheNextPressAnywhereClosesIt) {
  start("still4", {{"menu_apple", "1"}});
  EXPECT_FALSE(menu()->menuVisible);
  EXPECT_EQ(menu()->inner()->y, 100);
  ok("tap @menu/lb_menu_butt");
  EXPECT_TRUE(menu()->menuVisible);
  runFor(400);
  EXPECT_EQ(menu()->inner()->y, 0);
  ok("tap-at 540 300");
  EXPECT_FALSE(menu()->menuVisible);
  runFor(300);
  EXPECT_EQ(menu()->inner()->y, 100);
  // The button closes it again too, and the Menu key toggles it.
  ok("tap @menu/lb_menu_butt");
  ok("tap @menu/lb_menu_butt");
  EXPECT_FALSE(menu()->menuVisible);
  ok("key menu");
  EXPECT_TRUE(menu()->menuVisible);
  ok("key menu");
  EXPECT_FALSE(menu()->menuVisible);
  // Back closes the open bar and stays in the chapter; the touch gate closes it as well.
  ok("key menu");
  runFor(100);
  ok("key back");
  EXPECT_FALSE(menu()->menuVisible);
  EXPECT_EQ(get("paused"), "false");
  ok("key menu");
  chapter()->touchEnabled(false);
  EXPECT_FALSE(menu()->menuVisible);
}

// With nothing held the bar does not open: not from the ladybug, not from the Menu key, so that
// the next Back is not spent closing a bar nobody sees.
TEST_F(Inventory, WithNothingHeldTheBarDoesNotOpenAndBackPausesAtOnce) {
  const char* openers[] = {"tap @loc/lb", "key menu"};
  for (const char* opener : openers) {
    SCOPED_TRACE(opener);
    start("still4", {});
    ok(opener);
    runFor(400);
    EXPECT_FALSE(menu()->menuVisible);
    EXPECT_EQ(menu()->inner()->y, 100);
    ok("key back");
    runFor(100);
    EXPECT_EQ(get("paused"), "true");
    TearDown();
  }
}

TEST_F(Inventory, AnAppleDroppedOnEmptyGroundIsAnsweredWhatAndTheBarOpensWithTheAppleBack) {
  start("still4", {{"menu_apple", "1"}, {"menu_flag", "2"}, {"menu_key", "1"}});
  ok("tap @menu/lb_menu_butt");
  runFor(400);
  ok("press @menu/lb_menu_inner/mc_apple");
  EXPECT_TRUE(menu()->itemDragging);
  EXPECT_FALSE(menu()->menuVisible) << "the bar slides away";
  EXPECT_FALSE(chapter()->layersDragEnabled) << "the drag does not pan the scene";
  runFor(300);
  EXPECT_EQ(slot("mc_apple")->alpha, 1);
  // The item stays under the finger while the bar slides down.
  mg::Rect b = slot("mc_apple")->bounds();
  mg::Point finger = mg::Runtime::instance().input().mousePosition();
  EXPECT_TRUE(b.contains(finger)) << b.x << "," << b.y << " " << finger.x << "," << finger.y;
  mg::DebugLog::instance().mark();
  // Up into the sky right of the ladybug, away from the lady.
  ok("move 800 300");
  ok("move 880 200");
  ok("release");
  EXPECT_FALSE(menu()->itemDragging);
  EXPECT_TRUE(chapter()->layersDragEnabled);
  EXPECT_EQ(get("label @loc/lb/lb/say/say_inner"), "what");
  EXPECT_TRUE(menu()->menuVisible) << "a bad drop opens the bar";
  EXPECT_EQ(slot("mc_apple")->x, 150);
  EXPECT_EQ(slot("mc_apple")->y, 6);
  EXPECT_EQ(attr("menu_apple"), "1");
}

TEST_F(Inventory, AnItemReleasedOverAnArrowIsADropAndTheLadybugStays) {
  for (const char* device : {"desktop", "phone"}) {
    SCOPED_TRACE(device);
    start("still4", {{"menu_key", "1"}}, device);
    ok("tap @menu/lb_menu_butt");
    runFor(400);
    ok("press @menu/lb_menu_inner/mc_key");
    runFor(300);
    mg::Rect arrow = loc()->child("arr_l")->bounds();
    mg::Point over{arrow.x + arrow.w / 2, arrow.y + arrow.h / 2};
    auto& in = mg::Runtime::instance().input();
    for (auto kind : {mg::InputEvent::Kind::MouseMove, mg::InputEvent::Kind::MouseUp}) {
      mg::InputEvent e(kind);
      if (std::string(device) == "phone")
        e = mg::InputEvent(kind == mg::InputEvent::Kind::MouseUp ? mg::InputEvent::Kind::TouchEnd
                                                                  : mg::InputEvent::Kind::TouchMove);
      e.pos = over;
      e.touchId = 0;
      in.post(e);
      ticks(1);
    }
    runFor(500);
    EXPECT_EQ(loc()->currentLabel(), "still") << "no flight out";
    EXPECT_EQ(get("label @loc/lb/lb/say/say_inner"), "what");
    EXPECT_TRUE(menu()->menuVisible);
    TearDown();
  }
}

TEST_F(Inventory, APressAndReleaseInside10MsLeavesTheItemInItsSlot) {
  start("still4", {{"menu_key", "1"}});
  mg::Node* key = slot("mc_key");
  mg::Point at = key->localToGlobal({45, 45});
  auto& in = mg::Runtime::instance().input();
  mg::InputEvent down(mg::InputEvent::Kind::MouseDown), up(mg::InputEvent::Kind::MouseUp);
  down.pos = up.pos = at;
  in.post(down);
  in.post(up);
  runFor(200);
  EXPECT_FALSE(menu()->itemDragging);
  EXPECT_EQ(key->x, 150);
  EXPECT_EQ(key->y, 6) << "not 100 units above its slot";
  EXPECT_EQ(key->alpha, 1);
}

TEST_F(Inventory, AFlagFillsTheFirstFreeHoleItIsDroppedOnAndAFullHoleSaysWhat) {
  // The two flag panels: the catapult's in still9 and the tree cabinet's in still7.
  struct Row {
    const char* label;
    const char* board;  // the path of the panel's holes
    const char* attr1;
    const char* attr2;
  };
  const Row rows[] = {
      {"still9", "katapultas_box/lenta", "katapultas_box_flag1", "katapultas_box_flag2"},
      {"still7", "spintele/box", "tree_box_flag1", "tree_box_flag2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    // Hole 2 may hold a flag in a new game: free it; hole 1 is taken.
    start(row.label, {{"menu_flag", "2"}, {row.attr1, "1"}, {row.attr2, "0"}});
    mg::Node* hole1 = guide(std::string(row.board) + "/flag_guide1", 300, 200);
    mg::Node* hole2 = guide(std::string(row.board) + "/flag_guide2", 600, 200);
    // The panel's own board: its flags show what its holes hold.
    auto shownFlags = [&] {
      std::vector<std::string> shown;
      for (const char* f : {"veliava1", "veliava2", "veliava3", "veliavap1", "veliavap2"})
        if (mg::Node* n = hole2->parent()->child(f); n && n->visible) shown.push_back(f);
      return shown;
    };
    EXPECT_EQ(shownFlags(), std::vector<std::string>{"veliava1"});
    // Drops are judged in design units on the screen: the holes' middles.
    auto middle = [](mg::Node* n) {
      mg::Rect r = n->bounds();
      return std::pair{r.x + r.w / 2, r.y + r.h / 2};
    };
    auto dropFlagOn = [&](mg::Node* hole) {
      auto [x, y] = middle(hole);
      if (!menu()->menuVisible) ok("tap @menu/lb_menu_butt");
      runFor(400);
      auto& in = mg::Runtime::instance().input();
      mg::Point start = slot("mc_flag1")->visible ? slot("mc_flag1")->localToGlobal({45, 45}) : mg::Point{};
      mg::InputEvent e(mg::InputEvent::Kind::MouseDown);
      e.pos = start;
      in.post(e);
      runFor(300);
      for (int i = 1; i <= 4; ++i) {
        mg::InputEvent m(mg::InputEvent::Kind::MouseMove);
        m.pos = {start.x + (x - start.x) * i / 4, start.y + (y - start.y) * i / 4};
        in.post(m);
        ticks(1);
      }
      mg::InputEvent u(mg::InputEvent::Kind::MouseUp);
      u.pos = {x, y};
      in.post(u);
      ticks(2);
    };
    dropFlagOn(hole2);
    EXPECT_EQ(get("label @loc/lb/lb/say/say_inner"), "idea");
    EXPECT_EQ(attr(row.attr2), "1");
    EXPECT_EQ(shownFlags(), (std::vector<std::string>{"veliava1", "veliava2"}));
    EXPECT_EQ(attr("menu_flag"), "1") << "one flag left";
    EXPECT_TRUE(slot("mc_flag1")->visible);
    EXPECT_FALSE(slot("mc_flag2")->visible);
    EXPECT_TRUE(sounds().isPlaying("flag_put"));
    EXPECT_FALSE(menu()->menuVisible);
    runFor(1000);
    // Hole 1 is taken already: the flag comes back and the bar opens.
    dropFlagOn(hole1);
    EXPECT_EQ(attr("menu_flag"), "1");
    EXPECT_EQ(shownFlags(), (std::vector<std::string>{"veliava1", "veliava2"}));
    EXPECT_EQ(get("label @loc/lb/lb/say/say_inner"), "what");
    EXPECT_TRUE(menu()->menuVisible);
    TearDown();
  }
}

TEST_F(Inventory, ItemsGoToTheItemFrameOfTheLocationWhoseTargetTheyHit) {
  struct Row {
    const char* label;
    const char* item;
    const char* slotName;
    const char* target;
    const char* frame;  // the location's frame after the drop ("" = no change: a bad drop)
  };
  const Row rows[] = {
      {"still4", "menu_apple", "mc_apple", "piene_lb/piene/lb_ji", "to_apple"},
      {"still5", "menu_apple", "mc_apple", "kelmas_guide", "to_apple"},
      {"still7", "menu_key", "mc_key", "spintele/box/key_guide", "to_key"},
      {"still9", "menu_gear", "mc_gear", "gears/gear2", "to_gear"},
      // A target of another location does not count.
      {"still5", "menu_gear", "mc_gear", "gears/gear2", ""},
      {"still4", "menu_key", "mc_key", "kelmas_guide", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.label) + " " + row.item);
    start(row.label, {{row.item, "1"}});
    mg::Node* target = guide(row.target, 500, 250);
    std::string before = loc()->currentLabel();
    mg::Rect r = target->bounds();
    const char* slotName = row.slotName;
    ok("tap @menu/lb_menu_butt");
    runFor(400);
    mg::Point from = slot(slotName)->localToGlobal({45, 45});
    auto& in = mg::Runtime::instance().input();
    mg::InputEvent e(mg::InputEvent::Kind::MouseDown);
    e.pos = from;
    in.post(e);
    runFor(300);
    mg::InputEvent m(mg::InputEvent::Kind::MouseMove);
    m.pos = {r.x + r.w / 2, r.y + r.h / 2};
    in.post(m);
    ticks(1);
    mg::InputEvent u(mg::InputEvent::Kind::MouseUp);
    u.pos = m.pos;
    in.post(u);
    ticks(2);
    EXPECT_EQ(get("label @loc/lb/lb/say/say_inner"), *row.frame ? "idea" : "what");
    if (*row.frame) {
      EXPECT_EQ(loc()->currentLabel(), row.frame);
      EXPECT_FALSE(menu()->menuVisible);
    } else {
      EXPECT_EQ(loc()->currentLabel(), before);
      EXPECT_TRUE(menu()->menuVisible);
    }
    EXPECT_EQ(attr(row.item), "1") << "the item film uses the item up, not the drop";
    TearDown();
  }
}

}  // namespace
}  // namespace mossglen
