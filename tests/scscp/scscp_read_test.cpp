// Lines, the framing of objects between their instructions, and the decoders,
// over a local socket.
#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include "scscp/om_capture.h"
#include "scscp/scscp_peer.h"

namespace {

using namespace std::string_literals;

std::string line_of(SCSCP_stFileclient* s, int* code = nullptr) {
  char line[16000];
  SCSCP_status st = SCSCP_status_getinitializer();
  const int ok = SCSCP_sc_readline(s, line, sizeof line, &st);
  if (code) *code = st.code;
  return ok ? line : "<failed>";
}

int read_object(SCSCP_stFileclient* s) {
  SCSCP_status st = SCSCP_status_getinitializer();
  const int ok = SCSCP_sc_readxmldoc(s, &st);
  const int code = st.code;
  SCSCP_status_clear(&st);
  return ok ? 1 : code;
}

std::string raw_root_child(SCSCP_stFileclient* s) {
  char* r = SCSCP_omnode_getrawstring(SCSCP_omdoc_getrootnode(s->lastdocument)->children, nullptr);
  std::string out = r ? r : "";
  free(r);
  return out;
}

// Streams that share a pool hold at most the pool together: a message that
// does not fit beside the others' is dropped as one beyond its bound, and a
// message freed gives its part back.
TEST(ScscpFraming, MessagesShareTheirPool) {
  const std::string message = "<OMOBJ><OMSTR>" + std::string(100000, 'a') + "</OMSTR></OMOBJ>\n<?scscp end ?>\n";
  SCSCP_pool pool{uint64_t(1) << 40};
  t_socketpeer a, b;
  SCSCP_sc_set_messagepool(a.stream(), &pool);
  SCSCP_sc_set_messagepool(b.stream(), &pool);
  ASSERT_TRUE(a.send_raw(message));
  ASSERT_EQ(read_object(a.stream()), 1);
  const uint64_t one = (uint64_t(1) << 40) - pool.left.load();
  EXPECT_GE(one, 100000u);
  EXPECT_EQ(one, a.stream()->messagepooltaken);
  SCSCP_sc_freexmldoc(a.stream());
  EXPECT_EQ(pool.left.load(), uint64_t(1) << 40);
  // room for one message and a half
  pool.left = one + one / 2;
  ASSERT_TRUE(a.send_raw(message));
  ASSERT_EQ(read_object(a.stream()), 1);
  ASSERT_TRUE(b.send_raw(message));
  EXPECT_EQ(read_object(b.stream()), SCSCP_STATUS_ERRNO);
  EXPECT_EQ(errno, EMSGSIZE);
  EXPECT_EQ(pool.left.load(), one / 2);  // the refused message took nothing for good
  SCSCP_sc_freexmldoc(a.stream());
  t_socketpeer c;
  SCSCP_sc_set_messagepool(c.stream(), &pool);
  ASSERT_TRUE(c.send_raw(message));
  EXPECT_EQ(read_object(c.stream()), 1);
  EXPECT_EQ(raw_root_child(c.stream()).size(), 100000u + 15);
  SCSCP_sc_freexmldoc(c.stream());
  EXPECT_EQ(pool.left.load(), one + one / 2);
}

// An object, its end and the next message in one read: the object is decoded
// and what follows the end instruction waits in the read-ahead buffer.
TEST(ScscpFraming, BytesAfterTheEndStayForTheNextRead) {
  t_socketpeer p;
  ASSERT_TRUE(p.send_raw("<OMOBJ><OMI>1</OMI></OMOBJ>\n<?scscp end ?>\n<?scscp start ?>\n"));
  ASSERT_EQ(read_object(p.stream()), 1);
  EXPECT_EQ(raw_root_child(p.stream()), "<OMI>1</OMI>");
  EXPECT_EQ(std::string(p.stream()->readahead, size_t(p.stream()->readaheadlength)), "\n<?scscp start ?>\n");
  EXPECT_EQ(line_of(p.stream()), "");
  EXPECT_EQ(line_of(p.stream()), "<?scscp start ?>");
}

// The instruction split between two reads is still found, and a line split
// between the buffer and a later read comes out whole.
TEST(ScscpFraming, SplitInstructionAndSplitLine) {
  t_socketpeer p;
  ASSERT_TRUE(p.send_raw("<OMOBJ><OMI>2</OMI></OMOBJ>\n<?sc"));
  std::thread late([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    p.send_raw("scp end ?>\n<?scscp ");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    p.send_raw("info=\"x\" ?>\n");
  });
  EXPECT_EQ(read_object(p.stream()), 1);
  EXPECT_EQ(raw_root_child(p.stream()), "<OMI>2</OMI>");
  EXPECT_EQ(line_of(p.stream()), "");
  EXPECT_EQ(line_of(p.stream()), "<?scscp info=\"x\" ?>");
  late.join();
}

TEST(ScscpFraming, OutcomesOfOneObject) {
  const struct {
    const char* what;
    std::string bytes;
    int result;       // 1 or the code
    const char* raw;  // the first child of OMOBJ
  } cases[] = {
      {"binary integer", "\x18\x81\xFF\xFF\xFF\xFE\x19\n<?scscp end ?>\n"s, 1, "<OMI>-2</OMI>"},
      {"cancelled", "<OMOBJ><OMI>1</OMI></OMOBJ>\n<?scscp cancel ?>\n", -8, nullptr},
      {"not OMOBJ", "<OMA><OMI>1</OMI></OMA>\n<?scscp end ?>\n", -32, nullptr},
      {"ends before its child", "<OMOBJ></OMOBJ>\n<?scscp end ?>\n", -32, nullptr},
      {"unknown element", "<OMOBJ><OMX/></OMOBJ>\n<?scscp end ?>\n", -32, nullptr},
      {"comment stops the arguments",
       "<OMOBJ><OMA><OMS cd=\"a\" name=\"f\"/><!-- c --><OMI>1</OMI></OMA></OMOBJ>\n<?scscp end ?>\n", 1,
       "<OMA><OMS cd=\"a\" name=\"f\"/></OMA>"},
      {"binary compound without child", "\x18\x10\x11\x19\n<?scscp end ?>\n"s, -32, nullptr},
      {"binary unknown token", "\x18\x07\x19\n<?scscp end ?>\n"s, -32, nullptr},
      {"binary text past its object", "\x18\x06\xF0" "ab\x19\n<?scscp end ?>\n"s, -32, nullptr},
      {"binary long text beyond the buffer", "\x18\x86\x00\x01\x00\x00" "ab\x19\n<?scscp end ?>\n"s,
       -32, nullptr},
      // no object at all: the end is seen at once, not awaited past its first bytes
      {"empty", "<?scscp end ?>\n", -32, nullptr},
      {"blank", "\n <?scscp end ?>\n", -32, nullptr},
      {"object ending where the end begins", "<OMOBJ><OMI>3</OMI></OMOBJ><?scscp end ?>\n", 1, "<OMI>3</OMI>"},
  };
  for (const auto& c : cases) {
    t_socketpeer p;
    // generous: only a read that waits for bytes never sent runs into it
    p.stream()->read.readtimeout_ms = 60000;
    ASSERT_TRUE(p.send_raw(c.bytes));
    EXPECT_EQ(read_object(p.stream()), c.result) << c.what;
    if (c.raw && c.result == 1) {
      EXPECT_EQ(raw_root_child(p.stream()), c.raw) << c.what;
    }
  }
}

// A binary object, its end and the next message in one read: both decode, and
// the encoding of each is recorded.
TEST(ScscpFraming, BinaryObjectFollowedByTheNextMessage) {
  t_socketpeer p;
  const std::string one = om_object([](auto s) { SCSCP_io_writeOMIint(s, 7, nullptr, nullptr); },
                                    SCSCP_encodingtype_Binary);
  ASSERT_TRUE(p.send_raw(one + "\n<?scscp end ?>\n<?scscp start ?>\n<OMOBJ><OMI>8</OMI></OMOBJ>\n<?scscp end ?>\n"));
  ASSERT_EQ(read_object(p.stream()), 1);
  EXPECT_EQ(p.stream()->lastencoding, 1);
  EXPECT_EQ(raw_root_child(p.stream()), "<OMA><OMI>7</OMI></OMA>");
  EXPECT_EQ(line_of(p.stream()), "");
  EXPECT_EQ(line_of(p.stream()), "<?scscp start ?>");
  ASSERT_EQ(read_object(p.stream()), 1);
  EXPECT_EQ(p.stream()->lastencoding, 0);
  EXPECT_EQ(raw_root_child(p.stream()), "<OMI>8</OMI>");
}

// Nesting: 200 levels decode in both encodings; 100000 nested binary
// applications are refused as malformed, without exhausting the stack.
TEST(ScscpFraming, NestingIsBounded) {
  for (SCSCP_encodingtype e : {SCSCP_encodingtype_XML, SCSCP_encodingtype_Binary}) {
    const std::string deep = om_written(
        [](auto s) {
          SCSCP_io_writebeginOMOBJ(s, nullptr);
          for (int k = 0; k < 200; ++k) {
            SCSCP_io_writebeginOMA(s, nullptr, nullptr);
            SCSCP_io_writeOMS(s, "a", "f", nullptr, nullptr);
          }
          SCSCP_io_writeOMIint(s, 1, nullptr, nullptr);
          for (int k = 0; k < 200; ++k) SCSCP_io_writeendOMA(s, nullptr);
          SCSCP_io_writeendOMOBJ(s, nullptr);
        },
        e);
    t_omdecoded d(deep);
    EXPECT_TRUE(d.ok()) << e << " " << d.code();
  }
  std::string bomb = "\x18";
  bomb += std::string(100000, '\x10');
  t_omdecoded d(bomb);
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.code(), -32);
  std::string xbomb = "<OMOBJ>";
  for (int k = 0; k < 100000; ++k) xbomb += "<OMA>";
  t_omdecoded x(xbomb);
  EXPECT_FALSE(x.ok());
  EXPECT_EQ(x.code(), -32);
}

// Lines: a line feed ends one (a carriage return stays); the limit and the end
// of the stream fail with -9.
TEST(ScscpLines, LimitAndEnd) {
  t_socketpeer p;
  ASSERT_TRUE(p.send_raw("one\r\n" + std::string(16000, 'x') + "\n"));
  EXPECT_EQ(line_of(p.stream()), "one\r");
  int code = 0;
  EXPECT_EQ(line_of(p.stream(), &code), "<failed>");
  EXPECT_EQ(code, -9);
  t_socketpeer q;
  ASSERT_TRUE(q.send_raw("<?scscp st"));
  q.close_other();
  code = 0;
  EXPECT_EQ(line_of(q.stream(), &code), "<failed>");
  EXPECT_EQ(code, -9);
}

// An integer of 100000 digits crosses a socket both ways.
TEST(ScscpFraming, LongIntegerBothWays) {
  std::string digits(100000, '7');
  digits[0] = '-';
  t_socketpeer a;
  SCSCP_stFileclient* b = nullptr;
  ASSERT_EQ(SCSCP_sc_init(&b, nullptr, "1.3", nullptr), 1);
  SCSCP_sc_setsocket(b, a.other());
  for (int way = 0; way < 2; ++way) {
    SCSCP_stFileclient** from = way ? &b : a.handle();
    SCSCP_stFileclient* to = way ? a.stream() : b;
    std::thread writer([&] {
      SCSCP_io_writebeginOMOBJ(from, nullptr);
      SCSCP_io_writeOMIstr(from, digits.c_str(), nullptr, nullptr);
      SCSCP_io_writeendOMOBJ(from, nullptr);
      SCSCP_io_writeSCSCPEND(from, nullptr);
    });
    EXPECT_EQ(read_object(to), 1) << way;
    writer.join();
    SCSCP_omnode_t* c = SCSCP_omdoc_getrootnode(to->lastdocument)->children;
    const char* text = nullptr;
    ASSERT_EQ(SCSCP_xmlnode_readOMIstr(&c, &text), 1);
    EXPECT_EQ(text, digits) << way;
  }
  SCSCP_fileio_setfile(&b->write, -1, 1);  // the socket is the peer's to close
  SCSCP_sc_clear(&b, nullptr);
}

}  // namespace
