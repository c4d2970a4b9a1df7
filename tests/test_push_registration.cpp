// Push registration through the real game on the phone profile, reported to a server on
// 127.0.0.1 that the test starts; and the device id the report carries.
#include <chrono>
#include <regex>
#include <thread>

#include "loopback_server.h"
#include "platform/install_id.h"
#include "test_app_support.h"
#include "support/desktop_services.h"

namespace mossglen {
namespace {

using apptest::AppFixture;
using loopback::Server;

// Drives the whole game on the phone profile against a loopback server and checks which push
// registration ids are reported, and when. An id completed on the push client goes out through the
// web loader, and the answer decides whether the store key push_registration_reported takes it;
// later activations depend on that outcome. Tests wait first for the server to receive a request,
// then tick until the game has handled the answer. The remaining tests cover the desktop's missing
// push service, the installed push resources, and the device id with its hash.
class PushRegistration : public AppFixture {
 protected:
  void startPhone(const Server& server) {
    settings_ = {{"registration_endpoint", server.url()}};
    startLoaded(mg::DeviceProfile::phone());
  }
  // Ticks until the report has its answer (bounded in real time).
  bool tickUntilAnswered(double maxSeconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    // Returns true at once when nothing is pending, so callers first wait for the server to see
    // the request. A request that ends by timing out also counts as finished.
    while (root().webLoader()->pending() > 0) {
      if (std::chrono::steady_clock::now() > end) return false;
      tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // The id is pasted in as given, so callers pass it already percent-encoded. The device id is
  // read from the running game, which must have been started.
  std::string expectedTarget(const std::string& encodedId) const {
    return "/mossglen/register_push_android.php?device=" + root().uniqueID() + "&registration=" + encodedId;
  }
};

TEST_F(PushRegistration, AnIdWithAmpersandAndSpaceGoesOutPercentEncodedInOnePut) {
  MG_NEEDS_DESKTOP_SERVICES();
  Server server(200);
  startPhone(server);
  ok("app activate");
  EXPECT_EQ(root().pushClient()->registrationRequests(), 1);
  root().pushClient()->completeRegistration("reg&id 1=2");
  ASSERT_TRUE(server.waitFor(1));
  ASSERT_TRUE(tickUntilAnswered());
  auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].method, "PUT");
  // The & becomes %26, the space %20 and the = %3D; a bare & would end the registration parameter
  // after "reg".
  EXPECT_EQ(got[0].target, expectedTarget("reg%26id%201%3D2"));
  EXPECT_EQ(got[0].body, "");
  // The store keeps the raw id, not the encoded form.
  EXPECT_EQ(get("store push_registration_reported"), "reg&id 1=2");
  // Taken by the server: later activations report nothing more.
  ok("app deactivate");
  ok("app activate");
  // Gives an unwanted second report time to reach the server before the count is checked.
  runFor(500);
  EXPECT_EQ(server.received().size(), 1u);
  EXPECT_EQ(root().pushClient()->registrationRequests(), 1);
  // A new id from the push service is reported as it comes.
  root().pushClient()->completeRegistration("reg-2");
  // The count runs from the server's start, so the second report is request 2, at index 1.
  ASSERT_TRUE(server.waitFor(2));
  ASSERT_TRUE(tickUntilAnswered());
  EXPECT_EQ(server.received().at(1).target, expectedTarget("reg-2"));
  EXPECT_EQ(get("store push_registration_reported"), "reg-2");
}

TEST_F(PushRegistration, AReportTheServerDidNotTakeIsMadeAgainAtTheNextActivationOnly) {
  MG_NEEDS_DESKTOP_SERVICES();
  Server server(500);
  startPhone(server);
  // The id is completed without an activation first, which is why the request count further down
  // is still 0.
  root().pushClient()->completeRegistration("reg-42");
  ASSERT_TRUE(server.waitFor(1));
  ASSERT_TRUE(tickUntilAnswered());
  EXPECT_EQ(get("store push_registration_reported"), "");
  runFor(5000);
  EXPECT_EQ(server.received().size(), 1u);  // no retry of its own
  ok("app deactivate");
  // Changed while the app is in the background, so the report made on activation is the first to
  // get a 200.
  server.setStatus(200);
  ok("app activate");
  ASSERT_TRUE(server.waitFor(2));
  ASSERT_TRUE(tickUntilAnswered());
  EXPECT_EQ(server.received().at(1).target, expectedTarget("reg-42"));
  EXPECT_EQ(get("store push_registration_reported"), "reg-42");
  EXPECT_EQ(root().pushClient()->registrationRequests(), 0);  // it had an id all along
  ok("app deactivate");
  ok("app activate");
  runFor(500);
  EXPECT_EQ(server.received().size(), 2u);
}

TEST_F(PushRegistration, AServerThatNeverAnswersTimesOutWithoutStallingAFrame) {
  MG_NEEDS_DESKTOP_SERVICES();
  Server server;
  server.setSilent(true);
  startPhone(server);
  // Set before the id arrives, so that its report runs under these limits and ends within the 5
  // seconds allowed below.
  root().webLoader()->setTimeouts(200, 600);
  root().pushClient()->completeRegistration("reg-7");
  ASSERT_TRUE(server.waitFor(1));
  long before = mg::Runtime::instance().tickCount();
  tick(60);  // two seconds of play while the server says nothing
  EXPECT_EQ(mg::Runtime::instance().tickCount(), before + 60);
  // Coming back meanwhile sends no second report of the same id.
  ok("app deactivate");
  ok("app activate");
  // Counted at the loader, because the first request is still pending here and must block another
  // for the same id.
  EXPECT_EQ(root().webLoader()->requests().size(), 1u);
  ASSERT_TRUE(tickUntilAnswered(5));
  // A timeout leaves the id unreported, just as a 500 does.
  EXPECT_EQ(get("store push_registration_reported"), "");
  EXPECT_TRUE(logged("failed: timed out"));
}

TEST_F(PushRegistration, TheDesktopWindowHasNoPushServiceAndSaysSo) {
  // The services object is shared by the whole process, so the last line of this test switches it
  // back.
  mg::Services::instance().configure(false);
  auto push = mg::Services::instance().createPush("100000000001");
  mark();
  int errors = 0;
  mg::Lifetime owner;
  push->addListener(mg::PushClient::Error, mg::HandlerId::keyed(&owner, "e"), owner.handle(),
                    [&](mg::Event&) { ++errors; });
  push->registerDevice();
  EXPECT_TRUE(logged("push messaging is not supported on this device"));
  // No tick runs in between, so the error has to be delivered inside registerDevice itself.
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(push->registrationId(), "");
  mg::Services::instance().configure(true);
}

// PNG width and height from the header, or {0, 0}.
std::pair<int, int> pngSize(const std::string& bytes) {
  // A PNG has 8 signature bytes, then the header chunk's length and type, 4 bytes each; width
  // follows at 16 and height at 20, so 24 bytes are the least needed.
  if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
  auto be = [&](size_t at) {
    // Big-endian: 00 00 00 48 in hex gives 72. Without the unsigned cast, a byte of 0x80 or more
    // could be sign-extended and spoil the higher bits.
    return (int(static_cast<unsigned char>(bytes[at])) << 24) | (int(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (int(static_cast<unsigned char>(bytes[at + 2])) << 8) | int(static_cast<unsigned char>(bytes[at + 3]));
  };
  return {be(16), be(20)};
}

TEST_F(PushRegistration, TheInstallShipsThePushClientsSoundIconAndTenBadges) {
  startLoaded(mg::DeviceProfile::phone());
  auto& push = *root().pushClient();
  auto install = [](const std::string& name) { return mg::Files::instance().installPath(name); };
  EXPECT_EQ(push.notificationSound(), "pushres/lb_speak.mp3");
  auto sound = mg::Files::read(install(push.notificationSound()));
  ASSERT_TRUE(sound);
  EXPECT_EQ(*sound, apptest::readFile(install("data/sounds/lb_speak.mp3")));
  // A missing file becomes an empty string and so {0, 0}, which fails the comparison instead of
  // dereferencing an empty optional.
  EXPECT_EQ(pngSize(mg::Files::read(install(push.notificationIcon())).value_or("")), std::make_pair(72, 72));
  ASSERT_EQ(push.badgeIcons().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(push.badgeIcons()[i], "pushres/" + std::to_string(i) + ".png");
    EXPECT_GT(pngSize(mg::Files::read(install(push.badgeIcons()[i])).value_or("")).first, 0) << i;
  }
}

using DeviceId = AppFixture;

TEST_F(DeviceId, TwoFreshStorageFoldersGiveTwoIdsAndOneFolderAlwaysTheSame) {
  startLoaded(mg::DeviceProfile::phone());
  std::string first = root().uniqueID();
  EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{64}"))) << first;
  std::string install = get("store install_id");
  EXPECT_TRUE(std::regex_match(install, std::regex("[0-9a-f]{32}"))) << install;
  EXPECT_EQ(first.find(install), std::string::npos);  // only the salted hash leaves the device

  mg::Runtime::instance().reset();
  startLoaded(mg::DeviceProfile::phone());  // the same folder again
  EXPECT_EQ(root().uniqueID(), first);

  mgtest::TempFolder other("app-other");
  // The fixture's folder is exchanged before the restart so that the game starts on the other one;
  // swapping back below restores the first folder for the salt case.
  storage_.swap(other);
  mg::Runtime::instance().reset();
  startLoaded(mg::DeviceProfile::phone());  // a fresh folder, the same seed and clock
  std::string second = root().uniqueID();
  storage_.swap(other);
  EXPECT_NE(second, first);

  mg::Runtime::instance().reset();
  settings_ = {{"device_id_salt", "fern"}};
  startLoaded(mg::DeviceProfile::phone());
  EXPECT_NE(root().uniqueID(), first);  // the salt is part of it
  // The stored install id is unchanged, so the new device id comes from the salt alone.
  EXPECT_EQ(get("store install_id"), install);
}

TEST(Sha256, KnownDigests) {
  struct Case {
    std::string in;
    const char* hex;
  };
  // The lengths exercise the padding: 56 bytes leave no room in one 64-byte block for the end
  // marker and the 8-byte length, so a second block is needed; 1000 bytes make 15 full blocks and
  // 40 bytes over.
  const Case cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
  };
  for (const auto& c : cases) EXPECT_EQ(mg::sha256Hex(c.in), c.hex) << c.in.size();
}

}  // namespace
}  // namespace mossglen
