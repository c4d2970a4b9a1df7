/*
 * Runs text commands against the running game and answers each with one line that starts with "ok"
 * or "error". execute splits a line into words and hands them to a command from a table; commands
 * find nodes by path, post input events and tick the runtime so that the game reacts. Queries sit
 * in a second table and turn the state of a node or of the runtime into text, which get returns
 * and which expect and until compare with a wanted value. Time moves on through ticks made here,
 * so a command that waits is also what drives the game. Points given as numbers are in design
 * units and are converted to the stage before they are posted.
 */
#include "platform/automation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/clip.h"
#include "platform/debug_log.h"
#include "platform/input.h"
#include "platform/number_text.h"
#include "platform/runtime.h"
#include "platform/text.h"

namespace mg {

namespace {

// Values within 1e-9 of a whole number print as that number, so 2.9999999999 gives "3" and a
// negative zero gives "0". Others get six significant digits: 1234.5678 gives "1234.57".
std::string fmt(double v) {
  if (std::isfinite(v) && std::fabs(v - std::round(v)) < 1e-9) return std::to_string(static_cast<long long>(std::llround(v)));
  std::ostringstream o;
  o.precision(6);
  o << v;
  return o.str();
}

// Plain decimals only: "0x10", "1e3" or "inf" are refused rather than read in another way.
std::optional<double> number(const std::string& s) { return parseDecimal(s); }

// Puts words back together with single spaces, starting at index `from`; a start past the end
// gives an empty text.
std::string join(const std::vector<std::string>& w, size_t from) {
  std::string s;
  for (size_t i = from; i < w.size(); ++i) {
    if (i > from) s += ' ';
    s += w[i];
  }
  return s;
}

const char* kindName(NodeKind k) {
  switch (k) {
    case NodeKind::Container: return "node";
    case NodeKind::Clip: return "clip";
    case NodeKind::Button: return "button";
    case NodeKind::Text: return "text";
    case NodeKind::Drawing: return "drawing";
    case NodeKind::Bitmap: return "bitmap";
    case NodeKind::Shape: return "shape";
  }
  // Reached by a value outside the cases above; the switch has no default, so a compiler can warn
  // when a new kind is left out.
  return "node";
}

}  // namespace

// Longer than any run needs, and short enough that its ticks and the wall clock stay in range.
constexpr double kMaxDurationMs = 400.0 * 86400000;

// Reads a number with a unit, or, where frames are allowed, a bare whole number of frames.
// Anything negative, malformed or above the limit gives nullopt.
std::optional<double> parseDuration(const std::string& in, double frameMs, bool framesAllowed) {
  // The limit is 400 days, or 34,560,000,000 ms. At 60 ticks a second that is 2,073,600,000 ticks,
  // which still fits the 32-bit int that the wait command casts to.
  auto inRange = [](double ms) -> std::optional<double> {
    if (ms > kMaxDurationMs) return std::nullopt;
    return ms;
  };
  std::string s = in;
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  struct Unit { const char* suffix; double ms; };
  // "ms" must stand before "s": "300ms" also ends in "s", and trying that first would leave
  // "300m", which is not a number.
  static const Unit units[] = {{"ms", 1}, {"s", 1000}, {"m", 60000}, {"h", 3600000}, {"d", 86400000}};
  for (auto& u : units) {
    std::string suf = u.suffix;
    // Asking for more than the suffix keeps a bare "s" from being read as a unit with no number
    // before it.
    if (s.size() > suf.size() && s.compare(s.size() - suf.size(), suf.size(), suf) == 0) {
      auto n = number(s.substr(0, s.size() - suf.size()));
      if (!n || *n < 0) return std::nullopt;
      return inRange(*n * u.ms);
    }
  }
  if (!framesAllowed) return std::nullopt;
  auto n = number(s);
  // Frames are whole, so "2.5" is refused here although "2.5s" is a good duration.
  if (!n || *n < 0 || *n != std::floor(*n)) return std::nullopt;
  return inRange(*n * frameMs);
}

Automation& Automation::instance() {
  static Automation a;
  return a;
}

Automation::Automation() { reset(); }

// Empties the three tables and refills only the runtime's own entries, so queries, shortcuts and
// commands added by the game have to be added again afterwards. The screenshot and window-scale
// hooks are left as they are.
void Automation::reset() {
  queries_.clear();
  shortcuts_.clear();
  commands_.clear();
  addBuiltInQueries();
  addBuiltInCommands();
  ended_ = false;
  pressed_ = false;
}

// Adding a name that is already there replaces its entry, in this table and in the two below.
void Automation::addQuery(const std::string& name, Query q) { queries_[name] = std::move(q); }
// The name is stored with its leading "@", since resolve looks it up in that form.
void Automation::addShortcut(const std::string& name, std::function<Node*()> r) { shortcuts_[name] = std::move(r); }
void Automation::addCommand(const std::string& name, Command c) { commands_[name] = std::move(c); }

// The application root is the stage's first child; until there is one, the stage stands in, so
// callers get a node either way.
Node* Automation::root() const {
  Node& stage = Runtime::instance().stage();
  return stage.numChildren() > 0 ? stage.childAt(0) : &stage;
}

// Turns a path into a node as the tree stands now, or null. Nothing is remembered between calls,
// so a node that was replaced under the same name is found on the next one.
Node* Automation::resolve(const std::string& path) const {
  if (path.empty()) return nullptr;
  std::string rest = path;
  Node* start = nullptr;
  if (path[0] == '@') {
    // "@panel/inner/txt" splits into the shortcut "@panel" and the rest "inner/txt"; without a
    // slash the whole text is the shortcut.
    auto slash = path.find('/');
    std::string sc = path.substr(0, slash);
    auto it = shortcuts_.find(sc);
    if (it == shortcuts_.end()) return nullptr;
    // The shortcut's function runs at each lookup and may itself give null, which the check below
    // catches.
    start = it->second();
    rest = slash == std::string::npos ? "" : path.substr(slash + 1);
  } else {
    // Paths name nodes from the application root's children: "main/start_screen/butt_play".
    start = root();
  }
  if (!start) return nullptr;
  if (rest.empty()) return start;
  Node* n = start->find(rest);
  // A node that is found but no longer alive counts as not there.
  return n && n->alive() ? n : nullptr;
}

std::optional<Point> Automation::center(const std::string& path, std::string& error) const {
  Node* n = resolve(path);
  if (!n) {
    error = "no node " + path;
    return std::nullopt;
  }
  // Bounds are on the stage, the space that pointer events are posted in. A box at 100, 50 of size
  // 40 by 20 gives the point 120, 60.
  Rect b = n->bounds();
  return Point{b.x + b.w / 2, b.y + b.h / 2};
}

std::optional<std::string> Automation::query(const std::string& q, std::string& error) const {
  auto w = splitWords(q);
  if (w.empty()) {
    error = "empty query";
    return std::nullopt;
  }
  const std::string& name = w[0];
  // The remaining words become one argument, so a node name with a space in it can still be asked
  // for.
  std::string arg = w.size() > 1 ? join(w, 1) : "";
  if (auto it = queries_.find(name); it != queries_.end()) return it->second(arg, error);
  // The game's own queries, asked before the game has added them.
  static const std::vector<std::string> gameQueries{"attr",  "info", "store", "playing", "sounds",
                                                    "touch", "film", "slot",  "paused",  "volume"};
  // This list affects the message alone: a query the game has registered was already answered
  // above.
  if (std::find(gameQueries.begin(), gameQueries.end(), name) != gameQueries.end())
    error = name + " is not available yet (nothing provides it in this run)";
  else
    error = "unknown query " + name;
  return std::nullopt;
}

// The runtime's own queries, one row each. The node queries take a path and answer of the node
// it names now.
void Automation::addBuiltInQueries() {
  using NodeAnswer = std::function<std::optional<std::string>(Node& n, const std::string& path, std::string& error)>;
  // Wraps an answer in the checks that node queries share. The node is looked up when the query is
  // asked, not when it is registered, and the answer is copied into the stored function, which
  // outlives this one.
  auto nodeQuery = [this](const std::string& name, NodeAnswer answer) {
    addQuery(name, [this, name, answer](const std::string& path, std::string& error) -> std::optional<std::string> {
      if (path.empty()) {
        error = name + " needs a path";
        return std::nullopt;
      }
      Node* n = resolve(path);
      if (!n) {
        // compare recognises a node that may still come by the words "no node" at the start, so
        // this wording must stay in step with it.
        error = "no node " + path;
        return std::nullopt;
      }
      return answer(*n, path, error);
    });
  };
  // Adapts a plain function of a clip to a node query and refuses nodes of another type.
  auto ofClip = [](std::string (*read)(Clip&)) -> NodeAnswer {
    return [read](Node& n, const std::string& path, std::string& error) -> std::optional<std::string> {
      auto* clip = dynamic_cast<Clip*>(&n);
      if (!clip) {
        error = path + " is not a clip";
        return std::nullopt;
      }
      return read(*clip);
    };
  };
  auto of = [](std::string (*read)(Node&)) -> NodeAnswer {
    return [read](Node& n, const std::string&, std::string&) -> std::optional<std::string> { return read(n); };
  };
  auto box = [](const Rect& b) { return fmt(b.x) + " " + fmt(b.y) + " " + fmt(b.w) + " " + fmt(b.h); };

  // The runtime's own clock, in milliseconds since the start (a soak measures its run by it).
  addQuery("now", [](const std::string&, std::string&) -> std::optional<std::string> { return fmt(Runtime::instance().now()); });
  // Wall-clock milliseconds of the longest pass of the main loop since the last mark.
  addQuery("longest-frame", [](const std::string&, std::string&) -> std::optional<std::string> {
    // Fixed notation keeps small times as plain decimals that compare can read: 0.0000123 gives
    // "0.000", not a form with an exponent.
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(3);
    o << Runtime::instance().passes().longestMs();
    return o.str();
  });
  // A path that names nothing is an answer here, not an error.
  addQuery("exists", [this](const std::string& path, std::string& error) -> std::optional<std::string> {
    if (path.empty()) {
      error = "exists needs a path";
      return std::nullopt;
    }
    return std::string(resolve(path) ? "true" : "false");
  });
  nodeQuery("frame", ofClip([](Clip& c) { return fmt(c.currentFrame()); }));
  nodeQuery("label", ofClip([](Clip& c) { return c.currentLabel(); }));
  nodeQuery("visible", of([](Node& n) { return std::string(n.visibleInTree() ? "true" : "false"); }));
  nodeQuery("alpha", of([](Node& n) { return fmt(n.alpha); }));
  nodeQuery("x", of([](Node& n) { return fmt(n.x); }));
  nodeQuery("y", of([](Node& n) { return fmt(n.y); }));
  nodeQuery("scaleX", of([](Node& n) { return fmt(n.scaleX); }));
  nodeQuery("scaleY", of([](Node& n) { return fmt(n.scaleY); }));
  nodeQuery("rotation", of([](Node& n) { return fmt(n.rotation); }));
  nodeQuery("width", of([](Node& n) { return fmt(n.width()); }));
  nodeQuery("height", of([](Node& n) { return fmt(n.height()); }));
  // On the stage in design units (the game controller's coordinates); a hidden node answers
  // too, since drop targets are hidden guides.
  nodeQuery("bounds", [this, box](Node& n, const std::string&, std::string&) -> std::optional<std::string> {
    return box(n.bounds(designSpace()));
  });
  // In the window's pixels (headless: the screen's), where a tap from outside the game lands: a
  // window drawn at a high pixel density (a browser's CSS pixels) has fewer of them than the stage.
  nodeQuery("screen-bounds", [this, box](Node& n, const std::string&, std::string&) -> std::optional<std::string> {
    // Without the hook, window and stage pixels count as equal. With a factor of 0.5, a box at x
    // 200 and 80 wide answers as 100 and 40.
    double k = windowPixelsPerStagePixel ? windowPixelsPerStagePixel() : 1.0;
    Rect b = n.bounds();
    return box(Rect{b.x * k, b.y * k, b.w * k, b.h * k});
  });
  nodeQuery("text", [](Node& n, const std::string& path, std::string& error) -> std::optional<std::string> {
    if (auto* t = dynamic_cast<Text*>(&n)) return t->text();
    // A clip holding a text field named "txt" answers with it.
    if (auto* t = dynamic_cast<Text*>(n.child("txt"))) return t->text();
    error = path + " is not a text";
    return std::nullopt;
  });
}

// Stops early once the runtime is asked to exit and still answers "ok"; execute then turns that
// into "ok ended".
std::string Automation::waitTicks(int ticks) {
  auto& rt = Runtime::instance();
  for (int i = 0; i < ticks && !rt.exitRequested(); ++i) rt.tick();
  return "ok";
}

// Posts one event without ticking, so the caller must tick before the game can react. Any word
// other than "press" or "move" is a release.
void Automation::pointer(const std::string& what, Point p) {
  auto& in = Runtime::instance().input();
  bool touch = Runtime::instance().device().supportsTouchEvents;
  InputEvent e{InputEvent::Kind::MouseMove};
  e.pos = p;
  if (touch) {
    // One touch id for press, move and release makes them a single finger's gesture.
    e.touchId = 0;
    e.kind = what == "press" ? InputEvent::Kind::TouchBegin
             : what == "move" ? InputEvent::Kind::TouchMove
                              : InputEvent::Kind::TouchEnd;
  } else {
    e.kind = what == "press" ? InputEvent::Kind::MouseDown
             : what == "move" ? InputEvent::Kind::MouseMove
                              : InputEvent::Kind::MouseUp;
  }
  in.post(e);
}

// Serves expect with one look and until with repeated looks. In "until x main/a >= 10 within 5s"
// the query is "x main/a", the wanted value is "10" and the limit is 5000 ms.
std::string Automation::compare(const std::vector<std::string>& w, size_t from, bool until) {
  // QUERY [ARG] OP VALUE [within DURATION]
  static const std::vector<std::string> ops{"==", "!=", "<", ">", "<=", ">="};
  size_t opAt = std::string::npos;
  // The first operator word ends the query, so a query argument cannot hold an operator as a word
  // of its own.
  for (size_t i = from; i < w.size(); ++i)
    if (std::find(ops.begin(), ops.end(), w[i]) != ops.end()) {
      opAt = i;
      break;
    }
  if (opAt == std::string::npos || opAt == from) return "error expected: QUERY OP VALUE";
  std::string q = join(std::vector<std::string>(w.begin() + static_cast<long>(from), w.begin() + static_cast<long>(opAt)), 0);
  const std::string op = w[opAt];
  size_t end = w.size();
  double withinMs = 60000;
  // At least two words must follow the operator. When they are just "within 5s", the wanted value
  // is empty, which lets a script wait for a text to be cleared. For expect these words belong to
  // the value.
  if (until && w.size() >= opAt + 3 && w[w.size() - 2] == "within") {
    auto d = parseDuration(w.back(), Runtime::instance().frameMs(), true);
    if (!d) return "error bad duration " + w.back();
    withinMs = *d;
    end = w.size() - 2;
  }
  std::string want = join(std::vector<std::string>(w.begin() + static_cast<long>(opAt) + 1, w.begin() + static_cast<long>(end)), 0);
  auto holds = [&](const std::string& got) {
    // Both sides must read as numbers to be compared as such, so 10 is above 9 and "5.0" equals
    // "5". Otherwise the texts are compared character by character, where "10" sorts before "9".
    auto a = number(got), b = number(want);
    if (a && b) {
      if (op == "==") return std::fabs(*a - *b) < 1e-6;
      if (op == "!=") return std::fabs(*a - *b) >= 1e-6;
      if (op == "<") return *a < *b;
      if (op == ">") return *a > *b;
      if (op == "<=") return *a <= *b + 1e-9;
      return *a >= *b - 1e-9;
    }
    if (op == "==") return got == want;
    if (op == "!=") return got != want;
    if (op == "<") return got < want;
    if (op == ">") return got > want;
    if (op == "<=") return got <= want;
    return got >= want;
  };
  auto& rt = Runtime::instance();
  // Measured on the runtime's clock, which the ticks below move on, so the limit does not depend
  // on how fast the machine runs.
  double deadline = rt.now() + withinMs;
  while (true) {
    std::string err;
    auto got = query(q, err);
    // A node that does not exist yet may still come: `until` waits for it as for any value.
    bool notYet = !got && until && err.rfind("no node", 0) == 0;
    // Errors that waiting would not cure, such as an unknown query, end the command at once, even
    // for until.
    if (!got && !notYet) return "error " + err;
    if (notYet) {
      if (rt.now() >= deadline || rt.exitRequested())
        return "error " + err + " after " + fmt(withinMs / 1000) + "s";
      rt.tick();
      continue;
    }
    // The value is tested before the deadline, so one that is already right is accepted without a
    // tick, even with a limit of zero.
    if (holds(*got)) return "ok " + *got;
    if (!until) return "error " + q + " is \"" + *got + "\", expected " + op + " " + want;
    if (rt.now() >= deadline || rt.exitRequested())
      return "error " + q + " still \"" + *got + "\" after " + fmt(withinMs / 1000) + "s, expected " + op + " " + want;
    rt.tick();
  }
}

// Runs one line; a blank one does nothing and answers "ok".
std::string Automation::execute(const std::string& line) {
  auto w = splitWords(line);
  if (w.empty()) return "ok";
  auto it = commands_.find(w[0]);
  std::string answer = it != commands_.end() ? it->second(w) : "error unknown command " + w[0];
  // Any command that ticks can let the game ask for its exit. A good answer then becomes "ok
  // ended", even if it carried a value, while an error keeps its text.
  if (Runtime::instance().exitRequested()) {
    ended_ = true;
    if (answer.rfind("ok", 0) == 0) answer = "ok ended";
  }
  return answer;
}

// Fills `p` with a stage point and returns an empty text, or returns the error line and leaves `p`
// alone.
std::string Automation::pointAt(const std::vector<std::string>& w, Point& p) const {
  const std::string& cmd = w[0];
  // One number alone is half a point, not a path.
  if (w.size() == 2 && number(w[1])) return "error " + cmd + " needs a path or x y, not one number";
  if (w.size() == 2) {
    std::string err;
    auto c = center(w[1], err);
    if (!c) return "error " + err;
    p = *c;
  } else if (w.size() == 3 && number(w[1]) && number(w[2])) {
    p = designToStage({*number(w[1]), *number(w[2])});
  } else {
    return "error " + cmd + " needs a path or x y";
  }
  return "";
}

// The runtime's own commands, one row each; each answers its whole line.
void Automation::addBuiltInCommands() {
  using Words = std::vector<std::string>;
  // The commands below capture this reference; it names the runtime object itself, so they can use
  // it after this function has returned.
  auto& rt = Runtime::instance();
  // Press and release each get a tick of their own, so the game handles them as two separate
  // steps.
  auto tapAt = [this](Point p) {
    pointer("press", p);
    waitTicks(1);
    pointer("release", p);
    waitTicks(1);
    return std::string("ok");
  };

  addCommand("wait", [this, &rt](const Words& w) -> std::string {
    if (w.size() != 2) return "error wait needs a duration: frames, 2.5s or 300ms";
    auto ms = parseDuration(w[1], rt.frameMs(), true);
    if (!ms) return "error bad duration " + w[1];
    // A part of a frame counts as a whole one. The small subtraction stops rounding noise from
    // adding a tick: 300 ms at 60 ticks a second stays 18 ticks, even if the division comes out a
    // hair above.
    return waitTicks(static_cast<int>(std::ceil(*ms / rt.frameMs() - 1e-9)));
  });
  addCommand("tap", [this, tapAt](const Words& w) -> std::string {
    if (w.size() != 2) return "error tap needs a path";
    std::string err;
    auto c = center(w[1], err);
    if (!c) return "error " + err;
    // A finger cannot tap what is not shown: saying "ok" for it would report a tap that reached
    // something else, or nothing, as done.
    for (const Node* n = resolve(w[1]); n; n = n->parent())
      if (!n->visible) return "error " + w[1] + " is not shown" + (n->name.empty() ? "" : " (" + n->name + " is hidden)");
    return tapAt(*c);
  });
  addCommand("tap-at", [this, tapAt](const Words& w) -> std::string {
    if (w.size() != 3) return "error tap-at needs x y";
    auto x = number(w[1]), y = number(w[2]);
    if (!x || !y) return "error tap-at needs numbers";
    // A bare point names no node, so unlike tap this makes no check that something is shown there.
    return tapAt(designToStage({*x, *y}));
  });
  // Leaves the pointer down, so that move and release can follow as commands of their own.
  addCommand("press", [this](const Words& w) -> std::string {
    Point p;
    if (std::string err = pointAt(w, p); !err.empty()) return err;
    pointer("press", p);
    waitTicks(1);
    pressed_ = true;
    return "ok";
  });
  addCommand("move", [this](const Words& w) -> std::string {
    Point p;
    if (std::string err = pointAt(w, p); !err.empty()) return err;
    pointer("move", p);
    waitTicks(1);
    return "ok";
  });
  addCommand("release", [this, &rt](const Words&) -> std::string {
    // Takes no point: the pointer goes up at the last position the input knows.
    pointer("release", rt.input().mousePosition());
    waitTicks(1);
    pressed_ = false;
    return "ok";
  });
  addCommand("drag", [this](const Words& w) -> std::string {
    if (w.size() != 3) return "error drag needs a path and a target path";
    std::string err;
    // Both centres are read before the press, so the drag aims at where the target stood then,
    // even if the game moves it meanwhile.
    auto a = center(w[1], err);
    if (!a) return "error " + err;
    auto b = center(w[2], err);
    if (!b) return "error " + err;
    pointer("press", *a);
    waitTicks(1);
    const int steps = 6;
    // Six even moves with a tick after each let the game follow the path. From x 100 to 160 they
    // go to 110, 120 and so on, and the last lands on the target itself.
    for (int i = 1; i <= steps; ++i) {
      pointer("move", {a->x + (b->x - a->x) * i / steps, a->y + (b->y - a->y) * i / steps});
      waitTicks(1);
    }
    pointer("release", *b);
    waitTicks(1);
    return "ok";
  });
  addCommand("key", [this, &rt](const Words& w) -> std::string {
    if (w.size() != 2) return "error key needs back, menu, search or backspace";
    static const std::map<std::string, Key> keys{
        {"back", Key::Back}, {"menu", Key::Menu}, {"search", Key::Search}, {"backspace", Key::Backspace}, {"enter", Key::Enter}};
    auto k = keys.find(w[1]);
    if (k == keys.end()) return "error unknown key " + w[1];
    InputEvent e{InputEvent::Kind::Key};
    e.key = k->second;
    rt.input().post(e);
    waitTicks(1);
    return "ok";
  });
  addCommand("type", [this, &rt](const Words& w) -> std::string {
    if (w.size() < 2) return "error type needs text";
    // Typed text with no field to take it would be lost without a word.
    if (!rt.input().focus()) return "error type needs a focused text field: tap one first";
    InputEvent e{InputEvent::Kind::Text};
    // The words are joined by single spaces and sent as one text event, not key by key.
    e.text = join(w, 1);
    rt.input().post(e);
    waitTicks(1);
    return "ok";
  });
  addCommand("app", [this, &rt](const Words& w) -> std::string {
    if (w.size() != 2) return "error app needs deactivate, activate or exit";
    static const std::map<std::string, InputEvent::Kind> events{{"deactivate", InputEvent::Kind::Deactivate},
                                                                {"activate", InputEvent::Kind::Activate},
                                                                {"exit", InputEvent::Kind::Exit}};
    auto k = events.find(w[1]);
    if (k == events.end()) return "error unknown app event " + w[1];
    rt.input().post(InputEvent{k->second});
    waitTicks(1);
    // The exit event gets its tick before the runtime is told to exit, so the game can respond to
    // it first.
    if (k->second == InputEvent::Kind::Exit) rt.exitApp();
    return "ok";
  });
  addCommand("clock", [&rt](const Words& w) -> std::string {
    if (w.size() != 2) return "error clock needs +DURATION";
    // Frames are not allowed here, so the duration needs a unit. Only the wall clock is moved; the
    // command itself runs no tick.
    auto ms = parseDuration(w[1], rt.frameMs(), false);
    if (!ms) return "error bad duration " + w[1];
    rt.advanceWallClock(*ms);
    return "ok " + std::to_string(rt.wallNow());
  });
  addCommand("get", [this](const Words& w) -> std::string {
    if (w.size() < 2) return "error get needs a query";
    std::string err;
    auto v = query(join(w, 1), err);
    return v ? "ok " + *v : "error " + err;
  });
  addCommand("expect", [this](const Words& w) -> std::string {
    // "logged" as the first word selects the log search, so the comparison does not see a query of
    // that name.
    if (w.size() < 2 || w[1] != "logged") return compare(w, 1, false);
    if (w.size() < 3) return "error expect logged needs the text to look for";
    std::string text = join(w, 2);
    // Text logged before the last mark does not count, so a script marks first, acts, and then
    // looks.
    if (DebugLog::instance().sinceMark().find(text) != std::string::npos) return "ok";
    return "error not logged since the mark: " + text;
  });
  addCommand("until", [this](const Words& w) { return compare(w, 1, true); });
  addCommand("mark", [&rt](const Words& w) -> std::string {
    if (w.size() != 1) return "error mark takes no words after it";
    // Both marks are set together, so "expect logged" and "longest-frame" cover the same stretch
    // of the run.
    DebugLog::instance().mark();
    rt.passes().mark();
    return "ok";
  });
  addCommand("screenshot", [this](const Words& w) -> std::string {
    if (w.size() != 2) return "error screenshot needs a file name";
    // The hook is optional; when set, it returns an empty text on success and otherwise the reason
    // for the failure.
    if (!screenshot) return "error screenshots are not available in this build";
    std::string err = screenshot(w[1]);
    return err.empty() ? "ok " + w[1] : "error " + err;
  });
  addCommand("tree", [this](const Words& w) -> std::string {
    Node* start = w.size() > 1 ? resolve(w[1]) : root();
    if (!start) return "error no node " + (w.size() > 1 ? w[1] : std::string("root"));
    std::string out = "ok";
    // A stack in place of recursion; each entry carries the path to print, which starts from the
    // path that was asked for.
    std::vector<std::pair<Node*, std::string>> stack{{start, w.size() > 1 ? w[1] : start->name}};
    while (!stack.empty()) {
      // This is a copy, so the node and its path stay valid after the entry is popped.
      auto [n, path] = stack.back();
      stack.pop_back();
      out += " | " + path + " " + (n->className.empty() ? kindName(n->kind()) : n->className);
      // A clip without a label prints "-", which keeps the number of words in its entry the same.
      if (auto* c = dynamic_cast<Clip*>(n)) out += " " + std::to_string(c->currentFrame()) + " " + (c->currentLabel().empty() ? "-" : c->currentLabel());
      // This is the node's own flag: a child of a hidden parent can still print "visible", whereas
      // the visible query takes the ancestors into account.
      out += n->visible ? " visible" : " hidden";
      auto& ch = n->children();
      // Children are pushed last to first, so the first one is popped next and the listing keeps
      // their order, each followed by its own descendants.
      for (auto it = ch.rbegin(); it != ch.rend(); ++it)
        stack.push_back({it->get(), path + "/" + ((*it)->name.empty() ? "-" : (*it)->name)});
    }
    return out;
  });
  addCommand("quit", [this](const Words& w) -> std::string {
    if (w.size() != 1) return "error quit takes no words after it";
    // Ends the script's session without asking the runtime to exit.
    ended_ = true;
    return "ok";
  });
}

Node* Automation::designSpace() const {
  // Design units are the coordinates of the game controller ("main"), which the fit scales.
  Node* r = root();
  // Before "main" exists the root stands in, so the bounds query and numeric points work in its
  // coordinates.
  Node* space = r ? r->child("main") : nullptr;
  return space ? space : r;
}

// Applies the fit of the design space: where it doubles sizes and has no offset, the point 100, 50
// becomes 200, 100.
Point Automation::designToStage(Point p) const {
  Node* space = designSpace();
  return space ? space->localToGlobal(p) : p;
}

}  // namespace mg
