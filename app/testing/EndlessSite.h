#pragma once
// An update site for the tests, in a thread of its own, that answers without end.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace AppTesting {

// An update site of a thread of its own that answers without end until the other side
// closes the connection, in one of the answer's phases: a status line that never ends,
// one header line that never ends, header lines without end, a body without end sent as
// fast as the connection takes it, or a body dripping one letter at a time.
class EndlessSite {
 public:
  enum class Mode { body, statusLine, headerLine, headers, drip };

  explicit EndlessSite(Mode mode = Mode::body) {
    _listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&a), size) != 0 ||
        ::listen(_listener, 4) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&a), &size) != 0)
      return;
    _port = ntohs(a.sin_port);
    _thread = std::thread([this, mode] {
      const int c = ::accept(_listener, nullptr, nullptr);
      if (c < 0) return;
      // A small send buffer: what is sent is then about what the other side took in.
      const int buffer = 64 * 1024;
      ::setsockopt(c, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
      char request[4096];
      (void)::recv(c, request, sizeof request, 0);
      std::string head, chunk;
      switch (mode) {
        case Mode::body:
          head = "HTTP/1.0 200 OK\r\n\r\n";
          chunk.assign(0x4000, '9');
          break;
        case Mode::drip:
          head = "HTTP/1.0 200 OK\r\n\r\n";
          chunk = "9";
          break;
        case Mode::statusLine:
          head = "HTTP/1.0 200 ";
          chunk.assign(0x4000, 'O');
          break;
        case Mode::headerLine:
          head = "HTTP/1.0 200 OK\r\nX-Endless: ";
          chunk.assign(0x4000, 'x');
          break;
        case Mode::headers:
          head = "HTTP/1.0 200 OK\r\n";
          for (int i = 0; i < 0x400; ++i) chunk += "X-More: 0123456789\r\n";
          break;
      }
      bool ok = ::send(c, head.data(), head.size(), MSG_NOSIGNAL) > 0;
      while (ok && !_stop) {
        ok = ::send(c, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
        if (ok) _sent += chunk.size();
        if (mode == Mode::drip) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ::close(c);
      _closed = true;
    });
  }
  ~EndlessSite() {
    _stop = true;
    ::shutdown(_listener, SHUT_RDWR);
    if (_thread.joinable()) _thread.join();
    ::close(_listener);
  }
  QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }
  // The other side closed the connection (a send failed), not this site.
  bool closed() const { return _closed && !_stop; }
  std::uint64_t sent() const { return _sent; }

 private:
  int _listener = -1;
  int _port = 0;
  std::thread _thread;
  std::atomic<bool> _stop{false}, _closed{false};
  std::atomic<std::uint64_t> _sent{0};
};

// The resident memory of a process ("self" or a process id) in megabytes.
inline long ResidentMb(const std::string& process) {
  long pages = 0, resident = 0;
  std::ifstream("/proc/" + process + "/statm") >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

}  // namespace AppTesting
