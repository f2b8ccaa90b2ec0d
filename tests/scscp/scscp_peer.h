// Two ends of a local socket for the protocol tests: a stream on one end, raw
// bytes on the other.
#pragma once
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include "scscp/protocol/scscp_omi.h"
#include "scscp/protocol/scscp_xmllib.h"
#include "scscp/xmllib.h"

class t_socketpeer {
 public:
  explicit t_socketpeer(const char* version = "1.3") {
    SCSCP_setxmllib(zlk_xmllib);
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, m_fd) != 0) m_fd[0] = m_fd[1] = -1;
    SCSCP_sc_init(&m_stream, nullptr, version, nullptr);
    if (m_stream) SCSCP_sc_setsocket(m_stream, m_fd[0]);
  }
  ~t_socketpeer() {
    if (m_stream) {
      SCSCP_sc_setrecvquit(m_stream);  // closing sends nothing
      SCSCP_sc_clear(&m_stream, nullptr);
    }
    if (m_fd[1] >= 0) close(m_fd[1]);
  }
  t_socketpeer(const t_socketpeer&) = delete;
  t_socketpeer& operator=(const t_socketpeer&) = delete;

  SCSCP_stFileclient* stream() { return m_stream; }
  SCSCP_stFileclient** handle() { return &m_stream; }
  int other() const { return m_fd[1]; }
  // Sends bytes from the other end, in one send.
  bool send_raw(const std::string& bytes) {
    return ::send(m_fd[1], bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  // What has reached the other end so far, without waiting.
  std::string received() {
    std::string out;
    char buf[65536];
    for (ssize_t n; (n = recv(m_fd[1], buf, sizeof buf, MSG_DONTWAIT)) > 0;) out.append(buf, size_t(n));
    return out;
  }
  void close_other() {
    close(m_fd[1]);
    m_fd[1] = -1;
  }

 private:
  int m_fd[2];
  SCSCP_stFileclient* m_stream = nullptr;
};
