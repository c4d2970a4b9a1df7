// The reminders of the background: the scripted rounds through the real executable on a phone
// (the hints and the background, the allowance's refill), the absence rules and what each point
// sends as tables in the whole game, and the notification service's recorder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/application_root.h"
#include "app/progress.h"
#include "chapter1/tools/hint_texts.h"
#include "game_process.h"
#include "platform/notifications.h"
#include "services/engagement.h"
#include "test_chapter_support.h"
#include "support/temp_folder.h"

namespace mossglen {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kMinute = 60 * 1000;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A slot file at the lady's location with the ladybug awake, and these hints left if given.
void writeLadySave(const fs::path& storage, const char* hintsCurrently = nullptr) {
  fs::create_directories(storage);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((std::string(MG_BINARY_DIR) + "/defaultData.xml").c_str()));
  doc.child("data").child("info").attribute("goTo").set_value("still4");
  if (hintsCurrently) doc.child("data").child("info").append_attribute("hintsCurrently") = hintsCurrently;
  doc.child("data").child("scenes").find_child_by_attribute("sceneID", "1_intro").append_attribute("bug_awakened") = "1";
  ASSERT_TRUE(doc.save_file((storage / "data1.xml").c_str(), "  ", pugi::format_default | pugi::format_no_declaration));
}

TEST(ReminderScript, TheFirstHintAndTheBackgroundLeaveThreeRemindersThatComingBackCancels) {
  mgtest::TempFolder work("reminders");
  writeLadySave(work / "storage");
  std::ifstream in(std::string(MG_SOURCE_DIR) + "/tests/scripts/hints_reminders.txt");
  std::stringstream script;
  script << in.rdbuf();
  // The script's commands, one per line, answered one line each.
  std::vector<std::string> commands;
  std::string input;
  for (auto& l : lines(script.str()))
    if (!l.empty() && l[0] != '#') {
      commands.push_back(l);
      input += l + "\n";
    }
  gameprocess::GameRun r = gameprocess::runGame(work, "--device phone --automation", input);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> answers = lines(r.out);
  ASSERT_EQ(answers.size(), commands.size()) << r.out << r.err;
  std::map<std::string, std::string> got;
  for (size_t i = 0; i < commands.size(); ++i) {
    EXPECT_EQ(answers[i].rfind("ok", 0), 0u) << commands[i] << " -> " << answers[i];
    if (commands[i].rfind("get ", 0) == 0) got[commands[i].substr(4)] = answers[i].size() > 3 ? answers[i].substr(3) : "";
  }
  std::int64_t leftAt = std::stoll(got["store local_notifications_time"]);
  // The first hint is opened: every reminder carries the point's second text.
  const std::string second = hintTexts(2).n2;
  struct Want {
    const char* id;
    std::int64_t delay;
  };
  for (Want w : {Want{"notification_1", 30 * kMinute}, Want{"notification_2", 24 * 60 * kMinute},
                 Want{"notification_3", 14 * 24 * 60 * kMinute}}) {
    std::string answer = got[std::string("notification ") + w.id];
    std::istringstream fields(answer);
    std::int64_t fireAt = 0;
    std::string data;
    fields >> fireAt >> data;
    std::string body;
    std::getline(fields >> std::ws, body);
    EXPECT_EQ(fireAt - leftAt, w.delay) << w.id;
    EXPECT_EQ(data, "hint_2") << w.id;
    EXPECT_EQ(body, second) << w.id;
  }
  EXPECT_NE(r.err.find("logEvent Hint used: 2 - 1"), std::string::npos);
}

TEST(ReminderScript, TheLastHintSpentIsRefilledEveryHalfHourUpToThree) {
  mgtest::TempFolder work("allowance");
  writeLadySave(work / "storage", "1");
  gameprocess::GameRun r = gameprocess::runGame(
      work, "--device phone --script " + std::string(MG_SOURCE_DIR) + "/tests/scripts/hints_allowance.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("logEvent No hints left"), std::string::npos);
}

// ------------------------------------------------------------------ the absence rules ---

class Absence : public chaptertest::ChapterFixture {
 protected:
  ApplicationRoot& root() { return *dynamic_cast<ApplicationRoot*>(mg::Automation::instance().root()); }
  std::string returnData() { return root().engagement().returnData.value_or("<absent>"); }
  // Plays at the lady's location (point 2) and goes to the background.
  void playAndLeave() {
    play();
    runFor(2000);
    ok("app deactivate");
    runFor(500);
  }
  void comeBack(const std::string& away) {
    ok("clock +" + away);
    ok("app activate");
    runFor(1000);  // the slot's document is read again
  }
};

TEST_F(Absence, TimeAwayDecidesWhichReminderCountsAsSeen) {
  struct Case {
    const char* what;
    std::vector<const char*> aways;  // each away is followed by play at the same point and leaving
    const char* last;                // the last away, after which the return data is read
    bool toSlot2;                    // after the last away, the other slot
    const char* returnData;
    const char* remindersAfter;  // pending after playing on at the same point and leaving again
    const char* firstCarries;    // the data of reminder 1, or ""
  };
  const Case cases[] = {
      {"away 2 hours, then play on", {}, "2h", false, "hint_1", "notification_1 notification_2 notification_3", "hint_2"},
      {"away 25 hours, then play on", {}, "25h", false, "hint_2", "notification_3", ""},
      {"away 10 minutes after 2 hours: the earlier value stays", {"2h"}, "10m", false, "hint_1",
       "notification_1 notification_2 notification_3", "hint_2"},
      {"away 10 minutes only", {}, "10m", false, "", "notification_1 notification_2 notification_3", "hint_1"},
      {"away 2 hours, then the other slot", {}, "2h", true, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    chaptertest::Launch l;
    l.device = "phone";
    l.goTo = "still4";
    launch(l);
    ok("set attr bug_awakened 1");
    playAndLeave();
    EXPECT_EQ(get("notification notification_1").substr(14), "hint_1 " + std::string(hintTexts(2).n1));
    for (const char* away : c.aways) {
      comeBack(away);
      playAndLeave();
    }
    comeBack(c.last);
    if (c.toSlot2) {
      controller()->nextSlot();
      runFor(500);
      EXPECT_EQ(get("slot"), "2");
      EXPECT_EQ(returnData(), c.returnData);
      TearDown();
      continue;
    }
    EXPECT_EQ(returnData(), c.returnData);
    playAndLeave();
    EXPECT_EQ(get("notifications"), c.remindersAfter);
    if (*c.firstCarries) {
      std::string n1 = get("notification notification_1");
      EXPECT_EQ(n1.substr(14, 6), c.firstCarries) << n1;
    }
    TearDown();
  }
}

TEST_F(Absence, TheRevealedHintsAndThePointDecideWhichRemindersGoOut) {
  using Attrs = std::vector<std::pair<std::string, std::string>>;
  Attrs solved;
  for (Attr m : kMilestones) solved.emplace_back(name(m), "1");
  struct Case {
    const char* what;
    bool play;        // into the chapter at the lady's place before leaving, or left on the start screen
    Attrs scene;      // set in the loaded document before Play
    const char* pending;
    const char* first;  // reminder 1's data and body, or ""
    const char* hintID; // the point the hint bar wrote to info ("" when it has not run)
  };
  const std::string n1 = hintTexts(2).n1, n2 = hintTexts(2).n2;
  const std::string firstText = "hint_1 " + n1, secondText = "hint_2 " + n2;
  const Case cases[] = {
      {"no hint point reached yet", false, {}, "", "", ""},
      {"nothing opened", true, {{"bug_awakened", "1"}}, "notification_1 notification_2 notification_3",
       firstText.c_str(), "2"},
      {"the first hint opened", true, {{"bug_awakened", "1"}, {"hbCurrentID", "2"}, {"hintsUsed", "1"}},
       "notification_1 notification_2 notification_3", secondText.c_str(), "2"},
      {"both hints opened", true, {{"bug_awakened", "1"}, {"hbCurrentID", "2"}, {"hintsUsed", "2"}},
       "notification_2 notification_3", "", "2"},
      {"the chapter solved: point 16 has no reminder texts", true, solved, "", "", "16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    chaptertest::Launch l;
    l.device = "phone";
    l.goTo = "still4";
    launch(l);
    for (auto& [k, v] : c.scene) ok("set attr " + k + " " + v);
    if (c.play) play();
    runFor(1000);
    ok("clock +1h");  // the store's time is the time of leaving, not of the start
    ok("app deactivate");
    EXPECT_EQ(get("info hintID"), c.hintID);
    EXPECT_EQ(get("notifications"), c.pending);
    if (*c.first) {
      EXPECT_EQ(get("notification notification_1").substr(14), c.first);
    }
    for (const char* id : {"notification_2", "notification_3"}) {
      if (std::string(c.pending).find(id) != std::string::npos) {
        EXPECT_EQ(get(std::string("notification ") + id).substr(14), secondText) << id;
      }
    }
    // The bookkeeping is written whether or not anything went out.
    EXPECT_EQ(get("store local_notifications_time"), std::to_string(mg::Runtime::instance().wallNow()));
    EXPECT_EQ(get("store local_notifications_user"), "1");
    EXPECT_EQ(get("store local_notification_1_used"), "false");
    EXPECT_EQ(get("store local_notification_2_used"), "false");
    TearDown();
  }
}

TEST_F(Absence, LeavingBeforeTheFirstDocumentHasLoadedSchedulesNothingButWritesTheBookkeeping) {
  // The store's slot and time are written even with no document to read the texts from.
  chaptertest::Launch l;
  l.device = "phone";
  launch(l);
  auto& r = root();
  r.dropDocument();  // as before the first load completes
  r.engagement().setLocalNotifications();
  EXPECT_EQ(get("notifications"), "");
  EXPECT_EQ(get("store local_notifications_user"), "1");
  EXPECT_EQ(get("store local_notifications_time"), std::to_string(mg::Runtime::instance().wallNow()));
  EXPECT_EQ(get("store local_notification_1_used"), "false");
}

TEST(NotificationRecorder, ALaterOneReplacesTheSameIdAndCancelRemovesOnlyItsOwn) {
  mg::Runtime::instance().reset();
  mg::Automation::instance().reset();
  mg::Services::instance().reset();
  mg::Services::instance().configure(true);
  mg::addNotificationQueries();
  auto client = mg::Services::instance().createNotifications();
  ASSERT_TRUE(client->supported());
  auto& au = mg::Automation::instance();
  EXPECT_EQ(au.execute("get notifications"), "ok ");
  client->schedule({.id = "notification_2", .body = "second", .fireAtMs = 20, .actionData = {{"notifData", "hint_2"}}});
  client->schedule({.id = "notification_1", .body = "first one", .fireAtMs = 10, .actionData = {{"notifData", "hint_1"}}});
  client->schedule({.id = "notification_1", .body = "first again", .fireAtMs = 11, .actionData = {{"notifData", "hint_2"}}});
  EXPECT_EQ(au.execute("get notifications"), "ok notification_1 notification_2");
  EXPECT_EQ(au.execute("get notification notification_1"), "ok 11 hint_2 first again");
  client->cancel("notification_3");
  client->cancel("notification_1");
  EXPECT_EQ(au.execute("get notifications"), "ok notification_2");
  EXPECT_EQ(au.execute("get notification notification_1").rfind("error", 0), 0u);
  EXPECT_EQ(au.execute("get notification").rfind("error", 0), 0u);
  EXPECT_EQ(client->cancelCount(), 2);
  mg::Automation::instance().reset();
  mg::Services::instance().reset();
}

}  // namespace
}  // namespace mossglen
