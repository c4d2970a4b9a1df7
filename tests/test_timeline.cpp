// Clips and timelines: entering frames, script order, deferred and immediate jumps, removal
// during a script, advancing in tree order, labels and key poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/debug_log.h"
#include "platform/globals.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "debug_watch.h"

namespace {

using mg::Clip;
using mg::Globals;
using mg::Library;
using mg::Runtime;

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

void note(const std::string& s) { journal().push_back(s); }

// A clip whose scripts the test installs before the clip enters the tree.
class Scripted : public Clip {
 public:
  using Clip::script;
};

// A timeline child that notes its frame-1 script and where it stood when the script ran.
class Child : public Clip {
 public:
  Child() {
    script(1, [this] {
      note(name + ":1");
      if (!parent() || parent()->child(name) != this) note(name + " not attached");
    });
  }
  int state = 0;
};

// A grandchild that notes its frame-1 script under its parent's name.
class Leaf : public Clip {
 public:
  Leaf() {
    script(1, [this] { note((parent() ? parent()->name : "-") + "/" + name + ":1"); });
  }
};

// A timeline child whose frame-1 script sends its parent to frame 4.
class ParentJumper : public Clip {
 public:
  ParentJumper() {
    script(1, [this] {
      if (auto* p = dynamic_cast<Clip*>(parent())) p->gotoAndStop(4);
    });
  }
};

std::shared_ptr<const mg::ClipDef> define(const std::string& cls, const std::string& text) {
  std::vector<std::string> errors;
  auto def = Library::parse(cls, text, cls + ".clip", errors);
  for (auto& e : errors) ADD_FAILURE() << e;
  Library::instance().addDefinition(def);
  return def;
}

class Timeline : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::instance().reset(1, 0);
    Globals::instance().reset();
    mg::DebugLog::instance().mark();
    journal().clear();
    Library::instance().registerClass<Child>("tl_child");
    Library::instance().registerClass<ParentJumper>("tl_parent_jumper");
    Library::instance().registerClass<Child>("tl_nest");
    Library::instance().registerClass<Leaf>("tl_leaf");
    define("tl_nest", "frames 2\nplace g clip tl_leaf 1 2\n");
    define("tl_leaf", "frames 1\n");
    define("tl_child", "frames 2\nplace g clip tl_grandchild 1 2\n");
    define("tl_grandchild", "frames 1\n");
  }

  // A scripted clip of `frames` frames whose every frame script notes "<name>:<frame>".
  std::shared_ptr<Scripted> clip(const std::string& name, const std::string& defText, int frames) {
    auto c = std::make_shared<Scripted>();
    c->setDefinition(define("tl_" + name, defText));
    c->name = name;
    for (int f = 1; f <= frames; ++f) c->script(f, [name, f] { note(name + ":" + std::to_string(f)); });
    return c;
  }

  mg::Node& stage() { return Runtime::instance().stage(); }
};

using Log = std::vector<std::string>;

TEST_F(Timeline, CreatedChildrensFrameOneScriptsRunBeforeTheParentsScript) {
  auto p = clip("p",
                "frames 3\n"
                "place a clip tl_nest 1 3\n"
                "place b clip tl_nest 1 3\n"
                "place c clip tl_nest 2 3\n",
                3);
  stage().addChild(p);
  // Each child's own new children first, then the child, in depth order; the parent last.
  EXPECT_EQ(journal(), (Log{"a/g:1", "a:1", "b/g:1", "b:1", "p:1"}));
  ASSERT_NE(p->child("a"), nullptr);
  EXPECT_NE(p->child("a")->child("g"), nullptr);
  EXPECT_EQ(p->childIndex(p->child("a")), 0);
  EXPECT_EQ(p->childIndex(p->child("b")), 1);

  journal().clear();
  Runtime::instance().tick();
  EXPECT_EQ(journal(), (Log{"c/g:1", "c:1", "p:2"}));
  // Made during this tick: it has not advanced.
  EXPECT_EQ(p->childAs<Clip>("c")->currentFrame(), 1);
  EXPECT_EQ(p->childAs<Clip>("a")->currentFrame(), 2);
  EXPECT_EQ(p->childIndex(p->child("c")), 2);
}

TEST_F(Timeline, AChildThatJumpsItsParentFromItsFrameOneScriptLeavesTheOldFramesScriptUnrun) {
  auto p = clip("pj",
                "frames 5\n"
                "place j clip tl_parent_jumper 2 2\n"
                "place k clip tl_child 4 5\n",
                5);
  p->stop();
  stage().addChild(p);
  journal().clear();
  p->gotoAndStop(2);
  EXPECT_EQ(p->currentFrame(), 4);
  EXPECT_EQ(journal(), (Log{"k:1", "pj:4"}));
  EXPECT_EQ(p->child("j"), nullptr);

  // The clip knows it is on frame 4: playing on to 5 does not bring back a child code removed.
  Globals::instance().removeDisplayObject(p->child("k"));
  journal().clear();
  p->play();
  Runtime::instance().tick();
  EXPECT_EQ(p->currentFrame(), 5);
  EXPECT_EQ(p->child("k"), nullptr);
  EXPECT_EQ(journal(), (Log{"pj:5"}));
}

// Jumps made inside frame 1's own script, as a table.
struct Jump {
  bool play;
  int frame;          // 0: by label
  std::string label;
};

struct DeferredCase {
  const char* name;
  std::vector<Jump> jumps;
  int frame;
  bool playing;
  Log scripts;
  bool unknownLabel = false;  // the case jumps to a label on purpose that the file lacks
};

void PrintTo(const DeferredCase& c, std::ostream* os) { *os << c.name; }

class TimelineDeferred : public Timeline, public ::testing::WithParamInterface<DeferredCase> {};

TEST_P(TimelineDeferred, OnlyTheLastJumpInsideTheClipsOwnScriptCountsAfterTheScriptReturns) {
  const DeferredCase& c = GetParam();
  std::optional<debugwatch::ExpectMistakeLines> expectUnknown;
  if (c.unknownLabel) expectUnknown.emplace();
  auto k = std::make_shared<Scripted>();
  k->setDefinition(define("tl_deferred", "frames 4\nlabel hide 3\nplace h clip tl_child 3 3\n"));
  k->name = "k";
  int runs = 0;
  k->script(1, [&] {
    note("k:1");
    if (++runs > 1) return;
    for (auto& j : c.jumps) {
      if (j.frame && j.play) k->gotoAndPlay(j.frame);
      if (j.frame && !j.play) k->gotoAndStop(j.frame);
      if (!j.frame && j.play) k->gotoAndPlay(j.label);
      if (!j.frame && !j.play) k->gotoAndStop(j.label);
      note("still on " + std::to_string(k->currentFrame()));
    }
  });
  for (int f = 2; f <= 4; ++f) k->script(f, [f] { note("k:" + std::to_string(f)); });
  stage().addChild(k);

  Log expected{"k:1"};
  for (size_t i = 0; i < c.jumps.size(); ++i) expected.push_back("still on 1");
  if (c.frame == 3) expected.push_back("h:1");
  for (auto& s : c.scripts) expected.push_back(s);
  EXPECT_EQ(journal(), expected);
  EXPECT_EQ(k->currentFrame(), c.frame);
  EXPECT_EQ(k->isPlaying(), c.playing);
  EXPECT_EQ(k->child("h") != nullptr, c.frame == 3);
}

INSTANTIATE_TEST_SUITE_P(
    Timeline, TimelineDeferred,
    ::testing::Values(
        DeferredCase{"FrameOneAndPlayDoesNotRecurse", {{true, 1, ""}}, 1, true, {}},
        DeferredCase{"HideThenFrameOneAndPlayStaysOnFrameOne",
                     {{false, 0, "hide"}, {true, 1, ""}}, 1, true, {}},
        DeferredCase{"FrameOneAndStopOnlyStops", {{false, 1, ""}}, 1, false, {}},
        DeferredCase{"LastJumpWinsWithItsStop", {{true, 3, ""}, {false, 2, ""}}, 2, false, {"k:2"}},
        DeferredCase{"JumpByLabelAfterTheScript", {{false, 0, "hide"}}, 3, false, {"k:3"}},
        DeferredCase{"UnknownLabelIsNoJump", {{true, 0, "nowhere"}}, 1, true, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timeline, FrameOneAndPlayInFrameOnesScriptRunsItOncePerVisit) {
  auto k = std::make_shared<Scripted>();
  k->setDefinition(define("tl_loop", "frames 3\n"));
  int runs = 0;
  k->script(1, [&] {
    ++runs;
    k->gotoAndPlay(1);
  });
  stage().addChild(k);
  EXPECT_EQ(runs, 1);
  Runtime::instance().runTicks(3);  // 2, 3, then back to 1
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(k->currentFrame(), 1);
  EXPECT_TRUE(k->isPlaying());
}

TEST_F(Timeline, AJumpInsideTheClipsScriptWaitsEvenWhenMadeFurtherDownTheStack) {
  auto a = clip("a", "frames 3\n", 0);
  auto b = clip("b", "frames 2\n", 0);
  b->script(2, [&] {
    note("b:2");
    a->gotoAndStop(3);
    note("a still on " + std::to_string(a->currentFrame()));
  });
  a->script(1, [&] {
    note("a:1");
    b->gotoAndStop(2);
    note("a:1 done");
  });
  a->script(3, [] { note("a:3"); });
  stage().addChild(b);
  b->stop();
  stage().addChild(a);
  // b's jump came from a's script but b's own script was not running: it applied at once.
  EXPECT_EQ(journal(), (Log{"a:1", "b:2", "a still on 1", "a:1 done", "a:3"}));
  EXPECT_EQ(a->currentFrame(), 3);
  EXPECT_FALSE(a->isPlaying());
  EXPECT_EQ(b->currentFrame(), 2);
}

TEST_F(Timeline, AJumpFromATimerAppliesAtOnceWithItsScripts) {
  auto k = clip("t", "frames 4\nlabel hide 3\nplace h clip tl_child 3 3\n", 4);
  stage().addChild(k);
  k->stop();
  journal().clear();
  Runtime::instance().setTimeout(0, k->handle(), [&] {
    k->gotoAndStop("hide");
    note("returned on " + std::to_string(k->currentFrame()));
  });
  Runtime::instance().tick();
  EXPECT_EQ(journal(), (Log{"h:1", "t:3", "returned on 3"}));
}

// Removal of a clip while its own script runs: the script finishes and its jump is dropped.
// The tree holds the only reference, so a use after the removal would be caught.
struct RemovalCase {
  const char* name;
  bool fromTimer;  // false: reached by playing on
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class TimelineRemoval : public Timeline, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TimelineRemoval, ClipRemovedDuringItsOwnScriptFinishesItAndDropsItsJump) {
  std::weak_ptr<Clip> weak;
  {
    auto k = clip("r", "frames 4\nplace a clip tl_child 1 4\n", 0);
    Scripted* raw = k.get();
    k->script(2, [raw] {
      note("before");
      raw->gotoAndPlay(4);
      Globals::instance().removeDisplayObject(raw);
      note("after");
      raw->gotoAndPlay(3);
      note(raw->tornDown() ? "torn down" : "alive");
    });
    k->script(3, [] { note("r:3"); });
    k->script(4, [] { note("r:4"); });
    stage().addChild(k);
    weak = k;
    if (GetParam().fromTimer) k->stop();
  }
  journal().clear();
  if (GetParam().fromTimer)
    Runtime::instance().setTimeout(0, [&] {
      if (auto k = weak.lock()) {
        Clip* raw = k.get();
        k.reset();
        raw->gotoAndStop(2);
      }
    });
  Runtime::instance().runTicks(3);
  EXPECT_EQ(journal(), (Log{"before", "after", "torn down"}));
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(stage().numChildren(), 0);
}

INSTANTIATE_TEST_SUITE_P(Timeline, TimelineRemoval,
                         ::testing::Values(RemovalCase{"PlayingOn", false}, RemovalCase{"JumpedByATimer", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timeline, AChildKeptAcrossAJumpKeepsItsIdentityAndStateAndTakesOnlyItsKeyPose) {
  auto p = clip("keep",
                "frames 5\n"
                "place kid clip tl_child 1 5 x=0 y=7\n"
                "key 5 x=100\n"
                "place early clip tl_child 1 2\n",
                0);
  stage().addChild(p);
  p->stop();
  auto* kid = p->childAs<Child>("kid");
  mg::NodeRef early = p->child("early");
  ASSERT_NE(kid, nullptr);
  kid->state = 42;
  kid->rotation = 30;
  kid->gotoAndStop(2);
  journal().clear();

  p->gotoAndStop(4);
  EXPECT_EQ(p->childAs<Child>("kid"), kid);
  EXPECT_EQ(kid->state, 42);
  EXPECT_EQ(kid->currentFrame(), 2);
  EXPECT_DOUBLE_EQ(kid->rotation, 30);
  EXPECT_DOUBLE_EQ(kid->x, 75);
  EXPECT_DOUBLE_EQ(kid->y, 7);
  EXPECT_TRUE(journal().empty());
  // A placement that no longer covers the frame is removed and torn down.
  EXPECT_FALSE(early);
  EXPECT_EQ(p->child("early"), nullptr);
}

TEST_F(Timeline, AChildRemovedByCodeComesBackOnAJumpButNotWhilePlayingOn) {
  auto p = clip("back", "frames 6\nplace kid clip tl_child 1 6\n", 0);
  stage().addChild(p);
  Globals::instance().removeDisplayObject(p->child("kid"));
  journal().clear();
  Runtime::instance().runTicks(2);
  EXPECT_EQ(p->currentFrame(), 3);
  EXPECT_EQ(p->child("kid"), nullptr);
  p->gotoAndPlay(5);
  ASSERT_NE(p->child("kid"), nullptr);
  EXPECT_EQ(journal(), (Log{"kid:1"}));
}

TEST_F(Timeline, AJumpToTheShownFrameChangesOnlyPlayingOrStopped) {
  auto p = clip("same", "frames 4\nplace kid clip tl_child 1 4\n", 4);
  stage().addChild(p);
  Runtime::instance().tick();
  p->stop();
  Globals::instance().removeDisplayObject(p->child("kid"));
  journal().clear();

  p->gotoAndPlay(2);
  EXPECT_TRUE(p->isPlaying());
  p->gotoAndStop(2);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(p->currentFrame(), 2);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(p->child("kid"), nullptr);
}

TEST_F(Timeline, PlayingOnWrapsToFrameOneAfterTheLast) {
  auto p = clip("wrap", "frames 3\n", 3);
  auto single = clip("single", "frames 1\n", 1);
  stage().addChild(p);
  stage().addChild(single);
  std::vector<int> frames;
  for (int i = 0; i < 5; ++i) {
    Runtime::instance().tick();
    frames.push_back(p->currentFrame());
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2, 3}));
  // A one-frame clip stays where it is: it does not enter its frame again.
  EXPECT_EQ(journal(), (Log{"wrap:1", "single:1", "wrap:2", "wrap:3", "wrap:1", "wrap:2", "wrap:3"}));
}

TEST_F(Timeline, AClipThatEntersTheTreeDuringATickDoesNotAdvanceInThatTick) {
  for (bool madeEarlier : {false, true}) {
    SCOPED_TRACE(madeEarlier ? "made before the tick" : "made during the tick");
    std::shared_ptr<Scripted> made;
    if (madeEarlier) made = clip("late", "frames 3\n", 3);
    Runtime::instance().setTimeout(0, [&] {
      if (!made) made = clip("late", "frames 3\n", 3);
      stage().addChild(made);
    });
    journal().clear();
    Runtime::instance().tick();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->currentFrame(), 1);
    EXPECT_EQ(journal(), (Log{"late:1"}));
    Runtime::instance().tick();
    EXPECT_EQ(made->currentFrame(), 2);
    Globals::instance().removeDisplayObject(made);
  }
}

TEST_F(Timeline, ClipsAdvanceInTreeOrderParentFirstChildrenBottomToTop) {
  auto a = clip("a", "frames 2\n", 2);
  auto a1 = clip("a1", "frames 2\n", 2);
  auto a2 = clip("a2", "frames 2\n", 2);
  auto b = clip("b", "frames 2\n", 2);
  auto stopped = clip("stopped", "frames 2\n", 2);
  mg::NodePtr holder = std::make_shared<mg::Node>();
  stage().addChild(a);
  a->addChild(a1);
  a->addChild(a2);
  stage().addChild(holder);
  holder->addChild(b);
  stage().addChild(stopped);
  stopped->stop();
  auto offStage = clip("off", "frames 2\n", 2);
  journal().clear();
  Runtime::instance().tick();
  EXPECT_EQ(journal(), (Log{"a:2", "a1:2", "a2:2", "b:2"}));
  EXPECT_EQ(offStage->currentFrame(), 1);
}

// The order is kept between ticks while the tree keeps its shape; it follows every change, and a
// clip an earlier one tears down in the same pass does not advance.
TEST_F(Timeline, TheOrderFollowsTheTreeAsItChangesBetweenAndDuringTicks) {
  auto a = clip("a", "frames 4\n", 4);
  auto b = clip("b", "frames 4\n", 4);
  auto c = clip("c", "frames 4\n", 4);
  auto d = clip("d", "frames 4\n", 4);
  a->script(4, [&] {
    Globals::instance().removeDisplayObject(b.get());
    stage().addChild(d);  // new in this tick: it does not advance
  });
  stage().addChild(a);
  stage().addChild(b);
  stage().addChild(c);
  journal().clear();
  Runtime::instance().tick();
  EXPECT_EQ(journal(), (Log{"a:2", "b:2", "c:2"}));
  journal().clear();
  Runtime::instance().tick();  // the same shape: the same order
  EXPECT_EQ(journal(), (Log{"a:3", "b:3", "c:3"}));
  stage().addChildAt(c, 0);
  journal().clear();
  Runtime::instance().tick();
  EXPECT_EQ(journal(), (Log{"c:4", "a:4", "d:1"}));
  EXPECT_EQ(b->currentFrame(), 3);
  EXPECT_EQ(d->currentFrame(), 1);
  journal().clear();
  Runtime::instance().tick();
  EXPECT_EQ(journal(), (Log{"c:1", "a:1", "d:2"}));
}

TEST_F(Timeline, CurrentLabelIsTheNearestLabelAtOrBeforeTheFrame) {
  auto p = clip("labels", "frames 8\nlabel intro 2\nlabel still 5\nlabel end 8\n", 0);
  stage().addChild(p);
  struct Row { int frame; const char* current; const char* exact; };
  for (Row r : {Row{1, "", ""}, Row{2, "intro", "intro"}, Row{4, "intro", ""}, Row{5, "still", "still"},
                Row{7, "still", ""}, Row{8, "end", "end"}}) {
    p->gotoAndStop(r.frame);
    EXPECT_EQ(p->currentLabel(), r.current) << "frame " << r.frame;
    EXPECT_EQ(p->frameLabel(), r.exact) << "frame " << r.frame;
  }
  EXPECT_EQ(p->labelFrame("still"), 5);
}

TEST_F(Timeline, AJumpToAnUnknownLabelWritesADebugLineAndDoesNothing) {
  auto p = clip("unknown", "frames 4\nlabel still 2\n", 4);
  stage().addChild(p);
  p->gotoAndStop(2);
  journal().clear();
  mg::DebugLog::instance().mark();
  debugwatch::ExpectMistakeLines expected;
  p->gotoAndPlay("stil");
  p->gotoAndStop("nowhere");
  EXPECT_EQ(p->currentFrame(), 2);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(journal().empty());
  const std::string& log = mg::DebugLog::instance().sinceMark();
  EXPECT_NE(log.find("stil"), std::string::npos) << log;
  EXPECT_NE(log.find("nowhere"), std::string::npos) << log;
}

// A field that the first key leaves unset starts from its default (0, or 1 for scales and
// alpha, visible) and moves towards the next key that sets it.
TEST_F(Timeline, KeyPosesInterpolateLinearlyAndUnsetFieldsCarryOver) {
  auto p = clip("poses",
                "frames 9\n"
                "place d drawing tl_dot 1 9 x=0 y=10 alpha=1 scale=1\n"
                "key 5 x=100 rotation=90 scale=3\n"
                "key 7 visible=0\n"
                "key 9 x=0 y=50 alpha=0\n",
                0);
  stage().addChild(p);
  struct Row { int frame; double x, y, rotation, scale, alpha; bool visible; };
  const Row rows[] = {
      {1, 0, 10, 0, 1, 1, true},        {3, 50, 20, 45, 2, 0.75, true}, {5, 100, 30, 90, 3, 0.5, true},
      {6, 75, 35, 90, 3, 0.375, true},  {7, 50, 40, 90, 3, 0.25, false}, {9, 0, 50, 90, 3, 0, false},
  };
  for (bool playingOn : {false, true}) {
    p->gotoAndStop(1);
    for (const Row& r : rows) {
      if (playingOn) {
        p->play();
        while (p->currentFrame() != r.frame) Runtime::instance().tick();
        p->stop();
      } else {
        p->gotoAndStop(r.frame);
      }
      mg::Node* d = p->child("d");
      ASSERT_NE(d, nullptr);
      SCOPED_TRACE(::testing::Message() << "frame " << r.frame << (playingOn ? " playing on" : " by jump"));
      EXPECT_DOUBLE_EQ(d->x, r.x);
      EXPECT_DOUBLE_EQ(d->y, r.y);
      EXPECT_DOUBLE_EQ(d->rotation, r.rotation);
      EXPECT_DOUBLE_EQ(d->scaleX, r.scale);
      EXPECT_DOUBLE_EQ(d->scaleY, r.scale);
      EXPECT_DOUBLE_EQ(d->alpha, r.alpha);
      EXPECT_EQ(d->visible, r.visible);
    }
  }
}

}  // namespace

namespace {

// A key's ease bends the segment that ends at it; a segment ending at a key without one stays
// straight, and each field follows the key that ends its own segment.
TEST_F(Timeline, AnEasedKeyMovesAlongItsEase) {
  auto p = clip("eased",
                "frames 21\n"
                "place d drawing tl_dot 1 21 x=0 y=0\n"
                "key 11 x=100 ease=sineIn\n"
                "key 16 y=40 ease=backOut\n"
                "key 21 x=0\n",
                0);
  stage().addChild(p);
  for (int f = 1; f <= 21; ++f) {
    p->gotoAndStop(f);
    mg::Node* d = p->child("d");
    ASSERT_NE(d, nullptr);
    SCOPED_TRACE(::testing::Message() << "frame " << f);
    double wantX = f <= 11 ? 100 * mg::ease::sineIn((f - 1) / 10.0) : 100 - 100 * (f - 11) / 10.0;
    double wantY = f <= 16 ? 40 * mg::ease::backOut((f - 1) / 15.0) : 40;
    EXPECT_NEAR(d->x, wantX, 1e-9);
    EXPECT_NEAR(d->y, wantY, 1e-9);
  }
  // The ease is really a bend: halfway through the first segment sineIn is well behind the line.
  p->gotoAndStop(6);
  EXPECT_LT(p->child("d")->x, 35);
  // backOut overshoots its end value before it settles.
  double highest = 0;
  for (int f = 1; f <= 16; ++f) {
    p->gotoAndStop(f);
    highest = std::max(highest, p->child("d")->y);
  }
  EXPECT_GT(highest, 40.5);
}

// "stop FRAME" stops the clip on that frame when it plays there and when a jump plays there;
// the frame's own script still runs, and may play on.
TEST_F(Timeline, AStopLineStopsTheClipOnItsFrame) {
  auto p = clip("stops", "frames 40\nstop 30\n", 0);
  int entered30 = 0;
  p->script(30, [&] { ++entered30; });
  stage().addChild(p);
  for (int i = 0; i < 60; ++i) Runtime::instance().tick();
  EXPECT_EQ(p->currentFrame(), 30);
  EXPECT_FALSE(p->isPlaying());
  EXPECT_EQ(entered30, 1);

  p->gotoAndPlay(2);
  EXPECT_TRUE(p->isPlaying());
  for (int i = 0; i < 40; ++i) Runtime::instance().tick();
  EXPECT_EQ(p->currentFrame(), 30);
  p->gotoAndPlay(30);  // a jump onto the stop frame stops too
  p->gotoAndPlay(31);
  for (int i = 0; i < 10; ++i) Runtime::instance().tick();
  EXPECT_EQ(p->currentFrame(), 1);  // past the stop it plays round to the start...
  for (int i = 0; i < 40; ++i) Runtime::instance().tick();
  EXPECT_EQ(p->currentFrame(), 30);  // ...and stops again on 30
  p->gotoAndPlay(5);
  p->gotoAndPlay(30);
  EXPECT_FALSE(p->isPlaying());

  // A script on the stop frame that plays wins over the stop.
  auto q = clip("stop_then_play", "frames 10\nstop 4\n", 0);
  q->script(4, [&] { q->play(); });
  stage().addChild(q);
  for (int i = 0; i < 5; ++i) Runtime::instance().tick();
  EXPECT_EQ(q->currentFrame(), 6);
  EXPECT_TRUE(q->isPlaying());
}

}  // namespace
