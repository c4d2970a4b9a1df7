// The progress record: loose reading of the chapter's attributes, the hint point from the
// milestones, and the defaults of a new slot.
#include <gtest/gtest.h>

#include <cmath>

#include "app/progress.h"
#include "app/save_document.h"
#include "platform/debug_log.h"
#include "platform/files.h"

namespace mossglen {
namespace {

TEST(Progress, ValuesCompareLooselyAndMissingReadsAsZero) {
  pugi::xml_document doc;
  pugi::xml_node scene = doc.append_child("scene");
  scene.append_attribute("one_text") = "1";
  scene.append_attribute("one_decimal") = "1.0";
  scene.append_attribute("one_spaced") = " 1 ";
  scene.append_attribute("zero") = "0";
  scene.append_attribute("two") = "2";
  scene.append_attribute("empty") = "";
  scene.append_attribute("word") = "yes";
  Progress p(scene);
  struct Case {
    const char* name;
    bool done;
    double number;
  };
  const Case cases[] = {
      {"one_text", true, 1}, {"one_decimal", true, 1}, {"one_spaced", true, 1}, {"zero", false, 0},
      {"two", false, 2},     {"empty", false, 0},      {"missing", false, 0},   {"word", false, 0},
  };
  mg::DebugLog::instance().setEcho(false);
  for (const auto& c : cases) {
    EXPECT_EQ(p.done(c.name), c.done) << c.name;
    EXPECT_EQ(p.number(c.name), c.number) << c.name;
  }
  mg::DebugLog::instance().mark();
  p.number("word");
  EXPECT_NE(mg::DebugLog::instance().sinceMark().find("word"), std::string::npos);
  EXPECT_EQ(p.text("missing"), "");
  EXPECT_FALSE(p.has("missing"));
  EXPECT_TRUE(std::isnan(looseNumber("1x")));
  EXPECT_EQ(looseNumber("  "), 0);
  mg::DebugLog::instance().setEcho(true);
}

TEST(Progress, WritesDecimalTextAndCreatesMissingAttributes) {
  pugi::xml_document doc;
  Progress p(doc.append_child("scene"));
  p.set("tree_kablys", 3);
  p.set("tree_box_doors", 301.5);
  p.set("bug_awakened", "1");
  EXPECT_STREQ(p.node().attribute("tree_kablys").value(), "3");
  EXPECT_STREQ(p.node().attribute("tree_box_doors").value(), "301.5");
  EXPECT_TRUE(p.done("bug_awakened"));
  p.set("tree_kablys", 1);  // overwritten in place, not duplicated
  int count = 0;
  for (auto a : p.node().attributes()) count += std::string(a.name()) == "tree_kablys";
  EXPECT_EQ(count, 1);
  EXPECT_EQ(p.integer("tree_kablys"), 1);

  mg::DebugLog::instance().setEcho(false);
  Progress none;
  none.set("gear", 1);  // no element: ignored, with a debug line
  EXPECT_FALSE(none.done("gear"));
  mg::DebugLog::instance().setEcho(true);
}

TEST(Progress, TheHintPointIsTheFirstMilestoneNotDone) {
  auto allBut = [](std::initializer_list<const char*> notDone) {
    pugi::xml_document doc;
    Progress p(doc.append_child("scene"));
    for (const char* m : kMilestones) p.set(m, 1);
    for (const char* m : notDone) p.set(m, 0);
    return p.hintPoint();
  };
  struct Case {
    std::initializer_list<const char*> notDone;
    int point;
  };
  const Case cases[] = {
      {{"bug_awakened"}, 1},
      {{"meet_lb", "found_apple"}, 2},
      {{"still5_apple"}, 13},  // the apple taken back from the stump, later steps done
      {{"end_movie"}, 15},
      {{}, 16},
  };
  for (const auto& c : cases) EXPECT_EQ(allBut(c.notDone), c.point);

  pugi::xml_document fresh;
  Progress p(fresh.append_child("scene"));
  EXPECT_EQ(p.hintPoint(), 1);
  p.set("bug_awakened", 1);
  EXPECT_EQ(p.hintPoint(), 2);
  EXPECT_EQ(hintPoint([](const char*) { return true; }), kLastHintPoint);
}

TEST(Progress, TheDefaultDocumentHoldsExactlyTheStartingValues) {
  auto text = mg::Files::read(std::string(MG_SOURCE_DIR) + "/defaultData.xml");
  ASSERT_TRUE(text);
  auto parsed = parseSaveDocument(*text);
  ASSERT_TRUE(parsed.doc) << parsed.error;
  pugi::xml_node info = infoElement(*parsed.doc);
  EXPECT_EQ(attrText(info, "currentScene"), "1_intro");
  EXPECT_EQ(attrText(info, "goTo"), "still");
  EXPECT_TRUE(info.attribute("playerName"));
  EXPECT_EQ(attrText(info, "playerName"), "");

  std::vector<std::string> ids;
  for (auto s : parsed.doc->document_element().child("scenes").children("scene")) ids.push_back(attrText(s, "sceneID"));
  EXPECT_EQ(ids, (std::vector<std::string>{"1_intro", "1_1", "1_2"}));

  Progress chapter(sceneElement(*parsed.doc, "1_intro"));
  int attributes = 0;
  for (auto a : chapter.node().attributes()) {
    (void)a;
    ++attributes;
  }
  EXPECT_EQ(attributes, 2 + static_cast<int>(kProgressDefaults.size()));  // sceneID, sceneURL and the defaults
  for (const auto& d : kProgressDefaults) EXPECT_EQ(chapter.text(d.name), d.value) << d.name;
  EXPECT_EQ(attrText(chapter.node(), "sceneURL"), "data/scene1_intro.clip");
  EXPECT_EQ(chapter.hintPoint(), 1);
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
