/*
 * Gives tests real TLS endpoints on loopback and the client settings to reach them. TestCa creates
 * the key files on first use, both servers load them, and UpdateTls hands the same CA to the
 * engine. Servers are built first, because their ports are known only after construction and go
 * into UpdateTls as arguments. NginxServer is a child process that reports requests through its
 * log file, while FaultServer runs inside the test process with one acceptor thread and a worker
 * thread per connection, sharing its state under one mutex.
 */
#pragma once
// Test only: the update servers of the hot-update tests. A CA and a server certificate made for the run,
// nginx on a free loopback port serving a folder the test writes (with an access log of every request),
// and a small TLS fault server for what nginx cannot be made to do (cut bodies, no length, stalls, a 200
// to a range request, chunked replies, wrong bodies). Both are reached under their real host names through
// the engine's host overrides, so certificates are checked as in the field.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/tls_settings.h"

namespace hx::testing {

// These names go into the certificate's alternative names and the client overrides, and the first
// two into nginx's server_name, so a new host has to be added in each of those places.
inline constexpr const char* kUpdateHost = "update.hx.test";
inline constexpr const char* kMainSiteHost = "mainsite.hx.test";
inline constexpr const char* kFaultHost = "faults.hx.test";

// A file that cannot be opened reads as empty text, not as an error.
inline std::string ReadWhole(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A CA and one certificate for the three host names, made once per test process.
class TestCa {
 public:
  // The function-local static runs the openssl commands once, on the first call, and removes the
  // folder at process exit. If the constructor throws, the next call tries again.
  static const TestCa& Get() {
    static TestCa ca;
    return ca;
  }
  std::filesystem::path caFile, certFile, keyFile;

 private:
  TestCa() {
    // The process id keeps test processes that run side by side out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("hx-update-ca-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    caFile = dir_ / "ca.pem";
    certFile = dir_ / "server.pem";
    keyFile = dir_ / "server.key";
    const std::string d = dir_.string();
    {
      // The inner scope closes the stream, so the extension file is fully written before openssl
      // reads it.
      std::ofstream ext(dir_ / "ext.cnf");
      ext << "subjectAltName=DNS:" << kUpdateHost << ",DNS:" << kMainSiteHost << ",DNS:" << kFaultHost << "\n";
    }
    // -nodes leaves the private keys unencrypted, so the servers can load them with no passphrase
    // prompt.
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
    Run("openssl req -x509" + ec + "-keyout " + d + "/ca.key -out " + d + "/ca.pem -days 2 -subj /CN=hx-update-test-ca");
    Run("openssl req" + ec + "-keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=" + kUpdateHost);
    // Signs the server's request with the CA key. The alternative names enter the certificate here
    // through -extfile; without them a host name check would fail for the main site and fault
    // hosts.
    Run("openssl x509 -req -in " + d + "/server.csr -CA " + d + "/ca.pem -CAkey " + d + "/ca.key -CAcreateserial -out " +
        d + "/server.pem -days 2 -extfile " + d + "/ext.cnf");
  }
  ~TestCa() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static void Run(const std::string& command) {
    // The tool's output is discarded, so the exception carries the command text to show which step
    // failed.
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + command);
  }
  std::filesystem::path dir_;
};

// A port that was free a moment ago (nginx needs a number before it starts).
inline int FreeLoopbackPort() {
  // The port stays zero in the address, which makes the kernel pick a free one, and getsockname
  // reads back its choice. After the close another process may take it, which is why NginxServer
  // retries.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Tests for a listener with a bare TCP connect; no TLS handshake is made.
inline bool CanConnect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

inline std::string NginxBinary() {
  // The first executable candidate wins, and an empty result means none was found.
  for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"}) {
    if (::access(candidate, X_OK) == 0) return candidate;
  }
  return {};
}

// nginx serving `root` over TLS on loopback; every request lands in the access log as
// "METHOD URI STATUS". Started by the constructor (throws when it cannot start), stopped by the destructor.
class NginxServer {
 public:
  explicit NginxServer(std::filesystem::path root) : root_(std::move(root)) {
    const std::string binary = NginxBinary();
    if (binary.empty()) throw std::runtime_error("nginx is not installed");
    // The counter separates several servers of one process, and the process id separates
    // processes.
    dir_ = std::filesystem::temp_directory_path() /
           ("hx-nginx-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(dir_ / "logs");
    // A failed Launch leaves pid_ at -1, so the loop goes on with a fresh port, up to five times.
    for (int tries = 0; tries < 5 && pid_ <= 0; ++tries) Launch(binary, FreeLoopbackPort());
    if (pid_ <= 0) throw std::runtime_error("nginx did not start: " + ReadWhole(dir_ / "logs/error.log"));
  }
  ~NginxServer() {
    // Waiting after SIGTERM makes sure the child has ended before its folder is deleted, and
    // leaves no zombie.
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A copy would stop the same process and delete the same folder a second time.
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  int port() const { return port_; }
  // "GET /res/x?1 200" lines, oldest first.
  std::vector<std::string> Requests() const {
    // Reads the log file anew at each call. nginx logs a request when it finishes, so one still
    // being served is not listed yet.
    std::vector<std::string> lines;
    std::ifstream in(dir_ / "logs/access.log");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // nginx opens its log for appending, so after the truncation its next line lands at the start of
  // the file.
  void ClearRequests() const { std::ofstream(dir_ / "logs/access.log", std::ios::trunc); }

 private:
  void Launch(const std::string& binary, int port) {
    // Fetched before the fork, so the certificate files exist by the time nginx reads its
    // configuration.
    const TestCa& ca = TestCa::Get();
    const std::string d = dir_.string();
    {
      std::ofstream conf(dir_ / "nginx.conf", std::ios::trunc);
      // With daemon and master process off, nginx stays in the forked process itself, so the pid
      // from fork is the one to signal and wait for. The log and the temporary paths set here
      // point into this server's own folder.
      conf << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << d << "/nginx.pid;\n"
           << "error_log " << d << "/logs/error.log warn;\n"
           << "events { worker_connections 2048; }\n"
           << "http {\n  log_format hx '$request_method $request_uri $status';\n"
           << "  access_log " << d << "/logs/access.log hx;\n"
           << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d << "/proxy;\n"
           << "  fastcgi_temp_path " << d << "/fastcgi;\n"
           << "  sendfile on;\n  keepalive_requests 100000;\n"
           << "  server {\n    listen 127.0.0.1:" << port << " ssl;\n"
           << "    server_name " << kUpdateHost << " " << kMainSiteHost << ";\n"
           << "    ssl_certificate " << ca.certFile.string() << ";\n    ssl_certificate_key " << ca.keyFile.string() << ";\n"
           << "    root " << root_.string() << ";\n    location / { }\n  }\n}\n";
    }
    std::ofstream(dir_ / "logs/access.log", std::ios::trunc);
    const pid_t pid = ::fork();
    // The child becomes nginx through execl. If that fails, _exit ends it without running static
    // destructors, which would otherwise delete the parent's certificate folder.
    if (pid == 0) {
      const std::string conf = d + "/nginx.conf";
      const std::string errors = d + "/logs/error.log";
      ::execl(binary.c_str(), binary.c_str(), "-p", d.c_str(), "-c", conf.c_str(), "-e", errors.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // Ready once it accepts; given up when it exits (a port taken in between) or after 20 s.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // WNOHANG returns 0 while the child runs and its pid once it has exited. That call also
      // reaps it, and pid_ stays unset so that the constructor picks another port.
      if (::waitpid(pid, &status, WNOHANG) == pid) return;
      if (CanConnect(port)) {
        // Set only once the port accepts, so a positive pid_ means a server that came up.
        pid_ = pid;
        port_ = port;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }

  static inline int counter_ = 0;
  std::filesystem::path root_;
  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A TLS server whose every answer the test scripts. One request per connection.
class FaultServer {
 public:
  struct Request {
    std::string path;  // with its query
    // Only the start is kept: "bytes=100-199" gives 100, and a 206 answer then runs to the end of
    // the body.
    std::optional<int64_t> rangeStart;
  };
  enum class Mode {
    Normal,      // the body with its length; a range request is answered 206 (416 past the end)
    IgnoreRange, // always 200 with the whole body
    Cut,         // announces the whole length, sends cutAt bytes, closes
    NoLength,    // no length, the body, then the connection closes
    Chunked,     // chunked transfer coding
    Stall,       // announces the length, sends cutAt bytes, then sends nothing more until the server stops
  };
  // The status counts only in Normal and IgnoreRange, as the other modes send 200. cutAt is read
  // only by Cut and Stall.
  struct Reply {
    int status = 200;
    std::string body;
    Mode mode = Mode::Normal;
    size_t cutAt = 0;
  };
  using Handler = std::function<Reply(const Request&)>;

  // The handler is called on worker threads, several at once when connections overlap, and without
  // the server's mutex, so state it captures needs its own synchronisation.
  explicit FaultServer(Handler handler) : handler_(std::move(handler)) {
    // A client that gives up mid-answer (a full disk, a stop) must not end the test process.
    ::signal(SIGPIPE, SIG_IGN);
    const TestCa& ca = TestCa::Get();
    ctx_ = SSL_CTX_new(TLS_server_method());
    if (SSL_CTX_use_certificate_chain_file(ctx_, ca.certFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(ctx_, ca.keyFile.c_str(), SSL_FILETYPE_PEM) != 1) {
      throw std::runtime_error("fault server: bad certificate");
    }
    // SOCK_CLOEXEC keeps the listening socket from being inherited by an nginx started from the
    // same process.
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 128) != 0) {
      throw std::runtime_error("fault server: cannot listen");
    }
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // The pipe lets the destructor wake the acceptor, whose poll has no time-out.
    if (::pipe(wake_) != 0) throw std::runtime_error("fault server: pipe");
    // Started last, since the loop uses the TLS context, the listening socket and the pipe at
    // once.
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~FaultServer() {
    {
      // The acceptor registers sockets under this same lock, so a connection is either in open_
      // and shut down here, or refused because stopping_ is seen. shutdown unblocks a worker's
      // read or write but leaves the descriptor for Serve to close.
      std::lock_guard lock(mutex_);
      stopping_ = true;
      for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
    }
    stopped_.notify_all();
    (void)!::write(wake_[1], "x", 1);
    // The acceptor is the only thread that adds workers, so once it is joined the list no longer
    // changes. The mutex is already released, because workers take it on their way out.
    acceptor_.join();
    for (auto& t : workers_) t.join();
    ::close(listen_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    SSL_CTX_free(ctx_);
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;

  int port() const { return port_; }
  // Returns a copy of the paths in the order logged, such as "/res/a" or "/res/a range 100", with
  // neither method nor status.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return log_;
  }
  void ClearRequests() {
    std::lock_guard lock(mutex_);
    log_.clear();
  }
  size_t CountOf(const std::string& pathPrefix) const {
    size_t n = 0;
    // rfind from position 0 matches only at the start of the line, so "/res/a" counts "/res/a
    // range 100" and also "/res/ab".
    for (const auto& line : Requests()) n += line.rfind(pathPrefix, 0) == 0;
    return n;
  }

 private:
  void AcceptLoop() {
    for (;;) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(fds, 2, -1) < 0) continue;
      // Checked before the listener, so a stop wins over a connection that is waiting.
      if (fds[1].revents != 0) return;
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      if (stopping_) {
        ::close(fd);
        return;
      }
      // Listed before its worker starts, so the destructor can reach the socket from the first
      // moment.
      open_.push_back(fd);
      workers_.emplace_back([this, fd] { Serve(fd); });
    }
  }

  static bool WriteAll(SSL* ssl, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      const int n = SSL_write(ssl, data.data() + done, static_cast<int>(data.size() - done));
      // Zero or less means the connection failed or was closed; the callers in Answer ignore the
      // result, since nothing is left to send.
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  void Serve(int fd) {
    SSL* ssl = SSL_new(ctx_);
    SSL_set_fd(ssl, fd);
    bool closeNotify = true;
    if (SSL_accept(ssl) == 1) {
      std::string head;
      char buffer[4096];
      // A request head may arrive in several reads, so they are collected until the blank line. A
      // client that leaves earlier is neither answered nor logged.
      while (head.find("\r\n\r\n") == std::string::npos) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
      }
      if (head.find("\r\n\r\n") != std::string::npos) closeNotify = Answer(ssl, head);
    }
    // Skipped after a false Answer, so the client sees the connection end without the TLS close
    // message, as when a link breaks.
    if (closeNotify) SSL_shutdown(ssl);
    SSL_free(ssl);
    {
      // Taken out of open_ before the close, because the kernel may reuse the number at once and
      // the destructor would then shut down a foreign socket.
      std::lock_guard lock(mutex_);
      std::erase(open_, fd);
    }
    ::close(fd);
  }

  // False when the connection is to end without a proper close (a cut body).
  bool Answer(SSL* ssl, const std::string& head) {
    Request request;
    // For "GET /a?1 HTTP/1.1" the spaces are at 3 and 8, so the path is the 4 characters from
    // position 4, "/a?1".
    const size_t sp1 = head.find(' ');
    const size_t sp2 = head.find(' ', sp1 + 1);
    request.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    // Header names are case-insensitive. Lowering keeps the length, so an offset found here also
    // fits the original head.
    std::string lower = head;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (const size_t r = lower.find("\r\nrange: bytes="); r != std::string::npos) {
      // The searched text is 15 characters long, counting the line break, and stoll stops at the
      // dash: "bytes=400-" gives 400.
      request.rangeStart = std::stoll(head.substr(r + 15));
    }
    {
      // Logged before the handler runs, so a handler can already find its own request in the log.
      std::lock_guard lock(mutex_);
      log_.push_back(request.path + (request.rangeStart ? " range " + std::to_string(*request.rangeStart) : ""));
    }
    const Reply reply = handler_(request);
    const std::string& body = reply.body;
    auto status = [](int code) {
      switch (code) {
        case 200: return std::string("200 OK");
        case 206: return std::string("206 Partial Content");
        case 404: return std::string("404 Not Found");
        case 416: return std::string("416 Range Not Satisfiable");
        default: return std::to_string(code) + " Status";
      }
    };
    switch (reply.mode) {
      case Mode::Normal:
      case Mode::IgnoreRange: {
        // Only a 200 reply becomes a 206 or 416; a handler's 404 goes out unchanged even for a
        // range request.
        if (reply.status == 200 && reply.mode == Mode::Normal && request.rangeStart) {
          const int64_t start = *request.rangeStart;
          const auto size = static_cast<int64_t>(body.size());
          // A start equal to the size is already past the end, so an empty body answers any range
          // from 0 up with 416.
          if (start >= size) {
            WriteAll(ssl, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + std::to_string(size) +
                              "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            return true;
          }
          // For a 1000-byte body and start 400 this announces "bytes 400-999/1000" with a length
          // of 600.
          WriteAll(ssl, "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(start) + "-" +
                            std::to_string(size - 1) + "/" + std::to_string(size) + "\r\nContent-Length: " +
                            std::to_string(size - start) + "\r\nConnection: close\r\n\r\n" + body.substr(start));
          return true;
        }
        WriteAll(ssl, "HTTP/1.1 " + status(reply.status) + "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body);
        return true;
      }
      // A 1000-byte body with cutAt 300 announces 1000 and sends 300. A cutAt beyond the body
      // sends it whole, as substr stops at the end.
      case Mode::Cut:
        WriteAll(ssl, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                          body.substr(0, reply.cutAt));
        return false;
      case Mode::NoLength:
        WriteAll(ssl, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
        // With no length given, the proper TLS close is what tells the client that the body is
        // complete.
        return true;
      case Mode::Chunked: {
        std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        // A 2500-byte body becomes pieces of 1000, 1000 and 500, with the hex sizes 3e8, 3e8 and
        // 1f4. An empty body sends just the closing zero chunk.
        for (size_t at = 0; at < body.size(); at += 1000) {
          const std::string piece = body.substr(at, 1000);
          char size[32];
          std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
          out += size + piece + "\r\n";
        }
        WriteAll(ssl, out + "0\r\n\r\n");
        return true;
      }
      case Mode::Stall: {
        WriteAll(ssl, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                          body.substr(0, reply.cutAt));
        std::unique_lock lock(mutex_);
        // The predicate covers a stop flagged before the wait began, which the notification alone
        // would miss.
        stopped_.wait(lock, [this] { return stopping_; });
        return false;
      }
    }
    return true;
  }

  Handler handler_;
  SSL_CTX* ctx_ = nullptr;
  int listen_ = -1;
  // The acceptor polls the first end; the destructor writes to the second.
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread acceptor_;
  // Guards stopping_, open_, log_ and the growth of workers_; mutable so that the const Requests
  // can lock it.
  mutable std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::vector<int> open_;
  // Finished threads stay here until the destructor joins them.
  std::vector<std::thread> workers_;
  std::vector<std::string> log_;
};

// TLS settings that send the three host names to the given loopback ports.
inline engine::TlsSettings UpdateTls(int updatePort, int mainSitePort, int faultPort) {
  engine::TlsSettings settings;
  settings.caBundlePath = TestCa::Get().caFile.string();
  // A port of 0 or less adds no override for its host, so a test passes 0 for a server it does not
  // run.
  if (updatePort > 0) settings.overrides.push_back({kUpdateHost, 443, "127.0.0.1", static_cast<uint16_t>(updatePort)});
  if (mainSitePort > 0) settings.overrides.push_back({kMainSiteHost, 443, "127.0.0.1", static_cast<uint16_t>(mainSitePort)});
  if (faultPort > 0) settings.overrides.push_back({kFaultHost, 443, "127.0.0.1", static_cast<uint16_t>(faultPort)});
  return settings;
}

}  // namespace hx::testing
