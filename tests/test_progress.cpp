// The progress record: loose reading of the chapter's attributes, the hint point from the
// milestones, and the defaults of a new slot.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "app/progress.h"
#include "app/save_document.h"
#include "platform/debug_log.h"
#include "platform/files.h"

namespace mossglen {
namespace {

// The rows show that done() wants a value equal to 1, not merely one other than zero: "2" reads as
// the number 2 yet is not done, while "1.0" and " 1 " both are. menu_key is never appended, so its
// row covers a missing attribute.
TEST(Progress, ValuesCompareLooselyAndMissingReadsAsZero) {
  pugi::xml_document doc;
  pugi::xml_node scene = doc.append_child("scene");
  scene.append_attribute("bug_awakened") = "1";
  scene.append_attribute("meet_lb") = "1.0";
  scene.append_attribute("found_apple") = " 1 ";
  scene.append_attribute("obuolys") = "0";
  scene.append_attribute("tree_kablys") = "2";
  scene.append_attribute("cargo_nr") = "";
  scene.append_attribute("gear") = "yes";
  Progress p(scene);
  struct Case {
    Attr attr;
    bool done;
    double number;
  };
  const Case cases[] = {
      {Attr::bug_awakened, true, 1}, {Attr::meet_lb, true, 1},      {Attr::found_apple, true, 1},
      {Attr::obuolys, false, 0},     {Attr::tree_kablys, false, 2}, {Attr::cargo_nr, false, 0},
      {Attr::menu_key, false, 0},    {Attr::gear, false, 0},
  };
  // The log is one shared instance, so echo has to be switched back on at the end. Only EXPECT
  // checks come in between: an ASSERT that failed would return early and leave it off for later
  // tests.
  mg::DebugLog::instance().setEcho(false);
  for (const auto& c : cases) {
    EXPECT_EQ(p.done(c.attr), c.done) << name(c.attr);
    EXPECT_EQ(p.number(c.attr), c.number) << name(c.attr);
  }
  // The loop above has already read gear, so the mark makes sure that the line found belongs to
  // the single read that follows.
  mg::DebugLog::instance().mark();
  p.number(Attr::gear);
  EXPECT_NE(mg::DebugLog::instance().sinceMark().find("gear"), std::string::npos);
  EXPECT_EQ(p.text(Attr::menu_key), "");
  EXPECT_FALSE(p.has(Attr::menu_key));
  // Trailing letters spoil the whole text instead of giving 1. NaN equals nothing, itself
  // included, hence isnan.
  EXPECT_TRUE(std::isnan(looseNumber("1x")));
  EXPECT_EQ(looseNumber("  "), 0);
  mg::DebugLog::instance().setEcho(true);
}

// The one list: every name once, each found again by its name, and nothing else found.
TEST(Progress, EveryAttributeHasOneNameThatFindsItAgain) {
  std::set<std::string> seen;
  for (Attr a : kAllAttributes) {
    EXPECT_TRUE(seen.insert(name(a)).second) << name(a);
    EXPECT_EQ(attributeNamed(name(a)), a) << name(a);
  }
  // A fixed count: adding or removing an attribute means changing it here too.
  EXPECT_EQ(seen.size(), 39u);
  // The lookup is exact: a shortened name, another case or a trailing space finds nothing.
  for (const char* notOne : {"", "bug_awaken", "Meet_lb", "menu_apple ", "sceneid"})
    EXPECT_FALSE(attributeNamed(notOne)) << notOne;
  EXPECT_STREQ(name(Attr::still5_elniavabalis), "still5_elniavabalis");
}

TEST(Progress, WritesDecimalTextAndCreatesMissingAttributes) {
  pugi::xml_document doc;
  Progress p(doc.append_child("scene"));
  p.set(Attr::tree_kablys, 3);
  // The fraction survives, while the whole number above is written without a decimal point.
  p.set(Attr::tree_box_doors, 301.5);
  p.set(Attr::bug_awakened, "1");
  EXPECT_STREQ(p.node().attribute("tree_kablys").value(), "3");
  EXPECT_STREQ(p.node().attribute("tree_box_doors").value(), "301.5");
  EXPECT_TRUE(p.done(Attr::bug_awakened));
  p.set(Attr::tree_kablys, 1);  // overwritten in place, not duplicated
  int count = 0;
  // pugixml accepts a second attribute of the same name, and a lookup would then go on returning
  // the first, so the names are counted as well as the value read.
  for (auto a : p.node().attributes()) count += std::string(a.name()) == "tree_kablys";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(p.integer(Attr::tree_kablys), 1);

  mg::DebugLog::instance().setEcho(false);
  Progress none;
  none.set(Attr::gear, 1);  // no element: ignored, with a debug line
  EXPECT_FALSE(none.done(Attr::gear));
  mg::DebugLog::instance().setEcho(true);
}

TEST(Progress, TheHintPointIsTheFirstMilestoneNotDone) {
  // Starts from a finished ladder and clears the named milestones. The result is a plain int, so
  // the document may go when the lambda returns.
  auto allBut = [](std::initializer_list<Attr> notDone) {
    pugi::xml_document doc;
    Progress p(doc.append_child("scene"));
    for (Attr m : kMilestones) p.set(m, 1);
    for (Attr m : notDone) p.set(m, 0);
    return p.hintPoint();
  };
  struct Case {
    std::initializer_list<Attr> notDone;
    int point;
  };
  // Several rows leave more than one milestone open, and the earliest that still counts wins. With
  // the lady's apple, still5_elniavabalis and end_movie open, still5_apple is done, so point 7 is
  // passed over and the answer is 14; with still5_apple open too, it is 7.
  const Case cases[] = {
      {{Attr::bug_awakened}, 1},
      {{Attr::meet_lb, Attr::found_apple}, 2},
      {{Attr::still5_apple}, 13},  // the apple taken back from the stump, later steps done
      {{Attr::end_movie}, 15},
      {{}, 16},
      // The lady's apple skipped: her point is passed once the apple lies on the stump or the
      // ending has played, and is named while the apple could still go to her.
      {{Attr::still4_ji_obuolys}, 16},
      {{Attr::still4_ji_obuolys, Attr::end_movie}, 15},
      {{Attr::still4_ji_obuolys, Attr::still5_elniavabalis, Attr::end_movie}, 14},
      {{Attr::still4_ji_obuolys, Attr::still5_apple, Attr::still5_elniavabalis, Attr::end_movie}, 7},
      {{Attr::still4_ji_obuolys, Attr::still5_apple}, 13},  // the apple taken back from the stump after the ending
      {{Attr::still4_ji_obuolys, Attr::tree_cargo, Attr::still5_apple, Attr::end_movie}, 7},
  };
  for (const auto& c : cases) EXPECT_EQ(allBut(c.notDone), c.point);

  // An element with no attributes at all: what is missing counts as not done, so the ladder starts
  // at 1.
  pugi::xml_document fresh;
  Progress p(fresh.append_child("scene"));
  EXPECT_EQ(p.hintPoint(), 1);
  p.set(Attr::bug_awakened, 1);
  EXPECT_EQ(p.hintPoint(), 2);
  // The free function takes any test of an attribute, so the ladder can be asked without a
  // document.
  EXPECT_EQ(hintPoint([](Attr) { return true; }), kLastHintPoint);
}

TEST(Progress, TheDefaultDocumentHoldsExactlyTheStartingValues) {
  auto text = mg::Files::read(std::string(MG_SOURCE_DIR) + "/defaultData.xml");
  ASSERT_TRUE(text);
  auto parsed = parseSaveDocument(*text);
  ASSERT_TRUE(parsed.doc) << parsed.error;
  pugi::xml_node info = infoElement(*parsed.doc);
  EXPECT_EQ(attrText(info, "currentScene"), "1_intro");
  EXPECT_EQ(attrText(info, "goTo"), "still");
  // pugixml gives an empty value for a missing attribute too, so presence is checked apart from
  // the value.
  EXPECT_TRUE(info.attribute("playerName"));
  EXPECT_EQ(attrText(info, "playerName"), "");

  std::vector<std::string> ids;
  for (auto s : parsed.doc->document_element().child("scenes").children("scene")) ids.push_back(attrText(s, "sceneID"));
  // Comparing whole vectors fixes the order of the scenes and rules out extra ones.
  EXPECT_EQ(ids, (std::vector<std::string>{"1_intro", "1_1", "1_2"}));

  Progress chapter(sceneElement(*parsed.doc, "1_intro"));
  int attributes = 0;
  for (auto a : chapter.node().attributes()) {
    (void)a;
    ++attributes;
  }
  // The count together with the loop below makes the match exact: the loop finds a missing or
  // different default, the count an attribute too many.
  EXPECT_EQ(attributes, 2 + static_cast<int>(kProgressDefaults.size()));  // sceneID, sceneURL and the defaults
  for (const auto& d : kProgressDefaults) EXPECT_EQ(chapter.text(d.attr), d.value) << name(d.attr);
  EXPECT_EQ(attrText(chapter.node(), "sceneURL"), "data/scene1_intro.clip");
  EXPECT_EQ(chapter.hintPoint(), 1);
  // Just the number of attributes is checked for these two scenes, so a progress value added to
  // either would fail here.
  for (const char* other : {"1_1", "1_2"}) {
    int n = 0;
    for (auto a : sceneElement(*parsed.doc, other).attributes()) {
      (void)a;
      ++n;
    }
    EXPECT_EQ(n, 2) << other;
  }
}

}  // namespace
}  // namespace mossglen
