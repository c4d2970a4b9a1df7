// The window build's notifications through the desktop's notification service: a real window
// under Xvfb on a private D-Bus session with a real notification daemon (dunst), and the same
// run with no session bus at all.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "support/desktop_services.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0; }

std::string readAll(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class DesktopNotifications : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"xvfb-run", "dbus-run-session", "dunst", "dunstctl"})
      if (!have(tool)) GTEST_SKIP() << tool << " is not installed (tools/install-deps.sh installs it)";
    dir_.make("desktop-notif");
    fs::create_directories(dir_ / "storage");
    // The lady's location with the ladybug awake: the hint bar has reminder texts to give.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((std::string(MG_BINARY_DIR) + "/defaultData.xml").c_str()));
    doc.child("data").child("info").attribute("goTo").set_value("still4");
    doc.child("data").child("scenes").find_child_by_attribute("sceneID", "1_intro").append_attribute("bug_awakened") = "1";
    ASSERT_TRUE(doc.save_file((dir_ / "storage" / "data1.xml").c_str()));
    std::ofstream(dir_ / "in.txt") << "wait 1s\n"
                                      "tap main/start_screen/butt_play\n"
                                      "until label @layer == still4 within 10s\n"
                                      "wait 1s\n"
                                      "app deactivate\n"
                                      "wait 1s\n"
                                      "get notifications\n"
                                      "clock +31m\n"
                                      "wait 2s\n"
                                      "get notifications\n"
                                      "app activate\n"
                                      "wait 1s\n"
                                      "quit\n";
  }

  // The game in a window on the phone profile, in the background for 31 minutes of wall clock;
  // session is what runs around it (with the daemon's history written to history.json).
  int run(const std::string& session) {
    // Leak checking is off for the window: a system library it unloads before the exit leaves
    // blocks the checker cannot name (every window run does, with or without notifications).
    std::string game = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 '" + std::string(MG_BINARY_DIR) + "/mossglen' --install '" + MG_BINARY_DIR +
                       "' --storage '" + (dir_ / "storage").string() + "' --device phone --automation < in.txt > out.txt 2> err.txt";
    std::string cmd = "cd '" + dir_.string() + "' && " + session;
    size_t at = cmd.find("GAME");
    cmd.replace(at, 4, game);
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  mgtest::TempFolder dir_;
};

TEST_F(DesktopNotifications, AReminderThatFallsDueInTheBackgroundReachesTheNotificationDaemon) {
  MG_NEEDS_DESKTOP_SERVICES();
  int status = run(
      "timeout 150 xvfb-run -a dbus-run-session -- sh -c "
      "'(dunst > dunst.txt 2>&1 &) ; "
      // Until the daemon answers on the bus.
      "n=0; until dunstctl is-paused > /dev/null 2>&1 || [ $n -ge 100 ]; do sleep 0.1; n=$((n+1)); done; "
      "GAME; dunstctl count displayed > displayed.txt; "
      "dunstctl history > history.json' 2> session.txt");
  ASSERT_EQ(status, 0) << readAll(dir_ / "err.txt") << readAll(dir_ / "session.txt");
  std::string out = readAll(dir_ / "out.txt"), err = readAll(dir_ / "err.txt");
  EXPECT_NE(out.find("ok notification_1 notification_2 notification_3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("ok notification_2 notification_3\n"), std::string::npos) << out;  // the first went out
  EXPECT_NE(err.find("local notifications through dunst"), std::string::npos) << err;
  EXPECT_NE(err.find("notification notification_1 delivered: The lady ladybug is waiting on her yellow flower."),
            std::string::npos)
      << err;
  std::string history = readAll(dir_ / "history.json");
  EXPECT_NE(history.find("\"data\" : \"Mossglen\""), std::string::npos) << history;
  EXPECT_NE(history.find("\"data\" : \"The lady ladybug is waiting on her yellow flower.\""), std::string::npos) << history;
  // Coming back closed the reminder on the desktop too, well before the daemon's own timeout.
  EXPECT_EQ(readAll(dir_ / "displayed.txt"), "0\n");
  EXPECT_EQ(err.find("ERROR: AddressSanitizer"), std::string::npos) << err;
}

TEST_F(DesktopNotifications, WithoutANotificationServiceNothingIsScheduledAndTheGameSaysSo) {
  int status = run("DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent timeout 150 xvfb-run -a sh -c \"GAME\" 2> session.txt");
  ASSERT_EQ(status, 0) << readAll(dir_ / "err.txt") << readAll(dir_ / "session.txt");
  std::string out = readAll(dir_ / "out.txt"), err = readAll(dir_ / "err.txt");
  EXPECT_NE(err.find("local notifications not supported"), std::string::npos) << err;
  EXPECT_EQ(out.find("notification_"), std::string::npos) << out;
  // The bookkeeping is written all the same.
  EXPECT_NE(readAll(dir_ / "storage" / "mossGlen.store").find("local_notifications_time"), std::string::npos);
}

}  // namespace
