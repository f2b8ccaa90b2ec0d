// Client and server connections over the loopback: the negotiation against a
// scripted peer, the library's own server against its client, and the bounds
// that keep a slow or silent client from holding the server.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include "clock_wait.h"
#include "loopback.h"
#include "scscp/protocol/scscp_client.h"
#include "scscp/protocol/scscp_omi.h"
#include "scscp/protocol/scscp_server.h"
#include "scscp/protocol/scscp_xmllib.h"
#include "scscp/xmllib.h"

namespace {

// A listening socket on the loopback, on a port the system chooses.
struct t_listener {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  int port = 0;
  t_listener() { port = loopback_listen(fd, 5); }
  ~t_listener() { close(fd); }
};

std::string readline_raw(int fd) {
  std::string l;
  char c;
  while (recv(fd, &c, 1, 0) == 1 && c != '\n') l += c;
  return l;
}

void sendtext(int fd, const std::string& t) { send(fd, t.data(), t.size(), MSG_NOSIGNAL); }

// Everything until the peer closes (or 5 seconds pass).
std::string drain(int fd) {
  timeval tv{60, 0};  // only a peer that never closes runs into it
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) out.append(buf, size_t(n));
  return out;
}

// One scripted server: the greeting, then each reply after reading one line
// (an empty reply reads a whole message instead, up to its end instruction).
struct t_scripted {
  t_listener l;
  std::string greeting;
  std::vector<std::string> replies;
  std::vector<std::string> read;
  std::thread t;
  t_scripted() { SCSCP_setxmllib(zlk_xmllib); }
  void start() {
    t = std::thread([this] {
      const int c = accept(l.fd, nullptr, nullptr);
      sendtext(c, greeting);
      for (const std::string& r : replies) {
        std::string got = readline_raw(c);
        if (r.empty() || r[0] == '@')  // a message: up to its end instruction
          while (got.find("<?scscp end ?>") == std::string::npos) {
            const std::string more = readline_raw(c);
            if (more.empty() && got.size() > 1000000) break;
            got += "\n" + more;
          }
        read.push_back(got);
        sendtext(c, r.empty() ? "" : r.substr(r[0] == '@' ? 1 : 0));
      }
      read.push_back(drain(c));
      close(c);
    });
  }
  ~t_scripted() {
    if (t.joinable()) t.join();
  }
};

TEST(ScscpClient, NegotiationAgainstAScriptedServer) {
  const std::string greet = "<?scscp service_name=\"S\" service_version=\"1\" service_id=\"i\"";
  const struct {
    const char* what;
    std::string greeting;
    std::string confirm;
    int ok, code;
    const char* proposed;
  } cases[] = {
      {"server's order wins", greet + " scscp_versions=\"1.3 1.2 \" ?>\n", "<?scscp version=\"1.3\" ?>\n", 1, 0,
       "<?scscp version=\"1.3\" ?>"},
      {"only 1.0 offered", greet + " scscp_versions=\"1.0\" ?>\n",
       "<?scscp quit reason=\"not supported version\" ?>\n", 0, -30, "<?scscp version=\"1.2\" ?>"},
      {"no versions", greet + " ?>\n", "", 0, -30, nullptr},
  };
  for (const auto& c : cases) {
    t_scripted s;
    s.greeting = c.greeting;
    if (c.proposed) s.replies = {c.confirm};
    s.start();
    SCSCP_stFileclient* cl = nullptr;
    ASSERT_EQ(SCSCP_sc_init(&cl, nullptr, "1.2", "1.3", nullptr), 1);
    SCSCP_status st = SCSCP_status_getinitializer();
    EXPECT_EQ(SCSCP_sc_connect(&cl, "127.0.0.1", s.l.port, &st), c.ok) << c.what;
    EXPECT_EQ(st.code, c.code) << c.what;
    SCSCP_sc_close(&cl, nullptr);
    SCSCP_sc_clear(&cl, nullptr);
    s.t.join();
    if (c.proposed) {
      ASSERT_GE(s.read.size(), 1u);
      EXPECT_EQ(s.read[0], c.proposed) << c.what;
    } else {
      ASSERT_EQ(s.read.size(), 1u);
      EXPECT_EQ(s.read[0], "<?scscp quit ?>\n") << c.what;  // nothing was proposed
    }
  }
}

int plus12(SCSCP_stFileclient** s, void*, SCSCP_status* st) {
  return SCSCP_io_writeOMIint(s, 1, nullptr, st) && SCSCP_io_writeOMIint(s, 2, nullptr, st);
}

// A terminated answer fails the call with -31 and the error's texts; info lines
// before an answer are skipped; a completed answer hands out its result.
TEST(ScscpClient, AnswersOfAScriptedServer) {
  t_scripted s;
  s.greeting = "<?scscp service_name=\"S\" service_version=\"1\" service_id=\"i\" scscp_versions=\"1.3\" ?>\n";
  s.replies = {"<?scscp version=\"1.3\" ?>\n",
               "@<?scscp info=\"busy\" ?>\n<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" "
               "name=\"call_id\"/><OMSTR>c</OMSTR></OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_terminated\"/>"
               "<OME><OMS cd=\"scscp1\" name=\"error_system_specific\"/><OMSTR>x</OMSTR></OME></OMA></OMATTR>"
               "</OMOBJ>\n<?scscp end ?>\n",
               "@<?scscp info=\"busy\" ?>\n<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" "
               "name=\"call_id\"/><OMSTR>c</OMSTR></OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_completed\"/>"
               "<OMI>3</OMI></OMA></OMATTR></OMOBJ>\n<?scscp end ?>\n"};
  s.start();
  SCSCP_stFileclient* cl = nullptr;
  SCSCP_sc_init(&cl, nullptr, "1.3", nullptr);
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_sc_connect(&cl, "127.0.0.1", s.l.port, &st), 1);
  SCSCP_omnode_t* node = nullptr;
  EXPECT_EQ(SCSCP_sc_executehookxmlnode(&cl, SCSCP_option_return_object, "arith1", "plus", plus12, nullptr, &node, &st),
            0);
  EXPECT_EQ(st.code, -31);
  EXPECT_STREQ(SCSCP_status_strerror(&st),
               "Remote execution failed. Reason : cd='scscp1' name='error_system_specific' message='<OMSTR>x</OMSTR>'\n");
  SCSCP_status_clear(&st);
  char* text = nullptr;
  EXPECT_EQ(SCSCP_sc_executehookstr(&cl, SCSCP_option_return_object, "arith1", "plus", plus12, nullptr, &text, &st),
            1);
  EXPECT_STREQ(text, "<OMI>3</OMI>");
  free(text);
  SCSCP_sc_close(&cl, nullptr);
  SCSCP_sc_clear(&cl, nullptr);
  s.t.join();
  ASSERT_EQ(s.read.size(), 4u);
  EXPECT_NE(s.read[1].find("<OMS cd=\"arith1\" name=\"plus\" /><OMI>1</OMI><OMI>2</OMI>"), std::string::npos)
      << s.read[1];
  EXPECT_NE(s.read[1].find("option_return_object"), std::string::npos);
  EXPECT_EQ(s.read[3], "<?scscp quit ?>\n");
}

// ---------------------------------------------------------------- the library's server

struct t_server {
  SCSCP_stFileserver* s = nullptr;
  t_server() {
    SCSCP_setxmllib(zlk_xmllib);
    SCSCP_ss_init(&s, nullptr, "ZELK", "1.0", "id7", "1.2", "1.3", nullptr);
  }
  ~t_server() {
    SCSCP_ss_close(&s, nullptr);
    SCSCP_ss_clear(&s, nullptr);
  }
  int port() { return SCSCP_ss_getport(&s); }
};

int connect_raw(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? fd : (close(fd), -1);
}

// Whether a socket listens on the loopback address at that port, as the system lists it.
bool listens_on_loopback(int port) {
  std::ifstream in("/proc/net/tcp");
  std::string line;
  char want[32];
  snprintf(want, sizeof want, "0100007F:%04X", port);
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string slot, local, remote, state;
    f >> slot >> local >> remote >> state;
    if (local == want && state == "0A") return true;
  }
  return false;
}

TEST(ScscpServer, GreetingVersionsAndRefusedClients) {
  t_server srv;
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_ss_listen(&srv.s, "127.0.0.1", 0, 0, &st), 1);
  ASSERT_GT(srv.port(), 0);
  EXPECT_TRUE(listens_on_loopback(srv.port()));
  std::string refused, greeting;
  std::thread clients([&] {
    const int a = connect_raw(srv.port());
    greeting = readline_raw(a);
    sendtext(a, "<?scscp version=\"1.0\" ?>\n");
    refused = drain(a);
    close(a);
    const int b = connect_raw(srv.port());
    readline_raw(b);
    sendtext(b, "<?scscp version=\"1.3\" ?>\n");
    refused += "|" + readline_raw(b);
    close(b);
  });
  SCSCP_stFileclient* in = nullptr;
  EXPECT_EQ(SCSCP_ss_acceptclient(&srv.s, &in, &st), 1);
  clients.join();
  ASSERT_NE(in, nullptr);
  EXPECT_STREQ(in->versions[0], "1.3");
  SCSCP_ss_closeincoming(&in, nullptr);
  EXPECT_EQ(greeting,
            "<?scscp service_name=\"ZELK\" service_version=\"1.0\" service_id=\"id7\" scscp_versions=\"1.2 1.3 \" ?>");
  EXPECT_EQ(refused, "<?scscp quit reason=\"not supported version\" ?>\n<?scscp quit ?>|<?scscp version=\"1.3\" ?>");
}

TEST(ScscpServer, CallsCancelAndInterrupt) {
  t_server srv;
  ASSERT_EQ(SCSCP_ss_listen(&srv.s, nullptr, 0, 0, nullptr), 1);
  std::string answer;
  std::thread client([&] {
    SCSCP_stFileclient* c = nullptr;
    SCSCP_sc_init(&c, nullptr, "1.3", nullptr);
    SCSCP_status st = SCSCP_status_getinitializer();
    EXPECT_EQ(SCSCP_sc_connect(&c, "127.0.0.1", srv.port(), &st), 1);
    // a call given up: the cancel instruction ends it
    SCSCP_io_writeSCSCPSTART(&c, nullptr);
    SCSCP_io_write(&c, "<OMOBJ><OMI>1</OMI></OMOBJ>", nullptr);
    SCSCP_io_writeSCSCPCANCEL(&c, nullptr);
    SCSCP_sc_callsendinterrupt(&c, "x9", nullptr);
    SCSCP_omnode_t* node = nullptr;
    EXPECT_EQ(SCSCP_sc_executehookxmlnode(&c, SCSCP_option_return_object, "arith1", "plus", plus12, nullptr, &node,
                                          &st),
              1);
    char* raw = SCSCP_omnode_getrawstring(node, nullptr);
    answer = raw ? raw : "";
    free(raw);
    SCSCP_sc_close(&c, nullptr);
    SCSCP_sc_clear(&c, nullptr);
  });
  SCSCP_stFileclient* in = nullptr;
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_ss_acceptclient(&srv.s, &in, &st), 1);
  SCSCP_calloptions* o = nullptr;
  SCSCP_co_init(&o, nullptr);
  SCSCP_msgtype kind = SCSCP_msgtype_ProcedureCall;
  ASSERT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 1);
  EXPECT_EQ(kind, SCSCP_msgtype_Interrupt);  // the cancelled call had no answer
  EXPECT_STREQ(o->callid.value, "x9");
  ASSERT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 1);
  EXPECT_EQ(kind, SCSCP_msgtype_ProcedureCall);
  char* raw = SCSCP_omnode_getrawstring(SCSCP_ss_getxmlnode(&in, nullptr), nullptr);
  EXPECT_STREQ(raw, "<OMA><OMS cd=\"arith1\" name=\"plus\"/><OMI>1</OMI><OMI>2</OMI></OMA>");
  free(raw);
  SCSCP_returnoptions* ro = nullptr;
  SCSCP_ro_init(&ro, nullptr);
  SCSCP_ro_set_callid(&ro, o->callid.value, nullptr);
  auto three = [](SCSCP_stFileclient** s, void*, SCSCP_status* st) { return SCSCP_io_writeOMIint(s, 3, nullptr, st); };
  EXPECT_EQ(SCSCP_ss_sendcompletedhook(&in, &ro, three, nullptr, &st), 1);
  ASSERT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 0);
  EXPECT_EQ(st.code, -9);  // the client said quit
  SCSCP_ro_clear(&ro, nullptr);
  SCSCP_co_clear(&o, nullptr);
  SCSCP_ss_closeincoming(&in, nullptr);
  client.join();
  EXPECT_EQ(answer, "<OMI>3</OMI>");
}

// A silent client, one that stops inside a message and one that stays idle
// after negotiating are each dropped once their bound runs out, by the server
// (each waits for the server to close); the next client is served. The bound
// of the negotiation, which the clients that do answer must meet too, is
// seconds: a loaded machine may keep a client from answering for a while.
TEST(ScscpServer, SlowClientsAreDropped) {
  t_server srv;
  ASSERT_EQ(SCSCP_ss_listen(&srv.s, nullptr, 0, 0, nullptr), 1);
  ASSERT_EQ(SCSCP_ss_set_bounds(&srv.s, 5000, 300, 600, nullptr), 1);
  std::string silentgot;
  std::atomic<bool> silentdropped{false};
  std::thread silent([&] {
    const int a = connect_raw(srv.port());
    silentgot = drain(a);  // greeting, then the quit once the bound ran out
    close(a);
    silentdropped = true;
  });
  std::thread good([&] {
    // once the silent one is gone: the server greets this one at once
    wait_by_clock(60, [&] { return silentdropped.load(); });
    SCSCP_stFileclient* c = nullptr;
    SCSCP_sc_init(&c, nullptr, "1.3", nullptr);
    EXPECT_EQ(SCSCP_sc_connect(&c, "127.0.0.1", srv.port(), nullptr), 1);
    // stops in the middle of a message, until the server closes
    SCSCP_io_writeSCSCPSTART(&c, nullptr);
    SCSCP_io_write(&c, "<OMOBJ><OMA>", nullptr);
    SCSCP_io_flush(&c, nullptr);
    drain(SCSCP_sc_getsocket(c));
    SCSCP_sc_setrecvquit(c);
    SCSCP_sc_clear(&c, nullptr);
  });
  SCSCP_stFileclient* in = nullptr;
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_ss_acceptclient(&srv.s, &in, &st), 1);
  silent.join();
  EXPECT_NE(silentgot.find("scscp_versions"), std::string::npos);
  EXPECT_NE(silentgot.find("\n<?scscp quit ?>"), std::string::npos) << silentgot;
  SCSCP_msgtype kind;
  SCSCP_calloptions* o = nullptr;
  SCSCP_co_init(&o, nullptr);
  EXPECT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 0);
  EXPECT_EQ(st.code, -3);
  SCSCP_ss_closeincoming(&in, nullptr);
  good.join();
  // idle after negotiating
  std::thread idle([&] {
    SCSCP_stFileclient* c = nullptr;
    SCSCP_sc_init(&c, nullptr, "1.3", nullptr);
    EXPECT_EQ(SCSCP_sc_connect(&c, "127.0.0.1", srv.port(), nullptr), 1);
    EXPECT_EQ(drain(SCSCP_sc_getsocket(c)), "<?scscp quit ?>\n");  // the server closes
    SCSCP_sc_setrecvquit(c);
    SCSCP_sc_clear(&c, nullptr);
  });
  ASSERT_EQ(SCSCP_ss_acceptclient(&srv.s, &in, &st), 1);
  EXPECT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 0);
  EXPECT_EQ(st.code, -3);
  SCSCP_ss_closeincoming(&in, nullptr);
  idle.join();
  SCSCP_co_clear(&o, nullptr);
}

// A message larger than the bound, by its bytes (a long text) or by the nodes
// built from fewer bytes (many small integers, in XML and in binary), fails
// the read as a broken channel; the client is dropped and the next one, whose
// call fits, is served.
TEST(ScscpServer, MessagesBeyondTheBoundAreDropped) {
  constexpr uint64_t kBound = 200000;
  std::string xmlints, binints = "\x18\x10";
  for (int k = 0; k < 12000; ++k) xmlints += "<OMI>1</OMI>";
  for (int k = 0; k < 60000; ++k) binints += "\x01\x05";
  binints += "\x11\x19";
  const struct {
    const char* what;
    std::string object;
  } cases[] = {
      {"long text", "<OMOBJ><OMSTR>" + std::string(400000, 'a') + "</OMSTR></OMOBJ>"},
      {"many XML nodes", "<OMOBJ><OMA>" + xmlints + "</OMA></OMOBJ>"},
      {"many binary nodes", binints},
  };
  ASSERT_LT(xmlints.size(), kBound);  // the nodes, not the bytes, go beyond it
  ASSERT_LT(binints.size(), kBound);
  t_server srv;
  ASSERT_EQ(SCSCP_ss_listen(&srv.s, nullptr, 0, 0, nullptr), 1);
  ASSERT_EQ(SCSCP_ss_set_messagebound(&srv.s, kBound, nullptr), 1);
  SCSCP_calloptions* o = nullptr;
  SCSCP_co_init(&o, nullptr);
  SCSCP_msgtype kind;
  for (const auto& c : cases) {
    std::thread big([&] {
      SCSCP_stFileclient* cl = nullptr;
      SCSCP_sc_init(&cl, nullptr, "1.3", nullptr);
      EXPECT_EQ(SCSCP_sc_connect(&cl, "127.0.0.1", srv.port(), nullptr), 1) << c.what;
      SCSCP_io_writeSCSCPSTART(&cl, nullptr);
      SCSCP_io_write(&cl, c.object.c_str(), nullptr);  // may fail once the server has gone
      SCSCP_io_writeSCSCPEND(&cl, nullptr);
      drain(SCSCP_sc_getsocket(cl));
      SCSCP_sc_setrecvquit(cl);
      SCSCP_sc_clear(&cl, nullptr);
    });
    SCSCP_stFileclient* in = nullptr;
    SCSCP_status st = SCSCP_status_getinitializer();
    ASSERT_EQ(SCSCP_ss_acceptclient(&srv.s, &in, &st), 1) << c.what;
    EXPECT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 0) << c.what;
    EXPECT_EQ(st.code, -3) << c.what;
    SCSCP_ss_closeincoming(&in, nullptr);
    big.join();
  }
  // the next client's call fits and is answered
  std::string answer;
  std::thread good([&] {
    SCSCP_stFileclient* cl = nullptr;
    SCSCP_sc_init(&cl, nullptr, "1.3", nullptr);
    SCSCP_status st = SCSCP_status_getinitializer();
    EXPECT_EQ(SCSCP_sc_connect(&cl, "127.0.0.1", srv.port(), &st), 1);
    char* text = nullptr;
    EXPECT_EQ(SCSCP_sc_executehookstr(&cl, SCSCP_option_return_object, "arith1", "plus", plus12, nullptr, &text, &st),
              1);
    answer = text ? text : "";
    free(text);
    SCSCP_sc_close(&cl, nullptr);
    SCSCP_sc_clear(&cl, nullptr);
  });
  SCSCP_stFileclient* in = nullptr;
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_ss_acceptclient(&srv.s, &in, &st), 1);
  ASSERT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 1);
  SCSCP_returnoptions* ro = nullptr;
  SCSCP_ro_init(&ro, nullptr);
  SCSCP_ro_set_callid(&ro, o->callid.value, nullptr);
  auto three = [](SCSCP_stFileclient** s, void*, SCSCP_status* st) { return SCSCP_io_writeOMIint(s, 3, nullptr, st); };
  EXPECT_EQ(SCSCP_ss_sendcompletedhook(&in, &ro, three, nullptr, &st), 1);
  EXPECT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 0);
  EXPECT_EQ(st.code, -9);
  SCSCP_ro_clear(&ro, nullptr);
  SCSCP_co_clear(&o, nullptr);
  SCSCP_ss_closeincoming(&in, nullptr);
  good.join();
  EXPECT_EQ(answer, "<OMI>3</OMI>");
}

// A client bounds the answers it reads the same way: a server answering with an
// object beyond the bound fails the call with -3.
TEST(ScscpClient, AnswerBeyondTheBound) {
  t_scripted s;
  s.greeting = "<?scscp service_name=\"S\" service_version=\"1\" service_id=\"i\" scscp_versions=\"1.3\" ?>\n";
  s.replies = {"<?scscp version=\"1.3\" ?>\n",
               "@<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>c</OMSTR>"
               "</OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_completed\"/><OMSTR>" +
                   std::string(300000, 'b') + "</OMSTR></OMA></OMATTR></OMOBJ>\n<?scscp end ?>\n"};
  s.start();
  SCSCP_stFileclient* cl = nullptr;
  SCSCP_sc_init(&cl, nullptr, "1.3", nullptr);
  EXPECT_EQ(cl->messagebound, SCSCP_SS_MESSAGE_BOUND);
  ASSERT_EQ(SCSCP_sc_set_messagebound(&cl, 100000, nullptr), 1);
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_sc_connect(&cl, "127.0.0.1", s.l.port, &st), 1);
  char* text = nullptr;
  EXPECT_EQ(SCSCP_sc_executehookstr(&cl, SCSCP_option_return_object, "arith1", "plus", plus12, nullptr, &text, &st), 0);
  EXPECT_EQ(st.code, -3);
  free(text);
  SCSCP_sc_close(&cl, nullptr);
  SCSCP_sc_clear(&cl, nullptr);
}

// Listening with firstavailable takes the next free port above a busy one.
TEST(ScscpServer, NextFreePort) {
  t_server a, b;
  ASSERT_EQ(SCSCP_ss_listen(&a.s, nullptr, 0, 0, nullptr), 1);
  SCSCP_status st = SCSCP_status_getinitializer();
  EXPECT_EQ(SCSCP_ss_listen(&b.s, nullptr, a.port(), 0, &st), 0);
  EXPECT_EQ(st.code, -3);
  if (a.port() < 65535) {
    ASSERT_EQ(SCSCP_ss_listen(&b.s, nullptr, a.port(), 1, &st), 1);
    EXPECT_GT(b.port(), a.port());
  }
}

}  // namespace
