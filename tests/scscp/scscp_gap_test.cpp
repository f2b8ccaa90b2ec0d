// The library against an independent peer: GAP with its SCSCP package, as a
// server and as a client, over the loopback. Skipped when GAP or its package
// is not installed. Every GAP process is bounded in time and killed at the end.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include "scscp/gap_peer.h"
#include "scscp/om_capture.h"
#include "scscp/protocol/scscp_client.h"
#include "scscp/protocol/scscp_server.h"
#include "test_folders.h"

namespace {

int int25(SCSCP_stFileclient** s, void*, SCSCP_status* st) { return SCSCP_io_writeOMIint(s, 25, nullptr, st); }
int int12(SCSCP_stFileclient** s, void*, SCSCP_status* st) {
  return SCSCP_io_writeOMIint(s, 1, nullptr, st) && SCSCP_io_writeOMIint(s, 2, nullptr, st);
}

TEST(ScscpGap, GapServer) {
  SKIP_WITHOUT_GAP();
  // XML answers are decoded by libxml2, which only the kernel's start-up (or a
  // test) hands the library: run first in its process, this test had none
  SCSCP_setxmllib(zlk_xmllib);
  const int port = free_port();
  t_gap gap("LoadPackage(\"scscp\");\nSuppressOpenMathReferences := true;\n"
            "InstallSCSCPprocedure(\"Factorial\", Factorial, 1, 1);\nRunSCSCPserver(\"localhost\", " +
            std::to_string(port) + ");\n");
  const int fd = connect_with_bound(port, 90);
  ASSERT_GE(fd, 0) << gap.output();
  SCSCP_stFileclient* c = nullptr;
  ASSERT_EQ(SCSCP_sc_init(&c, nullptr, "1.3", "1.2", nullptr), 1);
  SCSCP_sc_setsocket(c, fd);
  // GAP offers 1.0 1.1 1.2 1.3: its order chooses 1.2
  const char* version = nullptr;
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_sc_readCIM(c, &version, &st), 1);
  EXPECT_STREQ(version, "1.2");
  ASSERT_EQ(SCSCP_sc_writeCIMVersion(c, version), 1);
  ASSERT_EQ(SCSCP_sc_readCIMVersion(c, &st), 1);

  const std::string fact25 = "15511210043330985984000000";
  for (SCSCP_encodingtype e : {SCSCP_encodingtype_XML, SCSCP_encodingtype_Binary}) {
    SCSCP_sc_set_encodingtype(&c, e, nullptr);
    SCSCP_omnode_t* node = nullptr;
    ASSERT_EQ(SCSCP_sc_executehookxmlnode(&c, SCSCP_option_return_object, "scscp_transient_1", "Factorial", int25,
                                          nullptr, &node, &st),
              1)
        << e << " " << SCSCP_status_strerror(&st);
    EXPECT_EQ(c->lastencoding, e);  // GAP answers in the encoding of the call
    const char* text = nullptr;
    ASSERT_EQ(SCSCP_xmlnode_readOMIstr(&node, &text), 1);
    // in binary a big integer: its sign, then the 26 digits
    EXPECT_EQ(text, e == SCSCP_encodingtype_Binary ? "+" + fact25 : fact25);
  }
  // a head outside the transient dictionaries is refused, and GAP closes the connection
  SCSCP_sc_set_encodingtype(&c, SCSCP_encodingtype_XML, nullptr);
  SCSCP_omnode_t* node = nullptr;
  EXPECT_EQ(SCSCP_sc_executehookxmlnode(&c, SCSCP_option_return_object, "arith1", "plus", int12, nullptr, &node, &st),
            0);
  EXPECT_EQ(st.code, -31) << SCSCP_status_strerror(&st);
  SCSCP_status_clear(&st);
  // (GAP closes in its own time: on a busy machine that may take seconds)
  int failed = 0;
  wait_by_clock(60, [&] {
    if (!SCSCP_io_write(&c, "<?scscp info=\"x\" ?>", &st) || !SCSCP_io_flush(&c, &st)) failed = st.code;
    return failed != 0;
  }, std::chrono::milliseconds(100));
  EXPECT_EQ(failed, -3);  // a failed send, and the process goes on
  SCSCP_sc_setrecvquit(c);
  SCSCP_sc_clear(&c, nullptr);
}

TEST(ScscpGap, GapClient) {
  SKIP_WITHOUT_GAP();
  for (bool binary : {false, true}) {
    SCSCP_setxmllib(zlk_xmllib);
    SCSCP_stFileserver* srv = nullptr;
    ASSERT_EQ(SCSCP_ss_init(&srv, nullptr, "ZELK", "1", "t", "1.2", "1.3", nullptr), 1);
    ASSERT_EQ(SCSCP_ss_listen(&srv, "127.0.0.1", 0, 0, nullptr), 1);
    t_gap gap(std::string("LoadPackage(\"scscp\");\n") + (binary ? "SwitchSCSCPmodeToBinary();\n" : "") +
              "r := EvaluateBySCSCP(\"plus\", [1, 2], \"localhost\", " + std::to_string(SCSCP_ss_getport(&srv)) +
              " : cd := \"arith1\");; Print(r.object, \"\\n\"); QUIT;\n");
    SCSCP_stFileclient* in = nullptr;
    SCSCP_status st = SCSCP_status_getinitializer();
    ASSERT_EQ(SCSCP_ss_acceptclient(&srv, &in, &st), 1);
    SCSCP_calloptions* o = nullptr;
    SCSCP_co_init(&o, nullptr);
    SCSCP_msgtype kind;
    ASSERT_EQ(SCSCP_ss_callrecvheader(&in, &o, &kind, &st), 1) << SCSCP_status_strerror(&st);
    EXPECT_EQ(kind, SCSCP_msgtype_ProcedureCall);
    EXPECT_EQ(o->encoding, binary ? 1 : 0);
    char* raw = SCSCP_omnode_getrawstring(SCSCP_ss_getxmlnode(&in, nullptr), nullptr);
    EXPECT_STREQ(raw, "<OMA><OMS cd=\"arith1\" name=\"plus\"/><OMI>1</OMI><OMI>2</OMI></OMA>");
    free(raw);
    SCSCP_returnoptions* ro = nullptr;
    SCSCP_ro_init(&ro, nullptr);
    SCSCP_ro_set_callid(&ro, o->callid.value, nullptr);
    SCSCP_ss_set_encodingtype(&in, SCSCP_encodingtype(o->encoding), nullptr);
    auto three = [](SCSCP_stFileclient** s, void*, SCSCP_status* st) { return SCSCP_io_writeOMIint(s, 3, nullptr, st); };
    EXPECT_EQ(SCSCP_ss_sendcompletedhook(&in, &ro, three, nullptr, &st), 1);
    EXPECT_TRUE(gap.wait(120));
    EXPECT_EQ(gap.output(), "3\n") << binary;
    SCSCP_ro_clear(&ro, nullptr);
    SCSCP_co_clear(&o, nullptr);
    SCSCP_ss_closeincoming(&in, nullptr);
    SCSCP_ss_close(&srv, nullptr);
    SCSCP_ss_clear(&srv, nullptr);
  }
}

// What GAP sends, captured: its indented XML call and its binary call decode
// to the same tree as the compact XML of the same call.
TEST(ScscpGap, CapturedCallsDecodeAsTheCompactForm) {
  const struct {
    const char* file;
    const char* id;
  } cases[] = {{"gap_call.xml", "t:6DkXHAKF"}, {"gap_call.bin", "t:Fxs3ibc0"}};
  for (const auto& c : cases) {
    std::ifstream in(std::string(test_source_dir()) + "/tests/scscp/" + c.file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    ASSERT_EQ(bytes.rfind("<?scscp start ?>\n", 0), 0u) << c.file;
    bytes = bytes.substr(17);
    const size_t end = bytes.rfind("<?scscp end ?>");
    ASSERT_NE(end, std::string::npos);
    t_omdecoded gap(bytes.substr(0, end), bytes.substr(end).c_str());
    ASSERT_TRUE(gap.ok()) << c.file << " " << gap.code();
    const std::string compact = std::string("<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>") + c.id +
                                "</OMSTR><OMS cd=\"scscp1\" name=\"option_return_object\"/><OMSTR></OMSTR></OMATP>"
                                "<OMA><OMS cd=\"scscp1\" name=\"procedure_call\"/><OMA><OMS cd=\"arith1\" "
                                "name=\"plus\"/><OMI>1</OMI><OMI>2</OMI></OMA></OMA></OMATTR></OMOBJ>";
    t_omdecoded ours(compact);
    ASSERT_TRUE(ours.ok());
    char* a = SCSCP_omnode_getrawstring(gap.root(), nullptr);
    char* b = SCSCP_omnode_getrawstring(ours.root(), nullptr);
    EXPECT_STREQ(a, b) << c.file;
    free(a);
    free(b);
  }
}

}  // namespace
