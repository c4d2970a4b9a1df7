// A small HTTP server on 127.0.0.1 that a test starts for itself: it takes a bounded number of
// requests for a bounded time, records each (method, target, headers, body) and answers with a
// status of the test's choice, or holds the connection without a word (a server that never
// answers).
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

// One request as parsed from the wire; the target keeps its query and percent-encoding.
struct Received {
  std::string method, target, body;
  std::map<std::string, std::string> headers;  // names in lower case
};

// One worker thread takes connections strictly one after another, while the test's thread reads
// the records under the mutex and steers the answers through atomics. A slow client therefore
// delays those behind it.
class Server {
 public:
  // Stops by itself after maxRequests requests or maxSeconds, whichever comes first.
  explicit Server(int status = 200, int maxRequests = 50, double maxSeconds = 60) : status_(status) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname() reads back below, so parallel
    // tests do not collide.
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    auto until = std::chrono::steady_clock::now() +
                 std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(maxSeconds));
    // Started last, when the socket already listens and the port is known; the worker uses both
    // members.
    thread_ = std::thread([this, maxRequests, until] { serve(maxRequests, until); });
  }
  ~Server() {
    // The worker sees the flag after at most one 20 ms poll when idle. It must be joined before
    // the sockets are closed, since it still uses them and fills held_ without a lock.
    stop_ = true;
    thread_.join();
    for (int c : held_) ::close(c);
    ::close(fd_);
  }

  int port() const { return port_; }
  std::string url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // Read when an answer is built, so a change applies to answers not yet written.
  void setStatus(int status) { status_ = status; }
  // Silent: requests are read and recorded, and never answered.
  void setSilent(bool on) { silent_ = on; }

  std::vector<Received> received() const {
    // Returns a copy made under the lock, because the worker may append at the same time.
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
  }
  // Waits (real time, bounded) until n requests have come.
  bool waitFor(size_t n, double maxSeconds = 10) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is checked before waiting, so requests that came earlier count too; false
    // means the time ran out first.
    return cv_.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return received_.size() >= n; });
  }

  // A port on which nothing listens (a server that is down).
  static int closedPort() {
    // Binds only to learn a free port number, never listens, and closes the socket again.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
  }

 private:
  void serve(int maxRequests, std::chrono::steady_clock::time_point until) {
    int served = 0;
    while (!stop_ && served < maxRequests && std::chrono::steady_clock::now() < until) {
      pollfd p{fd_, POLLIN, 0};
      // The short timeout brings the loop back to its stop, count and time checks even when nobody
      // connects.
      if (::poll(&p, 1, 20) <= 0) continue;
      int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      Received r;
      // A request that is cut off or incomplete is closed without being recorded or counted
      // against maxRequests.
      if (!readRequest(c, r, until)) {
        ::close(c);
        continue;
      }
      ++served;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the answer goes out, so a client that has its answer can rely on the
        // record being there.
        received_.push_back(r);
      }
      cv_.notify_all();
      if (silent_) {
        // Kept open so the client waits instead of seeing a closed connection; the destructor
        // closes it.
        held_.push_back(c);
        continue;
      }
      // Content-Length 2 matches the body "ok"; status 404 gives the first line "HTTP/1.1 404
      // Answer".
      std::string answer = "HTTP/1.1 " + std::to_string(status_.load()) +
                           " Answer\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
      (void)!::write(c, answer.data(), answer.size());
      ::close(c);
    }
  }

  // Collects bytes until the head and the announced body are there; false when the client closes
  // early, or when time or the stop flag ends the wait first.
  bool readRequest(int c, Received& r, std::chrono::steady_clock::time_point until) {
    std::string data;
    size_t headerEnd = std::string::npos;
    size_t need = 0;
    char buf[4096];
    while (!stop_ && std::chrono::steady_clock::now() < until) {
      // The 4 is the blank-line separator: with the head ending at 100 and a body of 20, the
      // request is complete at 124 bytes.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + need) break;
      pollfd p{c, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::read(c, buf, sizeof buf);
      if (n <= 0) return false;
      data.append(buf, static_cast<size_t>(n));
      // Searches all the data so far, because the separator may be split between two reads. The
      // head is parsed once, when it is first found.
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        parseHead(data.substr(0, headerEnd), r);
        auto it = r.headers.find("content-length");
        // Without a Content-Length the body counts as empty.
        need = it == r.headers.end() ? 0 : std::stoul(it->second);
      }
    }
    if (headerEnd == std::string::npos) return false;
    r.body = data.substr(headerEnd + 4, need);
    return r.body.size() == need;
  }

  static void parseHead(const std::string& head, Received& r) {
    size_t lineEnd = head.find("\r\n");
    std::string first = head.substr(0, lineEnd);
    // For "GET /a?b=1 HTTP/1.1" the spaces stand at 3 and 10, so the target is the 6 characters
    // from 4.
    size_t s1 = first.find(' '), s2 = first.rfind(' ');
    r.method = first.substr(0, s1);
    r.target = first.substr(s1 + 1, s2 - s1 - 1);
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
      size_t e = head.find("\r\n", pos);
      std::string line = head.substr(pos, e == std::string::npos ? std::string::npos : e - pos);
      size_t colon = line.find(':');
      if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        // Lower-case names make the lookup of "content-length" work however the client wrote it.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
        size_t v = line.find_first_not_of(' ', colon + 1);
        // A repeated header keeps its last value; one with nothing but spaces after the colon is
        // stored as "".
        r.headers[name] = v == std::string::npos ? "" : line.substr(v);
      }
      // The head was cut before the blank line, so its last header has no line end.
      if (e == std::string::npos) break;
      pos = e + 2;
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<int> status_;
  std::atomic<bool> silent_{false};
  std::atomic<bool> stop_{false};
  std::vector<int> held_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Received> received_;
  std::thread thread_;
};

}  // namespace loopback
