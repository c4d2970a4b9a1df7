// The location table of layer_main: for each labelled frame, the background it chooses, what it
// does to the location or film clip it shows, and whether it records itself as the resume point.
#pragma once
#include <string>
#include <vector>

namespace mossglen {

// What a frame does to the clip it shows.
enum class ChildJump {
  None,            // leaves it where it was created
  To,              // sends it to its own label and stops it there
  PlaysFrom,       // sends it to its own label and lets it play
  PlaysFromStart,  // sends it to its frame 1 and lets it play
};

struct LocationEntry {
  int frame;
  const char* label;
  const char* background;  // a label of layer_bg; "" hides the background
  bool layerDragOff;       // the chapter root's layersDragEnabled = false
  const char* child;       // instance name of the clip the steps act on ("" for none)
  ChildJump jump;
  const char* childLabel;
  const char* goNext;      // the film's hand-over label
  bool goHalf;             // the film ends at its half-way exit
  bool skip;               // the film's skip control is armed
  bool saved;              // the label is written to info goTo
  bool endMovie;           // end_movie = 1 and the touch gate closes
};

// Every labelled frame of layer_main, in frame order.
const std::vector<LocationEntry>& locationTable();
// The entry of a label, or nullptr.
const LocationEntry* findLocation(const std::string& label);

}  // namespace mossglen
