// Messages: the call and its answers, their identifiers and options, and the
// instructions between them.
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <thread>
#include "scscp/om_capture.h"
#include "scscp/protocol/scscp_msg.h"
#include "scscp/scscp_peer.h"

namespace {

// Writes the application 1 + 2 as the argument of a call. The chain stops at the first write that
// returns 0 and hands that 0 on, which is how the call writer learns that its argument failed.
int plus12(SCSCP_stFileclient** s, void*, SCSCP_status* st) {
  return SCSCP_io_writebeginOMA(s, nullptr, st) && SCSCP_io_writeOMS(s, "arith1", "plus", nullptr, st) &&
         SCSCP_io_writeOMIint(s, 1, nullptr, st) && SCSCP_io_writeOMIint(s, 2, nullptr, st) &&
         SCSCP_io_writeendOMA(s, st);
}

// With null options the writer still supplies what a call must carry: a generated identifier and
// the option to return nothing.
TEST(ScscpMessages, CallWithoutOptions) {
  const std::string bytes = om_written([](auto s) { EXPECT_EQ(SCSCP_procedurecall_write(s, nullptr, plus12, nullptr, nullptr), 1); });
  // The identifier differs from run to run, so only its prefix is fixed. regex_match has to cover
  // the whole text, so stray bytes before the start or after the end instruction also fail.
  const std::regex want(
      "<\\?scscp start \\?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\" /><OMSTR>libOMRPC:[^<]+</OMSTR>"
      "<OMS cd=\"scscp1\" name=\"option_return_nothing\" /><OMSTR></OMSTR></OMATP><OMA><OMS cd=\"scscp1\" "
      "name=\"procedure_call\" /><OMA><OMS cd=\"arith1\" name=\"plus\" /><OMI>1</OMI><OMI>2</OMI></OMA></OMA>"
      "</OMATTR></OMOBJ>\n<\\?scscp end \\?>\n");
  EXPECT_TRUE(std::regex_match(bytes, want)) << bytes;
}

// A writer that fails replaces the end instruction by the cancel instruction.
TEST(ScscpMessages, FailedArgumentsCancelTheCall) {
  const std::string bytes = om_written([](auto s) {
    EXPECT_EQ(SCSCP_procedurecall_write(s, nullptr, [](SCSCP_stFileclient**, void*, SCSCP_status*) { return 0; },
                                        nullptr, nullptr),
              0);
  });
  // The cancel instruction comes directly after the procedure_call symbol: the open OMA, OMATTR
  // and OMOBJ elements are left unclosed.
  EXPECT_NE(bytes.find("name=\"procedure_call\" />\n<?scscp cancel ?>\n"), std::string::npos) << bytes;
  // An end instruction here would present the half-written object as a complete message.
  EXPECT_EQ(bytes.find("<?scscp end"), std::string::npos);
}

TEST(ScscpMessages, IdentifiersAndOptions) {
  SCSCP_calloptions* o = nullptr;
  SCSCP_status st = SCSCP_status_getinitializer();
  ASSERT_EQ(SCSCP_co_init(&o, &st), 1);
  const char* first = nullptr;
  SCSCP_co_get_callid(&o, &first, &st);
  // Copied into a string because the pointer refers to text held elsewhere, which generating a new
  // identifier may replace before the comparison.
  const std::string one = first;
  ASSERT_EQ(SCSCP_co_generateunique_callid(&o, &st), 1);
  SCSCP_co_get_callid(&o, &first, &st);
  EXPECT_EQ(one.rfind("libOMRPC:", 0), 0u);
  EXPECT_NE(one, first);  // the counter part differs
  int level = 7;
  // Reading an option that was never set returns 0 and leaves a code of its own: -25 for the debug
  // level, -26 for the return type below.
  EXPECT_EQ(SCSCP_co_get_debuglevel(&o, &level, &st), 0);
  EXPECT_EQ(st.code, -25);
  SCSCP_option_return r;
  EXPECT_EQ(SCSCP_co_get_returntype(&o, &r, &st), 0);
  EXPECT_EQ(st.code, -26);
  // options without a return type are not written
  EXPECT_EQ(om_written([&](auto s) { EXPECT_EQ(SCSCP_co_write(s, o, &st), 0); }).find("option_return"),
            std::string::npos);
  // The identifier is present at this point, so the missing return type alone makes the write
  // fail, with -11 and not the getter's -26.
  EXPECT_EQ(st.code, -11);
  SCSCP_co_clear(&o, &st);
  SCSCP_calloptions* none = nullptr;
  // Setters given a null handle return 0 and do not create the options; the code tells which kind
  // was missing, -4 for call options and -5 for return options.
  EXPECT_EQ(SCSCP_co_set_debuglevel(&none, 1, &st), 0);
  EXPECT_EQ(st.code, -4);
  SCSCP_returnoptions* nr = nullptr;
  EXPECT_EQ(SCSCP_ro_set_memory(&nr, 1, &st), 0);
  EXPECT_EQ(st.code, -5);
}

// A call written with options and read back on the other side, in each encoding.
TEST(ScscpMessages, CallRoundTrip) {
  // Each encoding gets a new socket pair and client, so no bytes of the first pass can reach the
  // second.
  for (SCSCP_encodingtype e : {SCSCP_encodingtype_XML, SCSCP_encodingtype_Binary}) {
    t_socketpeer p;
    SCSCP_stFileclient* w = nullptr;
    ASSERT_EQ(SCSCP_sc_init(&w, nullptr, "1.3", nullptr), 1);
    // The client writes into one end of the pair and p.handle() reads from the other. No version
    // exchange takes place, and the encoding is set directly on the stream.
    SCSCP_sc_setsocket(w, p.other());
    w->writeencoding = e;
    SCSCP_calloptions* o = nullptr;
    SCSCP_co_init(&o, nullptr);
    // The angle brackets check that an identifier is escaped on writing and restored on reading in
    // XML, and passes unchanged in binary.
    SCSCP_co_set_callid(&o, "my<id>", nullptr);
    SCSCP_co_set_returntype(&o, SCSCP_option_return_cookie, nullptr);
    SCSCP_co_set_runtimelimit(&o, 5000, nullptr);
    SCSCP_co_set_debuglevel(&o, 3, nullptr);
    // 2^33 does not fit in 32 bits; cut to that width it would read back as 0.
    SCSCP_co_set_maxmemory(&o, 1ULL << 33, nullptr);
    // The whole call is written before anything is read, on the same thread. This works because
    // the message is small enough for the socket's buffer; a much larger one would block here.
    ASSERT_EQ(SCSCP_procedurecall_write(&w, o, plus12, nullptr, nullptr), 1);
    SCSCP_co_clear(&o, nullptr);

    // Starts as a kind other than the expected one, so the check below passes only if the reader
    // sets it. The return type further down is preset in the same way.
    SCSCP_msgtype kind = SCSCP_msgtype_ProcedureTerminated;
    char line[SCSCP_LINE_LIMIT];
    SCSCP_status st = SCSCP_status_getinitializer();
    // Consumes the start instruction. It has to come first, because SCSCP_procedurecall_read
    // begins at the object after it.
    ASSERT_EQ(SCSCP_io_ReadPI(p.handle(), &kind, line, &st), 1);
    EXPECT_EQ(kind, SCSCP_msgtype_ProcedureCall);
    SCSCP_calloptions* in = nullptr;
    SCSCP_co_init(&in, nullptr);
    SCSCP_omnode_t* cursor = nullptr;
    ASSERT_EQ(SCSCP_procedurecall_read(p.handle(), in, &cursor, &st), 1) << st.code;
    const char* id = nullptr;
    SCSCP_co_get_callid(&in, &id, nullptr);
    EXPECT_STREQ(id, "my<id>");
    SCSCP_option_return r = SCSCP_option_return_object;
    EXPECT_EQ(SCSCP_co_get_returntype(&in, &r, nullptr), 1);
    EXPECT_EQ(r, SCSCP_option_return_cookie);
    size_t v = 0;
    EXPECT_EQ(SCSCP_co_get_runtimelimit(&in, &v, nullptr), 1);
    EXPECT_EQ(v, 5000u);
    EXPECT_EQ(SCSCP_co_get_maxmemory(&in, &v, nullptr), 1);
    EXPECT_EQ(v, 1ULL << 33);
    // The minimum memory was never written, so the reader must leave it unset instead of reporting
    // some default.
    EXPECT_EQ(SCSCP_co_get_minmemory(&in, &v, nullptr), 0);
    int level = 0;
    EXPECT_EQ(SCSCP_co_get_debuglevel(&in, &level, nullptr), 1);
    EXPECT_EQ(level, 3);
    // The encoding is not among the options set above; the reader records it from the form in
    // which the call arrived.
    SCSCP_encodingtype got = SCSCP_encodingtype_XML;
    SCSCP_co_get_encodingtype(&in, &got, nullptr);
    EXPECT_EQ(got, e);
    // Both encodings must give the same text. The node is printed without the space before the
    // closing slash that the writers put there.
    char* raw = SCSCP_omnode_getrawstring(cursor, nullptr);
    EXPECT_STREQ(raw, "<OMA><OMS cd=\"arith1\" name=\"plus\"/><OMI>1</OMI><OMI>2</OMI></OMA>");
    free(raw);
    SCSCP_co_clear(&in, nullptr);
    // The descriptor came from p, so it is detached from the client before the client is cleared.
    SCSCP_fileio_setfile(&w->write, -1, 1);
    SCSCP_sc_clear(&w, nullptr);
  }
}

// Without a return option a version 1.3 stream refuses the call; 1.2 takes the object.
TEST(ScscpMessages, ReturnOptionByVersion) {
  // A call that has an identifier but no return option, so the result depends only on the version
  // of the stream.
  const std::string call =
      "<?scscp start ?>\n<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>c</OMSTR></OMATP>"
      "<OMA><OMS cd=\"scscp1\" name=\"procedure_call\"/><OMA><OMS cd=\"a\" name=\"f\"/></OMA></OMA></OMATTR></OMOBJ>\n"
      "<?scscp end ?>\n";
  for (const char* version : {"1.3", "1.2"}) {
    t_socketpeer p(version);
    ASSERT_TRUE(p.send_raw(call));
    char line[SCSCP_LINE_LIMIT];
    SCSCP_msgtype kind;
    SCSCP_status st = SCSCP_status_getinitializer();
    ASSERT_EQ(SCSCP_io_ReadPI(p.handle(), &kind, line, &st), 1);
    SCSCP_calloptions* in = nullptr;
    SCSCP_co_init(&in, nullptr);
    SCSCP_omnode_t* cursor = nullptr;
    const int ok = SCSCP_procedurecall_read(p.handle(), in, &cursor, &st);
    if (std::string(version) == "1.3") {
      EXPECT_EQ(ok, 0);
      // The same code the getter gives for a return type that is not set.
      EXPECT_EQ(st.code, -26);
    } else {
      EXPECT_EQ(ok, 1);
      EXPECT_EQ(in->returntype, SCSCP_option_return_object);
    }
    SCSCP_co_clear(&in, nullptr);
  }
}

// Each row is the object of one answer, with the outcome expected from SCSCP_ro_read. An answer
// may lack attributes altogether, but its head must be procedure_completed or
// procedure_terminated.
TEST(ScscpMessages, Answers) {
  const struct {
    const char* what;
    std::string bytes;
    int ok;
    SCSCP_msgtype kind;
    // The expected return values of the two getters: 1 when the answer carried the information, 0
    // when it did not.
    int memoryset, runtimeset;
    // Empty for a completed answer without a result; null in the row that fails, where no node is
    // compared.
    const char* raw;  // the node the reader leaves
  } cases[] = {
      {"completed with memory",
       "<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>c</OMSTR><OMS cd=\"scscp1\" "
       "name=\"info_memory\"/><OMI>77</OMI></OMATP><OMA><OMS cd=\"scscp1\" name=\"procedure_completed\"/>"
       "<OMI>3</OMI></OMA></OMATTR></OMOBJ>",
       1, SCSCP_msgtype_ProcedureCompleted, 1, 0, "<OMI>3</OMI>"},
      {"terminated",
       "<OMOBJ><OMATTR><OMATP><OMS cd=\"scscp1\" name=\"call_id\"/><OMSTR>c</OMSTR></OMATP><OMA><OMS cd=\"scscp1\" "
       "name=\"procedure_terminated\"/><OME><OMS cd=\"scscp1\" name=\"error_memory\"/><OMSTR>too big</OMSTR></OME>"
       "</OMA></OMATTR></OMOBJ>",
       1, SCSCP_msgtype_ProcedureTerminated, 0, 0,
       "<OME><OMS cd=\"scscp1\" name=\"error_memory\"/><OMSTR>too big</OMSTR></OME>"},
      {"without attributes",
       "<OMOBJ><OMA><OMS cd=\"scscp1\" name=\"procedure_completed\"/></OMA></OMOBJ>", 1,
       SCSCP_msgtype_ProcedureCompleted, 0, 0, ""},
      {"other symbol", "<OMOBJ><OMA><OMS cd=\"scscp1\" name=\"procedure_call\"/></OMA></OMOBJ>", 0,
       SCSCP_msgtype_ProcedureCall, 0, 0, nullptr},
  };
  for (const auto& c : cases) {
    t_socketpeer p;
    // Only the end instruction is added: SCSCP_ro_read starts at the object, after the point where
    // the start instruction would have been consumed.
    ASSERT_TRUE(p.send_raw(c.bytes + "\n<?scscp end ?>\n"));
    SCSCP_returnoptions* ro = nullptr;
    SCSCP_ro_init(&ro, nullptr);
    SCSCP_omnode_t* cursor = nullptr;
    SCSCP_msgtype kind = SCSCP_msgtype_ProcedureCall;
    SCSCP_status st = SCSCP_status_getinitializer();
    EXPECT_EQ(SCSCP_ro_read(p.handle(), ro, &cursor, &kind, &st), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(kind, c.kind) << c.what;
      size_t m = 0;
      EXPECT_EQ(SCSCP_ro_get_memory(&ro, &m, nullptr), c.memoryset) << c.what;
      if (c.memoryset) {
        EXPECT_EQ(m, 77u);
      }
      EXPECT_EQ(SCSCP_ro_get_runtime(&ro, &m, &st), c.runtimeset) << c.what;
      char* raw = SCSCP_omnode_getrawstring(cursor, nullptr);
      EXPECT_STREQ(raw, c.raw) << c.what;
      free(raw);
      // Reading the error continues from the cursor that SCSCP_ro_read left on the OME element, so
      // the two reads must come in this order.
      if (c.kind == SCSCP_msgtype_ProcedureTerminated) {
        SCSCP_procedureterminated r;
        ASSERT_EQ(SCSCP_procedureterminated_read(p.handle(), &cursor, &r, &st), 1);
        EXPECT_STREQ(r.symbol, "error_memory");
        // The message is kept as the XML of its node, tags included, not as the bare text.
        EXPECT_STREQ(SCSCP_procedureterminated_getmessage(&r), "<OMSTR>too big</OMSTR>");
        SCSCP_procedureterminated_clear(&r, nullptr);
      }
    } else {
      // A well-formed object whose head is not an answer is refused with -32.
      EXPECT_EQ(st.code, -32) << c.what;
    }
    SCSCP_ro_clear(&ro, nullptr);
  }
}

// A terminated answer, written and read back: the error's dictionary is
// scscp1 when none is given.
TEST(ScscpMessages, TerminatedRoundTrip) {
  // The error is built on these options, so they are cleared only after it has been written.
  SCSCP_returnoptions* ro = nullptr;
  SCSCP_ro_init(&ro, nullptr);
  SCSCP_ro_set_callid(&ro, "c9", nullptr);
  SCSCP_ro_set_runtime(&ro, 12, nullptr);
  SCSCP_procedureterminated r;
  // The null is the dictionary, and the message holds a character that has to be escaped on the
  // way out.
  SCSCP_procedureterminated_init2(&r, ro, nullptr, "error_system_specific", "x<y");
  const std::string bytes = om_written([&](auto s) { EXPECT_EQ(SCSCP_procedureterminated_write(s, &r, nullptr), 1); });
  EXPECT_NE(bytes.find("<OMS cd=\"scscp1\" name=\"info_runtime\" /><OMI>12</OMI>"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("<OME><OMS cd=\"scscp1\" name=\"error_system_specific\" /><OMSTR>x&lt;y</OMSTR></OME>"),
            std::string::npos)
      << bytes;
  SCSCP_ro_clear(&ro, nullptr);
}

// SCSCP_io_ReadPI passes over junk, info lines and foreign instructions until one that matters. A
// start gives a procedure call, a terminate gives an interrupt, and a quit ends the read with 0
// and code -9.
TEST(ScscpMessages, Instructions) {
  const struct {
    std::string lines;
    int ok, code;
    SCSCP_msgtype kind;
  } cases[] = {
      {"junk\n<?scscp info=\"x\" ?>\n<?xml ?>\n<?scscp start ?>\n", 1, 0, SCSCP_msgtype_ProcedureCall},
      {"<?scscp info=\"x\" ?>\n<?scscp quit ?>\n", 0, -9, SCSCP_msgtype_ProcedureCall},
      {"<?scscp terminate call_id=\"x\" ?>\n", 1, 0, SCSCP_msgtype_Interrupt},
  };
  for (const auto& c : cases) {
    t_socketpeer p;
    ASSERT_TRUE(p.send_raw(c.lines));
    char line[SCSCP_LINE_LIMIT];
    SCSCP_msgtype kind = SCSCP_msgtype_ProcedureCall;
    SCSCP_status st = SCSCP_status_getinitializer();
    EXPECT_EQ(SCSCP_io_ReadPI(p.handle(), &kind, line, &st), c.ok) << c.lines;
    EXPECT_EQ(st.code, c.code) << c.lines;
    // The kind is compared only after a successful read; in the quit row it merely fills the
    // column.
    if (c.ok) {
      EXPECT_EQ(kind, c.kind) << c.lines;
    }
  }
}

}  // namespace
