// Clip files that would build without end or draw numbers no renderer can take: classes that
// place themselves, and huge or NaN sizes of shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/debug_log.h"
#include "platform/library.h"
#include "platform/render_service.h"
#include "platform/runtime.h"
#include "platform/sdl/shape_geometry.h"

namespace {

using mg::Library;

// The six definitions go into the shared Library under the prefix cy_. cy_self holds itself, cy_a,
// cy_b and cy_c form a ring, and cy_tree holds cy_leaf twice without a cycle. TearDown empties the
// Library so that the cycles do not outlive the test.
class ClipCycles : public ::testing::Test {
 protected:
  void SetUp() override {
    mg::Runtime::instance().reset();
    mg::DebugLog::instance().setEcho(false);
    mg::DebugLog::instance().mark();
    add("cy_self", "frames 2\nplace me clip cy_self 1 2\n");
    add("cy_a", "frames 1\nplace b clip cy_b 1 1\n");
    // The two numbers after the class are its first and last frame. cy_c appears on frames 2 to 3,
    // so the ring does not close while cy_b stands on frame 1: a test has to run ticks to reach
    // it.
    add("cy_b", "frames 3\nplace - shape - 1 3 w=10 h=10\nplace c clip cy_c 2 3\n");
    add("cy_c", "frames 1\nplace a clip cy_a 1 1\n");
    add("cy_tree", "frames 1\nplace l clip cy_leaf 1 1\nplace r clip cy_leaf 1 1\n");
    add("cy_leaf", "frames 1\n");
  }
  void TearDown() override {
    Library::instance().clear();
    mg::Runtime::instance().reset();
    mg::DebugLog::instance().setEcho(true);
  }
  // The ASSERT returns from this helper only. SetUp goes on with the next definition, and the
  // broken one has been registered by then.
  static void add(const std::string& name, const std::string& text) {
    std::vector<std::string> errors;
    Library::instance().addDefinition(Library::parse(name, text, "art/clips/" + name + ".clip", errors));
    ASSERT_TRUE(errors.empty()) << errors[0];
  }
  // Keeps the messages that have both the prefix and the cycle wording, so other complaints of
  // check() do not upset the count. Sorting makes the indexes in the test independent of the order
  // in which check() visits the classes.
  static std::vector<std::string> mine(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (auto& e : all)
      if (e.find("cy_") != std::string::npos && e.find("places itself") != std::string::npos) out.push_back(e);
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST_F(ClipCycles, TheCheckNamesEachCycleOnceAtThePlacementThatClosesIt) {
  auto cycles = mine(Library::instance().check());
  ASSERT_EQ(cycles.size(), 2u) << (cycles.empty() ? "" : cycles[0]);
  EXPECT_EQ(cycles[0], "art/clips/cy_c.clip:2: class \"cy_a\" places itself (cy_a -> cy_b -> cy_c -> cy_a)");
  EXPECT_EQ(cycles[1], "art/clips/cy_self.clip:2: class \"cy_self\" places itself (cy_self -> cy_self)");
  // A class placed twice side by side is no cycle.
  for (auto& e : Library::instance().check()) EXPECT_EQ(e.find("cy_leaf\" places"), std::string::npos) << e;
}

TEST_F(ClipCycles, BuildingRefusesAClassItIsInsideOfAndSaysSo) {
  // Each used to recurse until the stack overflowed.
  for (const char* cls : {"cy_self", "cy_a", "cy_b"}) {
    // A new mark for each class: otherwise the refusal logged for cy_self would also satisfy the
    // search for cy_a.
    mg::DebugLog::instance().mark();
    auto root = mg::Runtime::instance().stage().addChild(Library::instance().createClip(cls));
    mg::Runtime::instance().runTicks(10);  // cy_b reaches cy_c on its frame 2
    EXPECT_NE(mg::DebugLog::instance().sinceMark().find("inside itself"), std::string::npos) << cls;
    // Every class appears at most once on any path from the top.
    std::vector<std::pair<mg::Node*, std::vector<std::string>>> stack{{root, {}}};
    int nodes = 0;
    while (!stack.empty()) {
      // Each entry carries its own copy of the class names above it, so siblings of one class do
      // not count against each other. The name is looked up before it is added, or each clip would
      // find itself.
      auto [n, above] = stack.back();
      stack.pop_back();
      ++nodes;
      if (auto* c = dynamic_cast<mg::Clip*>(n)) {
        EXPECT_EQ(std::count(above.begin(), above.end(), c->className), 0) << cls << ": " << c->className;
        above.push_back(c->className);
      }
      for (auto& ch : n->children()) stack.push_back({ch.get(), above});
    }
    // With the ring cut, the definitions ask for three clips and one shape at most. Ten leaves
    // room and still catches a build that goes round again.
    EXPECT_LT(nodes, 10) << cls;
    mg::Runtime::instance().stage().removeChild(root);
  }
  // The tree of two leaves still gets both.
  auto tree = Library::instance().createClip("cy_tree");
  mg::Runtime::instance().stage().addChild(tree);
  EXPECT_EQ(tree->numChildren(), 2);
}

// Two kinds of refusal are told apart: nan and inf are not accepted as numbers at all, while a 1
// with thirty zeros is read as a number and fails the range.
TEST(ClipNumbers, HugeAndNaNNumbersAreRefusedAtLoad) {
  struct Case { const char* line; const char* why; };
  const Case cases[] = {
      {"place s shape - 1 1 w=1000000000000000000000000000000 h=1000000000000000000000000000000 radius=1000000000000000000000000000000", "out of range"},
      {"place s shape - 1 1 w=10 h=10 radius=nan", "\"radius\" needs a number"},
      {"place s shape - 1 1 w=10 h=inf", "\"h\" needs a number"},
      {"place s shape - 1 1 w=10 h=10 strokeWidth=-2000000", "out of range"},
      {"place s shape - 1 1 x=1000000000000000000000000000000", "out of range"},
      {"place s shape - 1 1 scale=10000000", "out of range"},
      {"place t text - 1 1 size=1000000000", "out of range"},
      {"place d drawing lb_x 1 1 pivot=1e300,0", "pivot"},
      {"hit 0 0 1e300 10", "hit needs"},
  };
  for (auto& c : cases) {
    std::vector<std::string> errors;
    Library::parse("lb_huge", std::string("frames 1\n") + c.line + "\n", "art/clips/lb_huge.clip", errors);
    // One error for each bad word of the line, all on its line.
    ASSERT_GE(errors.size(), 1u) << c.line;
    for (auto& e : errors) {
      EXPECT_EQ(e.rfind("art/clips/lb_huge.clip:2: ", 0), 0u) << e;
      EXPECT_NE(e.find(c.why), std::string::npos) << c.line << " -> " << e;
    }
  }
  std::vector<std::string> errors;
  // The counterpart: large values within the limits must load without an error, such as
  // x=-1000000, where a far larger x is refused above.
  Library::parse("lb_fine", "frames 1\nplace s shape - 1 1 w=2400 h=1080 radius=40 x=-1000000 rotation=720\n",
                 "art/clips/lb_fine.clip", errors);
  EXPECT_TRUE(errors.empty()) << errors[0];
}

// The last two arguments are the bounds. Zero, negative and NaN radii give 4, huge ones 160, and
// 50 lies between with 32. NaN compares false with everything, so a plain pair of comparisons can
// let it through; 2e9 still fits an int, but twice that does not.
TEST(ClipNumbers, CurveSegmentsStayInRangeForAnyRadius) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  struct Case { double radius; int segments; };
  const Case cases[] = {{0, 4}, {-5, 4}, {nan, 4}, {-inf, 4}, {1e300, 160}, {inf, 160}, {2e9, 160}, {50, 32}};
  for (auto& c : cases) EXPECT_EQ(mg::curveSegments(c.radius, 4, 160), c.segments) << c.radius;
}

// Fields set in code do not pass through Library::parse, so its range checks cannot help and the
// painter has to cope by itself. Reaching the end with a picture of the asked width is the result;
// its pixels are not compared.
TEST(ClipNumbers, AHugeShapeMadeInCodeIsDrawnWithoutOverflow) {
  mg::Runtime::instance().reset();
  mg::Node holder;
  for (double big : {1e300, 1e12, std::nan("")}) {
    auto s = std::make_shared<mg::Shape>();
    s->w = s->h = big;
    s->cornerRadius = big;
    s->fill = 0x336699;
    s->stroke = 0xffffff;
    s->strokeWidth = 2;
    auto e = std::make_shared<mg::Shape>();
    e->form = mg::Shape::Form::Ellipse;
    e->w = e->h = big;
    e->fill = 0x993366;
    holder.addChild(s);
    holder.addChild(e);
  }
  auto pic = mg::paintToPicture(holder, 1, 32, 32);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->width, 32);
}

}  // namespace
