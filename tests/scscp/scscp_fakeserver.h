// A fake SCSCP server on the loopback for the client's tests: it greets, agrees
// on the version the client picks, keeps every message it receives and answers
// each with what the test's function gives (an empty answer closes the
// connection; kCloseAfter at its front closes it after sending the rest).
// Every connection has a thread of its own; every wait is bounded.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "loopback.h"

class t_fakeserver {
 public:
  // (connection number from 0, message number from 0 in it, the message)
  using t_answer = std::function<std::string(int, int, const std::string&)>;
  static constexpr const char* kCloseAfter = "\x01close";

  explicit t_fakeserver(t_answer answer, std::string offered = "1.2 1.3")
      : m_answer(std::move(answer)), m_offered(std::move(offered)) {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    m_port = loopback_listen(m_listen, 8);
    m_acceptor = std::thread([this] { accept_loop(); });
  }
  ~t_fakeserver() {
    m_stop = true;
    m_acceptor.join();
    for (std::thread& t : m_connections) t.join();
    close(m_listen);
  }
  t_fakeserver(const t_fakeserver&) = delete;
  t_fakeserver& operator=(const t_fakeserver&) = delete;

  int port() const { return m_port; }
  std::vector<std::string> messages() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_messages;
  }
  // The version line each connection sent, in the order of the connections.
  std::vector<std::string> versions() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_versions;
  }

  // A completed answer holding the object (XML).
  static std::string completed(const std::string& object) {
    return "<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>f:1</OMSTR>"
           "</OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_completed\"/>" +
           object + "</OMA></OMATTR></OMOBJ>\n<?scscp end ?>\n";
  }
  static std::string terminated(const std::string& message) {
    return "<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>f:1</OMSTR>"
           "</OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_terminated\"/><OME><OMS cd=\"scscp1\" "
           "name=\"error_system_specific\"/><OMSTR>" +
           message + "</OMSTR></OME></OMA></OMATTR></OMOBJ>\n<?scscp end ?>\n";
  }

 private:
  void accept_loop() {
    int number = 0;
    while (!m_stop) {
      pollfd p{m_listen, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      const int fd = accept(m_listen, nullptr, nullptr);
      if (fd < 0) continue;
      m_connections.emplace_back([this, fd, number] { serve(fd, number); });
      ++number;
    }
  }
  // What arrives until the text ends with stop; false when the peer closed,
  // the test ended or 30 s passed.
  bool until(int fd, std::string& got, const std::string& stop) {
    got.clear();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    char c;
    while (got.size() < stop.size() || got.compare(got.size() - stop.size(), stop.size(), stop) != 0) {
      if (m_stop || std::chrono::steady_clock::now() > limit) return false;
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) != 1) continue;
      if (recv(fd, &c, 1, 0) != 1) return false;
      got += c;
    }
    return true;
  }
  void send_all(int fd, const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      const ssize_t n = ::send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += size_t(n);
    }
  }
  void serve(int fd, int number) {
    send_all(fd, "<?scscp service_name=\"FAKE\" service_version=\"1\" service_id=\"f\" scscp_versions=\"" + m_offered +
                     "\" ?>\n");
    std::string line;
    if (until(fd, line, "\n")) {
      {
        std::lock_guard<std::mutex> g(m_lock);
        m_versions.push_back(line);
      }
      send_all(fd, line);  // the chosen version confirmed
      std::string message;
      for (int k = 0; until(fd, message, "<?scscp end ?>\n"); ++k) {
        {
          std::lock_guard<std::mutex> g(m_lock);
          m_messages.push_back(message);
        }
        std::string a = m_answer(number, k, message);
        const bool closing = a.empty() || a.rfind(kCloseAfter, 0) == 0;
        if (!a.empty() && closing) a = a.substr(strlen(kCloseAfter));
        send_all(fd, a);
        if (closing) break;
      }
    }
    close(fd);
  }

  t_answer m_answer;
  std::string m_offered;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_acceptor;
  std::vector<std::thread> m_connections;
  std::mutex m_lock;
  std::vector<std::string> m_messages;
  std::vector<std::string> m_versions;
};
