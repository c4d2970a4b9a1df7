// Every label that info goTo can hold, left through the app's background on the phone and played
// on: the phone tears the chapter down when the app goes to the background and reads the document
// again when it comes back, so the player starts again at the saved label. Wherever that happens
// (just after the label is shown, and half-way through a film) the chapter must come to a rest
// where touch is on and something of the place can be tapped, within a bounded virtual time, on
// the usual screen and on the widest.
//
// The labels are the resume points of layer_main's location table, the rests the locations write
// themselves (still4, still5, still6 ... and the basket room's krepsys_still), and the document's
// default "still". Each starts from a slot file with the progress a player would have there.
// The films inside the places that carry an item (the apple, the gear, the keys) are left while
// they play as well: what they carry is either done or still there to do again.
#include <algorithm>
#include <set>

#include "app/progress.h"
#include "chapter1/frame/film_clip.h"
#include "chapter1/frame/location_table.h"
#include "chapter1/tools/arrow_butt.h"
#include "test_chapter_support.h"

namespace mossglen {
namespace {

using chaptertest::ChapterFixture;
using chaptertest::Launch;

struct Row {
  const char* label;  // the saved label the game starts at
  int milestones;     // how many of the milestones (in the hint ladder's order) are done
  std::vector<std::pair<const char*, const char*>> extra;  // further attributes of that progress
  const char* rest;   // info goTo once play has come to rest there
  const char* way;    // what a tap at the rest reaches: "arrow" (an armed arrow) or a node's name
  double withinMs;    // the virtual time allowed from Play to that rest
  double midMs = 0;   // a film inside the place: when to leave again, half-way through it
};

// Milestones in the ladder's order: 1 the ladybug awake, 6 the apple won in the basket, 7 the
// pineapple, 8 the tree's cargo, 9 the gear, 10 the key, 11 the flies gone, 12 the key in the tree's
// box, 13 the apple on the stump taken back, 14 the stag beetle eating.
const std::vector<Row>& rows() {
  static const std::vector<Row> r{
      // label            done extra attributes                       rest goTo          way       within
      {"still",            0, {},                                      "still",           "b1",    60000},
      {"still4_intro",     1, {},                                      "still4_intro",    "piene1", 30000, 7000},
      {"still4",           2, {{"intro", "1"}},                        "still4",          "arrow", 20000},
      {"still4_from_l",    2, {{"intro", "1"}},                        "still4",          "arrow", 20000},
      {"still4_from_r",    2, {{"intro", "1"}},                        "still4",          "arrow", 20000},
      {"still4_ev",       13, {{"intro", "1"}},                        "still4",          "arrow", 30000, 4000},
      {"still5",           2, {{"intro", "1"}},                        "still5",          "arrow", 20000},
      {"still5_from_r",    2, {{"intro", "1"}},                        "still5",          "arrow", 20000},
      {"still5_from_l",    2, {{"intro", "1"}},                        "still5",          "arrow", 20000},
      {"i_krepsi",         2, {{"intro", "1"}},                        "krepsys_still",   "arrow", 90000},
      {"i_krepsi_end",    14, {{"intro", "1"}},                        "krepsys_end",     "btn1",  300000},
      {"i_krepsi2",        2, {{"intro", "1"}},                        "krepsys_still",   "arrow", 90000},
      {"i_krepsi2_end",   14, {{"intro", "1"}},                        "krepsys_end",     "btn1",  300000},
      {"krepsys_still",    2, {{"intro", "1"}},                        "krepsys_still",   "arrow", 20000},
      {"krepsys_end",     14, {{"intro", "1"}},                        "krepsys_end",     "btn1",  300000, 12000},
      {"krepsys_fly_in",   2, {{"intro", "1"}},                        "krepsys_still",   "arrow", 30000},
      {"is_krepsio",       6, {{"intro", "1"}, {"menu_apple", "1"}},   "still4",          "arrow", 90000},
      {"is_krepsio2",      6, {{"intro", "1"}, {"menu_apple", "1"}},   "still4",          "arrow", 90000},
      {"still6",           7, {{"intro", "1"}},                        "still6",          "arrow", 20000},
      {"still6_from_l",    7, {{"intro", "1"}},                        "still6",          "arrow", 20000},
      {"still6_from_r",    7, {{"intro", "1"}},                        "still6",          "arrow", 20000},
      {"still6_from_t",    7, {{"intro", "1"}},                        "still6",          "arrow", 20000},
      {"still7",           7, {{"intro", "1"}},                        "still7",          "arrow", 20000},
      {"still7_from_b",    7, {{"intro", "1"}},                        "still7",          "arrow", 20000},
      {"still8",           9, {{"intro", "1"}},                        "still8",          "arrow", 20000},
      {"still8_from_l",    9, {{"intro", "1"}},                        "still8",          "arrow", 20000},
      {"still8_from_r",    9, {{"intro", "1"}},                        "still8",          "arrow", 20000},
      {"still9",           8, {{"intro", "1"}, {"menu_gear", "1"}},    "still9",          "arrow", 20000},
      {"still9_from_r",    9, {{"intro", "1"}},                        "still9",          "arrow", 20000},
  };
  return r;
}

void PrintTo(const Row& r, std::ostream* os) { *os << r.label; }

// When the app is left: just after Play shows the label, or half-way through its film.
enum class LeaveAt { Arrival, MidFilm };

// The phone's screen: the widest one moves the bars and the rests of the ladybug.
struct Screen {
  const char* name;
  int width, height;
};
const Screen kScreens[] = {{"hd", 1280, 720}, {"wide", 2400, 1080}};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class ResumeFixture : public ChapterFixture {
 protected:
  Screen screen = kScreens[0];

  // The slot file of a player who left at the row's label with the row's progress.
  void writeProgress(const Row& r) {
    pugi::xml_document doc;
    auto path = dir_ / "storage" / "data1.xml";
    ASSERT_TRUE(doc.load_file(path.c_str()));
    auto scene = doc.child("data").child("scenes").find_child_by_attribute("sceneID", "1_intro");
    ASSERT_TRUE(scene);
    for (int i = 0; i < r.milestones; ++i) {
      const char* attr = name(kMilestones[static_cast<size_t>(i)]);
      (scene.attribute(attr) ? scene.attribute(attr) : scene.append_attribute(attr)).set_value("1");
    }
    for (auto& [attr, value] : r.extra)
      (scene.attribute(attr) ? scene.attribute(attr) : scene.append_attribute(attr)).set_value(value);
    ASSERT_TRUE(doc.save_file(path.c_str(), "  ", pugi::format_default | pugi::format_no_declaration));
  }

  void start(const Row& r) {
    // The fixture writes the slot file before the start; the progress is added to it, and the
    // game reads it again from storage when the app comes to the front.
    launch(Launch{.device = "phone", .width = screen.width, .height = screen.height, .goTo = r.label});
    writeProgress(r);
    ok("app activate");
    ticks(2);
    ASSERT_EQ(get("info goTo"), r.label);
    for (int i = 0; i < r.milestones; ++i) {
      const char* attr = name(kMilestones[static_cast<size_t>(i)]);
      ASSERT_EQ(get(std::string("attr ") + attr), "1") << "the crafted progress was not read";
    }
    play();
  }

  // Leaves the app, comes back after a while and taps Play on the start screen it shows.
  void leaveAndComeBack() {
    ok("app deactivate");
    ASSERT_FALSE(layer()) << "the phone keeps the chapter while the app is away";
    runFor(1000);
    ok("app activate");
    runFor(1500);
    play();
  }

  // The node or one of its parents below `top` has that name.
  static bool named(const mg::Node* n, const std::string& name, const mg::Node* top) {
    for (; n && n != top; n = n->parent())
      if (n->name == name) return true;
    return false;
  }

  static bool touchOn() { return get("touch") == "true"; }

  // Something in the shown place that a tap reaches and that answers it: an armed arrow, or a
  // node listening for the pointer, visible on the screen and topmost at its centre.
  // `way` is "arrow" for an armed arrow only, a name for that node only, "" for any.
  static std::string wayOn(const std::string& way = "") {
    mg::Clip* shown = layer() ? layer()->shownClip() : nullptr;
    if (!shown) return "";
    mg::Point stage = mg::Runtime::instance().stageSize();
    std::string found;
    std::function<void(mg::Node*)> visit = [&](mg::Node* n) {
      if (!found.empty() || !n->visible) return;
      auto* arrow = dynamic_cast<ArrowButt*>(n);
      bool answers = arrow ? arrow->armed()
                           : n->hasListeners(mg::ev::MouseUp) || n->hasListeners(mg::ev::MouseDown) ||
                                 n->hasListeners(mg::ev::Click);
      bool wanted = way == "arrow" ? arrow != nullptr : way == "" || named(n, way, shown);
      if (answers && wanted && n->visibleInTree()) {
        mg::Rect b = n->bounds();
        mg::Point c{b.x + b.w / 2, b.y + b.h / 2};
        if (b.w > 0 && b.h > 0 && c.x > 0 && c.y > 0 && c.x < stage.x && c.y < stage.y) {
          mg::Node* hit = mg::Runtime::instance().input().hitTest(c);
          if (hit && (hit == n || n->isAncestorOf(hit))) {
            found = n->name.empty() ? n->className : n->name;
            return;
          }
        }
      }
      for (auto& c : n->children()) visit(c.get());
    };
    visit(shown);
    return found;
  }

  static bool filmPlaying() {
    auto* film = dynamic_cast<FilmClip*>(layer() ? layer()->shownClip() : nullptr);
    return film && film->isPlaying();
  }

  // Plays on until the rest: its resume point recorded, no film running, touch on and the way on
  // there for a tap.
  void expectRest(const Row& r, double startedAt) {
    bool rested = tickUntil(
        [&] {
          return layer() && get("info goTo") == r.rest && !filmPlaying() && touchOn() && !wayOn(r.way).empty();
        },
        r.withinMs - (now() - startedAt));
    ASSERT_TRUE(rested) << "stranded: at " << (layer() ? layer()->currentLabel() : "<no chapter>") << ", touch "
                        << get("touch") << ", " << r.way << " \"" << wayOn(r.way) << "\", info goTo "
                        << get("info goTo");
    if (std::string(r.rest) == "krepsys_end") {
      EXPECT_EQ(layer()->currentLabel(), "end_movie3");  // the closing text
    }
  }

  // The virtual time from Play until the row's film hands over (0 when the label is no film).
  double filmLength(const Row& r) {
    if (!filmPlaying()) return 0;
    double from = now();
    EXPECT_TRUE(tickUntil([&] { return !layer() || layer()->currentLabel() != r.label; }, r.withinMs))
        << "the film of " << r.label << " never hands over";
    return now() - from;
  }
};

class ResumeLabels : public ResumeFixture, public ::testing::WithParamInterface<std::tuple<Row, Screen>> {};

TEST_P(ResumeLabels, LeavingTheAppThereAndPlayingOnNeverStrandsThePlayer) {
  const Row& r = std::get<0>(GetParam());
  screen = std::get<1>(GetParam());
  start(r);
  ASSERT_EQ(layer()->currentLabel(), r.label);

  // Left just after the label is shown.
  runFor(300);
  leaveAndComeBack();
  ASSERT_EQ(layer()->currentLabel(), r.label) << "the saved label did not come back";
  double playedAt = now();
  double length = filmLength(r);
  expectRest(r, playedAt);
  double mid = length > 0 ? length / 2 : r.midMs;
  if (mid > 0) {
    // Left half-way through the film: it starts again at its label and plays on to the rest.
    SCOPED_TRACE("half-way through the film");
    TearDown();
    start(r);
    runFor(mid);
    ASSERT_EQ(get("info goTo"), r.label) << "the film was over before the half-way point";
    if (length > 0) {
      ASSERT_TRUE(filmPlaying()) << "the film did not play half-way";
    }
    leaveAndComeBack();
    ASSERT_EQ(layer()->currentLabel(), r.label);
    expectRest(r, now());
  }
}

INSTANTIATE_TEST_SUITE_P(Labels, ResumeLabels, ::testing::Combine(::testing::ValuesIn(rows()), ::testing::ValuesIn(kScreens)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).label) + "_" + std::get<1>(info.param).name;
                         });

// A film inside a place, started with the player's own drag or tap, left while it plays and played on:
// the place comes back at rest, and what the film was carrying is either done or still there to
// do again, never lost in between.
struct ItemFilmRow {
  const char* name;
  const char* label;  // the place's saved label
  int milestones;
  std::vector<std::pair<const char*, const char*>> extra;
  std::vector<const char*> start;  // automation lines that start the film
  const char* film;                // the place's label while the film plays
  double leaveAfterMs;             // since that label showed
  const char* done;                // the attribute the film sets to 1 ...
  const char* kept;                // ... or the one that stays 1 while it has not ("" for none)
};

void PrintTo(const ItemFilmRow& r, std::ostream* os) { *os << r.name; }

const std::vector<ItemFilmRow>& itemFilmRows() {
  static const std::vector<ItemFilmRow> r{
      {"apple_to_the_lady", "still4", 6, {{"intro", "1"}, {"menu_apple", "1"}},
       {"tap @menu/lb_menu_butt", "wait 0.5s", "drag @menu/lb_menu_inner/mc_apple @loc/piene_lb/piene/lb_ji"},
       "bring_apple", 800, "still4_ji_obuolys", "menu_apple"},
      {"gear_to_the_catapult", "still9", 8, {{"intro", "1"}, {"menu_gear", "1"}},
       {"tap @menu/lb_menu_butt", "wait 0.5s", "drag @menu/lb_menu_inner/mc_gear @loc/gears/gear2"},
       "bring_gear", 800, "gear", "menu_gear"},
      {"key_to_the_tree_box", "still7", 11, {{"intro", "1"}, {"menu_key", "1"}},
       {"tap @menu/lb_menu_butt", "wait 0.6s", "press @menu/lb_menu_inner/mc_key", "wait 300ms", "move 540 300",
        "move 537 291", "release"},
       "bring_key", 1500, "tree_box_key", "menu_key"},
      {"key_behind_the_dandelion", "still8", 11, {{"intro", "1"}},
       {"tap @loc/piene_st8_2/piene/b1", "wait 1.5s", "tap @loc/raktas_butt"}, "hide", 1500, "still8_raktas",
       ""},
      {"apple_to_the_stump", "still5", 12, {{"intro", "1"}, {"menu_apple", "1"}},
       {"tap @menu/lb_menu_butt", "wait 0.5s", "drag @menu/lb_menu_inner/mc_apple @loc/kelmas_guide"},
       "bring_apple", 1500, "still5_apple", "menu_apple"},
      {"apple_off_the_stump", "still5", 13, {{"intro", "1"}},
       {"wait 1s", "tap @loc/apple_stand/apple_butt"}, "hide", 2000, "menu_apple", "still5_apple"},
  };
  return r;
}

class ResumeItemFilms : public ResumeFixture, public ::testing::WithParamInterface<ItemFilmRow> {};

TEST_P(ResumeItemFilms, LeftHalfWayTheFilmsWorkIsDoneOrCanBeDoneAgain) {
  const ItemFilmRow& f = GetParam();
  Row r{f.label, f.milestones, f.extra, f.label, "arrow", 30000};
  start(r);
  ASSERT_TRUE(tickUntil([&] { return get("info goTo") == f.label && touchOn() && !wayOn("arrow").empty(); }, 10000));
  runFor(500);
  for (const char* line : f.start) ok(line);
  ASSERT_TRUE(tickUntil([&] { return get("label @loc") == f.film; }, 8000)) << "the film did not start";
  runFor(f.leaveAfterMs);
  ASSERT_EQ(get("label @loc"), f.film) << "the film was over before the app was left";
  leaveAndComeBack();
  expectRest(r, now());
  if (get(std::string("attr ") + f.done) == "1") return;
  // Not done: what it needs is still there, and the same drag or tap starts the film again.
  if (*f.kept) {
    EXPECT_EQ(get(std::string("attr ") + f.kept), "1") << "neither done nor still to do";
  }
  runFor(500);
  for (const char* line : f.start) ok(line);
  EXPECT_TRUE(tickUntil([&] { return get("label @loc") == f.film; }, 8000)) << "the film cannot be started again";
}

INSTANTIATE_TEST_SUITE_P(Films, ResumeItemFilms, ::testing::ValuesIn(itemFilmRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The table holds every label that can be saved: each resume point of the location table, and
// every rest a location writes.
TEST(ResumeLabelTable, HoldsEveryLabelThatCanBeSaved) {
  std::set<std::string> swept;
  for (const Row& r : rows()) swept.insert(r.label);
  for (const auto& e : locationTable())
    if (e.saved) {
      EXPECT_TRUE(swept.count(e.label)) << e.label << " is a resume point the sweep leaves out";
    }
  for (const char* rest : {"still4", "still5", "still6", "still7", "still8", "still9", "krepsys_still"})
    EXPECT_TRUE(swept.count(rest)) << rest;
}

}  // namespace
}  // namespace mossglen
