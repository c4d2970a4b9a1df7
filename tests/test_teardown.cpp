// Teardown of display subtrees: listener records undone, detaching, stopping and silencing
// clips, later operations made harmless, tweens ended, and the memory-collection rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/clip.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/library.h"
#include "platform/runtime.h"
#include "platform/text.h"
#include "platform/tween.h"

namespace {

using mg::Globals;
using mg::Runtime;

// Builds small display trees on the stage, tears them down through Globals::removeDisplayObject
// and checks what remains of listeners, links, playback, tweens and collection requests. Runtime
// and Globals are shared by the whole process, so the fixture resets both before each test and
// replaces two hooks: one counts memory requests, the other notes the names of silenced clips.
// Tests move time on by ticking the runtime themselves. Most keep shared pointers to the nodes, so
// that these can be inspected after teardown; the dialog test drops its own to see them freed.
class Teardown : public ::testing::Test {
 protected:
  void SetUp() override {
    Runtime::instance().reset(1, 0);
    Globals::instance().reset();
    Runtime::instance().hooks().collectMemory = [this] { ++requests; };
    oldSilence = Globals::instance().silenceClip;
    Globals::instance().silenceClip = [this](mg::Node* n) { silenced.push_back(n->name); };
    std::vector<std::string> errors;
    // Three frames without a stop let a clip play by itself, so a clip found standing still was
    // stopped by the teardown.
    mg::Library::instance().addDefinition(mg::Library::parse("td_three", "frames 3\n", "td_three.clip", errors));
  }
  // Globals outlives the fixture and the replacement captures this, so leaving it installed would
  // call into a destroyed object.
  void TearDown() override { Globals::instance().silenceClip = oldSilence; }

  // Clips get their definition before they join the parent. The returned pointer shares ownership,
  // so a node outlives its removal from the tree for as long as the test holds it.
  template <class T = mg::Node>
  std::shared_ptr<T> make(const std::string& name, mg::Node* parent = nullptr) {
    auto n = std::make_shared<T>();
    n->name = name;
    if constexpr (std::is_base_of_v<mg::Clip, T>) n->setDefinition(mg::Library::instance().definition("td_three"));
    if (parent) parent->addChild(n);
    return n;
  }
  mg::Node& stage() { return Runtime::instance().stage(); }
  void teardown(mg::Node* n) { Globals::instance().removeDisplayObject(n); }

  int requests = 0;
  std::vector<std::string> silenced;
  std::function<void(mg::Node*)> oldSilence;
};

// A listener that is itself a node, so its handlers belong to the very thing being torn down.
struct Scene : mg::Clip {
  std::vector<std::string> log;
  void onClick(mg::Event&) { log.push_back("click"); }
  void onDown(mg::Event&) { log.push_back("down"); }
};

// A listener outside the display tree, which no teardown reaches. Its two handlers tell a listener
// recorded through listenOn from one added directly.
struct Brain : mg::Lifetime {
  std::vector<std::string> log;
  void recorded(mg::Event& e) { log.push_back("recorded " + e.type); }
  void unrecorded(mg::Event& e) { log.push_back("unrecorded " + e.type); }
};

TEST_F(Teardown, UndoesTheListenerRecordsOnTheirTargetsAndOnTheNodeItself) {
  auto scene = make<Scene>("scene", &stage());
  auto button = make<mg::Shape>("button", &stage());
  auto gone = make<mg::Shape>("gone", &stage());
  Brain brain;
  // listenOn registers the handler on the target and also records it in the scene's listenersArr.
  // That record lets the scene's teardown remove handlers from nodes outside its own subtree, such
  // as button.
  scene->listenOn(button.get(), mg::ev::Click, scene.get(), &Scene::onClick);
  scene->listenOn(scene.get(), mg::ev::MouseDown, scene.get(), &Scene::onDown);
  scene->listenOn(button.get(), mg::ev::MouseUp, &brain, &Brain::recorded);
  scene->listenOn(gone.get(), mg::ev::MouseUp, &brain, &Brain::recorded);
  // Added without a record in the scene, so it must outlive the scene's teardown.
  button->addEventListener(mg::ev::MouseUp, &brain, &Brain::unrecorded);
  teardown(gone.get());  // a record whose target went first

  teardown(scene.get());
  EXPECT_TRUE(scene->listenersArr.empty());
  EXPECT_FALSE(button->hasEventListener(mg::ev::Click, scene.get(), &Scene::onClick));
  EXPECT_FALSE(scene->hasEventListener(mg::ev::MouseDown, scene.get(), &Scene::onDown));
  EXPECT_FALSE(button->hasEventListener(mg::ev::MouseUp, &brain, &Brain::recorded));
  EXPECT_TRUE(button->hasEventListener(mg::ev::MouseUp, &brain, &Brain::unrecorded));
  // Dispatching proves the removal by effect: click reaches nobody and mouseUp reaches only the
  // unrecorded handler.
  for (const char* type : {mg::ev::Click, mg::ev::MouseUp}) {
    mg::Event e;
    e.type = type;
    button->dispatchEvent(e);
  }
  EXPECT_TRUE(scene->log.empty());
  EXPECT_EQ(brain.log, std::vector<std::string>{"unrecorded mouseUp"});
}

TEST_F(Teardown, DetachesStopsAndSilencesClipsAndTearsTheWholeSubtreeDown) {
  auto holder = make("holder", &stage());
  auto root = make<mg::Clip>("root", holder.get());
  auto c = make<mg::Clip>("c", root.get());
  auto d = make<mg::Drawing>("d", c.get());
  auto s = make<mg::Shape>("s", c.get());
  // Teardown sets a shape's size to zero, which shows only if the size was something else before.
  s->w = s->h = 10;
  auto sk = make<mg::Clip>("sk", s.get());  // a shape may hold children too
  auto t = make<mg::Text>("t", c.get());
  auto b = make<mg::Button>("b", root.get());
  auto look = make<mg::Drawing>("look", b.get());
  auto n = make("n", root.get());
  auto cc = make<mg::Clip>("cc", n.get());
  auto bm = make<mg::Bitmap>("bm", root.get());
  std::vector<mg::NodePtr> all{root, c, d, s, sk, t, b, look, n, cc, bm};
  // A NodeRef reads as empty once its node is torn down, even though the list above still owns the
  // object.
  std::vector<mg::NodeRef> refs;
  for (auto& p : all) refs.emplace_back(p.get());
  ASSERT_TRUE(c->isPlaying());

  teardown(root.get());
  EXPECT_EQ(root->parent(), nullptr);
  EXPECT_EQ(holder->numChildren(), 0);
  // The parent only loses its child; teardown goes down the tree, not up.
  EXPECT_FALSE(holder->tornDown());
  for (size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(all[i]->tornDown()) << all[i]->name;
    EXPECT_FALSE(refs[i]) << all[i]->name;
    EXPECT_EQ(all[i]->numChildren(), 0) << all[i]->name;
  }
  for (mg::Clip* clip : {root.get(), c.get(), sk.get(), cc.get()}) EXPECT_FALSE(clip->isPlaying()) << clip->name;
  // The hook is called once for each clip and for no other kind of node, parents before children,
  // including clips below a shape or a plain node.
  EXPECT_EQ(silenced, (std::vector<std::string>{"root", "c", "sk", "cc"}));
  EXPECT_DOUBLE_EQ(s->w, 0);
  EXPECT_DOUBLE_EQ(s->h, 0);

  // Every later operation does nothing.
  root->gotoAndPlay(2);
  c->play();
  cc->gotoAndStop(3);
  root->addChild(make("late"));
  d->startDrag();
  bool timerRan = false;
  // The timer belongs to c through its handle. With the owner torn down the callback must not run,
  // although five ticks pass.
  Runtime::instance().setTimeout(0, c->handle(), [&] { timerRan = true; });
  // The call still returns a tween, already finished, so a caller can use the result without a
  // null check.
  auto tween = Runtime::instance().tweens().to(cc.get(), 0.1, {{mg::Prop::X, 50}});
  Runtime::instance().runTicks(5);
  // Frame 2 was asked for above; a clip still on frame 1 shows that the jump was ignored.
  EXPECT_EQ(root->currentFrame(), 1);
  EXPECT_FALSE(root->isPlaying());
  EXPECT_FALSE(c->isPlaying());
  EXPECT_EQ(cc->currentFrame(), 1);
  EXPECT_EQ(root->numChildren(), 0);
  EXPECT_FALSE(Runtime::instance().input().dragging(d.get()));
  EXPECT_FALSE(timerRan);
  EXPECT_TRUE(tween->finished());
  EXPECT_DOUBLE_EQ(cc->x, 0);
}

TEST_F(Teardown, EndsTheTweensOnEveryNodeOfTheSubtreeWithoutTheirCompletions) {
  auto root = make("root", &stage());
  auto c = make<mg::Clip>("c", root.get());
  auto g = make<mg::Shape>("g", c.get());
  auto s = make<mg::Shape>("s", root.get());
  auto other = make("other", &stage());
  std::vector<std::string> completed;
  auto opts = [&](const std::string& name) {
    mg::TweenOptions o;
    o.ease = mg::ease::linear;
    o.onComplete = [&completed, name] { completed.push_back(name); };
    return o;
  };
  auto& tw = Runtime::instance().tweens();
  tw.to(root.get(), 0.1, {{mg::Prop::X, 90}}, opts("root"));
  tw.to(c.get(), 0.1, {{mg::Prop::Alpha, 0}}, opts("c"));
  tw.to(g.get(), 0.1, {{mg::Prop::Y, 90}}, opts("g"));
  tw.to(s.get(), 0.1, {{mg::Prop::Rotation, 90}}, opts("s"));
  tw.delay(c.get(), 0.1, opts("delay"));
  double volume = 0;
  // This tween drives a plain number, so only the handle of g ties it to the subtree and ends it
  // with the rest.
  tw.number(g->handle(), [&] { return volume; }, [&](double v) { volume = v; }, 0.1, 1, opts("setter"));
  tw.to(other.get(), 0.1, {{mg::Prop::X, 90}}, opts("other"));
  // A tick is a thirtieth of a second, so 0.1 s takes three ticks. One tick takes g from 0 to 30
  // of 90 and the volume to 1/3, and both must stay there after the teardown.
  Runtime::instance().tick();

  teardown(root.get());
  Runtime::instance().runTicks(4);
  // The tween outside the subtree runs to its end, which shows that completions do fire when
  // nothing cancels them.
  EXPECT_EQ(completed, std::vector<std::string>{"other"});
  EXPECT_NEAR(g->y, 30, 1e-9);
  EXPECT_NEAR(volume, 1.0 / 3, 1e-9);
  EXPECT_EQ(tw.count(), 0u);
}

TEST_F(Teardown, AClickHandlerMayTearDownItsOwnDialog) {
  std::weak_ptr<mg::Node> weakDialog;
  std::vector<std::string> heard;
  struct Dialog : mg::Node {
    std::vector<std::string>* heard = nullptr;
    void close() { Globals::instance().removeDisplayObject(this); }
    void onClick() { heard->push_back("dialog"); }
  };
  struct Ear : mg::Lifetime {
    std::vector<std::string>* heard = nullptr;
    void onClick() { heard->push_back("stage"); }
  } ear;
  ear.heard = &heard;
  {
    // The block drops the test's own pointers, leaving the stage as the owner of the dialog. If it
    // has expired at the end, neither the listeners nor the finished dispatch kept it alive.
    auto dialog = make<Dialog>("dialog", &stage());
    dialog->heard = &heard;
    auto close = make<mg::Button>("close", dialog.get());
    auto look = make<mg::Shape>("look", close.get());
    look->w = look->h = 100;
    dialog->listenOn(close.get(), mg::ev::Click, dialog.get(), &Dialog::close);
    dialog->addEventListener(mg::ev::Click, dialog.get(), &Dialog::onClick);
    weakDialog = dialog;
  }
  stage().addEventListener(mg::ev::Click, &ear, &Ear::onClick);
  auto& in = Runtime::instance().input();
  // Press and release at the same point, inside the 100 by 100 shape, make the click. Both are
  // queued first and handled in one tick.
  for (auto kind : {mg::InputEvent::Kind::MouseDown, mg::InputEvent::Kind::MouseUp}) {
    mg::InputEvent e(kind);
    e.pos = {50, 50};
    in.post(e);
  }
  Runtime::instance().tick();
  EXPECT_TRUE(weakDialog.expired());
  // The button's handler tears the dialog down in mid-dispatch. The dialog's own click listener is
  // then skipped, but the event still reaches the stage.
  EXPECT_EQ(heard, std::vector<std::string>{"stage"});
  EXPECT_EQ(stage().numChildren(), 0);
}

// One teardown at a time, each of a tree three clips deep, at the given tick.
TEST_F(Teardown, AsksForMemoryCollectionAtMostOncePerTenSecondsCountedFromStart) {
  struct Step { int tick; int requests; };
  // With 30 ticks a second, tick 300 is exactly 10 000 ms and the wait must be longer than that.
  // Tick 301 makes the first request; tick 600 is 299 ticks later, about 9 967 ms, and too soon,
  // while tick 602 is 301 ticks later, about 10 033 ms.
  const Step steps[] = {
      {0, 0}, {150, 0}, {300, 0},   // the first 10 s: none, 10 000 ms exactly included
      {301, 1}, {302, 1},           // one per teardown however deep; not again so soon
      {450, 1}, {600, 1}, {602, 2}, // 10 s after the last request
  };
  for (const Step& st : steps) {
    // runTicks takes a number of ticks, not a target, so the steps must be listed in rising order.
    Runtime::instance().runTicks(st.tick - static_cast<int>(Runtime::instance().tickCount()));
    auto top = make<mg::Clip>("top", &stage());
    auto mid = make<mg::Clip>("mid", top.get());
    make<mg::Clip>("low", mid.get());
    teardown(top.get());
    // The count kept by Globals and the calls that reached the hook must agree.
    EXPECT_EQ(Globals::instance().collectionRequests(), st.requests) << "at tick " << st.tick;
    EXPECT_EQ(requests, st.requests) << "at tick " << st.tick;
  }
  // The last step made a request, so the stored time equals the present one.
  EXPECT_DOUBLE_EQ(Globals::instance().lastCollectionRequest(), Runtime::instance().now());
}

TEST_F(Teardown, AnAbsentNodeDoesNothing) {
  // 400 ticks are about 13.3 s, past the opening ten seconds in which no request is made. The zero
  // counts below are therefore due to the absent node and not to the time rule.
  Runtime::instance().runTicks(400);
  teardown(nullptr);
  Globals::instance().removeDisplayObject(mg::NodePtr());
  EXPECT_EQ(Globals::instance().collectionRequests(), 0);
  EXPECT_EQ(requests, 0);
}

}  // namespace
