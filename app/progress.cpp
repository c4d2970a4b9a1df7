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
  if (end != s.c_str() + s.size()) return std::nan("");
  return v;
}

bool looseIsOne(std::string_view text) { return looseNumber(text) == 1; }

int hintPoint(const std::function<bool(const char*)>& isDone) {
  for (size_t i = 0; i < kMilestones.size(); ++i)
    if (!isDone(kMilestones[i])) return static_cast<int>(i) + 1;
  return kLastHintPoint;
}

std::string numberText(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    return std::to_string(static_cast<long long>(v));
  std::ostringstream o;
  o.precision(15);
  o << v;
  return o.str();
}

bool Progress::has(const char* name) const { return bool(node_.attribute(name)); }

std::string Progress::text(const char* name) const { return node_.attribute(name).value(); }

bool Progress::done(const char* name) const {
  auto a = node_.attribute(name);
  return a && looseIsOne(a.value());
}

double Progress::number(const char* name) const {
  auto a = node_.attribute(name);
  if (!a) return 0;
  double v = looseNumber(a.value());
  if (std::isnan(v)) {
    mg::debugLog(std::string("progress ") + name + " is not a number: \"" + a.value() + "\", read as 0");
    return 0;
  }
  return v;
}

int Progress::integer(const char* name) const { return static_cast<int>(std::lround(number(name))); }

void Progress::set(const char* name, const std::string& value) {
  if (!node_) {
    mg::debugLog(std::string("progress ") + name + " not written: no scene element");
    return;
  }
  auto a = node_.attribute(name);
  if (!a) a = node_.append_attribute(name);
  a.set_value(value.c_str());
}

void Progress::set(const char* name, double value) { set(name, numberText(value)); }

int Progress::hintPoint() const {
  return mossglen::hintPoint([this](const char* m) { return done(m); });
}

}  // namespace mossglen
