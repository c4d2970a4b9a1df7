// The grammar of clip library files (docs/art.md): the one parser of them, strict, used by the
// game's loader and by tools/check-art alike. Every problem is an error "file:line: why".
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "platform/ease.h"
#include "platform/library.h"
#include "platform/words.h"

namespace mg {

namespace {

// Turns the text of a clip library file into a ClipDef, one line at a time, and collects every
// problem as an error instead of halting at the first. Library::parse splits each line into words
// and branches on the first one; place and key lines hand their name=value words to readWords,
// which passes each to readWord. That looks the name up in the rule tables, has checkValue test
// the value, and only then stores it in the pose or the placement. Checks that depend on the frame
// count wait until all lines are read, since the frames line may stand anywhere.
enum class Value { Number, Whole, Flag, Colour, Choice, Pivot, Text };

// What a value must look like; choices is read for Value::Choice alone, so the other rows leave it
// out.
struct WordRule {
  Value value;
  std::vector<std::string> choices = {};
};

using Rules = std::map<std::string, WordRule>;

// Words that a place line and a key line both accept. The table is built on the first call and
// lives until the program ends, which matters because readWord holds pointers to its rows.
const Rules& poseWords() {
  static const Rules r{
      {"x", {Value::Number}},      {"y", {Value::Number}},      {"rotation", {Value::Number}},
      {"scaleX", {Value::Number}}, {"scaleY", {Value::Number}}, {"scale", {Value::Number}},
      {"alpha", {Value::Number}},  {"visible", {Value::Flag}},
  };
  return r;
}

// Words accepted on a place line of whatever kind, but not on a key. The pivot ends up in
// Placement::pivot, the others in attrs.
const Rules& inputWords() {
  static const Rules r{
      {"mouseEnabled", {Value::Flag}}, {"mouseChildren", {Value::Flag}}, {"hitX", {Value::Number}},
      {"hitY", {Value::Number}},       {"hitW", {Value::Number}},        {"hitH", {Value::Number}},
      {"pivot", {Value::Pivot}},
  };
  return r;
}

// Extra words per placement kind. The keys of this map are also the list of valid kinds that parse
// checks against, so a kind without words of its own still needs an empty row here.
const std::map<std::string, Rules>& kindWords() {
  static const std::map<std::string, Rules> r{
      {"clip", {}},
      {"node", {}},
      {"button", {}},
      {"drawing", {{"w", {Value::Number}}, {"h", {Value::Number}}}},
      {"shape",
       {{"w", {Value::Number}},
        {"h", {Value::Number}},
        {"fill", {Value::Colour}},
        {"fillAlpha", {Value::Number}},
        {"stroke", {Value::Colour}},
        {"strokeWidth", {Value::Number}},
        {"radius", {Value::Number}},
        {"form", {Value::Choice, {"rect", "ellipse"}}}}},
      {"text",
       {{"w", {Value::Number}},
        {"h", {Value::Number}},
        {"size", {Value::Number}},
        {"color", {Value::Colour}},
        {"align", {Value::Choice, {"left", "center", "right"}}},
        {"bold", {Value::Flag}},
        {"autoSize", {Value::Flag}},
        {"wrap", {Value::Flag}},
        {"editable", {Value::Flag}},
        {"maxChars", {Value::Whole}},
        {"text", {Value::Text}}}},
  };
  return r;
}

// Numbers of clip files stay far inside what drawing them can take (design units, degrees,
// scales): a value like 1e300 would overflow where the renderer turns it into pixels or counts.
constexpr double kMaxClipNumber = 1e6;
// Spells out kMaxClipNumber for the error messages; the two must be changed together.
const char* kRangeText = "at most 1000000 either way";
constexpr int kMaxFrames = 1000000;
// The limit itself is allowed: 1000000 and -1000000 pass, 1000000.5 does not.
bool inRange(double v) { return std::fabs(v) <= kMaxClipNumber; }

// A decimal number: an optional sign, digits with at most one point, an optional exponent
// ("12", "-3.5", ".25", "2e3"); no hex, no "inf" or "nan".
bool plainNumber(const std::string& s, double& v) {
  // The scan must end exactly at the end of the string, so trailing text is refused. "1.2.3" stops
  // at its second point with i at 3 of 5 and fails; "-" and "." fail because no digit was seen.
  size_t i = 0, n = s.size();
  if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < n && ((s[i] >= '0' && s[i] <= '9') || (s[i] == '.' && !point)); ++i) {
    if (s[i] == '.') point = true;
    else digits = true;
  }
  // Plain decimals only, as the art notes say: no exponent (1e2), no other base (0x10).
  if (!digits || i != n || n > 40) return false;
  std::istringstream in(s);
  // The classic locale keeps '.' as the decimal point even if the program's global locale uses a
  // comma.
  in.imbue(std::locale::classic());
  in >> v;
  return !in.fail() && std::isfinite(v);
}

// A frame or count: decimal digits only, within an int.
bool wholeNumber(const std::string& s, int& v) {
  // Nine digits at most: 999999999 fits a 32-bit int, so stoi cannot throw out_of_range. A sign is
  // refused too, but 0 passes, so callers that need 1 or more test that themselves.
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  v = std::stoi(s);
  return true;
}

bool colour(const std::string& s) {
  return s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

std::string join(const std::vector<std::string>& v, const char* sep) {
  std::string out;
  for (auto& s : v) out += (out.empty() ? "" : sep) + s;
  return out;
}

// Checks one name=value against its rule; "" or why not.
std::string checkValue(const std::string& name, const std::string& value, const WordRule& rule) {
  double d = 0;
  int n = 0;
  // Each case answers an empty string for a good value. Parsed numbers are thrown away here;
  // readWord parses again what it stores.
  switch (rule.value) {
    case Value::Number:
      if (!plainNumber(value, d)) return "\"" + name + "\" needs a number, got \"" + value + "\"";
      return inRange(d) ? "" : "\"" + name + "\" is out of range (" + kRangeText + "), got \"" + value + "\"";
    case Value::Whole:
      if (!wholeNumber(value, n)) return "\"" + name + "\" needs a whole number, got \"" + value + "\"";
      // wholeNumber lets nine digits through, so the range is a second test: maxChars=5000000 is a
      // whole number but is refused here.
      return inRange(n) ? "" : "\"" + name + "\" is out of range (" + kRangeText + "), got \"" + value + "\"";
    case Value::Flag:
      return value == "0" || value == "1" ? "" : "\"" + name + "\" is 0 or 1, got \"" + value + "\"";
    case Value::Colour:
      return colour(value) ? "" : "\"" + name + "\" needs a colour #rrggbb, got \"" + value + "\"";
    case Value::Choice:
      return std::find(rule.choices.begin(), rule.choices.end(), value) != rule.choices.end()
                 ? ""
                 : "\"" + name + "\" is one of " + join(rule.choices, "|") + ", got \"" + value + "\"";
    case Value::Pivot: {
      // Splits at the first comma. "1,2,3" leaves "2,3" as the second part, which plainNumber
      // refuses because of the comma in it.
      auto comma = value.find(',');
      double px, py;
      return comma != std::string::npos && plainNumber(value.substr(0, comma), px) &&
                     plainNumber(value.substr(comma + 1), py) && inRange(px) && inRange(py)
                 ? ""
                 : "\"pivot\" needs X,Y (" + std::string(kRangeText) + "), got \"" + value + "\"";
    }
    case Value::Text:
      return "";
  }
  return "";
}

// Reads one name=value word into the pose (and, on a place line, attrs and pivot); "" or why not.
std::string readWord(const std::string& word, const std::string* kind, std::set<std::string>& seen, KeyPose& k,
                     Placement* p) {
  // The first '=' divides the word, so text=a=b gives the name "text" and the value "a=b". An
  // empty value gets past this point and is left to the rule: text= is fine, x= is not a number.
  auto eq = word.find('=');
  if (eq == std::string::npos || eq == 0) return "expected name=value, got \"" + word + "\"";
  std::string name = word.substr(0, eq), value = word.substr(eq + 1);
  // The name is recorded before its value is checked, so a repeated name is reported even when the
  // first use was wrong.
  if (!seen.insert(name).second) return "\"" + name + "\" given twice";
  const WordRule* rule = nullptr;
  if (auto it = poseWords().find(name); it != poseWords().end()) rule = &it->second;
  // A null kind means a key line. Such a line gets pose words and ease only, which is why the
  // pivot and attrs branches below are not reached without a placement.
  if (!kind) {
    if (name == "ease") {
      // A null result stands for an unknown name, since a null ease in a KeyPose already means a
      // straight line.
      k.ease = ease::named(value);
      if (k.ease) return "";
      std::vector<std::string> all(ease::names().begin(), ease::names().end());
      return "unknown ease \"" + value + "\" (one of " + join(all, " ") + ")";
    }
    if (!rule) return "a key pose has no \"" + name + "\" (only x y rotation scaleX scaleY scale alpha visible ease)";
  } else {
    if (name == "ease") return "ease belongs on a key (it eases the segment that ends there)";
    if (!rule)
      if (auto it = inputWords().find(name); it != inputWords().end()) rule = &it->second;
    if (!rule) {
      // at() throws for an unknown kind, so the caller must have checked the kind against
      // kindWords() first, as parse does.
      auto& kw = kindWords().at(*kind);
      if (auto it = kw.find(name); it != kw.end()) rule = &it->second;
    }
    if (!rule) return "a " + *kind + " placement has no \"" + name + "\"";
  }
  if (auto why = checkValue(name, value, *rule); !why.empty()) return why;
  double v = 0;
  // Fails harmlessly for colours, choices and text; v is used only by the pose words, whose values
  // have passed checkValue as numbers by now.
  plainNumber(value, v);
  // Words apply in the order written. "scale=2 scaleX=3" gives scaleX 3 and scaleY 2, while
  // "scaleX=3 scale=2" gives 2 for both.
  if (name == "x") k.x = v;
  else if (name == "y") k.y = v;
  else if (name == "rotation") k.rotation = v;
  else if (name == "scaleX") k.scaleX = v;
  else if (name == "scaleY") k.scaleY = v;
  else if (name == "scale") k.scaleX = k.scaleY = v;
  else if (name == "alpha") k.alpha = v;
  else if (name == "visible") k.visible = value == "1";
  else if (name == "pivot") {
    auto comma = value.find(',');
    double px = 0, py = 0;
    plainNumber(value.substr(0, comma), px);
    plainNumber(value.substr(comma + 1), py);
    p->pivot = Point{px, py};
  } else if (p) {
    // Attributes stay as the text from the file; this parser checks their form but does not
    // convert them.
    p->attrs[name] = value;
  }
  return "";
}

// Reads name=value words from `from` on into a key pose (and, on a place line, attrs and pivot).
// Returns every problem of the words (none: the line is good).
std::vector<std::string> readWords(const std::vector<std::string>& w, size_t from, const std::string* kind,
                                   KeyPose& k, Placement* p) {
  // Goes through all the words even after a bad one, so one run reports everything wrong with the
  // line. The caller drops the line if the list is not empty.
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (size_t i = from; i < w.size(); ++i) {
    std::string why = readWord(w[i], kind, seen, k, p);
    if (!why.empty()) problems.push_back(why);
  }
  if (p && (seen.count("hitX") || seen.count("hitY") || seen.count("hitW") || seen.count("hitH")) &&
      !(seen.count("hitW") && seen.count("hitH")))
    problems.push_back("a hit area needs hitW and hitH (hitX and hitY default to 0)");
  return problems;
}

}  // namespace

// Always returns a definition, even when lines were refused, so callers must look at errors to
// know whether it is complete. Errors are appended, and what the list held before stays. Without a
// frames line the clip has one frame.
std::shared_ptr<ClipDef> Library::parse(const std::string& className, const std::string& text,
                                        const std::string& file, std::vector<std::string>& errors) {
  auto def = std::make_shared<ClipDef>();
  def->className = className;
  def->file = file;
  std::istringstream in(text);
  std::string line;
  // Lines count from 1, so framesLine at 0 means that no frames line has been accepted yet.
  int lineNo = 0, framesLine = 0;
  std::map<std::string, int> labelLines;
  std::map<int, int> stopLines;
  // With no `at`, the error names the line being read. The checks after the loop must pass the
  // line they kept, because lineNo then stands at the last line of the file.
  auto fail = [&](const std::string& why, int at = 0) {
    errors.push_back(file + ":" + std::to_string(at ? at : lineNo) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // A line whose first mark is '#' is a comment ('#' inside a line is a colour).
    auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line[first] == '#') continue;
    Words words = tokenize(line);
    if (words.unclosedQuote) {
      fail("a double quote is not closed");
      continue;
    }
    const auto& w = words.words;
    if (w.empty()) continue;
    const std::string& cmd = w[0];
    if (cmd == "frames") {
      int frames = 0;
      const std::string given = w.size() == 2 ? w[1] : "";
      // Separates text that is no count from a count that is too large: "2.5" fails here, while
      // "99999999999" is all digits and gets the range message instead.
      const bool digits = !given.empty() && given.find_first_not_of("0123456789") == std::string::npos;
      if (!digits) fail("frames needs a whole count of 1 or more, got \"" + given + "\"");
      else if (!wholeNumber(given, frames) || frames > kMaxFrames)
        fail("frames is out of range (at most " + std::to_string(kMaxFrames) + "), got \"" + given + "\"");
      else if (frames < 1) fail("frames needs a count of 1 or more");
      else if (framesLine) fail("frames given twice (first on line " + std::to_string(framesLine) + ")");
      else {
        def->frames = frames;
        framesLine = lineNo;
      }
    } else if (cmd == "label") {
      int f = 0;
      // Frames start at 1, and Clip::labelFrame answers 0 for an unknown label, so a label on
      // frame 0 could not be told from a missing one.
      if (w.size() != 3 || !wholeNumber(w[2], f) || f < 1) {
        fail("label needs a name and a frame");
        continue;
      }
      if (def->labels.count(w[1])) {
        fail("duplicate label \"" + w[1] + "\" (first on line " + std::to_string(labelLines[w[1]]) + ")");
        continue;
      }
      bool clash = false;
      // One label per frame: Clip::frameLabel returns a single name for a frame, so a second one
      // there would never be reported.
      for (auto& [l, lf] : def->labels)
        if (lf == f) {
          fail("labels \"" + l + "\" and \"" + w[1] + "\" name the same frame");
          clash = true;
        }
      if (clash) continue;
      def->labels[w[1]] = f;
      labelLines[w[1]] = lineNo;
    } else if (cmd == "stop") {
      int f = 0;
      if (w.size() != 2 || !wholeNumber(w[1], f) || f < 1) {
        fail("stop needs a frame");
        continue;
      }
      // Only the first stop line for a frame is remembered, and the check after the loop names
      // that line.
      if (!def->stops.insert(f).second) fail("stop " + w[1] + " given twice");
      else stopLines[f] = lineNo;
    } else if (cmd == "hit") {
      double v[4];
      if (w.size() != 5 || !plainNumber(w[1], v[0]) || !plainNumber(w[2], v[1]) || !plainNumber(w[3], v[2]) ||
          !plainNumber(w[4], v[3]) || !inRange(v[0]) || !inRange(v[1]) || !inRange(v[2]) || !inRange(v[3])) {
        fail(std::string("hit needs x y width height (") + kRangeText + ")");
        continue;
      }
      // A later hit line replaces the rectangle of an earlier one.
      def->hitArea = Rect{v[0], v[1], v[2], v[3]};
    } else if (cmd == "place") {
      // place INSTANCE KIND REF FIRST LAST [name=value ...]
      Placement p;
      p.line = lineNo;
      if (w.size() < 6 || !wholeNumber(w[4], p.first) || !wholeNumber(w[5], p.last)) {
        fail("place needs: instance kind ref first last [name=value ...]");
        continue;
      }
      // "-" holds the place of an empty name, because the words of this line are read by position.
      p.instance = w[1] == "-" ? "" : w[1];
      p.kind = w[2];
      p.ref = w[3] == "-" ? "" : w[3];
      if (!kindWords().count(p.kind)) {
        fail("unknown kind \"" + p.kind + "\" (one of button clip drawing node shape text)");
        continue;
      }
      if ((p.kind == "clip" || p.kind == "drawing") && p.ref.empty()) {
        fail("a " + p.kind + " placement needs a name");
        continue;
      }
      if ((p.kind == "shape" || p.kind == "text" || p.kind == "node") && !p.ref.empty()) {
        fail("a " + p.kind + " placement takes \"-\" where the name goes, got \"" + p.ref + "\"");
        continue;
      }
      KeyPose k;
      // The place line's own pose is the first key and sits on the placement's first frame;
      // Clip::applyPose counts on that for fields that only later keys set.
      k.frame = p.first;
      if (auto problems = readWords(w, 6, &p.kind, k, &p); !problems.empty()) {
        for (auto& why : problems) fail(why);
        continue;
      }
      p.keys.push_back(k);
      if (!p.instance.empty())
        // The same name may be used again on frames that do not overlap.
        for (auto& o : def->placements)
          if (o.instance == p.instance && o.first <= p.last && p.first <= o.last)
            fail("duplicate instance name \"" + p.instance + "\" (line " + std::to_string(o.line) + ")");
      // File order matters: Clip tracks its live children by index in this list and puts later
      // placements above earlier ones.
      def->placements.push_back(std::move(p));
    } else if (cmd == "key") {
      // key FRAME name=value ...: a key pose of the placement above.
      int f = 0;
      if (def->placements.empty()) {
        fail("key without a placement above it");
        continue;
      }
      // A key belongs to the last accepted placement, so key lines must follow their place line
      // before the next one.
      auto& p = def->placements.back();
      if (w.size() < 3 || !wholeNumber(w[1], f)) {
        fail("key needs a frame and name=value pairs");
        continue;
      }
      if (f < p.first || f > p.last) {
        fail("key frame " + w[1] + " outside the placement's frames " + std::to_string(p.first) + "-" +
             std::to_string(p.last));
        continue;
      }
      // keys[0] is the place line's pose; each later key line has a frame of its own.
      if (std::any_of(p.keys.begin() + 1, p.keys.end(), [&](const KeyPose& o) { return o.frame == f; })) {
        fail("a second key on frame " + w[1] + " of this placement");
        continue;
      }
      KeyPose k;
      k.frame = f;
      if (auto problems = readWords(w, 2, nullptr, k, nullptr); !problems.empty()) {
        for (auto& why : problems) fail(why);
        continue;
      }
      p.keys.push_back(k);
      // Key lines may come in any frame order. The sort must be stable: a key on the placement's
      // first frame shares it with keys[0] and has to stay behind it, because applyPose lets the
      // later of two equal frames win. With x=0 on the place line and x=5 on such a key, the child
      // starts at 5.
      std::stable_sort(p.keys.begin(), p.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
    } else {
      fail("unknown line \"" + cmd + "\" (lines are frames, label, stop, hit, place, key or # comments)");
    }
  }
  for (auto& [l, f] : def->labels)
    if (f > def->frames)
      fail("label \"" + l + "\" on frame " + std::to_string(f) + " beyond the last frame " +
               std::to_string(def->frames),
           labelLines[l]);
  for (auto& [f, at] : stopLines)
    if (f > def->frames)
      fail("stop on frame " + std::to_string(f) + " beyond the last frame " + std::to_string(def->frames), at);
  // Also catches first frame 0 and reversed spans, which wholeNumber lets through. Keys need no
  // check of their own here, since each was held within its placement's span.
  for (auto& p : def->placements)
    if (p.first < 1 || p.last < p.first || p.last > def->frames)
      fail("placement \"" + p.instance + "\" frames " + std::to_string(p.first) + "-" + std::to_string(p.last) +
               " outside 1-" + std::to_string(def->frames),
           p.line);
  return def;
}

}  // namespace mg
