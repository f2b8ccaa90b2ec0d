// A client's waits on a server are bounded: a port that accepts and says
// nothing, a server that greets and never confirms a version, and one that
// agrees and never answers each fail the wait with ETIMEDOUT, the stream
// closed, instead of holding the session for ever; in a session each is
// error 501 naming the server, and the session goes on. A host that does not
// resolve says the resolver's reason.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "loopback.h"
#include "runtime/capture.h"
#include "scscp/protocol/scscp_client.h"
#include "scscp/protocol/scscp_xmllib.h"
#include "scscp/scscp_fakeserver.h"
#include "scscp/scscp_remote.h"
#include "scscp/xmllib.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

// A loopback server that goes silent after a number of steps: 0 accepts
// nothing (the system's queue takes the connection), 1 accepts and sends
// nothing, 2 greets and never confirms, 3 also confirms and never answers.
class t_silent {
 public:
  explicit t_silent(int steps) : m_steps(steps) {
    m_port = loopback_listen(m_fd, 4);
    if (steps > 0) m_thread = std::thread([this] { serve(); });
  }
  ~t_silent() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    close(m_fd);
  }
  t_silent(const t_silent&) = delete;
  t_silent& operator=(const t_silent&) = delete;
  int port() const { return m_port; }

 private:
  // Waits for a line (or the end of the test); whether one came.
  bool line(int fd) {
    for (char c; !m_stop;) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) != 1) continue;
      if (recv(fd, &c, 1, 0) != 1) return false;
      if (c == '\n') return true;
    }
    return false;
  }
  void say(int fd, const char* text) { (void)send(fd, text, strlen(text), MSG_NOSIGNAL); }
  void serve() {
    int c = -1;
    while (!m_stop && c < 0) {
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 20) == 1) c = accept(m_fd, nullptr, nullptr);
    }
    if (c < 0) return;
    if (m_steps >= 2) say(c, "<?scscp service_name=\"S\" service_version=\"1\" service_id=\"i\" scscp_versions=\"1.3\" ?>\n");
    if (m_steps >= 3 && line(c)) say(c, "<?scscp version=\"1.3\" ?>\n");
    // silent from here; the client's closing ends the wait
    while (!m_stop && line(c)) {
    }
    close(c);
  }
  int m_fd = socket(AF_INET, SOCK_STREAM, 0);
  int m_port = 0;
  int m_steps;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

TEST(ScscpClientWaits, SilentServersEndTheWait) {
  SCSCP_setxmllib(zlk_xmllib);
  const struct {
    const char* what;
    int steps;
  } cases[] = {
      {"a port that accepts nothing", 0},
      {"a server that accepts and never greets", 1},
      {"a server that greets and never confirms the version", 2},
  };
  for (const auto& c : cases) {
    t_silent server(c.steps);
    SCSCP_stFileclient* cl = nullptr;
    ASSERT_EQ(SCSCP_sc_init(&cl, nullptr, "1.3", nullptr), 1);
    ASSERT_EQ(SCSCP_sc_set_waitbounds(&cl, 200, 200, nullptr), 1);
    SCSCP_status st = SCSCP_status_getinitializer();
    EXPECT_EQ(SCSCP_sc_connect(&cl, "127.0.0.1", server.port(), &st), 0) << c.what;
    EXPECT_TRUE(SCSCP_status_istimeout(&st)) << c.what << ": " << SCSCP_status_strerror(&st);
    EXPECT_STREQ(SCSCP_status_strerror(&st), strerror(ETIMEDOUT)) << c.what;
    EXPECT_EQ(SCSCP_sc_getsocket(cl), -1) << c.what;
    SCSCP_sc_clear(&cl, nullptr);
  }
}

TEST(ScscpClientWaits, AnAnswerThatNeverComesClosesTheStream) {
  SCSCP_setxmllib(zlk_xmllib);
  t_silent server(3);
  SCSCP_stFileclient* cl = nullptr;
  ASSERT_EQ(SCSCP_sc_init(&cl, nullptr, "1.3", nullptr), 1);
  // the negotiation may take its time; the answer's silence is what is bounded
  ASSERT_EQ(SCSCP_sc_set_waitbounds(&cl, 30000, 200, nullptr), 1);
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_sc_connect(&cl, "127.0.0.1", server.port(), &st), 1) << SCSCP_status_strerror(&st);
  char* text = nullptr;
  EXPECT_EQ(SCSCP_sc_executehookstr(&cl, SCSCP_option_return_object, "scscp_transient_1", "f", nullptr, nullptr,
                                    &text, &st),
            0);
  EXPECT_TRUE(SCSCP_status_istimeout(&st)) << SCSCP_status_strerror(&st);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(SCSCP_sc_getsocket(cl), -1);
  SCSCP_sc_clear(&cl, nullptr);
}

// A host the resolver does not know: its own reason, not errno's "Success".
TEST(ScscpClientWaits, AnUnknownHostGivesTheResolversReason) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo("no-such-host.invalid", "26133", &hints, &found);
  if (found) freeaddrinfo(found);
  ASSERT_NE(rc, 0);
  SCSCP_stFileclient* cl = nullptr;
  ASSERT_EQ(SCSCP_sc_init(&cl, nullptr, "1.3", nullptr), 1);
  SCSCP_status st = SCSCP_status_getinitializer();
  errno = 0;
  EXPECT_EQ(SCSCP_sc_connect(&cl, "no-such-host.invalid", 26133, &st), 0);
  EXPECT_STREQ(SCSCP_status_strerror(&st), rc == EAI_SYSTEM ? strerror(errno) : gai_strerror(rc));
  EXPECT_STRNE(SCSCP_status_strerror(&st), "Success");
  EXPECT_FALSE(SCSCP_status_istimeout(&st));
  SCSCP_sc_clear(&cl, nullptr);
}

TEST(ScscpClientWaits, BoundsAreAtLeastOneMillisecond) {
  SCSCP_stFileclient* cl = nullptr;
  ASSERT_EQ(SCSCP_sc_init(&cl, nullptr, "1.3", nullptr), 1);
  EXPECT_EQ(cl->greetingbound_ms, SCSCP_SC_GREETING_BOUND_MS);
  EXPECT_EQ(cl->answerbound_ms, SCSCP_SC_ANSWER_BOUND_MS);
  for (const auto& b : {std::pair<int, int>{0, 5}, {5, 0}, {-1, 5}}) {
    SCSCP_status st = SCSCP_status_getinitializer();
    EXPECT_EQ(SCSCP_sc_set_waitbounds(&cl, b.first, b.second, &st), 0) << b.first << " " << b.second;
    EXPECT_EQ(st.code, SCSCP_STATUS_ERRNO);
  }
  EXPECT_EQ(cl->greetingbound_ms, SCSCP_SC_GREETING_BOUND_MS);
  SCSCP_sc_clear(&cl, nullptr);
}

// The statement's error stream, the error flag cleared after it.
std::string errors_of(const std::string& text) {
  zlk_seterrorflag(0);
  std::string out;
  const std::string err = capture_stderr([&] { out = capture_stdout([&] { zelk(text.c_str()); }); });
  zlk_seterrorflag(0);
  return err;
}

std::string errortext(int n) {
  const std::string t = zlk_getmsgerror(n);
  return t.substr(0, t.find('%'));
}

// Error 501, naming the port and the host.
bool names_server(const std::string& err, const std::string& port) {
  return err.find(errortext(501)) != std::string::npos && err.find(" " + port + " ") != std::string::npos &&
         err.find("127.0.0.1") != std::string::npos;
}

TEST(ScscpClientWaits, InASessionTheWaitIsError501NamingTheServer) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    zlk_scscp_setclientwaits(300, 300);
    int code = 10;
    for (int steps : {0, 1, 2}) {
      t_silent server(steps);
      const std::string port = std::to_string(server.port());
      const std::string err = errors_of("c = scscp_connect(\"127.0.0.1\", " + port + ")$");
      if (!names_server(err, port)) child_fail(code, err);
      ++code;
    }
    // a server that agrees, answers the probe and then never answers
    std::atomic<bool> release{false};
    t_fakeserver s([&release](int, int, const std::string& m) {
      if (m.find("serversupportbinary") != std::string::npos) return t_fakeserver::completed("<OMI>0</OMI>");
      for (int k = 0; k < 3000 && !release; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return std::string();
    });
    const std::string port = std::to_string(s.port());
    child_run(("c = scscp_connect(\"127.0.0.1\", " + port + ")$").c_str(), 20);
    const std::string err = errors_of("r = scscp_execute(c, \"object\", \"scscp_transient_1\", \"f\", 1)$");
    if (!names_server(err, port)) child_fail(21, err);
    // the connection is dropped: a late answer is never taken for the next one
    const std::string again = errors_of("scscp_execute(c, \"object\", \"scscp_transient_1\", \"f\", 1);");
    if (again.find(errortext(521)) == std::string::npos) child_fail(22, again);
    release = true;
    if (child_printed("1 + 1;") != "2") child_fail(23, child_printed("1 + 1;"));
    zlk_scscp_setclientwaits(0, 0);
    exit(0);
  });
}

}  // namespace
