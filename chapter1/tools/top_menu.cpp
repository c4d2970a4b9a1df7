/*
 * Keeps two things in step with the save document: which hint the dialog offers and how many hints
 * may still be taken. A tap on the hint button works out the hint point from the progress record,
 * hands its texts to the dialog and only then opens it. The allowance runs apart from that: init()
 * loads it, removeHint() spends from it, and initHintsCounter() refills it by the wall clock and
 * writes it back, so these share hintsCurrently and lastDeficitTime.
 */
#include "chapter1/tools/top_menu.h"

#include <cmath>
#include <limits>

#include "app/progress.h"
#include "app/save_document.h"
#include "app/session.h"
#include "chapter1/frame/chapter_root.h"
#include "chapter1/frame/scene1_intro.h"
#include "chapter1/tools/hint_allowance.h"
#include "chapter1/tools/hint_demo.h"
#include "chapter1/tools/hint_texts.h"
#include "chapter1/tools/hints_box.h"
#include "chapter1/tools/idle_nudge.h"
#include "platform/debug_log.h"
#include "platform/text.h"

namespace mossglen {

namespace {
constexpr double kTickMs = 1000;

// A counter of the save document: missing or not a number counts as 0.
double counter(pugi::xml_node n, const char* name) {
  double v = looseNumber(attrText(n, name));
  return std::isfinite(v) ? v : 0;
}

// An unset time is written as the word NaN, and init() reads the attribute back through
// storedDeficitTime().
std::string timeText(double t) { return deficitTimeUnset(t) ? "NaN" : numberText(t); }
}  // namespace

TopMenu::TopMenu() : lastDeficitTime(std::numeric_limits<double>::quiet_NaN()) {
  // These are only starting values. init() has to come after this script, or the loaded allowance
  // and time would be overwritten here.
  script(1, [this] {
    listenOn(child("butt_hint"), mg::ev::Click, this, &TopMenu::butt_hintClick);
    hintsCurrently = kHintsStart;
    lastDeficitTime = std::numeric_limits<double>::quiet_NaN();
    hbCurrentID = 0;
    // The idle nudge's glow and the hint hand lie above everything of the chapter, the dialog
    // included; the hand above the glow.
    if (!child(IdleNudge::kName)) addChild(mg::make<IdleNudge>());
    if (!child(HintDemo::kName)) addChild(mg::make<HintDemo>());
  });
}

HintsBox* TopMenu::box() const { return childAs<HintsBox>("hb"); }
HintDemo* TopMenu::demo() const { return childAs<HintDemo>(HintDemo::kName); }

// Without a chapter root or a scene this is an empty node, which tests false; update_hint() and
// updateHintsXML() stop on it before writing.
pugi::xml_node TopMenu::info() const {
  ChapterRoot* root = ChapterRoot::of(this);
  Scene1Intro* s = root ? root->scene() : nullptr;
  return s ? s->infoNode() : pugi::xml_node();
}

pugi::xml_node TopMenu::scene() const {
  ChapterRoot* root = ChapterRoot::of(this);
  Scene1Intro* s = root ? root->scene() : nullptr;
  return s ? s->sceneNode() : pugi::xml_node();
}

void TopMenu::logEvent(const std::string& name, const std::map<std::string, std::string>& params) {
  ChapterRoot* root = ChapterRoot::of(this);
  Scene1Intro* s = root ? root->scene() : nullptr;
  if (s && s->loaderMainReff) s->loaderMainReff->logEvent(name, params);
  else mg::debugLog("top_menu: no application root for the event " + name);
}

void TopMenu::init() {
  pugi::xml_node i = info();
  // Both stored values must be in place before initHintsCounter(), which works out the refill from
  // them and saves the result at once.
  hintsCurrently = storedAllowance(attrText(i, "hintsCurrently"));
  lastDeficitTime = storedDeficitTime(attrText(i, "lastDeficitTime"));
  initHintsCounter();
  updateHintsView();
}

void TopMenu::butt_hintClick() {
  update_hint();
  if (HintsBox* hb = box()) hb->showHB();
}

void TopMenu::update_hint() {
  // 1.
  for (const char* name : {"butt_hint", "ico_hint"})
    if (mg::Node* n = child(name)) n->visible = true;
  // 2.
  Progress progress(scene());
  int point = progress.hintPoint();
  const HintTexts& texts = hintTexts(point);
  HintsBox* hb = box();
  // 3.
  if (hbCurrentID != point) {
    // This field tracks what the dialog holds, apart from the point stored in the save. After
    // loading a save at point 7 with one hint used, it is still 0, so the texts are set here,
    // while step 4 finds 7 equal to 7 and keeps the used count.
    hbCurrentID = point;
    if (hb) hb->setTexts(texts.t, std::string("Hint: ") + texts.h1, std::string("Hint: ") + texts.h2);
  }
  // 4. The stored point is compared as a number: "2" and "2.0" are the same point.
  if (progress && !(looseNumber(progress.text(Attr::hbCurrentID)) == point)) {
    // Storing the point sends the next call into the other branch; otherwise each tap would set
    // hintsUsed back to 0.
    progress.set(Attr::hbCurrentID, point);
    progress.set(Attr::hintsUsed, 0);
    if (hb) hb->hintVisible1 = hb->hintVisible2 = false;
    logEvent("New hint point reached: " + std::to_string(point));
  } else if (hb) {
    double used = looseNumber(progress.text(Attr::hintsUsed));
    if (used == 2) hb->hintVisible1 = hb->hintVisible2 = true;
    else if (used == 1) {
      hb->hintVisible1 = true;
      hb->hintVisible2 = false;
    }
  }
  // 5.
  pugi::xml_node i = info();
  if (!i) return;
  setAttr(i, "hintsUsed", progress.text(Attr::hintsUsed));
  setAttr(i, "notification_hint1", texts.n1);
  setAttr(i, "notification_hint2", texts.n2);
  // Goes up on every call, even when the point has not changed.
  setAttr(i, "hintsUpdated", numberText(counter(i, "hintsUpdated") + 1));
  setAttr(i, "hintID", std::to_string(point));
}

void TopMenu::removeHint() {
  if (!(hintsCurrently > 0)) return;
  // Only the spend that leaves a full allowance starts the refill interval. A second spend keeps
  // the running one, so taking more hints does not push the next refill back. The test has to come
  // before the subtraction.
  if (hintsCurrently == kHintsMax) lastDeficitTime = static_cast<double>(mg::Runtime::instance().wallNow());
  hintsCurrently -= 1;
  initHintsCounter();
  updateHintsView();
  if (hintsCurrently == 0) logEvent("No hints left", {{"hintsPoint", std::to_string(hbCurrentID)}});
}

void TopMenu::initHintsCounter() {
  auto& rt = mg::Runtime::instance();
  // 1. Only a bar that has been torn down (the chapter was left) stops: while the chapter loads
  // it is hidden, and the allowance must go on refilling then too.
  if (tornDown() || !parent()) {
    rt.clearTimeout(hintsTimeout);
    return;
  }
  HintsBox* hb = box();
  if (hintsCurrently < kHintsMax) {
    double before = hintsCurrently;
    Refill r = refillHints(hintsCurrently, lastDeficitTime, static_cast<double>(rt.wallNow()));
    hintsCurrently = r.hints;
    lastDeficitTime = r.lastDeficitTime;
    if (hintsCurrently != before) {
      updateHintsView();
      // A hint to be had again: the dialog offers its button again.
      if (before == 0 && hintsCurrently > 0 && hb && hb->dialogVisible) {
        hb->constructHB();
        hb->animateHB("footer", 0);
      }
    }
    if (hintsCurrently < kHintsMax) {
      // init() and removeHint() call this too while a tick may be pending; without the clearing,
      // each such call would start another chain of ticks.
      rt.clearTimeout(hintsTimeout);
      hintsTimeout = rt.setTimeout(kTickMs, handle(), [this] { initHintsCounter(); });
    }
    // With nothing left, the waiting text is renewed on each tick, but not once both hints are
    // revealed, since then there is none left to wait for.
    if (hintsCurrently == 0 && hb && hb->dialogVisible && !(hb->hintVisible1 && hb->hintVisible2))
      hb->setDescription(comeBackText(r.elapsedMs));
  } else {
    // At the ceiling no new tick is armed, so the chain ends here until removeHint() starts it
    // again.
    updateHintsView();
  }
  updateHintsXML();
}

void TopMenu::updateHintsView() {
  if (auto* t = childAs<mg::Text>("txt_hints")) t->setText(numberText(hintsCurrently), true);
}

void TopMenu::updateHintsXML() {
  pugi::xml_node i = info();
  if (!i) return;
  setAttr(i, "lastDeficitTime", timeText(lastDeficitTime));
  setAttr(i, "hintsCurrently", numberText(hintsCurrently));
}

}  // namespace mossglen
