// A thing won goes into the bag where a child can see it go: a picture of it flies from where it
// was to the inventory's bag button, shrinking on the way, and the bag gives a little bounce as it
// lands. Drawn over the bars; takes no taps; nothing but the picture (the count is the caller's).
#pragma once
#include <string>

#include "platform/node.h"

namespace mossglen {

// The flight's length; the bag bounces at its end.
inline constexpr double kIntoBagSeconds = 0.8;

// Flies the drawing `drawing` ("item_apple") from the centre of `from` into the bag of the chapter
// that `from` is in. Returns the flying picture (empty when there is no chapter or no bag).
mg::NodeRef flyIntoBag(const mg::Node& from, const std::string& drawing);

}  // namespace mossglen
