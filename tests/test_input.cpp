// Pointer and touch input: target picking, bubbling, click, release anywhere, touch ids and the
// primary touch point, dragging; handler registration by identity; per-tick handlers.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/events.h"
#include "platform/globals.h"
#include "platform/input.h"
#include "platform/node.h"
#include "platform/runtime.h"

namespace {

using mg::InputEvent;
using mg::Runtime;
using K = InputEvent::Kind;

// Notes every event it hears as "type@where<target#touch".
struct Recorder : mg::Lifetime {
  std::vector<std::string> log;
  void on(mg::Event& e) {
    // Reads "click@stage<btn" when the stage hears a click aimed at btn. An event without a target
    // logs "?" instead of dereferencing null.
    std::string s = e.type + "@" + e.currentTarget->name + "<" + (e.target ? e.target->name : "?");
    // Only ids from 0 up are logged, so an event carrying the default id of -1 leaves no "#"
    // suffix.
    if (e.touchId >= 0) s += "#" + std::to_string(e.touchId);
    log.push_back(s);
  }
  // Has the same signature as on but is a different method, which lets the registration tests tell
  // handlers of one owner apart by method alone.
  void other(mg::Event& e) { log.push_back("other " + e.type); }
  // Takes no event, so it also shows that a handler without parameters can be registered and
  // called.
  void plain() { log.push_back("plain"); }
  void listen(mg::Node& n, std::initializer_list<const char*> types) {
    for (const char* t : types) n.addEventListener(t, this, &Recorder::on);
  }
};

std::shared_ptr<mg::Shape> box(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<mg::Shape>();
  s->name = name;
  s->x = x;
  s->y = y;
  s->w = w;
  s->h = h;
  return s;
}

// Sets no size of its own: what can be hit in a group is what its children cover, and a gap
// between them hits nothing.
template <class T = mg::Node>
std::shared_ptr<T> group(const std::string& name, double x = 0, double y = 0) {
  auto n = std::make_shared<T>();
  n->name = name;
  n->x = x;
  n->y = y;
  return n;
}

class Input : public ::testing::Test {
 protected:
  // The runtime and the globals are singletons, so without this reset nodes, handlers and queued
  // input could carry over from one test to the next.
  void SetUp() override { reset(mg::DeviceProfile::desktop()); }
  // A test that needs another device calls this again, and does so before it builds its nodes and
  // handlers.
  void reset(mg::DeviceProfile profile) {
    Runtime::instance().reset(1, 0, std::move(profile));
    mg::Globals::instance().reset();
  }
  mg::Node& stage() { return Runtime::instance().stage(); }
  void post(K kind, double x, double y, int touchId = -1) {
    InputEvent e(kind);
    e.pos = {x, y};
    e.touchId = touchId;
    Runtime::instance().input().post(e);
  }
  // Queued events are dispatched at the start of the next tick.
  void send(K kind, double x, double y, int touchId = -1) {
    post(kind, x, y, touchId);
    Runtime::instance().tick();
  }
  // Asks the hit test directly, with no event and no tick. Null becomes "", so a node meant to be
  // found needs a name.
  std::string targetAt(double x, double y) {
    mg::Node* n = Runtime::instance().input().hitTest({x, y});
    return n ? n->name : "";
  }
};

// Siblings added later lie on top, so each node below is placed to cover, or fail to cover, one
// that was added before it.
TEST_F(Input, TheTargetIsTheTopmostVisibleNodeThatTakesInput) {
  stage().addChild(box("back", 0, 0, 200, 200));
  stage().addChild(box("front", 50, 50, 100, 100));
  // Lies over the corner of back, yet the point 10,10 must still find back, because an invisible
  // node is passed over.
  auto hidden = stage().addChild(box("hidden", 0, 0, 60, 60));
  hidden->visible = false;
  // Spans 160..220 both ways. At 180,180 it is the topmost shape, but with input off the pick
  // falls through to back, which reaches 200.
  auto glass = stage().addChild(box("glass", 160, 160, 60, 60));
  glass->mouseEnabled = false;

  auto whole = group("whole", 300, 0);  // takes input as one
  whole->mouseChildren = false;
  whole->addChild(box("part", 0, 0, 50, 50));
  // Covers 400..450 on the stage. The point 420,10 finds nothing there, so an invisible child does
  // not widen the area of a parent that takes input as one.
  whole->addChild(box("ghost", 100, 0, 50, 50))->visible = false;
  stage().addChild(whole);

  auto open = group("open", 300, 100);
  open->addChild(box("leaf", 0, 0, 50, 50));
  // Sits at 300 + 60, so inner covers 360..410 x 100..150 and the point 370,110 reaches it through
  // a parent that is no target.
  auto shell = group("shell", 60, 0);  // not a target itself, its children are
  shell->mouseEnabled = false;
  shell->addChild(box("inner", 0, 0, 50, 50));
  open->addChild(shell);
  stage().addChild(open);

  // With both flags off the whole subtree is out of reach, so 310,210 gives no target although
  // sealed_part lies there.
  auto sealed = group("sealed", 300, 200);
  sealed->mouseEnabled = false;
  sealed->mouseChildren = false;
  sealed->addChild(box("sealed_part", 0, 0, 50, 50));
  stage().addChild(sealed);

  auto mirror = stage().addChild(box("mirror", 500, 0, 50, 50));
  mirror->scaleX = -1;  // covers 450..500

  // Points are in stage coordinates, and an empty target means that no node is hit.
  struct Row { double x, y; const char* target; };
  for (Row r : {Row{10, 10, "back"}, Row{100, 100, "front"}, Row{180, 180, "back"}, Row{320, 10, "whole"},
                Row{420, 10, ""}, Row{310, 110, "leaf"}, Row{370, 110, "inner"}, Row{310, 210, ""},
                Row{475, 10, "mirror"}, Row{525, 10, ""}, Row{900, 600, ""}})
    EXPECT_EQ(targetAt(r.x, r.y), r.target) << "at " << r.x << "," << r.y;
}

// The look shape covers 100..200 x 100..160 on the stage and is what the pointer really meets, but
// the button stands as the target for its child. The event then climbs btn, panel, stage with the
// target unchanged.
TEST_F(Input, PressReleaseAndClickBubbleFromTheTargetToTheStage) {
  auto panel = group("panel", 100, 100);
  auto btn = group<mg::Button>("btn");
  btn->addChild(box("look", 0, 0, 100, 60));
  panel->addChild(btn);
  stage().addChild(panel);
  Recorder r;
  // The casts give the braced list a single element type, without which the loop's list cannot be
  // deduced.
  for (mg::Node* n : {static_cast<mg::Node*>(btn.get()), static_cast<mg::Node*>(panel.get()), &stage()})
    r.listen(*n, {mg::ev::MouseDown, mg::ev::MouseUp, mg::ev::Click});

  send(K::MouseDown, 120, 120);
  send(K::MouseUp, 130, 130);
  // The click comes after the release has bubbled all the way up, and within the same tick, since
  // no further tick is run before this check.
  EXPECT_EQ(r.log, (std::vector<std::string>{"mouseDown@btn<btn", "mouseDown@panel<btn", "mouseDown@stage<btn",
                                             "mouseUp@btn<btn", "mouseUp@panel<btn", "mouseUp@stage<btn",
                                             "click@btn<btn", "click@panel<btn", "click@stage<btn"}));
}

// One press and release pair in stage coordinates, with the name of the node that should get the
// click.
struct ClickCase {
  const char* name;
  double pressX, pressY, releaseX, releaseY;
  const char* clicked;  // "" for no click
};

// GoogleTest finds this by argument lookup and prints the case by name; otherwise it would dump
// the bytes of the struct.
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class InputClick : public Input, public ::testing::WithParamInterface<ClickCase> {};

// The click belongs to the pressed node if the release lands on it or on a descendant. A release
// on its parent, on a sibling or on nothing gives none.
TEST_P(InputClick, FollowsAReleaseOnThePressedNodeOrInsideIt) {
  auto btn = group<mg::Button>("btn");
  btn->addChild(box("look", 0, 0, 100, 100));
  stage().addChild(btn);
  stage().addChild(box("other", 200, 0, 100, 100));
  auto card = stage().addChild(box("card", 0, 200, 100, 100));
  // Covers 80..140 x 200..260 on the stage while the card ends at 100, so 130,220 hits only the
  // badge and 10,210 only the card.
  card->addChild(box("badge", 80, 0, 60, 60));  // reaches out of the card
  Recorder r;
  r.listen(stage(), {mg::ev::Click, mg::ev::MouseUp});

  const ClickCase& c = GetParam();
  send(K::MouseDown, c.pressX, c.pressY);
  // A move halfway between the two points comes in between, so the click must also survive pointer
  // movement while pressed.
  send(K::MouseMove, (c.pressX + c.releaseX) / 2, (c.pressY + c.releaseY) / 2);
  send(K::MouseUp, c.releaseX, c.releaseY);
  std::vector<std::string> clicks;
  int ups = 0;
  for (auto& s : r.log) {
    // Keeps what follows "<", the target: "click@stage<card" gives "card". Only the stage is
    // listened to, so each click adds one entry.
    if (s.rfind("click@", 0) == 0) clicks.push_back(s.substr(s.find('<') + 1));
    if (s.rfind("mouseUp@stage", 0) == 0) ++ups;
  }
  // Holds for the release at 600,600 too, where no node lies under the pointer.
  EXPECT_EQ(ups, 1) << "a release anywhere reaches the stage";
  if (*c.clicked) {
    EXPECT_EQ(clicks, std::vector<std::string>{c.clicked});
  } else {
    // The message is evaluated only when the check fails, so clicks[0] is never read from an empty
    // vector.
    EXPECT_TRUE(clicks.empty()) << clicks[0];
  }
}

INSTANTIATE_TEST_SUITE_P(Input, InputClick,
                         ::testing::Values(ClickCase{"OnTheSameNode", 10, 10, 90, 90, "btn"},
                                           ClickCase{"ReleasedOnAnother", 10, 10, 250, 50, ""},
                                           ClickCase{"PressedOnAnother", 250, 50, 10, 10, ""},
                                           ClickCase{"ReleasedOnNothing", 10, 10, 600, 600, ""},
                                           ClickCase{"PressedOnNothing", 600, 600, 10, 10, ""},
                                           ClickCase{"ReleasedOnAChildOfThePressed", 10, 210, 130, 220, "card"},
                                           ClickCase{"ReleasedOnTheParentOfThePressed", 130, 220, 10, 210, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Finger 5 comes down first and is the primary touch. Its touch events are each followed by the
// matching mouse event with the same id, while finger 7 produces touch events alone.
TEST_F(Input, TouchesCarryTheirIdsAndOnlyThePrimaryTouchMakesMouseEvents) {
  reset(mg::DeviceProfile::phone());
  stage().addChild(box("pad", 0, 0, 400, 400));
  Recorder r;
  r.listen(stage(), {mg::ev::TouchBegin, mg::ev::TouchMove, mg::ev::TouchEnd, mg::ev::MouseDown,
                     mg::ev::MouseMove, mg::ev::MouseUp, mg::ev::Click});
  send(K::TouchBegin, 10, 10, 5);
  send(K::TouchBegin, 50, 50, 7);
  send(K::TouchMove, 60, 60, 7);
  send(K::TouchMove, 20, 20, 5);
  send(K::TouchEnd, 60, 60, 7);
  send(K::TouchEnd, 20, 20, 5);
  EXPECT_EQ(r.log, (std::vector<std::string>{
                       "touchBegin@stage<pad#5", "mouseDown@stage<pad#5", "touchBegin@stage<pad#7",
                       "touchMove@stage<pad#7", "touchMove@stage<pad#5", "mouseMove@stage<pad#5",
                       "touchEnd@stage<pad#7", "touchEnd@stage<pad#5", "mouseUp@stage<pad#5", "click@stage<pad#5"}));
  EXPECT_EQ(Runtime::instance().input().mousePosition().x, 20);

  // The first finger lifts while the second stays: a new finger is not the primary one either.
  r.log.clear();
  send(K::TouchBegin, 10, 10, 1);
  send(K::TouchBegin, 50, 50, 2);
  send(K::TouchEnd, 10, 10, 1);
  // Finger 1 has lifted but finger 2 is still down, so finger 3 must not take over the primary
  // role. It therefore adds no mouse event below.
  send(K::TouchBegin, 90, 90, 3);
  send(K::TouchEnd, 50, 50, 2);
  send(K::TouchEnd, 90, 90, 3);
  // Drops the touch entries, leaving only what the primary finger caused.
  std::vector<std::string> mouse;
  for (auto& s : r.log)
    if (s.rfind("mouse", 0) == 0 || s.rfind("click", 0) == 0) mouse.push_back(s);
  EXPECT_EQ(mouse, (std::vector<std::string>{"mouseDown@stage<pad#1", "mouseUp@stage<pad#1", "click@stage<pad#1"}));
}

// A piece at (100, 100) in a parent at (50, 0): its stage box is 150..250 x 100..200.
class InputDrag : public Input {
 protected:
  // Hears both the mouse press and the touch, and starts a drag from just one of them. A primary
  // touch raises both events, so without the byTouch switch a single press would start two drags.
  struct Piece : mg::Shape {
    std::optional<mg::Rect> limits;
    bool byTouch = false;
    void onDown(mg::Event&) {
      // Without a touch id the drag follows the pointer, which on a phone is the primary touch.
      if (!byTouch) startDrag(false, limits);
    }
    void onTouch(mg::Event& e) {
      // Passing the id binds the drag to this finger, whether or not it is the primary one.
      if (byTouch) startDrag(false, limits, e.touchId);
    }
    void onUp(mg::Event&) { stopDrag(); }
  };

  std::shared_ptr<Piece> setUpPiece(std::optional<mg::Rect> limits, bool byTouch) {
    auto parent = group("parent", 50, 0);
    auto p = std::make_shared<Piece>();
    p->name = "piece";
    // These are parent coordinates. The parent's shift of 50 makes the tests fail if a drag mixes
    // them up with stage coordinates.
    p->x = p->y = 100;
    p->w = p->h = 100;
    p->limits = limits;
    p->byTouch = byTouch;
    parent->addChild(p);
    stage().addChild(parent);
    p->addEventListener(mg::ev::MouseDown, p.get(), &Piece::onDown);
    p->addEventListener(mg::ev::TouchBegin, p.get(), &Piece::onTouch);
    // The release is heard on the stage because a clamped piece may no longer lie under the
    // pointer when it is let go.
    stage().addEventListener(mg::ev::MouseUp, p.get(), &Piece::onUp);
    return p;
  }
  static void expectAt(const mg::Node& n, double x, double y, const char* when) {
    EXPECT_DOUBLE_EQ(n.x, x) << when;
    EXPECT_DOUBLE_EQ(n.y, y) << when;
  }
};

// The press at stage 170,120 is 120,120 in the parent, so the grab offset is 20,20. The move to
// 200,150 is 150,150 there, less the offset 130,130.
TEST_F(InputDrag, TheNodeFollowsThePointerKeepingTheGrabOffsetWithinItsRectangle) {
  auto p = setUpPiece(mg::Rect{0, 0, 300, 200}, false);
  send(K::MouseDown, 170, 120);  // grabbed 20, 20 from its corner
  send(K::MouseMove, 200, 150);
  expectAt(*p, 130, 130, "moved");
  // Unclamped this would be 500 - 50 - 20 = 430 and 400 - 20 = 380; the rectangle holds it at
  // 300,200.
  send(K::MouseMove, 500, 400);
  expectAt(*p, 300, 200, "clamped at the far corner");
  send(K::MouseMove, 0, -50);
  expectAt(*p, 0, 0, "clamped at the near corner");
  // The release position still counts: 100 - 50 - 20 = 30 and 100 - 20 = 80. The offset is the one
  // from the press, so the earlier clamping leaves no drift.
  send(K::MouseUp, 100, 100);
  expectAt(*p, 30, 80, "released");
  send(K::MouseMove, 300, 300);
  expectAt(*p, 30, 80, "no longer dragged");
  EXPECT_FALSE(Runtime::instance().input().dragging(p.get()));
}

// Touch 4 is the first finger down, so it also raises the mouse press that starts the drag. Finger
// 6 at 400,400 would put the piece at 330,380 if it were followed.
TEST_F(InputDrag, APlainDragOnAPhoneFollowsThePrimaryTouch) {
  reset(mg::DeviceProfile::phone());
  auto p = setUpPiece(std::nullopt, false);
  send(K::TouchBegin, 170, 120, 4);
  send(K::TouchMove, 200, 150, 4);
  expectAt(*p, 130, 130, "moved by the primary touch");
  send(K::TouchBegin, 10, 10, 6);
  send(K::TouchMove, 400, 400, 6);
  expectAt(*p, 130, 130, "a second finger does not drag it");
}

struct TouchDragCase {
  const char* name;
  bool secondFinger;  // the dragging finger comes down while another one is already down
};

void PrintTo(const TouchDragCase& c, std::ostream* os) { *os << c.name; }

class InputTouchDrag : public InputDrag, public ::testing::WithParamInterface<TouchDragCase> {};

// Run with the dragging finger first or second to come down, so the binding to an id is shown to
// hold apart from the primary role.
TEST_P(InputTouchDrag, ADragByOneTouchIdIgnoresOtherTouches) {
  reset(mg::DeviceProfile::phone());
  // The limits are wide enough not to hide a mistake: following the wrong finger to 400,400 would
  // give 330,380, well inside them.
  auto p = setUpPiece(mg::Rect{-1000, -1000, 2000, 2000}, true);
  int other = 1, finger = 2;
  // The other finger lands at 10,10, off the piece, so it cannot start a drag itself.
  if (GetParam().secondFinger) send(K::TouchBegin, 10, 10, other);
  send(K::TouchBegin, 170, 120, finger);
  if (!GetParam().secondFinger) send(K::TouchBegin, 10, 10, other);
  ASSERT_TRUE(Runtime::instance().input().dragging(p.get()));
  send(K::TouchMove, 400, 400, other);
  expectAt(*p, 100, 100, "another finger moved");
  send(K::TouchMove, 200, 150, finger);
  expectAt(*p, 130, 130, "its finger moved");
  // A mouse move carries no touch id and must not steer this drag either; followed, it would put
  // the piece at -70,-20.
  send(K::MouseMove, 0, 0);
  expectAt(*p, 130, 130, "the mouse moved");
}

INSTANTIATE_TEST_SUITE_P(Input, InputTouchDrag,
                         ::testing::Values(TouchDragCase{"FirstFinger", false}, TouchDragCase{"SecondFinger", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An owner is often born at the address of one that died with its registrations still on a
// source (the release build's allocator does it all the time, the sanitizer's never): the dead
// entries must not pass for the new owner's, which would then never run. Placement into one
// storage makes the reuse certain.
TEST_F(Input, AnOwnerAtADeadOwnersAddressGetsRegistrationsOfItsOwn) {
  auto n = group("n");
  // Raw storage runs no destructor by itself, so each Recorder placed here is ended by an explicit
  // call. It needs the alignment of Recorder for the placement to be valid.
  alignas(Recorder) unsigned char storage[sizeof(Recorder)];
  auto* dead = new (storage) Recorder;
  n->addEventListener(mg::ev::Click, dead, &Recorder::on);
  n->addEventListener(mg::ev::EnterFrame, dead, &Recorder::plain);
  dead->~Recorder();

  auto* born = new (storage) Recorder;
  ASSERT_EQ(static_cast<void*>(dead), static_cast<void*>(born));
  EXPECT_FALSE(n->hasEventListener(mg::ev::Click, born, &Recorder::on)) << "the dead owner's entry counts as the new one's";
  // An entry whose owner has died must not count as a listener, even with a new object living at
  // the same address.
  EXPECT_FALSE(n->hasListeners(mg::ev::EnterFrame));
  n->addEventListener(mg::ev::Click, born, &Recorder::on);
  n->addEventListener(mg::ev::EnterFrame, born, &Recorder::plain);
  EXPECT_TRUE(n->hasEventListener(mg::ev::Click, born, &Recorder::on));
  mg::Event e;
  e.type = mg::ev::Click;
  n->dispatchEvent(e);
  // The node n is never added to the stage, yet its per-tick handler runs: being registered is
  // enough.
  Runtime::instance().tick();
  EXPECT_EQ(born->log, (std::vector<std::string>{"click@n<n", "plain"}));

  // Once is still once for the living owner.
  n->addEventListener(mg::ev::Click, born, &Recorder::on);
  born->log.clear();
  n->dispatchEvent(e);
  EXPECT_EQ(born->log, (std::vector<std::string>{"click@n<n"}));
  // Ends the second owner while n still lives, so the last check sees a source that has outlived
  // its listener.
  born->~Recorder();
  EXPECT_FALSE(n->hasListeners(mg::ev::Click));
}

// A registration is identified by source, event type, owner and method together. Changing any one
// of them makes a separate registration.
TEST_F(Input, TheSameHandlerRegisteredTwiceIsOneRegistration) {
  auto n = group("n");
  Recorder a, b;
  n->addEventListener(mg::ev::Click, &a, &Recorder::on);
  n->addEventListener(mg::ev::Click, &a, &Recorder::on);
  n->addEventListener(mg::ev::Click, &a, &Recorder::plain);
  n->addEventListener(mg::ev::Click, &a, &Recorder::plain);
  n->addEventListener(mg::ev::Click, &b, &Recorder::on);  // another owner: another registration
  n->addEventListener(mg::ev::MouseUp, &a, &Recorder::on);
  auto click = [&] {
    mg::Event e;
    e.type = mg::ev::Click;
    n->dispatchEvent(e);
  };
  click();
  EXPECT_EQ(a.log, (std::vector<std::string>{"click@n<n", "plain"}));
  EXPECT_EQ(b.log, (std::vector<std::string>{"click@n<n"}));

  // Removal is by the same identity and takes out only that one.
  n->removeEventListener(mg::ev::Click, &b, &Recorder::other);
  n->removeEventListener(mg::ev::Click, &a, &Recorder::on);
  EXPECT_FALSE(n->hasEventListener(mg::ev::Click, &a, &Recorder::on));
  EXPECT_TRUE(n->hasEventListener(mg::ev::Click, &a, &Recorder::plain));
  EXPECT_TRUE(n->hasEventListener(mg::ev::Click, &b, &Recorder::on));
  EXPECT_TRUE(n->hasEventListener(mg::ev::MouseUp, &a, &Recorder::on));
  a.log.clear();
  b.log.clear();
  click();
  EXPECT_EQ(a.log, (std::vector<std::string>{"plain"}));
  EXPECT_EQ(b.log, (std::vector<std::string>{"click@n<n"}));

  // Recorded registrations: twice is one record too.
  auto holder = group("holder");
  holder->listenOn(n.get(), mg::ev::Click, &a, &Recorder::other);
  holder->listenOn(n.get(), mg::ev::Click, &a, &Recorder::other);
  holder->listenOn(holder.get(), mg::ev::Click, &a, &Recorder::other);
  // The first two calls agree in every part and leave one record. The third has another source,
  // holder itself, and so makes the second.
  EXPECT_EQ(holder->listenersArr.size(), 2u);
  a.log.clear();
  click();
  // The doubled listenOn also left a single handler on n, as "other click" appears once.
  EXPECT_EQ(a.log, (std::vector<std::string>{"plain", "other click"}));
}

TEST_F(Input, HandlersAddedDuringADispatchRunFromTheNextAndRemovedOnesStopAtOnce) {
  auto n = group("n");
  // Its first handler changes the list of the event being dispatched: it adds one handler and
  // removes another that has not had its turn.
  struct Owner : mg::Lifetime {
    mg::Node* n = nullptr;
    std::vector<std::string> log;
    void first() {
      log.push_back("first");
      n->addEventListener(mg::ev::Click, this, &Owner::added);
      n->removeEventListener(mg::ev::Click, this, &Owner::later);
    }
    void later() { log.push_back("later"); }
    void added() { log.push_back("added"); }
  } o;
  o.n = n.get();
  n->addEventListener(mg::ev::Click, &o, &Owner::first);
  n->addEventListener(mg::ev::Click, &o, &Owner::later);
  mg::Event e;
  e.type = mg::ev::Click;
  // The first dispatch skips later, though it was registered when the dispatch began, and does not
  // yet reach added.
  n->dispatchEvent(e);
  EXPECT_EQ(o.log, (std::vector<std::string>{"first"}));
  // Here first adds and removes again, but the repeated add is a duplicate and later is already
  // gone, so added runs once.
  n->dispatchEvent(e);
  EXPECT_EQ(o.log, (std::vector<std::string>{"first", "first", "added"}));
}

// The source n stays outside the removed tree; only the owner of the handler is torn down, as a
// child of the removed node.
TEST_F(Input, AHandlerWhoseOwnerIsTornDownIsNotCalled) {
  auto n = group("n");
  auto owner = group<mg::Node>("owner");
  stage().addChild(owner);
  Recorder r;
  struct Listener : mg::Node {
    Recorder* r = nullptr;
    void on(mg::Event& e) { r->on(e); }
  };
  auto l = std::make_shared<Listener>();
  l->r = &r;
  owner->addChild(l);
  n->addEventListener(mg::ev::Click, l.get(), &Listener::on);
  // The local pointer l keeps the listener in memory, so its silence comes from the teardown and
  // not from its destruction.
  mg::Globals::instance().removeDisplayObject(owner);
  mg::Event e;
  e.type = mg::ev::Click;
  n->dispatchEvent(e);
  EXPECT_TRUE(r.log.empty());
}

// Per-tick handlers.
struct Ticker : mg::Node {
  // Several tickers write to one shared log, which makes the order across nodes visible. Entries
  // carry the owner's name, not that of the node listened on.
  std::vector<std::string>* log = nullptr;
  void h1() { log->push_back(name + ".h1"); }
  void h2() { log->push_back(name + ".h2"); }
  void h3() { log->push_back(name + ".h3"); }
};

TEST_F(Input, PerTickHandlersRunInRegistrationOrder) {
  std::vector<std::string> log;
  auto a = group<Ticker>("a");
  auto b = group<Ticker>("b");
  a->log = b->log = &log;
  stage().addChild(a);
  stage().addChild(b);
  a->addEventListener(mg::ev::EnterFrame, a.get(), &Ticker::h1);
  b->addEventListener(mg::ev::EnterFrame, b.get(), &Ticker::h2);
  a->addEventListener(mg::ev::EnterFrame, a.get(), &Ticker::h3);
  b->addEventListener(mg::ev::EnterFrame, a.get(), &Ticker::h2);  // a's handler on b
  Runtime::instance().tick();
  // The order is that of registration over all nodes, not node by node: b.h2 runs between the two
  // handlers on a.
  EXPECT_EQ(log, (std::vector<std::string>{"a.h1", "b.h2", "a.h3", "a.h2"}));

  // Registering again after a removal puts the handler last.
  a->removeEventListener(mg::ev::EnterFrame, a.get(), &Ticker::h1);
  a->addEventListener(mg::ev::EnterFrame, a.get(), &Ticker::h1);
  log.clear();
  Runtime::instance().tick();
  EXPECT_EQ(log, (std::vector<std::string>{"b.h2", "a.h3", "a.h2", "a.h1"}));

  // A torn-down node's handlers stop, and so do the handlers it owns elsewhere.
  mg::Globals::instance().removeDisplayObject(a);
  log.clear();
  Runtime::instance().tick();
  EXPECT_EQ(log, (std::vector<std::string>{"b.h2"}));
}

TEST_F(Input, APerTickHandlerAddedDuringTheTickRunsFromTheNext) {
  std::vector<std::string> log;
  struct Adder : Ticker {
    void add() {
      log->push_back("add");
      // The cast gives the owner the same class as the method pointer &Ticker::h2, since this is
      // an Adder here.
      addEventListener(mg::ev::EnterFrame, static_cast<Ticker*>(this), &Ticker::h2);
      // The handler takes itself off while it is running. The first tick logs "add" alone, and the
      // second runs only h2.
      removeEventListener(mg::ev::EnterFrame, this, &Adder::add);
    }
  };
  auto a = group<Adder>("a");
  a->log = &log;
  a->addEventListener(mg::ev::EnterFrame, a.get(), &Adder::add);
  Runtime::instance().tick();
  EXPECT_EQ(log, (std::vector<std::string>{"add"}));
  Runtime::instance().tick();
  EXPECT_EQ(log, (std::vector<std::string>{"add", "a.h2"}));
}

}  // namespace

// A handler that tears its target down in the middle of a press or release: the events after it
// go to the stage (a release anywhere still arrives), and no click follows.
struct TearDownCase {
  const char* name;
  const char* event;   // the event whose handler tears the node down
  // Selects the phone profile and touch events with id 0 in place of mouse events with id -1.
  bool phone;
  bool clicks;         // a click follows (on what lies under the torn-down node)
};

class InputTearDown : public Input, public ::testing::WithParamInterface<TearDownCase> {};

// Lives apart from the victim, so the handler's owner survives the teardown that the handler
// causes.
struct Breaker : mg::Lifetime {
  mg::Node* victim = nullptr;
  void tearDown() {
    if (victim) mg::Globals::instance().removeDisplayObject(victim);
    // The pointer does not own the node, which may be gone after the removal. Clearing it turns a
    // second call into a no-op.
    victim = nullptr;
  }
};

TEST_P(InputTearDown, EventsAfterTheTeardownAreSafeAndGoToTheStage) {
  const auto& c = GetParam();
  reset(c.phone ? mg::DeviceProfile::phone() : mg::DeviceProfile::desktop());
  auto parent = group("parent");
  auto child = box("child", 0, 0, 50, 50);
  auto pad = box("pad", 0, 0, 100, 100);
  parent->addChild(pad);
  // Added after pad and so on top of it: the child is hit at 10,10 first, and pad takes its place
  // once it is gone.
  parent->addChild(child);
  stage().addChild(parent);
  Breaker breaker;
  breaker.victim = child.get();
  child->addEventListener(c.event, &breaker, &Breaker::tearDown);
  Recorder r;
  r.listen(stage(), {mg::ev::MouseUp, mg::ev::Click});
  // Watches the node without keeping it alive, and turns false once the node is destroyed.
  mg::NodeRef watched(child.get());
  child.reset();  // the tree holds the only reference

  K down = c.phone ? K::TouchBegin : K::MouseDown;
  K up = c.phone ? K::TouchEnd : K::MouseUp;
  // Brings the pointer onto the child before the press, which raises the MouseOver that the OnOver
  // case acts on.
  send(K::MouseMove, 10, 10);
  send(down, 10, 10, c.phone ? 0 : -1);
  send(up, 10, 10, c.phone ? 0 : -1);
  EXPECT_FALSE(watched) << c.name;
  ASSERT_FALSE(r.log.empty()) << c.name;
  // The stage hears only releases and clicks here, so the first entry must be the release,
  // whichever event removed the child.
  EXPECT_EQ(r.log.front().rfind("mouseUp@", 0), 0u) << c.name;  // the release reached the stage
  bool clicked = false;
  for (auto& l : r.log) clicked |= l.rfind("click@", 0) == 0;
  EXPECT_EQ(clicked, c.clicks) << c.name;
}

// In OnOver the child is gone before the press, so pad gets both press and release and is clicked.
// In the other cases the child was the pressed node and vanishes before a click could follow.
INSTANTIATE_TEST_SUITE_P(Input, InputTearDown,
                         ::testing::Values(TearDownCase{"OnOver", mg::ev::MouseOver, false, true},
                                           TearDownCase{"OnDown", mg::ev::MouseDown, false, false},
                                           TearDownCase{"OnUp", mg::ev::MouseUp, false, false},
                                           TearDownCase{"OnTouchEnd", mg::ev::TouchEnd, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });
