// The parental gate: before any link leaves the game (the browser or the mail program), a
// grown-up holds a button for three seconds on the dialog panel. Store rules for children's
// apps ask for it, so that a child does not land in a browser by a stray tap.
#pragma once
#include <string>

#include "platform/clip.h"
#include "platform/runtime.h"
#include "platform/tween.h"

namespace mossglen {

// The one way out of the game for every link (the information page, the chapter-2 page, the
// ending's closing text): with the setting parental_gate on (the default) the gate shows on the
// dialog panel, over the page that shows or on the panel alone, and the address opens through
// the safe opener once it is passed; with it off the address opens at once. `from` is the
// node whose button asked (it finds the game's dialog panel).
void openOutsideLink(mg::Node* from, const std::string& address);
// Whether the setting asks for the gate (anything but "off" does).
bool parentalGateOn();

class ParentalGate : public mg::Clip {
 public:
  static constexpr const char* kClassName = "parental_gate";
  static constexpr double kHoldMs = 3000;
  ParentalGate();

  // Shows the gate for this address; closesPanel: the gate showed the panel itself and hides
  // it again when it is done. Writes the debug line "parental gate".
  void open(const std::string& address, bool closesPanel);
  // Hides the gate; the address does not open.
  void close();
  bool isOpen() const { return visible; }
  const std::string& address() const { return address_; }

 private:
  void onHoldStart();
  void onHoldEnd();
  void onCancel();
  void pass();
  void done();
  mg::Node* bar() const { return child("bar_fill"); }

  std::string address_;
  bool closesPanel_ = false;
  mg::TimerId holdTimer_ = 0;
  mg::TweenPtr barTween_;
};

}  // namespace mossglen
