// Analytics through the real game: the on-disk queue in the storage folder, batches to a server on
// 127.0.0.1 that the test starts, the 5 s batching, retries with growing pauses, the queue's
// bound, and the sending at the end of the game.
#include <chrono>
#include <thread>

#include "game_process.h"
#include "loopback_server.h"
#include "platform/analytics_queue.h"
#include "test_app_support.h"
#include "support/desktop_services.h"
#include "support/temp_folder.h"

namespace mossglen {
namespace {

using apptest::AppFixture;
using apptest::readFile;
using apptest::writeFile;
using loopback::Server;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) out.push_back(l);
  return out;
}

class Analytics : public AppFixture {
 protected:
  void useEndpoint(const std::string& url) { settings_ = {{"analytics_endpoint", url}}; }
  std::shared_ptr<mg::QueuedAnalytics> client() const {
    return std::dynamic_pointer_cast<mg::QueuedAnalytics>(mg::Services::instance().lastAnalytics());
  }
  std::vector<std::string> queueFile() const { return linesOf(readFile(storage_ / "analytics.queue")); }
  size_t posts() const { return client()->loader().requests().size(); }
  // Ticks until the batch under way has its answer (bounded in real time).
  bool tickUntilAnswered(double maxSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (client()->loader().pending() > 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void restart() {
    mg::Runtime::instance().reset();  // the end of a run: the root and its clients go
    start();
  }
};

TEST_F(Analytics, EventsOfAHeadlessRunReachTheServerInOneBatchWithinFiveSeconds) {
  MG_NEEDS_DESKTOP_SERVICES();
  Server server(200);
  useEndpoint(server.url("/events"));
  start();  // the session starts at 0 ms: the first line of the batch
  runFor(1000);
  ok("tap main/start_screen/butt_play");  // "Start playing" 700 ms later
  runFor(1000);
  root().logEvent("No hints left", {{"hintsPoint", "4"}});
  EXPECT_TRUE(logged("logEvent No hints left"));
  runFor(4900 - now());
  EXPECT_EQ(posts(), 0u);
  while (posts() == 0 && now() < 6000) tick();  // no tick after the sending one: the answer waits
  EXPECT_NEAR(now(), 5000, 1);
  ASSERT_EQ(posts(), 1u);
  ASSERT_TRUE(server.waitFor(1));
  auto got = server.received().at(0);
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.target, "/events");
  EXPECT_EQ(got.headers["content-length"], std::to_string(got.body.size()));
  EXPECT_EQ(got.headers["content-type"], "application/x-ndjson");
  auto lines = linesOf(got.body);
  // The opening film opens the touch gate on its first frame, and with it the first hint point.
  ASSERT_EQ(lines.size(), 4u) << got.body;
  for (auto& l : lines) EXPECT_TRUE(mg::isJsonObject(l)) << l;
  EXPECT_EQ(lines[0], "{\"type\":\"startSession\",\"key\":\"" + AppSettings::instance().get("analytics_key") +
                          "\",\"time\":1800000000000}");
  EXPECT_NE(lines[1].find("\"name\":\"Start playing\",\"params\":{\"user\":\"1\"}"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find("\"name\":\"New hint point reached: 1\""), std::string::npos) << lines[2];
  EXPECT_NE(lines[3].find("\"name\":\"No hints left\",\"params\":{\"hintsPoint\":\"4\"}"), std::string::npos);
  EXPECT_EQ(queueFile().size(), 4u);  // on disk until the server has taken them
  ASSERT_TRUE(tickUntilAnswered());
  EXPECT_EQ(queueFile().size(), 0u);
  EXPECT_EQ(client()->queued(), 0u);
}

TEST_F(Analytics, WithTheServerDownTheEventsStayQueuedAcrossARestartAndAreSentLater) {
  MG_NEEDS_DESKTOP_SERVICES();
  useEndpoint("http://127.0.0.1:" + std::to_string(Server::closedPort()) + "/events");
  start();
  root().logEvent("Hint used: 3 - 1");
  root().logEvent("New hint point reached: 4");
  runFor(5100);
  ASSERT_EQ(posts(), 1u);
  ASSERT_TRUE(tickUntilAnswered());
  EXPECT_TRUE(logged("analytics: a batch of 3 lines was not taken"));
  auto kept = queueFile();
  ASSERT_EQ(kept.size(), 3u);

  Server server(200);
  useEndpoint(server.url("/events"));
  restart();
  EXPECT_EQ(client()->queued(), 4u);  // the three from before and this run's session start
  runFor(5100);
  ASSERT_TRUE(server.waitFor(1));
  auto lines = linesOf(server.received().at(0).body);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), kept);
  EXPECT_NE(lines[1].find("\"name\":\"Hint used: 3 - 1\""), std::string::npos);
  EXPECT_EQ(lines[1].find("params"), std::string::npos);  // an event without parameters has none
  ASSERT_TRUE(tickUntilAnswered());
  EXPECT_EQ(queueFile().size(), 0u);
}

TEST_F(Analytics, AFailedBatchIsTriedAgainAfterGrowingPauses) {
  MG_NEEDS_DESKTOP_SERVICES();
  Server server(503);
  useEndpoint(server.url("/events"));
  start();
  std::vector<double> sentAt;
  while (now() < 100000) {
    tick();
    if (posts() > sentAt.size()) {
      sentAt.push_back(now());
      ASSERT_TRUE(client()->loader().finish(posts(), 5000));
      if (sentAt.size() == 3) server.setStatus(200);  // the fourth try is taken
    }
  }
  const double expected[] = {5000, 10000, 20000, 40000};
  ASSERT_EQ(sentAt.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(sentAt[i], expected[i], 40) << i;
  EXPECT_EQ(client()->queued(), 0u);
}

TEST_F(Analytics, TheQueueNeverGrowsPastItsBound) {
  start();  // no endpoint: nothing is sent and the queue is still kept
  const size_t bound = client()->options().maxLines;
  for (size_t i = 0; i < bound + 20; ++i) root().logEvent("e" + std::to_string(i));
  auto lines = queueFile();
  ASSERT_EQ(lines.size(), bound);
  EXPECT_NE(lines.front().find("\"name\":\"e20\""), std::string::npos);  // the oldest went first
  EXPECT_NE(lines.back().find("\"name\":\"e" + std::to_string(bound + 19) + "\""), std::string::npos);
  EXPECT_TRUE(logged("analytics queue full"));
  runFor(60000);
  EXPECT_EQ(posts(), 0u);
  restart();
  EXPECT_EQ(queueFile().size(), bound);
  EXPECT_EQ(client()->queued(), bound);
}

TEST_F(Analytics, ADamagedQueueFileKeepsItsGoodLinesAndIsKeptAside) {
  const std::string good1 = "{\"type\":\"event\",\"name\":\"Hint used: 1 - 1\",\"time\":1}";
  const std::string good2 = "{\"type\":\"event\",\"name\":\"No hints left\",\"params\":{\"hintsPoint\":\"2\"},\"time\":2}";
  const std::string damaged = good1 + "\n{\"type\":\"event\",\"name\":\"Hin\n" + good2 + "\n";
  writeFile(storage_ / "analytics.queue", damaged);
  start();
  EXPECT_TRUE(logged("analytics.queue:2 is not an event line"));
  auto lines = queueFile();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], good1);
  EXPECT_EQ(lines[1], good2);
  bool keptAside = false;
  for (auto& e : fs::directory_iterator(storage_))
    if (e.path().filename().string().rfind("analytics.queue.broken-", 0) == 0)
      keptAside = readFile(e.path()) == damaged;
  EXPECT_TRUE(keptAside);
}

TEST_F(Analytics, ExitOnThePhoneEndsTheSessionAndSendsTheQueueAtOnce) {
  MG_NEEDS_DESKTOP_SERVICES();
  Server server(200);
  useEndpoint(server.url("/events"));
  startLoaded(mg::DeviceProfile::phone());
  root().logEvent("Hint used: 2 - 2");
  runFor(500);  // long before the batch would leave
  EXPECT_EQ(posts(), 0u);
  mg::InputEvent e{mg::InputEvent::Kind::Exit};
  mg::Runtime::instance().input().post(e);
  tick();
  // Sent and answered within the exit itself.
  ASSERT_EQ(server.received().size(), 1u);
  auto lines = linesOf(server.received().at(0).body);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("\"type\":\"endSession\""), std::string::npos);
  EXPECT_EQ(queueFile().size(), 0u);
}

TEST_F(Analytics, AtTheEndAServerThatDoesNotAnswerIsWaitedForAtMostTwoSeconds) {
  MG_NEEDS_DESKTOP_SERVICES();
  Server server;
  server.setSilent(true);
  useEndpoint(server.url("/events"));
  startLoaded();
  root().logEvent("Hint used: 5 - 1");
  auto began = std::chrono::steady_clock::now();
  mg::Runtime::instance().reset();  // the end of the run, on the desktop as well
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LT(waited, 4.0);
  EXPECT_EQ(server.received().size(), 1u);
  EXPECT_EQ(queueFile().size(), 2u);  // still there for the next run
}

// The real executable, ended by `app exit` (the game's one exit path): a first run with the
// server down keeps its events on disk; a second run sends them, and its own at its exit.
TEST(AnalyticsExecutable, EventsOfARunWithTheServerDownAreSentByTheNextRun) {
  MG_NEEDS_DESKTOP_SERVICES();
  mgtest::TempFolder work("analytics-run");
  const std::string play = "wait 1s\ntap main/start_screen/butt_play\nwait 1s\napp exit\n";
  auto first = gameprocess::runGame(
      work, "--automation --setting analytics_endpoint=http://127.0.0.1:" + std::to_string(Server::closedPort()), play);
  EXPECT_EQ(first.status, 0) << first.err;
  auto kept = linesOf(readFile(work / "storage" / "analytics.queue"));
  // the session start, "Start playing" and the opening's first hint point
  ASSERT_EQ(kept.size(), 3u) << first.err;

  Server server(200);
  auto second = gameprocess::runGame(work, "--automation --setting analytics_endpoint=" + server.url("/e"),
                                     "wait 1s\napp exit\n");
  EXPECT_EQ(second.status, 0) << second.err;
  ASSERT_EQ(server.received().size(), 1u) << second.err;  // sent at the exit, before 5 s
  auto lines = linesOf(server.received()[0].body);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], kept[0]);
  EXPECT_EQ(lines[1], kept[1]);
  EXPECT_EQ(lines[2], kept[2]);
  EXPECT_NE(lines[1].find("\"name\":\"Start playing\",\"params\":{\"user\":\"1\"}"), std::string::npos);
  EXPECT_EQ(readFile(work / "storage" / "analytics.queue"), "");
}

}  // namespace
}  // namespace mossglen
