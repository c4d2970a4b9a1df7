// The parental gate: before any link leaves the game (the browser or the mail program), a
// grown-up answers a short sum written in words by tapping the right number of four. Store rules
// for children's apps ask for it, so that a child does not land in a browser by a stray tap: a
// child who cannot read cannot work it out, and watching a grown-up does not help, since every
// opening asks a fresh question with its answer at a new place.
#pragma once
#include <string>

#include "menus/gate_question.h"
#include "platform/clip.h"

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
  ParentalGate();

  // Shows the gate for this address with a fresh question; closesPanel: the gate showed the
  // panel itself and hides it again when it is done. Writes the debug line "parental gate".
  void open(const std::string& address, bool closesPanel);
  // Hides the gate; the address does not open.
  void close();
  bool isOpen() const { return visible; }
  const std::string& address() const { return address_; }
  const GateQuestion& question() const { return question_; }

 private:
  // A fresh question: its words, and the numbers on the buttons with the right one at its place.
  void ask();
  void onAnswer();
  void onWrong();
  void onCancel();
  void done();

  std::string address_;
  bool closesPanel_ = false;
  GateQuestion question_;
};

}  // namespace mossglen
