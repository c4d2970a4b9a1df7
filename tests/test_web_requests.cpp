// The HTTP client behind the web request loader, against a server on 127.0.0.1 that each test
// starts: what goes out, answers delivered only at a tick, time limits, and the headless rule.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "loopback_server.h"
#include "platform/debug_log.h"
#include "platform/notifications.h"
#include "platform/runtime.h"
#include "platform/services.h"
#if MG_DESKTOP_SERVICES
#include "platform/desktop/curl_web_loader.h"
#endif

namespace {

using loopback::Server;

// Ticks the runtime until the condition holds, bounded in real time.
template <class F>
bool tickUntil(F done, double maxSeconds = 10) {
  // The bound is real time because the answers come over a real socket, and the number of ticks
  // that takes varies from run to run.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  // The condition is looked at before the deadline and before any tick, so one that already holds
  // returns true without moving the runtime.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    mg::Runtime::instance().tick();
    // The short sleep leaves time for the server and the transfer to get on between ticks instead
    // of spinning the processor.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The runtime is one shared instance, so it is reset on both sides of each test and nothing left
// running by one test ticks in the next. The log's echo is off only while a test runs.
class WebRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    mg::Runtime::instance().reset();
    mg::DebugLog::instance().setEcho(false);
  }
  void TearDown() override {
    mg::Runtime::instance().reset();
    mg::DebugLog::instance().setEcho(true);
  }
};

TEST(WebAddresses, ValuesArePercentEncodedSoTheQueryKeepsItsShape) {
  struct Case {
    const char* value;
    const char* encoded;
  };
  // Letters, digits and "-_.~" stay as they are and other bytes become % and two hex digits. A
  // space is %20, not a plus sign; the two UTF-8 bytes of an accented letter are encoded one by
  // one, and a newline keeps its leading zero as %0A.
  const Case cases[] = {
      {"reg-42_a.b~c", "reg-42_a.b~c"},
      {"a&b c", "a%26b%20c"},
      {"x=1&registration=evil", "x%3D1%26registration%3Devil"},
      {"+/?#%", "%2B%2F%3F%23%25"},
      {"\xc3\xa9\n", "%C3%A9%0A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(mg::percentEncode(c.value), c.encoded) << c.value;
}

TEST(WebAddresses, OnlyAddressesOnThisMachineCountAsLoopback) {
  struct Case {
    const char* url;
    const char* host;
    bool loopback;
  };
  const Case cases[] = {
      {"http://127.0.0.1:8080/a", "127.0.0.1", true},
      {"http://localhost/x?y=1", "localhost", true},
      {"HTTP://LOCALHOST:1/", "localhost", true},
      {"http://[::1]:9/", "::1", true},
      {"https://127.0.0.1/", "127.0.0.1", false},  // no certificate on a test server
      {"http://127.0.0.1.example.com/", "127.0.0.1.example.com", false},
      {"http://127.0.0.1@mossglen.example/", "", false},  // user info hides the real host
      {"http://mossglen.example/?h=127.0.0.1", "mossglen.example", false},
      {"file:///etc/passwd", "", false},
      {"", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mg::urlHost(c.url), c.host) << c.url;
    EXPECT_EQ(mg::isLoopbackUrl(c.url), c.loopback) << c.url;
  }
}

// The build's own client: libcurl's with the desktop services; without them (the browser build)
// every request is answered "not sent" and nothing reaches even this machine's server.
TEST_F(WebRequests, TheBuildsClientSendsOnlyWithTheDesktopServices) {
  Server server;
  std::shared_ptr<mg::WebRequestLoader> loader = mg::createHttpLoader(true);
  std::optional<mg::WebAnswer> got;
  loader->send("PUT", server.url("/x"), [&](const mg::WebAnswer& a) { got = a; });
  ASSERT_TRUE(tickUntil([&] { return got.has_value(); }));
  // The request is recorded in both builds, whether or not it was sent.
  ASSERT_EQ(loader->requests().size(), 1u);
  // An ordinary if, not #if, so both branches compile in every build; the macro must therefore
  // always be defined to a value.
  if (MG_DESKTOP_SERVICES) {
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(server.received().size(), 1u);
  } else {
    EXPECT_EQ(got->status, 0);
    EXPECT_EQ(got->error, "not sent");
    EXPECT_TRUE(server.received().empty());
  }
}

#if !MG_DESKTOP_SERVICES
// The window's notifications without libnotify: not supported, said once, and nothing is kept.
TEST_F(WebRequests, WithoutTheDesktopServicesTheWindowHasNoLocalNotificationsAndSaysSo) {
  mg::Services::instance().configure(false);
  // The mark comes before the client is created, so the message is caught whether creation or the
  // first question logs it.
  mg::DebugLog::instance().mark();
  std::shared_ptr<mg::NotificationClient> n = mg::Services::instance().createNotifications();
  // Put back before the first expectation, so a failing assertion can't leave the shared services
  // changed for later tests.
  mg::Services::instance().configure(true);
  EXPECT_FALSE(n->supported());
  EXPECT_FALSE(n->supported());
  n->schedule({.id = "r1", .title = "Mossglen", .body = "come back", .fireAtMs = 1});
  EXPECT_TRUE(n->scheduled().empty());
  std::string log = mg::DebugLog::instance().sinceMark();
  const std::string said = "local notifications not supported: this build has no desktop services";
  ASSERT_NE(log.find(said), std::string::npos) << log;
  // The second search starts one character past the first hit; finding nothing there proves the
  // message was logged once, although support was asked for twice.
  EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << "said once: " << log;
}
#endif

#if MG_DESKTOP_SERVICES
TEST_F(WebRequests, APostGoesOutWithItsBodyAndTheAnswerArrivesAtATick) {
  Server server(201);
  mg::CurlWebLoader loader(true);
  std::optional<mg::WebAnswer> answer;
  std::string body = "{\"a\":1}\n{\"b\":2}\n";
  loader.send(mg::WebRequest{"POST", server.url("/batch"), body, "application/x-ndjson"},
              [&](const mg::WebAnswer& a) { answer = a; });
  // The test has not ticked yet, so the request reaches the server without the help of a tick.
  ASSERT_TRUE(server.waitFor(1));
  // Time enough for the answer to come back, so that the empty result below means it is being held
  // for a tick, not that it is still on its way.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(answer);  // only a tick delivers it
  ASSERT_TRUE(tickUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->status, 201);
  EXPECT_TRUE(answer->ok());
  auto got = server.received().at(0);
  EXPECT_EQ(got.method, "POST");
  EXPECT_EQ(got.target, "/batch");
  EXPECT_EQ(got.body, body);
  // Each of the two lines is 8 bytes with its newline, so the length sent is 16.
  EXPECT_EQ(got.headers["content-length"], std::to_string(body.size()));
  EXPECT_EQ(got.headers["content-type"], "application/x-ndjson");
  EXPECT_EQ(loader.pending(), 0);
}

TEST_F(WebRequests, APutWithoutBodyAndAnErrorStatus) {
  Server server(503);
  mg::CurlWebLoader loader(true);
  std::optional<mg::WebAnswer> answer;
  loader.send("PUT", server.url("/r?device=a%26b"), [&](const mg::WebAnswer& a) { answer = a; });
  ASSERT_TRUE(tickUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->status, 503);
  EXPECT_FALSE(answer->ok());
  auto got = server.received().at(0);
  EXPECT_EQ(got.method, "PUT");
  EXPECT_EQ(got.target, "/r?device=a%26b");
  // A PUT without a body still states a length of 0, but names no content type.
  EXPECT_EQ(got.headers["content-length"], "0");
  EXPECT_EQ(got.headers.count("content-type"), 0u);
}

TEST_F(WebRequests, AServerThatNeverAnswersTimesOutWhileTheFramesGoOn) {
  Server server;
  server.setSilent(true);
  mg::CurlWebLoader loader(true);
  loader.setTimeouts(300, 800);
  std::optional<mg::WebAnswer> answer;
  loader.send("PUT", server.url("/never"), [&](const mg::WebAnswer& a) { answer = a; });
  ASSERT_TRUE(server.waitFor(1));
  // Frames go on while the request waits: 30 ticks run and the request is still open.
  long before = mg::Runtime::instance().tickCount();
  // These ticks run without pauses and have to end before the time limits set above do, or the
  // request would no longer be open below.
  mg::Runtime::instance().runTicks(30);
  EXPECT_EQ(mg::Runtime::instance().tickCount(), before + 30);
  EXPECT_FALSE(answer);
  EXPECT_EQ(loader.pending(), 1);
  ASSERT_TRUE(tickUntil([&] { return answer.has_value(); }, 5));
  // Status 0 means no HTTP answer came at all; the reason is in the error text.
  EXPECT_EQ(answer->status, 0);
  EXPECT_EQ(answer->error, "timed out");
}

TEST_F(WebRequests, ADownServerIsAFailedAnswerAndFinishWaitsForIt) {
  mg::CurlWebLoader loader(true);
  // A counter rather than an optional, because a second delivery would go unnoticed in an
  // optional.
  int calls = 0;
  mg::WebAnswer got;
  auto id = loader.send("POST", "http://127.0.0.1:" + std::to_string(Server::closedPort()) + "/x",
                        [&](const mg::WebAnswer& a) {
                          ++calls;
                          got = a;
                        });
  // The callback has run by the time finish returns, so the count is checked with no tick from the
  // test in between.
  EXPECT_TRUE(loader.finish(id, 5000));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got.status, 0);
  EXPECT_FALSE(got.error.empty());
  mg::Runtime::instance().runTicks(3);
  EXPECT_EQ(calls, 1);  // delivered once, not again at the tick
}

TEST_F(WebRequests, AHeadlessLoaderSendsOnlyToThisMachine) {
  mg::CurlWebLoader loader(true);
  std::optional<mg::WebAnswer> answer;
  mg::DebugLog::instance().mark();
  loader.send("PUT", "https://mossglen.example/mossglen/register_push_android.php?device=x",
              [&](const mg::WebAnswer& a) { answer = a; });
  // One tick is enough, as a refused request has no network to wait for; its answer still comes
  // through the callback.
  mg::Runtime::instance().tick();
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 0);
  EXPECT_NE(answer->error.find("not sent"), std::string::npos);
  ASSERT_EQ(loader.requests().size(), 1u);  // still recorded
  EXPECT_NE(mg::DebugLog::instance().sinceMark().find("web request PUT https://mossglen.example/"), std::string::npos);
}

TEST_F(WebRequests, AnAnswerForALoaderThatIsGoneIsDropped) {
  Server server;
  server.setSilent(true);
  // Declared outside the loader's block because the callback holds it by reference and it is read
  // after the loader is gone.
  int calls = 0;
  {
    mg::CurlWebLoader loader(true);
    loader.send("PUT", server.url("/x"), [&](const mg::WebAnswer&) { ++calls; });
    // Makes sure the request is really open at the silent server when the loader is destroyed.
    ASSERT_TRUE(server.waitFor(1));
  }  // the destructor cuts the request short instead of waiting out its time limit
  // These ticks give a leftover answer its chance to be delivered; the count must stay at 0.
  mg::Runtime::instance().runTicks(5);
  EXPECT_EQ(calls, 0);
}

#endif  // MG_DESKTOP_SERVICES

}  // namespace
