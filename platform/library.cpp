/*
 * Turns names into display nodes, using three tables: C++ factories, clip definitions, and
 * drawings with their sizes and files. load fills the drawing tables first, then parses the clip
 * files, gathering errors as it goes instead of stopping at the first. check then compares
 * definitions, drawings and factories with one another, so it needs load (or the adding calls) to
 * have run. createPlacement builds one node from a placement record, going through createClip or
 * createDrawing, which read the same tables. All state sits in the one shared instance and has no
 * lock.
 */
#include "platform/library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <sstream>

#include <pugixml.hpp>

#include "platform/debug_log.h"
#include "platform/files.h"
#include "platform/install_files.h"
#include "platform/text.h"

namespace fs = std::filesystem;

namespace mg {

Library& Library::instance() {
  static Library lib;
  return lib;
}

bool Library::hasClass(const std::string& name) const {
  return factories_.count(name) || defs_.count(name);
}

// Registered factories and the install folder stay, since classes are registered by code and not
// read by load. load does not call this itself: drawings from an earlier load keep their names
// until it is called.
void Library::clear() {
  defs_.clear();
  drawingSizes_.clear();
  drawingPaths_.clear();
}

// A definition already held under the same class name is replaced. def must not be null, because
// its className is the key.
void Library::addDefinition(std::shared_ptr<ClipDef> def) { defs_[def->className] = std::move(def); }

std::shared_ptr<const ClipDef> Library::definition(const std::string& className) const {
  auto it = defs_.find(className);
  return it == defs_.end() ? nullptr : it->second;
}

std::optional<Point> Library::drawingSize(const std::string& name) const {
  auto it = drawingSizes_.find(name);
  if (it == drawingSizes_.end()) return std::nullopt;
  return it->second;
}

// The fallback path is only composed, not looked up, so the file may not exist.
std::string Library::drawingPath(const std::string& name) const {
  if (auto it = drawingPaths_.find(name); it != drawingPaths_.end()) return it->second;
  return installDir_ + "/art/drawings/" + name + ".svg";
}

// Takes exactly seven characters: "#ff8000" gives 0xff8000, while "#fff", an empty string or a
// text with no hex digits after the "#" gives the fallback.
unsigned parseColor(const std::string& s, unsigned fallback) {
  if (s.size() == 7 && s[0] == '#') {
    try {
      return static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
    } catch (...) {
    }
  }
  return fallback;
}

namespace {

// The whole text must be a finite number: "12" passes, "12px" fails because stod used 2 of its 4
// characters, and "inf" fails too. v may have been written even when the result is false, so
// callers must test the result first.
bool toNumber(const std::string& s, double& v) {
  try {
    size_t used = 0;
    v = std::stod(s, &used);
    return used == s.size() && std::isfinite(v);
  } catch (...) {
    return false;
  }
}

}  // namespace

std::optional<Point> Library::readSvgSize(const std::string& path, std::string* why) {
  auto text = Files::read(path);
  if (!text) {
    if (why) *why = "cannot read the file";
    return std::nullopt;
  }
  return svgSize(*text, why);
}

// Width and height count only as a pair; if either is missing or in another unit, both are taken
// from the viewBox instead.
std::optional<Point> Library::svgSize(const std::string& text, std::string* why) {
  auto failed = [&](const std::string& w) -> std::optional<Point> {
    if (why) *why = w;
    return std::nullopt;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
  if (!r) return failed(std::string("not well-formed XML (") + r.description() + " at byte " +
                        std::to_string(r.offset) + ")");
  pugi::xml_node svg = doc.document_element();
  std::string tag = svg.name();
  // The parser keeps a namespace prefix in the tag name, so a root such as "x:svg" is accepted
  // too. The length test demands at least one character before the colon.
  if (tag != "svg" && !(tag.size() > 4 && tag.compare(tag.size() - 4, 4, ":svg") == 0))
    return failed("the outermost element is <" + tag + ">, not <svg>");
  // A length in user units ("120" or "120px"); a percentage or another unit says nothing.
  auto length = [](const char* s, double& v) {
    std::string text = s;
    try {
      size_t used = 0;
      v = std::stod(text, &used);
      std::string unit = text.substr(used);
      return std::isfinite(v) && v > 0 && (unit.empty() || unit == "px");
    } catch (...) {
      return false;
    }
  };
  double w = 0, h = 0;
  // A missing attribute reads as an empty string, on which stod throws, so length answers false
  // and the viewBox gets its turn.
  if (length(svg.attribute("width").value(), w) && length(svg.attribute("height").value(), h)) return Point{w, h};
  std::string vb = svg.attribute("viewBox").value();
  // SVG allows commas or spaces between the numbers, and the stream skips spaces only.
  // "0,0,120,80" becomes "0 0 120 80" and gives 120 by 80; the origin is read but not used.
  std::replace(vb.begin(), vb.end(), ',', ' ');
  std::istringstream in(vb);
  double x0, y0;
  if (in >> x0 >> y0 >> w >> h && std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0) return Point{w, h};
  return failed("no width and height (or viewBox) in the <svg> tag");
}

std::vector<std::string> Library::load(const std::string& installDir) {
  installDir_ = installDir;
  std::vector<std::string> errors;
  // Drawings and classes are named by their file's stem wherever it lies under art/drawings and
  // art/clips: a name is one thing, so a second file of the same name is refused.
  // The install's index names them (a phone's package cannot be listed), and its reader reads them.
  InstallIndex index = InstallIndex::of(installDir);
  // Lives for one load only, so loading again replaces definitions, whereas drawing names are
  // remembered in drawingPaths_ between loads.
  std::map<std::string, std::string> clipFiles;
  for (auto& rel : index.under("art/drawings", ".svg")) {
    fs::path path = fs::path(installDir) / rel;
    std::string name = path.stem().string();
    // The same name at the same path is let through, so that a second load of one folder does not
    // report each drawing as its own duplicate.
    if (auto it = drawingPaths_.find(name); it != drawingPaths_.end() && it->second != path.string()) {
      errors.push_back(path.string() + ":1: drawing name \"" + name + "\" is taken by " + it->second);
      continue;
    }
    drawingPaths_[name] = path.string();
    // Stands when the file gives no text; otherwise svgSize overwrites it with its own reason.
    std::string why = "cannot read the file";
    auto text = readInstallFile(path.string());
    if (auto s = text ? svgSize(*text, &why) : std::nullopt) drawingSizes_[name] = *s;
    else errors.push_back(path.string() + ":1: " + why);
  }
  for (auto& rel : index.under("art/clips", ".clip")) {
    fs::path path = fs::path(installDir) / rel;
    std::string name = path.stem().string();
    if (auto it = clipFiles.find(name); it != clipFiles.end()) {
      errors.push_back(path.string() + ":1: clip class \"" + name + "\" is taken by " + it->second);
      continue;
    }
    clipFiles[name] = path.string();
    auto text = readInstallFile(path.string());
    if (!text) errors.push_back(path.string() + ":1: cannot read the file");
    // An unreadable file is parsed as empty text and still added, after its error has been told.
    addDefinition(parse(name, text.value_or(""), path.string(), errors));
  }
  return errors;
}

std::vector<std::string> Library::check() const {
  std::vector<std::string> errors;
  for (auto& [name, def] : defs_) {
    for (auto& p : def->placements) {
      std::string where = def->file + ":" + std::to_string(p.line) + ": ";
      if (p.kind == "clip" && !hasClass(p.ref)) errors.push_back(where + "unknown class \"" + p.ref + "\"");
      // A button may do without a drawing, so its empty ref is no error. Drawings are looked up by
      // size, so one whose size could not be read is reported here as unknown as well.
      if ((p.kind == "drawing" || (p.kind == "button" && !p.ref.empty())) && !drawingSizes_.count(p.ref))
        errors.push_back(where + "unknown drawing \"" + p.ref + "\"");
    }
  }
  // A class that places itself, directly or through other classes, cannot be built.
  for (auto& e : cycles()) errors.push_back(e);
  // Labels that the code of each class names must be in its file, and its numbered cues within
  // the file's frames (a cue past the last frame never runs).
  for (auto& [name, factory] : factories_) {
    // Builds a real clip of each registered class just to ask what it uses, so class constructors
    // run during a check.
    auto clip = factory();
    auto def = definition(name);
    // A class without a file counts as having one frame: a cue at frame 1 passes, one at frame 2
    // is reported.
    int frames = def ? def->frames : 1;
    for (int f : clip->framesUsed())
      if (f < 1 || f > frames)
        errors.push_back((def ? def->file : (fs::path(installDir_) / "art" / "clips" / (name + ".clip")).string()) +
                         ":1: class " + name + " has a cue at frame " + std::to_string(f) + ", past its last frame " +
                         std::to_string(frames));
    for (auto& l : clip->labelsUsed()) {
      if (!def || !def->labels.count(l))
        errors.push_back((def ? def->file : (fs::path(installDir_) / "art" / "clips" / (name + ".clip")).string()) +
                         ":1: class " + name +
                         " uses label \"" + l + "\" that the file lacks");
    }
  }
  return errors;
}

std::vector<std::string> Library::cycles() const {
  // Depth-first over "places a clip of", without recursion; each cycle is told once, at the
  // placement that closes it.
  std::vector<std::string> errors;
  std::map<std::string, int> state;  // 1: on the current path, 2: done
  for (auto& [start, startDef] : defs_) {
    if (state[start]) continue;
    // next is the placement to look at when the walk comes back to this class.
    struct Step { std::string cls; size_t next; };
    std::vector<Step> path{{start, 0}};
    state[start] = 1;
    while (!path.empty()) {
      Step& top = path.back();
      auto def = definition(top.cls);
      if (!def || top.next >= def->placements.size()) {
        state[top.cls] = 2;
        path.pop_back();
        continue;
      }
      // next moves on before anything is pushed, because push_back may move the steps and leave
      // top dangling.
      const Placement& p = def->placements[top.next++];
      if (p.kind != "clip") continue;
      int s = state[p.ref];
      if (s == 1) {
        std::string chain;
        bool on = false;
        // The chain starts where the repeated class stands on the path. With A, B, C on the path
        // and C placing B, it reads "B -> C -> B" and leaves out A, which merely leads there.
        for (auto& step : path) {
          on = on || step.cls == p.ref;
          if (on) chain += step.cls + " -> ";
        }
        errors.push_back(def->file + ":" + std::to_string(p.line) + ": class \"" + p.ref +
                         "\" places itself (" + chain + p.ref + ")");
      } else if (s == 0 && definition(p.ref)) {
        // Classes already done are not walked again, and a name without a definition has no
        // placements to follow.
        state[p.ref] = 1;
        path.push_back({p.ref, 0});
      }
    }
  }
  return errors;
}

std::shared_ptr<Clip> Library::createClip(const std::string& className) const {
  std::shared_ptr<Clip> c;
  if (auto it = factories_.find(className); it != factories_.end()) c = it->second();
  else c = std::make_shared<Clip>();
  if (auto def = definition(className)) c->setDefinition(def);
  else if (!factories_.count(className)) debugLog("unknown clip class \"" + className + "\"");
  // A C++ class that has set a name of its own keeps it.
  if (c->className == "Clip") c->className = className;
  return c;
}

std::shared_ptr<Drawing> Library::createDrawing(const std::string& drawing) const {
  auto d = std::make_shared<Drawing>();
  d->className = "drawing";
  d->drawing = drawing;
  if (auto it = drawingSizes_.find(drawing); it != drawingSizes_.end()) {
    d->w = it->second.x;
    d->h = it->second.y;
  } else {
    // A drawing of unknown size gets a 100 by 100 box, so its node still has an extent.
    d->w = d->h = 100;
  }
  return d;
}

// Sets the node's content, input flags, pivot and name, but no position, scale or rotation from
// the placement.
NodePtr Library::createPlacement(const Placement& p) const {
  // A missing or malformed number quietly gives the fallback.
  auto num = [&](const char* key, double fallback) {
    auto it = p.attrs.find(key);
    double v;
    return it != p.attrs.end() && toNumber(it->second, v) ? v : fallback;
  };
  auto str = [&](const char* key, const std::string& fallback = "") {
    auto it = p.attrs.find(key);
    return it == p.attrs.end() ? fallback : it->second;
  };
  NodePtr n;
  if (p.kind == "clip") {
    n = createClip(p.ref);
  } else if (p.kind == "drawing") {
    auto d = createDrawing(p.ref);
    if (p.attrs.count("w")) d->w = num("w", d->w);
    if (p.attrs.count("h")) d->h = num("h", d->h);
    n = d;
  } else if (p.kind == "shape") {
    auto s = std::make_shared<Shape>();
    s->className = "shape";
    s->w = num("w", 0);
    s->h = num("h", 0);
    s->form = str("form") == "ellipse" ? Shape::Form::Ellipse : Shape::Form::Rect;
    s->fill = parseColor(str("fill"), 0);
    s->fillAlpha = num("fillAlpha", 1);
    s->stroke = parseColor(str("stroke"), 0);
    s->strokeWidth = num("strokeWidth", 0);
    s->cornerRadius = num("radius", 0);
    n = s;
  } else if (p.kind == "text") {
    auto t = std::make_shared<Text>();
    t->className = "text";
    t->boxW = num("w", 100);
    t->boxH = num("h", 30);
    t->size = num("size", 24);
    t->color = parseColor(str("color"), 0);
    auto a = str("align");
    t->align = a == "center" ? TextAlign::Center : a == "right" ? TextAlign::Right : TextAlign::Left;
    t->autoSize = str("autoSize") == "1";
    t->wordWrap = str("wrap") == "1";
    t->editable = str("editable") == "1";
    // Clamped before the cast, since converting a double outside int's range is undefined: -5
    // becomes 0 and 1e9 becomes 100000.
    t->maxChars = static_cast<int>(std::clamp(num("maxChars", 0), 0.0, 100000.0));
    t->setText(str("text"), str("bold") == "1");
    n = t;
  } else if (p.kind == "button") {
    auto b = std::make_shared<Button>();
    b->className = "button";
    // The drawing is a child, and a Button has mouseChildren off, so input goes to the button
    // itself.
    if (!p.ref.empty()) b->addChild(createDrawing(p.ref));
    n = b;
  } else {
    // An unrecognised kind gives an empty node, not null.
    n = std::make_shared<Node>();
  }
  // hitW decides whether there is a hit area at all; the other three default to 0, so hitW without
  // hitH makes a rectangle of no height.
  if (p.attrs.count("hitW"))
    n->hitArea = Rect{num("hitX", 0), num("hitY", 0), num("hitW", 0), num("hitH", 0)};
  // Only "0" changes the flag; any other value leaves the node's own default.
  if (str("mouseEnabled") == "0") n->mouseEnabled = false;
  if (str("mouseChildren") == "0") n->mouseChildren = false;
  if (p.pivot) {
    n->pivotX = p.pivot->x;
    n->pivotY = p.pivot->y;
  }
  n->name = p.instance;
  return n;
}

}  // namespace mg
