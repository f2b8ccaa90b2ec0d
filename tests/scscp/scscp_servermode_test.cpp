// The kernel as an SCSCP server, seen from outside: the program zelkscscp
// started on a free port with a start file, called over the loopback by raw
// bytes, by this library's client, and by GAP's own client.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "loopback.h"
#include "scscp/gap_peer.h"
#include "scscp/zelkscscp_peer.h"  // runs the build's zelkscscp
#include "scscp/om_capture.h"
#include "scscp/protocol/scscp_client.h"
#include "test_folders.h"

namespace {

// A raw connection: bytes in, bytes out, each read bounded in time.
class t_wire {
 public:
  explicit t_wire(int port) : m_fd(connect_with_bound(port, 120)) {}
  ~t_wire() {
    if (m_fd >= 0) close(m_fd);
  }
  bool ok() const { return m_fd >= 0; }
  bool send(const std::string& bytes) {
    return ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == ssize_t(bytes.size());
  }
  // What arrives until the text ends with stop (or the peer closes, or the
  // deadline passes; without a deadline, 30 s without a byte end it). A call
  // given a deadline waits for it however long the server is silent: a loaded
  // machine may compute a call past its memory bound for longer than 30 s.
  std::string until(const std::string& stop,
                    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max()) {
    std::string got;
    char c;
    pollfd p{m_fd, POLLIN, 0};
    while (got.size() < stop.size() || got.compare(got.size() - stop.size(), stop.size(), stop) != 0) {
      int wait = 30000;
      if (deadline != std::chrono::steady_clock::time_point::max()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        wait = int(std::max<long long>(0, std::min<long long>(INT32_MAX, left.count())));
      }
      if (poll(&p, 1, wait) != 1 || recv(m_fd, &c, 1, 0) != 1) break;
      got += c;
    }
    return got;
  }
  // The greeting read and version 1.3 agreed.
  bool negotiate(std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max()) {
    const std::string greeting = until("\n", deadline);
    if (greeting.find("service_name=\"ZELK\"") == std::string::npos) return false;
    return send("<?scscp version=\"1.3\" ?>\n") && until("\n", deadline) == "<?scscp version=\"1.3\" ?>\n";
  }
  // One call in XML, its answer not awaited.
  bool send_call(const std::string& callid, const std::string& options, const std::string& object) {
    return send("<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>" + callid +
                "</OMSTR>" + options + "</OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_call\"/>" + object +
                "</OMA></OMATTR></OMOBJ>\n<?scscp end ?>\n");
  }
  // One call in XML and its whole answer.
  std::string call(const std::string& callid, const std::string& options, const std::string& object,
                   std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max()) {
    send_call(callid, options, object);
    return until("<?scscp end ?>\n", deadline);
  }
  // What has arrived so far, without waiting.
  std::string arrived() { return until("<?scscp end ?>\n", std::chrono::steady_clock::now()); }

 private:
  int m_fd;
};

const std::string kReturnObject = "<OMS cd=\"scscp1\" name=\"option_return_object\"/><OMSTR></OMSTR>";
const std::string kReturnCookie = "<OMS cd=\"scscp1\" name=\"option_return_cookie\"/><OMSTR></OMSTR>";
const std::string kPlus12 = "<OMA><OMS cd=\"arith1\" name=\"plus\"/><OMI>1</OMI><OMI>2</OMI></OMA>";
const std::string kQuit = "<OMA><OMS cd=\"scscp_transient_1\" name=\"SCSCP_QUIT\"/></OMA>";

// The answer with its runtime replaced by "ms" once checked to be a number.
std::string without_runtime(const std::string& answer) {
  static const std::regex runtime("(name=\"info_runtime\" /><OMI>)[0-9]+(</OMI>)");
  return std::regex_replace(answer, runtime, "$1ms$2");
}

std::string completed(const std::string& callid, const std::string& value) {
  return "<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\" /><OMSTR>" + callid +
         "</OMSTR><OMS cd=\"scscp1\" name=\"info_runtime\" /><OMI>ms</OMI></OMATP><OMA><OMS cd=\"scscp1\" "
         "name=\"procedure_completed\" />" +
         value + "</OMA></OMATTR></OMOBJ>\n<?scscp end ?>\n";
}

// The local address of a listening socket on port, from /proc/net/tcp.
std::string listening_address(int port) {
  char hexport[8];
  snprintf(hexport, sizeof hexport, ":%04X", port);
  std::istringstream in(readfile("/proc/net/tcp"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string slot, local, remote, state;
    f >> slot >> local >> remote >> state;
    if (state == "0A" && local.size() > 5 && local.substr(local.size() - 5) == hexport)
      return local.substr(0, local.size() - 5);
  }
  return "";
}

// What GAP printed without its information lines and its line breaks.
std::string gap_printed(const std::string& out) {
  std::istringstream in(out);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.rfind("#I", 0) != 0) kept += line;
  kept.erase(std::remove_if(kept.begin(), kept.end(), [](char c) { return c == ' '; }), kept.end());
  return kept;
}

// The server over raw bytes: values, errors, cookies and the end.
TEST(ScscpServerMode, WireDialogue) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  EXPECT_EQ(listening_address(server.port()), "0100007F");  // 127.0.0.1 only
  {
    t_wire w(server.port());
    ASSERT_TRUE(w.ok());
    ASSERT_TRUE(w.negotiate());
    EXPECT_EQ(without_runtime(w.call("c1", kReturnObject, kPlus12)), completed("c1", "<OMI>3</OMI>"));
    EXPECT_NE(server.output().find("Receive a valid command call_id='c1'"), std::string::npos) << server.output();
    // values and errors, each answered on the same connection
    const struct {
      const char* object;
      const char* answer;  // a part of the whole answer
    } cases[] = {
        {"<OMA><OMS cd=\"arith1\" name=\"power\"/><OMI>2</OMI><OMI>100</OMI></OMA>",
         "<OMI>1267650600228229401496703205376</OMI>"},
        {"<OMA><OMS cd=\"arith1\" name=\"minus\"/><OMI>10</OMI><OMI>33</OMI></OMA>", "<OMI>-23</OMI>"},
        {"<OMA><OMS cd=\"arith1\" name=\"times\"/><OMI>-6</OMI><OMI>7</OMI><OMI>2</OMI></OMA>", "<OMI>-84</OMI>"},
        {"<OMA><OMS cd=\"arith1\" name=\"unary_minus\"/><OMI>5</OMI></OMA>", "<OMI>-5</OMI>"},
        {"<OMA><OMS cd=\"arith1\" name=\"abs\"/><OMI>-5</OMI></OMA>", "<OMI>5</OMI>"},
        {"<OMSTR>text</OMSTR>", "<OMSTR>text</OMSTR>"},
        // exact fractions both ways: read as numbers, written as nums1 rational
        {"<OMA><OMS cd=\"arith1\" name=\"plus\"/><OMA><OMS cd=\"nums1\" name=\"rational\"/><OMI>1</OMI>"
         "<OMI>3</OMI></OMA><OMA><OMS cd=\"nums1\" name=\"rational\"/><OMI>1</OMI><OMI>6</OMI></OMA></OMA>",
         "<OMS cd=\"nums1\" name=\"rational\" /><OMI>1</OMI><OMI>2</OMI>"},
        {"<OMA><OMS cd=\"arith1\" name=\"times\"/><OMA><OMS cd=\"nums1\" name=\"rational\"/>"
         "<OMI>-1180591620717411303424</OMI><OMI>9</OMI></OMA><OMI>3</OMI></OMA>",
         "<OMS cd=\"nums1\" name=\"rational\" /><OMI>-1180591620717411303424</OMI><OMI>3</OMI>"},
        {"<OMA><OMS cd=\"nums1\" name=\"rational\"/><OMI>4</OMI><OMI>2</OMI></OMA>", "<OMI>2</OMI>"},
        {"<OMA><OMS cd=\"nums1\" name=\"rational\"/><OMI>1</OMI><OMI>0</OMI></OMA>",
         "name=\"procedure_terminated\""},
        {"<OMA><OMS cd=\"nums1\" name=\"rational\"/><OMI>1</OMI></OMA>", "name=\"procedure_terminated\""},
        // a polynomial in one variable comes back in the univariate form
        {"<OMA><OMS cd=\"polyd1\" name=\"DMP\"/><OMA><OMS cd=\"polyd1\" name=\"poly_ring_d_named\"/>"
         "<OMS cd=\"setname1\" name=\"Z\"/><OMV name=\"x\"/></OMA><OMA><OMS cd=\"polyd1\" name=\"SDMP\"/>"
         "<OMA><OMS cd=\"polyd1\" name=\"term\"/><OMI>3</OMI><OMI>2</OMI></OMA></OMA></OMA>",
         "<OMS cd=\"polyu\" name=\"poly_u_rep\" /><OMV name=\"x\" /><OMA><OMS cd=\"polyu\" name=\"term\" />"
         "<OMI>2</OMI><OMI>3</OMI></OMA></OMA>"},
        // refused: an unknown head, a head that is no symbol, a bare attribution
        {"<OMA><OMS cd=\"arith1\" name=\"nosuch\"/><OMI>1</OMI></OMA>", "name=\"error_system_specific\""},
        {"<OMA><OMI>1</OMI><OMI>2</OMI></OMA>", "name=\"error_system_specific\""},
        {"<OMATTR><OMATP><OMS cd=\"x\" name=\"y\"/><OMI>1</OMI></OMATP><OMI>2</OMI></OMATTR>",
         "name=\"procedure_terminated\""},
        {"<OMA><OMS cd=\"arith1\" name=\"divide\"/><OMI>1</OMI><OMI>0</OMI></OMA>", "name=\"procedure_terminated\""},
        {"<OMA><OMS cd=\"scscp2\" name=\"get_signature\"/><OMS cd=\"arith1\" name=\"plus\"/></OMA>",
         "name=\"procedure_terminated\""},
        {"<OMA><OMS cd=\"scscp2\" name=\"get_service_description\"/></OMA>", "<OMSTR>ZELK SCSCP server</OMSTR>"},
        // a client's text comes back escaped
        {"<OMA><OMS cd=\"scscp2\" name=\"get_transient_cd\"/><OMA><OMS cd=\"meta\" name=\"CDName\"/>"
         "<OMSTR>a&lt;b&amp;c</OMSTR></OMA></OMA>",
         "<OMS cd=\"scscp2\" name=\"no_such_transient_cd\" /><OMSTR>a&lt;b&amp;c</OMSTR>"},
    };
    int n = 0;
    for (const auto& c : cases) {
      const std::string id = "k" + std::to_string(++n);
      const std::string answer = w.call(id, kReturnObject, c.object);
      EXPECT_NE(answer.find(c.answer), std::string::npos) << c.object << "\n" << answer;
      EXPECT_NE(answer.find("<OMSTR>" + id + "</OMSTR>"), std::string::npos) << answer;
    }
    // a cookie names a value stored for this session
    const std::string cookie = w.call("c2", kReturnCookie, kPlus12);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(cookie, m, std::regex("<OMR href=\"(scscp://localhost:([0-9]+)/(TempSessionOID[0-9]+))\" />")))
        << cookie;
    EXPECT_EQ(std::stoi(m[2]), server.port());
    const std::string name = m[3];
    // the reference read back in the standard's form and in the form of earlier servers
    auto retrieving = [](const std::string& ref) {
      return "<OMA><OMS cd=\"scscp2\" name=\"retrieve\"/><OMR href=\"" + ref + "\"/></OMA>";
    };
    const std::string retrieve = retrieving(m[1]);
    for (const std::string& ref : {std::string(m[1]), name + "@localhost:" + std::to_string(server.port())})
      EXPECT_NE(w.call("c3", kReturnObject, retrieving(ref)).find("<OMI>3</OMI>"), std::string::npos) << ref;
    // an interrupt is ignored, the connection stays usable
    w.send("<?scscp terminate call_id=\"c3\" ?>\n");
    EXPECT_EQ(without_runtime(w.call("c4", kReturnObject, kPlus12)), completed("c4", "<OMI>3</OMI>"));
    w.send("<?scscp quit ?>\n");
    // the server closes the connection once the session's values are gone:
    // read to its end before the next connection asks for one
    w.until(std::string(1, '\0'));
    // the session ends with its connection: the stored value is gone
    t_wire next(server.port());
    ASSERT_TRUE(next.negotiate());
    EXPECT_NE(next.call("c5", kReturnObject, retrieve).find("procedure_terminated"), std::string::npos);
    EXPECT_EQ(without_runtime(next.call("q", kReturnObject, kQuit)),
              completed("q", ""));
  }
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// Messages that are no proper call are answered at once with an error that
// says what is wrong, and the connection serves the next call.
TEST(ScscpServerMode, MalformedCallsAreAnswered) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  t_wire w(server.port());
  ASSERT_TRUE(w.negotiate());
  const std::string call = "<OMA><OMS cd=\"scscp1\" name=\"procedure_call\"/>" + kPlus12 + "</OMA>";
  const struct {
    const char* what;
    std::string message;  // between the start and end instructions
    const char* answer;   // a part of the error's text
  } cases[] = {
      {"no attributes", "<OMOBJ>" + call + "</OMOBJ>", "(call_id)"},
      {"no pairs", "<OMOBJ><OMATTR><OMATP></OMATP>" + call + "</OMATTR></OMOBJ>", "(call_id)"},
      {"return type without call_id", "<OMOBJ><OMATTR><OMATP>" + kReturnObject + "</OMATP>" + call + "</OMATTR></OMOBJ>",
       "(call_id)"},
      // the server used to wait for the rest of an object that never came
      {"empty", "", "The OpenMath expression isn't valid"},
      {"blank", "\n", "The OpenMath expression isn't valid"},
  };
  int n = 0;
  for (const auto& c : cases) {
    w.send("<?scscp start ?>\n" + c.message + "\n<?scscp end ?>\n");
    const std::string answer = w.until("<?scscp end ?>\n");
    EXPECT_NE(answer.find("name=\"procedure_terminated\""), std::string::npos) << c.what << "\n" << answer;
    EXPECT_NE(answer.find(c.answer), std::string::npos) << c.what << "\n" << answer;
    EXPECT_EQ(answer.find("Success"), std::string::npos) << c.what << "\n" << answer;
    const std::string id = "after" + std::to_string(++n);
    EXPECT_EQ(without_runtime(w.call(id, kReturnObject, kPlus12)), completed(id, "<OMI>3</OMI>")) << c.what;
  }
  w.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// A call refused for its size, as a script's statement would be, answers
// procedure_terminated with the error's text; its client and the others are
// served on.
TEST(ScscpServerMode, RefusedCallsLeaveTheServerUp) {
  t_zelkscscp server({}, 2000);
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  t_wire w(server.port()), other(server.port());
  ASSERT_TRUE(w.negotiate());
  ASSERT_TRUE(other.negotiate());
  const std::string xplus1 = "<OMA><OMS cd=\"arith1\" name=\"plus\"/><OMV name=\"x\"/><OMI>1</OMI></OMA>";
  const struct {
    const char* what;
    std::string object;
  } cases[] = {
      {"terms past the memory", "<OMA><OMS cd=\"arith1\" name=\"power\"/>" + xplus1 + "<OMI>2147483647</OMI></OMA>"},
      {"exponents past 32 bits", "<OMA><OMS cd=\"arith1\" name=\"power\"/>" + xplus1 + "<OMI>2147483648</OMI></OMA>"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string id = "big" + std::to_string(++n);
    const std::string answer = w.call(id, kReturnObject, c.object);
    EXPECT_NE(answer.find("name=\"procedure_terminated\""), std::string::npos) << c.what << "\n" << answer;
    EXPECT_NE(answer.find("<OMSTR>" + id + "</OMSTR>"), std::string::npos) << c.what << "\n" << answer;
    EXPECT_EQ(without_runtime(other.call("o" + id, kReturnObject, kPlus12)), completed("o" + id, "<OMI>3</OMI>"))
        << c.what;
  }
  const std::string small = w.call("small", kReturnObject,
                                   "<OMA><OMS cd=\"arith1\" name=\"power\"/>" + xplus1 + "<OMI>2</OMI></OMA>");
  EXPECT_NE(small.find("procedure_completed"), std::string::npos) << small;
  EXPECT_NE(w.call("size", kReturnObject, cases[0].object).find("size too large"), std::string::npos);
  other.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// The state letter of a process ('T' stopped, 'Z' ended and not reaped), or 0.
char process_state(pid_t pid) {
  const std::string stat = readfile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

// A power of x + y + 1 minus itself: seconds of work for an answer of 0.
std::string long_zero() {
  const std::string power = "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMA><OMS cd=\"arith1\" name=\"plus\"/>"
                            "<OMV name=\"x\"/><OMV name=\"y\"/><OMI>1</OMI></OMA><OMI>1000</OMI></OMA>";
  return "<OMA><OMS cd=\"arith1\" name=\"minus\"/>" + power + power + "</OMA>";
}

// Sends the call on w and stops its evaluation as soon as it has begun: the
// process that evaluates it, or -1 when none appeared.
pid_t hold_next_call(t_zelkscscp& server, const std::vector<pid_t>& before);

pid_t send_and_hold(t_zelkscscp& server, t_wire& w, const std::string& id, const std::string& options,
                    const std::string& object) {
  const std::vector<pid_t> before = server.children();
  if (!w.send_call(id, options, object)) return -1;
  return hold_next_call(server, before);
}

// Stops the first process of a call the server starts that is not one of
// those before, as soon as it appears: its pid, or -1 when none appeared.
pid_t hold_next_call(t_zelkscscp& server, const std::vector<pid_t>& before) {
  pid_t held = -1;
  wait_by_clock(120, [&] {
    for (pid_t c : server.children())
      if (std::find(before.begin(), before.end(), c) == before.end()) {
        kill(c, SIGSTOP);
        held = c;
        return true;
      }
    return false;
  }, std::chrono::milliseconds(1));
  if (held > 0) wait_by_clock(60, [&] { return process_state(held) == 'T' || process_state(held) == 'Z'; });
  return held;
}

// Calls are evaluated side by side: while two calls are held stopped in the
// middle of their work, every other client is answered and a session value
// stored before is read and computed with. A call whose evaluation is killed
// is refused alone, its connection serving on; the other answers once it goes
// on. Nothing is left behind: no process unreaped, no descriptor open.
TEST(ScscpServerMode, CallsRunSideBySide) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  t_wire slow(server.port()), killed(server.port()), keeper(server.port());
  ASSERT_TRUE(slow.negotiate());
  ASSERT_TRUE(killed.negotiate());
  ASSERT_TRUE(keeper.negotiate());
  const size_t descriptors = server.descriptors();
  std::smatch m;
  const std::string cookie = keeper.call("store", kReturnCookie, kPlus12);
  ASSERT_TRUE(std::regex_search(cookie, m, std::regex("<OMR href=\"([^\"]+)\" />"))) << cookie;
  const std::string ref = m[1];
  auto hold = [&](t_wire& w, const std::string& id) { return send_and_hold(server, w, id, kReturnObject, long_zero()); };
  const pid_t s = hold(slow, "slow");
  ASSERT_GT(s, 0) << "no call evaluated apart\n" << server.output();
  const pid_t k = hold(killed, "killed");
  ASSERT_GT(k, 0) << server.output();
  ASSERT_EQ(process_state(s), 'T');
  ASSERT_EQ(process_state(k), 'T');
  {
    auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(60); };
    std::vector<std::unique_ptr<t_wire>> crowd;
    for (int n = 0; n < 20; ++n) crowd.push_back(std::make_unique<t_wire>(server.port()));
    int answered = 0;
    for (size_t n = 0; n < crowd.size(); ++n) {
      t_wire& w = *crowd[n];
      const std::string id = "c" + std::to_string(n);
      if (w.negotiate(deadline()) && w.send_call(id, kReturnObject, kPlus12) &&
          without_runtime(w.until("<?scscp end ?>\n", deadline())) == completed(id, "<OMI>3</OMI>"))
        ++answered;
    }
    EXPECT_EQ(answered, 20);
    const std::string plus = "<OMA><OMS cd=\"arith1\" name=\"plus\"/><OMA><OMS cd=\"scscp2\" name=\"retrieve\"/><OMR href=\"" +
                             ref + "\"/></OMA><OMI>1</OMI></OMA>";
    EXPECT_EQ(without_runtime(keeper.call("read", kReturnObject, plus)), completed("read", "<OMI>4</OMI>"));
  }
  // both held calls are still where they were stopped
  EXPECT_EQ(slow.arrived(), "");
  EXPECT_EQ(killed.arrived(), "");
  kill(k, SIGKILL);
  const std::string refused = killed.until("<?scscp end ?>\n");
  EXPECT_NE(refused.find("name=\"procedure_terminated\""), std::string::npos) << refused;
  EXPECT_NE(refused.find("<OMSTR>killed</OMSTR>"), std::string::npos) << refused;
  EXPECT_NE(refused.find("ended without its answer"), std::string::npos) << refused;
  EXPECT_EQ(without_runtime(killed.call("after", kReturnObject, kPlus12)), completed("after", "<OMI>3</OMI>"));
  kill(s, SIGCONT);
  EXPECT_EQ(without_runtime(slow.until("<?scscp end ?>\n")), completed("slow", "<OMI>0</OMI>"));
  EXPECT_EQ(server.children(), std::vector<pid_t>{});
  // the crowd's connections end on the server's side in their own time
  wait_by_clock(60, [&] { return server.descriptors() == descriptors; });
  EXPECT_EQ(server.descriptors(), descriptors);
  keeper.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// The calls evaluated at once share one bound on their memory: four clients
// whose calls each pass it (together they once took the server's memory) are
// refused with an error saying so, each on its own connection, while another
// client is served; every connection and the server go on.
TEST(ScscpServerMode, CallsPastTheMemoryBoundAreRefused) {
  t_zelkscscp server({}, 4000);
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  const std::string big = "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMA><OMS cd=\"arith1\" name=\"plus\"/>"
                          "<OMV name=\"x\"/><OMV name=\"y\"/><OMV name=\"z\"/><OMI>1</OMI></OMA><OMI>400</OMI></OMA>";
  std::vector<std::unique_ptr<t_wire>> calls;
  for (int n = 0; n < 4; ++n) {
    calls.push_back(std::make_unique<t_wire>(server.port()));
    ASSERT_TRUE(calls.back()->negotiate());
    ASSERT_TRUE(calls.back()->send_call("big" + std::to_string(n), kReturnObject, big));
  }
  t_wire other(server.port());
  ASSERT_TRUE(other.negotiate());
  EXPECT_EQ(without_runtime(other.call("small", kReturnObject, kPlus12)), completed("small", "<OMI>3</OMI>"));
  for (int n = 0; n < 4; ++n) {
    t_wire& w = *calls[size_t(n)];
    const std::string answer = w.until("<?scscp end ?>\n", std::chrono::steady_clock::now() + std::chrono::minutes(5));
    EXPECT_NE(answer.find("name=\"procedure_terminated\""), std::string::npos) << answer;
    EXPECT_NE(answer.find("<OMSTR>big" + std::to_string(n) + "</OMSTR>"), std::string::npos) << answer;
    EXPECT_NE(answer.find("memory"), std::string::npos) << answer;
    const std::string id = "then" + std::to_string(n);
    EXPECT_EQ(without_runtime(w.call(id, kReturnObject, kPlus12)), completed(id, "<OMI>3</OMI>"));
  }
  EXPECT_EQ(server.children(), std::vector<pid_t>{});
  other.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

const std::string kReturnNothing = "<OMS cd=\"scscp1\" name=\"option_return_nothing\"/><OMSTR></OMSTR>";

// power(x + y + z + 1, 400): its evaluation passes the bound of a call.
const std::string kBigPower = "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMA><OMS cd=\"arith1\" name=\"plus\"/>"
                              "<OMV name=\"x\"/><OMV name=\"y\"/><OMV name=\"z\"/><OMI>1</OMI></OMA><OMI>400</OMI>"
                              "</OMA>";

std::string stored(const char* how, const std::string& object) {
  return std::string("<OMA><OMS cd=\"scscp2\" name=\"") + how + "\"/>" + object + "</OMA>";
}

// A process's figure of /proc/pid/status in bytes (VmHWM, RssAnon, ...), or 0.
int64_t status_bytes(pid_t pid, const std::string& field) {
  std::istringstream in(readfile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1)) * 1024;
  return 0;
}

// How many of count clients, one after another, have 1+2 answered (each
// within a minute: only a server that waits for another call runs into it).
int answered_by(int port, int count) {
  auto by = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(60); };
  int answered = 0;
  for (int n = 0; n < count; ++n) {
    t_wire other(port);
    const std::string id = "small" + std::to_string(n);
    if (other.negotiate(by()) && other.send_call(id, kReturnObject, kPlus12) &&
        without_runtime(other.until("<?scscp end ?>\n", by())) == completed(id, "<OMI>3</OMI>"))
      ++answered;
  }
  return answered;
}

// Every call is evaluated apart and bounded, whatever it answers: its value,
// a cookie (asked for, or by store_session or store_persistent) or nothing.
// While the big call is held stopped in the middle of its work, ten other
// clients are answered; once it goes on it is refused past the bound, alone,
// its connection serving on, and the server itself never holds its memory.
// The waits of 1+2 while it computes and the peak of the server with its
// call processes are printed, not asserted: they change with the load.
TEST(ScscpServerMode, EveryReturnOptionIsEvaluatedApart) {
  t_zelkscscp server({}, 1500);
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  const struct {
    const char* what;
    std::string options, object;
  } cases[] = {
      {"object", kReturnObject, kBigPower},
      {"cookie", kReturnCookie, kBigPower},
      {"nothing", kReturnNothing, kBigPower},
      {"store_session", kReturnObject, stored("store_session", kBigPower)},
      {"store_persistent", kReturnNothing, stored("store_persistent", kBigPower)},
  };
  auto deadline = [](int s) { return std::chrono::steady_clock::now() + std::chrono::seconds(s); };
  for (const auto& c : cases) {
    t_wire w(server.port());
    ASSERT_TRUE(w.negotiate()) << c.what;
    const pid_t held = send_and_hold(server, w, "big", c.options, c.object);
    ASSERT_GT(held, 0) << c.what << ": the call is not evaluated apart\n" << server.output();
    EXPECT_EQ(answered_by(server.port(), 10), 10) << c.what;
    t_wire meanwhile(server.port());
    ASSERT_TRUE(meanwhile.negotiate()) << c.what;
    kill(held, SIGCONT);
    // 1+2 called again and again while the big call computes
    std::string answer;
    double longest = 0;
    int64_t peak = 0;
    const auto by = deadline(300);
    while (answer.find("<?scscp end ?>") == std::string::npos && std::chrono::steady_clock::now() < by) {
      const auto asked = std::chrono::steady_clock::now();
      // a small call forked beside the big one may wait its turn on a loaded
      // machine longer than a silence ends an answer: it has a minute
      EXPECT_EQ(without_runtime(meanwhile.call("m", kReturnObject, kPlus12, deadline(60))),
                completed("m", "<OMI>3</OMI>"));
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
      int64_t all = status_bytes(server.pid(), "VmRSS");
      for (pid_t p : server.children()) all += status_bytes(p, "VmRSS");
      peak = std::max(peak, all);
      answer += w.arrived();
      // each call is a process forked from the server: paced, they leave the
      // big call the processors, as on a server its other clients would
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    printf("%s: longest 1+2 wait %.3f s, peak of the server and its calls %lld MB\n", c.what, longest,
           (long long)(peak >> 20));
    fflush(stdout);
    EXPECT_NE(answer.find("name=\"procedure_terminated\""), std::string::npos) << c.what << "\n" << answer;
    EXPECT_NE(answer.find("<OMSTR>big</OMSTR>"), std::string::npos) << c.what << "\n" << answer;
    EXPECT_NE(answer.find("memory"), std::string::npos) << c.what << "\n" << answer;
    EXPECT_EQ(without_runtime(w.call("after", kReturnObject, kPlus12)), completed("after", "<OMI>3</OMI>"))
        << c.what;
  }
  // the server's own memory never held a call's
  EXPECT_LT(status_bytes(server.pid(), "VmHWM"), int64_t(1) << 30);
  EXPECT_EQ(server.children(), std::vector<pid_t>{});
  t_wire last(server.port());
  ASSERT_TRUE(last.negotiate());
  last.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// A value stored by a call evaluated apart is the server's: later calls read
// and compute with it, a session's values go with its connection and a
// persistent one outlives it, each under a name of its own. A value with no
// file form cannot come back and is refused; nothing is left on disk.
TEST(ScscpServerMode, StoredValuesComeBackToTheServer) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  const std::string power = "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMA><OMS cd=\"arith1\" name=\"plus\"/>"
                            "<OMV name=\"x\"/><OMV name=\"y\"/><OMI>1</OMI></OMA><OMI>30</OMI></OMA>";
  // fractions in their lowest terms, read back without their gcd
  const std::string fractions = "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMA><OMS cd=\"arith1\" name=\"plus\"/>"
                                "<OMV name=\"x\"/><OMA><OMS cd=\"arith1\" name=\"divide\"/><OMI>-2</OMI><OMI>6</OMI>"
                                "</OMA></OMA><OMI>300</OMI></OMA>";
  const std::string text = "<OMSTR>abc</OMSTR>";
  const struct {
    const char* what;
    std::string options, object;
    bool persistent, polynomial;
    std::string value;  // what the stored value is computed from again
  } cases[] = {
      {"cookie", kReturnCookie, power, false, true, power},
      {"store_session", kReturnObject, stored("store_session", power), false, true, power},
      {"store_persistent", kReturnNothing, stored("store_persistent", power), true, true, power},
      {"a text", kReturnCookie, text, false, false, text},
      {"fractions", kReturnCookie, fractions, false, true, fractions},
  };
  auto retrieve = [](const std::string& ref) {
    return "<OMA><OMS cd=\"scscp2\" name=\"retrieve\"/><OMR href=\"" + ref + "\"/></OMA>";
  };
  // the stored power minus the power computed again, or the stored text
  auto check = [&](t_wire& w, const std::string& ref, bool polynomial, const std::string& again) {
    const std::string value =
        polynomial ? "<OMA><OMS cd=\"arith1\" name=\"minus\"/>" + retrieve(ref) + again + "</OMA>" : retrieve(ref);
    return w.call("check", kReturnObject, value).substr(0, 1000);
  };
  std::vector<std::string> refs;
  {
    t_wire w(server.port());
    ASSERT_TRUE(w.negotiate());
    for (const auto& c : cases) {
      const std::string cookie = w.call(c.what, c.options, c.object);
      std::smatch m;
      ASSERT_TRUE(std::regex_search(cookie, m, std::regex("<OMR href=\"(scscp://localhost:[0-9]+/(Temp(Session)?OID)[0-9]+)\" />")))
          << c.what << "\n" << cookie;
      EXPECT_EQ(m[2] == "TempOID", c.persistent) << c.what;
      refs.push_back(m[1]);
      const std::string read = check(w, m[1], c.polynomial, c.value);
      EXPECT_NE(read.find(c.polynomial ? "<OMI>0</OMI>" : text), std::string::npos) << c.what << "\n" << read;
    }
    EXPECT_EQ(std::set<std::string>(refs.begin(), refs.end()).size(), refs.size());
    // a description has no file form
    const std::string description = w.call("d", kReturnCookie, "<OMA><OMS cd=\"scscp2\" name=\"get_service_description\"/></OMA>");
    EXPECT_NE(description.find("name=\"procedure_terminated\""), std::string::npos) << description;
    EXPECT_EQ(without_runtime(w.call("after", kReturnObject, kPlus12)), completed("after", "<OMI>3</OMI>"));
    w.send("<?scscp quit ?>\n");
    w.until(std::string(1, '\0'));
  }
  t_wire next(server.port());
  ASSERT_TRUE(next.negotiate());
  for (size_t k = 0; k < refs.size(); ++k) {
    const std::string read = check(next, refs[k], cases[k].polynomial, cases[k].value);
    if (cases[k].persistent)
      EXPECT_NE(read.find("<OMI>0</OMI>"), std::string::npos) << cases[k].what << "\n" << read;
    else
      EXPECT_NE(read.find("name=\"procedure_terminated\""), std::string::npos) << cases[k].what << "\n" << read;
  }
  EXPECT_EQ(server.children(), std::vector<pid_t>{});
  next.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
  // the values' way back left nothing in the server's folder
  for (const auto& e : std::filesystem::directory_iterator(server.folder()))
    EXPECT_EQ(e.path().filename().string().rfind("zelkscscp_", 0), std::string::npos) << e.path();
}

// A stored value is stored silently: the server's output names the call, not
// the value (3^(2^20), half a megabyte of digits, once printed whole for every
// store), whichever way it is stored; the value is the server's all the same.
TEST(ScscpServerMode, StoredValuesAreStoredSilently) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  const std::string big = "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMI>3</OMI><OMI>1048576</OMI></OMA>";
  const struct {
    const char* what;
    std::string options, object;
  } cases[] = {
      {"cookie", kReturnCookie, big},
      {"store_session", kReturnObject, stored("store_session", big)},
      {"store_persistent", kReturnNothing, stored("store_persistent", big)},
  };
  t_wire w(server.port());
  ASSERT_TRUE(w.negotiate());
  for (const auto& c : cases) {
    const std::string cookie = w.call(c.what, c.options, c.object);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(cookie, m, std::regex("<OMR href=\"([^\"]+)\" />"))) << c.what << "\n" << cookie;
    const std::string minus = "<OMA><OMS cd=\"arith1\" name=\"minus\"/><OMA><OMS cd=\"scscp2\" name=\"retrieve\"/>"
                              "<OMR href=\"" + std::string(m[1]) + "\"/></OMA>" + big + "</OMA>";
    EXPECT_EQ(without_runtime(w.call("check", kReturnObject, minus)), completed("check", "<OMI>0</OMI>")) << c.what;
  }
  EXPECT_LT(server.output().size(), size_t(1) << 16) << server.output().substr(0, 2000);
  w.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// The series files of the values stored on the server, by their sizes.
std::vector<uintmax_t> stored_files(const t_zelkscscp& server) {
  std::vector<uintmax_t> sizes;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(server.folder(), ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->path().filename() == "value.zlk") sizes.push_back(it->file_size());
  return sizes;
}

// A value stored is loaded by the calls that use it, in their own processes,
// never by the server: storing (x+1)^20000 (tens of MB) leaves the server's
// memory as it was, and while a call that reads the value is held stopped
// in the middle of its work, other clients' 1+2 are answered; once it goes
// on, it computes with the value.
TEST(ScscpServerMode, NoClientWaitsForAStoredValueToLoad) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  auto power = [](int n) {
    return "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMA><OMS cd=\"arith1\" name=\"plus\"/><OMV name=\"x\"/>"
           "<OMI>1</OMI></OMA><OMI>" + std::to_string(n) + "</OMI></OMA>";
  };
  t_wire w(server.port());
  ASSERT_TRUE(w.negotiate());
  const int64_t before = status_bytes(server.pid(), "VmRSS");
  const std::string cookie = w.call("store", kReturnObject, stored("store_session", power(20000)));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(cookie, m, std::regex("<OMR href=\"([^\"]+)\" />"))) << cookie;
  const std::string ref = m[1];
  EXPECT_LT(status_bytes(server.pid(), "VmRSS") - before, int64_t(8) << 20) << "the server holds the stored value";
  const std::vector<uintmax_t> files = stored_files(server);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_GT(files[0], uintmax_t(16) << 20);
  const std::string minus = "<OMA><OMS cd=\"arith1\" name=\"minus\"/><OMA><OMS cd=\"scscp2\" name=\"retrieve\"/>"
                            "<OMR href=\"" + ref + "\"/></OMA>" + power(20000) + "</OMA>";
  const pid_t held = send_and_hold(server, w, "read", kReturnObject, minus);
  ASSERT_GT(held, 0) << server.output();
  EXPECT_EQ(answered_by(server.port(), 3), 3);
  EXPECT_EQ(w.arrived(), "");
  kill(held, SIGCONT);
  EXPECT_EQ(without_runtime(w.until("<?scscp end ?>\n")), completed("read", "<OMI>0</OMI>"));
  w.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// A stored value that a call cannot read (its file cut short here, as a full
// disk or memory running out while it loads would leave it) fails that call
// with the reason, never as a name the server does not know; the other calls
// are answered as before.
TEST(ScscpServerMode, AStoredValueThatCannotBeReadSaysWhy) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  const std::string power = "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMA><OMS cd=\"arith1\" name=\"plus\"/>"
                            "<OMV name=\"x\"/><OMI>1</OMI></OMA><OMI>2000</OMI></OMA>";
  t_wire w(server.port());
  ASSERT_TRUE(w.negotiate());
  const std::string cookie = w.call("s", kReturnObject, stored("store_session", power));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(cookie, m, std::regex("<OMR href=\"([^\"]+)\" />"))) << cookie;
  const std::string ref = m[1];
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(server.folder(), ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->path().filename() == "value.zlk") files.push_back(it->path());
  ASSERT_EQ(files.size(), 1u);
  std::filesystem::resize_file(files[0], std::filesystem::file_size(files[0]) / 2);
  const std::string retrieve = "<OMA><OMS cd=\"scscp2\" name=\"retrieve\"/><OMR href=\"" + ref + "\"/></OMA>";
  const std::string minus = "<OMA><OMS cd=\"arith1\" name=\"minus\"/>" + retrieve + power + "</OMA>";
  for (const std::string& object : {retrieve, minus}) {
    const std::string answer = w.call("r", kReturnObject, object);
    EXPECT_NE(answer.find("name=\"procedure_terminated\""), std::string::npos) << answer;
    EXPECT_EQ(answer.find("does not exist"), std::string::npos) << answer;
    // the reason names the value's file
    EXPECT_NE(answer.find((files[0].parent_path() / "value").string()), std::string::npos) << answer;
  }
  EXPECT_EQ(without_runtime(w.call("after", kReturnObject, kPlus12)), completed("after", "<OMI>3</OMI>"));
  w.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// The values stored on the server have a bound of their own (lowered here to
// 1 MiB): a store past it is refused with error_memory naming memory, the
// values already stored are kept, and a session's values given back when it
// ends make room again. A storing call that fails says why, its memory among
// the reasons, never that its process ended without an answer.
TEST(ScscpServerMode, StoredValuesHaveABoundOfTheirOwn) {
  t_zelkscscp server({}, 300, {{"ZELKSCSCP_STORED_MIB", "1"}});
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  // about 450 KB as a file
  const std::string power = "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMA><OMS cd=\"arith1\" name=\"plus\"/>"
                            "<OMV name=\"x\"/><OMI>1</OMI></OMA><OMI>2000</OMI></OMA>";
  auto store_until_refused = [&](t_wire& w, const char* how, std::vector<std::string>& refs) {
    for (int n = 0; n < 8; ++n) {
      const std::string answer = w.call("s" + std::to_string(n), kReturnObject, stored(how, power));
      // a refused store sends no byte of its cookie, however the call's
      // process wrote it
      if (answer.find("name=\"procedure_terminated\"") != std::string::npos) {
        EXPECT_EQ(answer.find("<OMR"), std::string::npos) << answer;
        return answer;
      }
      std::smatch m;
      if (!std::regex_search(answer, m, std::regex("<OMR href=\"([^\"]+)\" />"))) return answer;
      refs.push_back(m[1]);
    }
    return std::string();
  };
  auto reads = [&](t_wire& w, const std::string& ref) {
    const std::string minus = "<OMA><OMS cd=\"arith1\" name=\"minus\"/><OMA><OMS cd=\"scscp2\" name=\"retrieve\"/>"
                              "<OMR href=\"" + ref + "\"/></OMA>" + power + "</OMA>";
    return without_runtime(w.call("r", kReturnObject, minus));
  };
  std::vector<std::string> session;
  t_wire w(server.port());
  ASSERT_TRUE(w.negotiate());
  {
    t_wire first(server.port());
    ASSERT_TRUE(first.negotiate());
    ASSERT_TRUE(first.call("p", kReturnObject, stored("store_persistent", power)).find("<OMR") != std::string::npos);
    const std::string refused = store_until_refused(first, "store_session", session);
    EXPECT_GE(session.size(), 1u);
    EXPECT_NE(refused.find("name=\"error_memory\""), std::string::npos) << refused;
    EXPECT_NE(refused.find("memory"), std::string::npos) << refused;
    for (const std::string& ref : session) EXPECT_EQ(reads(w, ref), completed("r", "<OMI>0</OMI>")) << ref;
    const std::string again = w.call("again", kReturnCookie, power);
    EXPECT_NE(again.find("name=\"error_memory\""), std::string::npos) << again;
    first.send("<?scscp quit ?>\n");
    first.until(std::string(1, '\0'));
  }
  // the session's values are given back: there is room for as many again
  std::vector<std::string> more;
  wait_by_clock(60, [&] { return stored_files(server).size() == 1; });
  const std::string refused = store_until_refused(w, "store_session", more);
  EXPECT_EQ(more.size(), session.size());
  EXPECT_NE(refused.find("name=\"error_memory\""), std::string::npos) << refused;
  EXPECT_EQ(without_runtime(w.call("after", kReturnObject, kPlus12)), completed("after", "<OMI>3</OMI>"));
  // a storing call that fails answers its own error
  const std::string division = w.call("d", kReturnObject,
      stored("store_session", "<OMA><OMS cd=\"arith1\" name=\"divide\"/><OMI>1</OMI><OMI>0</OMI></OMA>"));
  EXPECT_NE(division.find("division by zero"), std::string::npos) << division;
  // 3^(2^31) takes 400 MB, past what the server may have
  const std::string huge = w.call("m", kReturnObject,
      stored("store_session", "<OMA><OMS cd=\"arith1\" name=\"power\"/><OMI>3</OMI><OMI>2147483648</OMI></OMA>"));
  EXPECT_NE(huge.find("name=\"procedure_terminated\""), std::string::npos) << huge;
  EXPECT_NE(huge.find("memory"), std::string::npos) << huge;
  EXPECT_EQ(huge.find("ended without its answer"), std::string::npos) << huge;
  w.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// Four GAP clients at once call power(x + y + z + 1, n) minus itself, which
// evaluates to 0 in the memory of two powers: each call is bounded by its
// own pages. Four calls that together stay under the bound are all answered;
// four that together pass it (each well under it) lose the largest at most,
// never every one; four each past the bound are all stopped. A raw client
// and GAP are answered after.
TEST(ScscpServerMode, GapCallsAgainstTheMemoryBound) {
  SKIP_WITHOUT_GAP();
  t_zelkscscp server({}, 4000);
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  const std::string P = std::to_string(server.port());
  auto gap_call = [&](int n) {
    const std::string power = "<OMA><OMS cd=\\\"arith1\\\" name=\\\"power\\\"/><OMA><OMS cd=\\\"arith1\\\" "
                              "name=\\\"plus\\\"/><OMV name=\\\"x\\\"/><OMV name=\\\"y\\\"/><OMV "
                              "name=\\\"z\\\"/><OMI>1</OMI></OMA><OMI>" +
                              std::to_string(n) + "</OMI></OMA>";
    return "LoadPackage(\"scscp\");; SuppressOpenMathReferences := true;; BreakOnError := false;;\n"
           "p := OMPlainString(\"" + power + "\");;\n"
           "r := CALL_WITH_CATCH(function() return EvaluateBySCSCP(\"minus\", [p, p], \"localhost\", " + P +
           " : cd := \"arith1\").object; end, []);;\n"
           "if r[1] = true and r[2] = 0 then Print(\"answered\\n\"); else Print(\"refused\\n\"); fi;\nQUIT;\n";
  };
  // the outputs of four GAP processes calling at once
  auto four = [&](int n) {
    std::vector<std::unique_ptr<t_gap>> gaps;
    for (int k = 0; k < 4; ++k) gaps.push_back(std::make_unique<t_gap>(gap_call(n)));
    std::vector<std::string> out;
    for (auto& g : gaps) {
      EXPECT_TRUE(g->wait(300)) << n;
      out.push_back(g->output());
    }
    return out;
  };
  auto count = [](const std::vector<std::string>& outs, const char* word) {
    return int(std::count_if(outs.begin(), outs.end(), [&](const std::string& o) { return o.find(word) != std::string::npos; }));
  };
  // about 180 MB each (as the sanitized build counts them)
  const std::vector<std::string> under = four(120);
  EXPECT_EQ(count(under, "answered"), 4) << under[0] << under[1] << under[2] << under[3];
  // about 280 MB each
  const std::vector<std::string> together = four(140);
  printf("four calls together past the bound: %d answered\n", count(together, "answered"));
  fflush(stdout);  // before the next GAP processes are forked
  EXPECT_GE(count(together, "answered"), 3) << together[0] << together[1] << together[2] << together[3];
  EXPECT_EQ(count(together, "answered") + count(together, "refused"), 4);
  // each past 1 GiB
  const std::vector<std::string> over = four(240);
  EXPECT_EQ(count(over, "refused"), 4) << over[0] << over[1] << over[2] << over[3];
  EXPECT_NE(over[0].find("memory"), std::string::npos) << over[0];
  EXPECT_EQ(server.children(), std::vector<pid_t>{});
  t_wire w(server.port());
  ASSERT_TRUE(w.negotiate());
  EXPECT_EQ(without_runtime(w.call("after", kReturnObject, kPlus12)), completed("after", "<OMI>3</OMI>"));
  t_gap last("LoadPackage(\"scscp\");;\nPrint(EvaluateBySCSCP(\"plus\", [1, 2], \"localhost\", " + P +
             " : cd := \"arith1\").object, \"\\n\");\nQUIT;\n");
  EXPECT_TRUE(last.wait(120));
  EXPECT_EQ(gap_printed(last.output()), "3") << last.output();
  w.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// GAP's client asking for a cookie or for nothing: the call is evaluated
// apart (held stopped, ten raw clients are answered meanwhile), refused past
// the bound once it goes on, and GAP says so.
TEST(ScscpServerMode, GapStoringCallsAreEvaluatedApart) {
  SKIP_WITHOUT_GAP();
  t_zelkscscp server({}, 1500);
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  const std::string P = std::to_string(server.port());
  std::string power = kBigPower;
  power = std::regex_replace(power, std::regex("\""), "\\\"");
  for (const char* output : {"cookie", "nothing"}) {
    const std::vector<pid_t> before = server.children();
    t_gap gap("LoadPackage(\"scscp\");; BreakOnError := false;;\np := OMPlainString(\"" + power +
              "\");;\nr := CALL_WITH_CATCH(function() return EvaluateBySCSCP(\"unary_minus\", [p], \"localhost\", " +
              P + " : cd := \"arith1\", output := \"" + output +
              "\"); end, []);;\nPrint(\"done \", r[1], \"\\n\");\nQUIT;\n");
    const pid_t held = hold_next_call(server, before);
    ASSERT_GT(held, 0) << output << ": the call is not evaluated apart\n" << gap.output();
    EXPECT_EQ(answered_by(server.port(), 10), 10) << output;
    kill(held, SIGCONT);
    EXPECT_TRUE(gap.wait(300)) << output;
    EXPECT_NE(gap.output().find("done false"), std::string::npos) << output << "\n" << gap.output();
    EXPECT_NE(gap.output().find("memory"), std::string::npos) << output << "\n" << gap.output();
  }
  EXPECT_LT(status_bytes(server.pid(), "VmHWM"), int64_t(1) << 30);
  t_wire w(server.port());
  ASSERT_TRUE(w.negotiate());
  w.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// Clients are served at once, each greeted, read and timed out on its own: a
// crowd connecting together is greeted, silent and idle connections do not
// hold a working client, and clients beyond the bound wait their turn. The
// deadlines are generous (a minute for what takes milliseconds): only a server
// that serves one client at a time runs into them.
TEST(ScscpServerMode, ClientsAreServedConcurrently) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  auto deadline = [] { return std::chrono::steady_clock::now() + std::chrono::seconds(60); };
  {
    std::vector<std::unique_ptr<t_wire>> crowd;
    for (int k = 0; k < 50; ++k) crowd.push_back(std::make_unique<t_wire>(server.port()));
    const auto by = deadline();
    int greeted = 0;
    for (auto& w : crowd)
      if (w->ok() && w->until("\n", by).find("service_name=\"ZELK\"") != std::string::npos) ++greeted;
    EXPECT_EQ(greeted, 50);
    // and each then calls, in the reverse order of its arrival
    const auto calls = deadline();
    int answered = 0;
    for (int k = 49; k >= 0; --k) {
      t_wire& w = *crowd[size_t(k)];
      const std::string id = "crowd" + std::to_string(k);
      w.send("<?scscp version=\"1.3\" ?>\n");
      if (w.until("\n", calls) != "<?scscp version=\"1.3\" ?>\n") continue;
      w.send("<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>" + id +
             "</OMSTR>" + kReturnObject + "</OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_call\"/>" + kPlus12 +
             "</OMA></OMATTR></OMOBJ>\n<?scscp end ?>\n");
      if (without_runtime(w.until("<?scscp end ?>\n", calls)) == completed(id, "<OMI>3</OMI>")) ++answered;
    }
    EXPECT_EQ(answered, 50);
  }
  {
    // four that never answer the greeting, three agreed and then silent
    std::vector<std::unique_ptr<t_wire>> idle;
    for (int k = 0; k < 7; ++k) {
      idle.push_back(std::make_unique<t_wire>(server.port()));
      if (k >= 4) idle.back()->send("<?scscp version=\"1.3\" ?>\n");
    }
    t_wire w(server.port());
    const auto by = deadline();
    ASSERT_TRUE(w.negotiate(by));
    w.send("<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>busy</OMSTR>" +
           kReturnObject + "</OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_call\"/>" + kPlus12 +
           "</OMA></OMATTR></OMOBJ>\n<?scscp end ?>\n");
    EXPECT_EQ(without_runtime(w.until("<?scscp end ?>\n", by)), completed("busy", "<OMI>3</OMI>"));
  }
  {
    // more than the 64 served at once: each of the others is greeted as soon
    // as one before it leaves
    std::vector<std::unique_ptr<t_wire>> many;
    for (int k = 0; k < 80; ++k) many.push_back(std::make_unique<t_wire>(server.port()));
    const auto by = deadline();
    int greeted = 0;
    for (auto& w : many) {
      if (w->ok() && w->until("\n", by).find("service_name=\"ZELK\"") != std::string::npos) ++greeted;
      w.reset();
    }
    EXPECT_EQ(greeted, 80);
  }
  t_wire last(server.port());
  ASSERT_TRUE(last.negotiate());
  last.call("q", kReturnObject, kQuit);
  EXPECT_EQ(server.wait(120), 0) << server.output() << server.errors();
}

// The quit stops the server whether the symbol is applied or bare: the server
// itself runs it, not a process of its own.
TEST(ScscpServerMode, QuitInBothForms) {
  for (const std::string& quit : {kQuit, std::string("<OMS cd=\"scscp_transient_1\" name=\"SCSCP_QUIT\"/>")}) {
    t_zelkscscp server;
    ASSERT_GT(server.port(), 0) << server.output() << server.errors();
    t_wire w(server.port());
    ASSERT_TRUE(w.negotiate());
    EXPECT_EQ(without_runtime(w.call("q", kReturnObject, quit)), completed("q", "")) << quit;
    EXPECT_EQ(server.wait(120), 0) << quit << "\n" << server.output() << server.errors();
  }
}

// This library's client calls in binary OpenMath and gets binary answers.
TEST(ScscpServerMode, BinaryCallsGetBinaryAnswers) {
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  SCSCP_setxmllib(zlk_xmllib);
  SCSCP_stFileclient* c = nullptr;
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_sc_init(&c, &st, "1.3", nullptr), 1);
  ASSERT_EQ(SCSCP_sc_connect(&c, "127.0.0.1", server.port(), &st), 1) << SCSCP_status_strerror(&st);
  ASSERT_EQ(SCSCP_sc_set_encodingtype(&c, SCSCP_encodingtype_Binary, &st), 1);
  for (const char* head : {"plus", "SCSCP_QUIT"}) {
    auto args = [](SCSCP_stFileclient** s, void*, SCSCP_status* t) -> int {
      return SCSCP_io_writeOMIint(s, 20, nullptr, t) && SCSCP_io_writeOMIint(s, 22, nullptr, t);
    };
    SCSCP_sc_callrecord r{strcmp(head, "plus") == 0 ? "arith1" : "scscp_transient_1", head,
                          strcmp(head, "plus") == 0 ? +args : nullptr, nullptr};
    char* text = nullptr;
    ASSERT_EQ(SCSCP_sc_executehookstr(&c, SCSCP_option_return_object, r.cd, r.name, r.writer, nullptr, &text, &st), 1)
        << SCSCP_status_strerror(&st);
    EXPECT_EQ(c->lastencoding, SCSCP_encodingtype_Binary);
    // a binary integer reads back with its sign; the quit answer is empty
    const std::string got = text ? text : "";
    EXPECT_TRUE(std::regex_match(got, std::regex(strcmp(head, "plus") == 0 ? "<OMI>\\+?42</OMI>" : ""))) << head << got;
    free(text);
  }
  SCSCP_sc_setrecvquit(c);
  SCSCP_sc_clear(&c, nullptr);
  EXPECT_EQ(server.wait(120), 0);
}

// Where it listens, and what it does when it cannot.
TEST(ScscpServerMode, ListenAddressAndFailure) {
  {
    t_zelkscscp any({"--listen", "0.0.0.0"});
    ASSERT_GT(any.port(), 0) << any.output() << any.errors();
    EXPECT_EQ(listening_address(any.port()), "00000000");
    t_wire w(any.port());
    ASSERT_TRUE(w.negotiate());
    w.call("q", kReturnObject, kQuit);
    EXPECT_EQ(any.wait(120), 0);
  }
  // a port already taken: error 532, status 1
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const int taken = loopback_listen(fd, 1);
  ASSERT_NE(taken, 0);
  t_zelkscscp busy({std::to_string(taken)});
  EXPECT_EQ(busy.wait(120), 1);
  EXPECT_NE(busy.errors().find("cannot listen on port " + std::to_string(taken)), std::string::npos)
      << busy.errors();
  close(fd);
  for (const char* bad : {"70000", "x1", "--listen"}) {
    t_zelkscscp wrong({bad, bad == std::string("--listen") ? "not.an.address" : "1"});
    EXPECT_EQ(wrong.wait(120), 2) << bad;
  }
}

// GAP's own client against the server; each case that makes GAP raise an
// error runs in a GAP process of its own, and the server serves the next one.
TEST(ScscpServerMode, GapClient) {
  SKIP_WITHOUT_GAP();
  t_zelkscscp server;
  ASSERT_GT(server.port(), 0) << server.output() << server.errors();
  const std::string P = std::to_string(server.port());
  const std::string head = "LoadPackage(\"scscp\");; SuppressOpenMathReferences := true;;\n";
  auto ask = [&](const std::string& expr) { return "Print(" + expr + ", \"\\n\");\n"; };
  auto eval = [&](const std::string& f, const std::string& args) {
    return "EvaluateBySCSCP(\"" + f + "\", " + args + ", \"localhost\", " + P + " : cd := \"arith1\").object";
  };
  {
    t_gap gap(head + ask(eval("plus", "[1, 2]") + " = 3") + ask(eval("power", "[2, 100]") + " = 2^100") +
              ask(eval("power", "[3, 1000]") + " = 3^1000") + ask(eval("times", "[-6, 7]") + " = -42") +
              ask(eval("minus", "[10, 33]") + " = -23") + ask(eval("unary_minus", "[5]") + " = -5") +
              "x := Indeterminate(Rationals, \"x\");;\n" + ask(eval("plus", "[x^2 + 1, 3*x]") + " = x^2+3*x+1") +
              ask(eval("plus", "[1/3, 1/6]") + " = 1/2") + ask(eval("divide", "[2^70, -6]") + " = -2^69/3") +
              "d := GetServiceDescription(\"localhost\", " + P + ");;\n" +
              ask("[d.service_name, d.description]") + "h := GetAllowedHeads(\"localhost\", " + P + ");;\n" +
              ask("h.arith1") + ask("h.scscp2") +
              "SwitchSCSCPmodeToBinary();; " + ask(eval("plus", "[20, 22]") + " = 42") +
              "SwitchSCSCPmodeToXML();;\nQUIT;\n");
    EXPECT_TRUE(gap.wait(120)) << gap.output();
    EXPECT_EQ(gap_printed(gap.output()),
              gap_printed(
              "true\ntrue\ntrue\ntrue\ntrue\ntrue\ntrue\ntrue\ntrue\n[ \"ZELK\", \"ZELK SCSCP server\" ]\n"
              "[ \"abs\", \"divide\", \"minus\", \"plus\", \"power\", \"times\", \"unary_minus\" ]\n"
              "[ \"get_allowed_heads\", \"get_service_description\", \"get_signature\", \"get_transient_cd\", "
              "\"retrieve\", \"store_persistent\", \"store_session\" ]\ntrue\n"))
        << gap.output() << server.output();
  }
  // GAP reads the references the server gives and gives them back: a value
  // stored for the connection serves the next call on it, a persistent one
  // is fetched and computed with over connections of their own
  {
    t_gap gap(head + "c := NewSCSCPconnection(\"localhost\", " + P + ");;\n" +
              "r := EvaluateBySCSCP(\"plus\", [1, 2], c : cd := \"arith1\", output := \"cookie\").object;;\n" +
              ask("IsRemoteObject(r)") + ask("EvaluateBySCSCP(\"plus\", [r, 5], c : cd := \"arith1\").object = 8") +
              "CloseSCSCPconnection(c);;\nx := Indeterminate(Rationals, \"x\");;\n" +
              "s := StoreAsRemoteObjectPersistently(x^2 + 1, \"localhost\", " + P + ");;\n" +
              ask("RetrieveRemoteObject(s) = x^2 + 1") + ask(eval("times", "[s, 2]") + " = 2*x^2 + 2") + "QUIT;\n");
    EXPECT_TRUE(gap.wait(120)) << gap.output();
    EXPECT_EQ(gap_printed(gap.output()), "truetruetruetrue") << gap.output() << server.output();
  }
  const struct {
    const char* call;
    const char* raised;  // a part of what GAP prints
  } refused[] = {
      {"EvaluateBySCSCP(\"nosuch\", [1], \"localhost\", P)", "is not supported"},
  };
  for (const auto& r : refused) {
    const std::string call = std::regex_replace(r.call, std::regex("\\bP\\b"), P);
    t_gap gap(head + "BreakOnError := false;;\nr := CALL_WITH_CATCH(function() return " + call +
              "; end, []);;\nPrint(r, \"\\n\");\nQUIT;\n");
    EXPECT_TRUE(gap.wait(120)) << gap.output();
    EXPECT_NE(gap.output().find(r.raised), std::string::npos) << gap.output();
  }
  t_gap last(head + ask("EvaluateBySCSCP(\"SCSCP_QUIT\", [], \"localhost\", " + P + ").object") + "QUIT;\n");
  EXPECT_TRUE(last.wait(120));
  EXPECT_EQ(last.output(), "procedure completed\n");
  EXPECT_EQ(server.wait(120), 0) << server.output();
}

}  // namespace
