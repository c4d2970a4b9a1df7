/*
 * Turns the text attributes of one scene element into flags, numbers and a hint position, and
 * writes them back as text. Numeric reads and flag tests go through looseNumber, and typed writes
 * end in the string form of set. Progress holds just a pugixml handle, so the document must
 * outlive it, and changes stay in memory until that document is saved.
 */
#include "app/progress.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/debug_log.h"

namespace mossglen {

double looseNumber(std::string_view text) {
  auto a = text.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return 0;
  auto b = text.find_last_not_of(" \t\r\n");
  std::string s(text.substr(a, b - a + 1));
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12px" ends short of the text and gives
  // NaN, while " 1.0 " is trimmed first and gives 1.
  if (end != s.c_str() + s.size()) return std::nan("");
  return v;
}

bool looseIsOne(std::string_view text) { return looseNumber(text) == 1; }

std::optional<Attr> attributeNamed(std::string_view n) {
  for (Attr a : kAllAttributes)
    if (n == name(a)) return a;
  return std::nullopt;
}

bool milestonePassed(Attr milestone, const std::function<bool(Attr)>& isDone) {
  if (isDone(milestone)) return true;
  // The lady's apple is a kindness, not a key: the apple can go straight to the stump. Once it
  // lies there, or the ending has played, nothing asks for her film any more.
  if (milestone == Attr::still4_ji_obuolys) return isDone(Attr::still5_apple) || isDone(Attr::end_movie);
  return false;
}

// With the first two milestones done and found_apple not, i is 2 and the result is 3; later
// milestones already done do not raise it.
int hintPoint(const std::function<bool(Attr)>& isDone) {
  for (size_t i = 0; i < kMilestones.size(); ++i)
    if (!milestonePassed(kMilestones[i], isDone)) return static_cast<int>(i) + 1;
  return kLastHintPoint;
}

std::string numberText(double v) {
  // The 1e15 bound keeps the cast within long long; 2.0 gives "2", while 0.5 goes through the
  // stream.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    return std::to_string(static_cast<long long>(v));
  std::ostringstream o;
  o.precision(15);
  o << v;
  return o.str();
}

bool Progress::has(Attr a) const { return bool(node_.attribute(name(a))); }

std::string Progress::text(Attr a) const { return node_.attribute(name(a)).value(); }

bool Progress::done(Attr a) const {
  auto v = node_.attribute(name(a));
  return v && looseIsOne(v.value());
}

double Progress::number(Attr a) const {
  auto v = node_.attribute(name(a));
  if (!v) return 0;
  double n = looseNumber(v.value());
  if (std::isnan(n)) {
    mg::debugLog(std::string("progress ") + name(a) + " is not a number: \"" + v.value() + "\", read as 0");
    return 0;
  }
  return n;
}

int Progress::integer(Attr a) const { return static_cast<int>(std::lround(number(a))); }

void Progress::set(Attr a, const std::string& value) {
  if (!node_) {
    mg::debugLog(std::string("progress ") + name(a) + " not written: no scene element");
    return;
  }
  auto v = node_.attribute(name(a));
  if (!v) v = node_.append_attribute(name(a));
  v.set_value(value.c_str());
}

void Progress::set(Attr a, double value) { set(a, numberText(value)); }

int Progress::hintPoint() const {
  // The qualifier is needed because the member of the same name hides the free function.
  return mossglen::hintPoint([this](Attr m) { return done(m); });
}

}  // namespace mossglen
