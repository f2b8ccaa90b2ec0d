// The status record, the text utilities and the channels of a stream.
#include <gtest/gtest.h>
#include <cerrno>
#include <fstream>
#include <cstring>
#include <string>
#include <vector>
#include "scscp/om_capture.h"
#include "scscp/scscp_peer.h"
#include "test_folders.h"

namespace {

TEST(ScscpStatus, TextsOfTheCodes) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0, "Success"},
      {-8, "The interrupt message '<?scscp cancel ?> was received"},
      {-20, " The runtime usage isn't available in the procedure return message"},
      {-32, "The OpenMath expression isn't valid"},
      {-12, ""},
      {4, ""},
  };
  for (const auto& c : cases) {
    SCSCP_status st = SCSCP_status_getinitializer();
    SCSCP_status_seterror(&st, c.code);
    EXPECT_STREQ(SCSCP_status_strerror(&st), c.text) << c.code;
  }
  // errno's reason is the one of the moment of the failure
  SCSCP_status st = SCSCP_status_getinitializer();
  errno = ENOENT;
  SCSCP_status_seterror(&st, SCSCP_STATUS_ERRNO);
  errno = 0;
  EXPECT_STREQ(SCSCP_status_strerror(&st), strerror(ENOENT));
  EXPECT_STREQ(SCSCP_status_strerror(nullptr), "");
}

// A remote failure owns its texts; a copy keeps them after the source is cleared.
TEST(ScscpStatus, RemoteFailureAndItsCopy) {
  SCSCP_status st = SCSCP_status_getinitializer(), copy = SCSCP_status_getinitializer();
  SCSCP_status_setexecfailed(&st, "scscp1", "error_system_specific", "<OMSTR>x</OMSTR>");
  EXPECT_EQ(st.code, -31);
  const char* want =
      "Remote execution failed. Reason : cd='scscp1' name='error_system_specific' message='<OMSTR>x</OMSTR>'\n";
  EXPECT_STREQ(SCSCP_status_strerror(&st), want);
  SCSCP_status_copy(&copy, &st);
  SCSCP_status_clear(&st);
  EXPECT_EQ(st.code, 0);
  EXPECT_EQ(st.text, nullptr);
  EXPECT_STREQ(SCSCP_status_strerror(&copy), want);
  EXPECT_STREQ(copy.cd, "scscp1");
  SCSCP_status_seterror(&copy, -3);  // releases the texts
  EXPECT_EQ(copy.cd, nullptr);
}

TEST(ScscpText, AttributesOfInstructions) {
  const struct {
    const char* line;
    const char* key;
    const char* value;  // null: none
  } cases[] = {
      {"<?scscp version=\"1.3\" ?>", "version", "1.3"},
      {"<?xml version=\"1.3\" ?>", "version", nullptr},
      {"<?scscp service_name=\"GAP\" service_version=\"4.12\" service_id=\"a\" scscp_versions=\"1.3 1.2 \" ?>",
       "scscp_versions", "1.3 1.2 "},
      {"<?scscp service_name=\"GAP\" ?>", "scscp_versions", nullptr},
      {"<?scscp terminate call_id=\"x\" ?>", "call_id", "x"},
      {"<?scscp quit reason=\"not supported version\" ?>", "version", nullptr},
      {"<?scscp version=\"1.3 ?>", "version", nullptr},
  };
  for (const auto& c : cases) {
    std::vector<char> line(c.line, c.line + strlen(c.line) + 1);
    const char* v = SCSCP_findPIstring(line.data(), c.key);
    if (c.value) EXPECT_STREQ(v, c.value) << c.line;
    else EXPECT_EQ(v, nullptr) << c.line;
  }
}

TEST(ScscpText, TokensAndSearch) {
  char text[] = "1.3 1.2 ";
  char* save = nullptr;
  std::vector<std::string> got;
  for (char* t = SCSCP_strtok_r(text, " ", &save); t; t = SCSCP_strtok_r(nullptr, " ", &save)) got.push_back(t);
  EXPECT_EQ(got, (std::vector<std::string>{"1.3", "1.2", ""}));
  const char buf[] = "ab\0c<?scscp end";
  EXPECT_EQ(SCSCP_findstr(buf, "<?scscp", sizeof buf - 1), buf + 4);
  EXPECT_EQ(SCSCP_findstr(buf, "<?scscp", 10), nullptr);  // does not fit before the end
  const double one = SCSCP_htond(1.0);
  unsigned char b[8];
  memcpy(b, &one, 8);
  EXPECT_EQ(b[0], 0x3F);
  EXPECT_EQ(b[1], 0xF0);
  EXPECT_EQ(SCSCP_ntohd(one), 1.0);
}

// Up to 15999 bytes wait in the buffer; a write that would fill it sends what
// is held first; data of 16000 bytes or more leaves at once, after it.
TEST(ScscpChannel, BuffersThenSendsInOrder) {
  t_socketpeer p;
  SCSCP_fileio* w = &p.stream()->write;
  const std::string a(15999, 'a');
  ASSERT_TRUE(SCSCP_fileio_write(w, a.data(), a.size()));
  EXPECT_EQ(p.received(), "");
  ASSERT_TRUE(SCSCP_fileio_write(w, "b", 1));
  EXPECT_EQ(p.received(), a);
  const std::string c(16000, 'c');
  ASSERT_TRUE(SCSCP_fileio_write(w, c.data(), c.size()));
  EXPECT_EQ(p.received(), "b" + c);
  ASSERT_TRUE(SCSCP_fileio_flush(w));
  EXPECT_EQ(p.received(), "");
}

// Sends that take a few bytes at a time and a call interrupted once still put
// every byte out, in order.
std::string s_sent;
int s_calls = 0;
ssize_t stingy(int, const void* data, size_t length, int flags) {
  EXPECT_NE(flags & MSG_NOSIGNAL, 0);
  if (++s_calls == 3) {
    errno = EINTR;
    return -1;
  }
  const size_t n = length < 7 ? length : 7;
  s_sent.append(static_cast<const char*>(data), n);
  return ssize_t(n);
}

TEST(ScscpChannel, ShortAndInterruptedSendsAreRepeated) {
  t_socketpeer p;
  std::string text(100000, 'x');
  for (size_t k = 0; k < text.size(); k += 97) text[k] = char('a' + k % 26);
  s_sent.clear();
  s_calls = 0;
  SCSCP_fileio_setsendfunction(stingy);
  SCSCP_status st = SCSCP_status_getinitializer();
  const int ok = SCSCP_io_writeOMSTR(p.handle(), text.c_str(), nullptr, &st) && SCSCP_io_flush(p.handle(), &st);
  SCSCP_fileio_setsendfunction(nullptr);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(s_sent, "<OMSTR>" + text + "</OMSTR>\n");
  EXPECT_GT(s_calls, 1000);
}

// A peer that has gone makes the send fail with -3; no signal ends the process.
TEST(ScscpChannel, ClosedPeerIsAFailedSend) {
  t_socketpeer p;
  p.close_other();
  SCSCP_status st = SCSCP_status_getinitializer();
  EXPECT_EQ(SCSCP_io_writeOMIint(p.handle(), 1, nullptr, &st), 1);  // buffered
  EXPECT_EQ(SCSCP_io_flush(p.handle(), &st), 0);
  EXPECT_EQ(st.code, -3);
  EXPECT_EQ(SCSCP_io_writeSCSCPEND(p.handle(), &st), 0);
  EXPECT_EQ(st.code, -3);
}

TEST(ScscpStream, HandlesAndVersions) {
  SCSCP_stFileclient* s = nullptr;
  SCSCP_status st = SCSCP_status_getinitializer();
  EXPECT_EQ(SCSCP_sc_init(nullptr, &st, "1.3", nullptr), 0);
  EXPECT_EQ(st.code, -1);
  ASSERT_EQ(SCSCP_sc_init(&s, &st, "1.2", "1.3", nullptr), 1);
  ASSERT_EQ(s->versioncount, 2u);
  EXPECT_STREQ(s->versions[0], "1.2");
  EXPECT_STREQ(s->versions[1], "1.3");
  SCSCP_encodingtype e = SCSCP_encodingtype_Binary;
  EXPECT_EQ(SCSCP_sc_get_encodingtype(&s, &e, &st), 1);
  EXPECT_EQ(e, SCSCP_encodingtype_XML);
  SCSCP_stFileclient* none = nullptr;
  EXPECT_EQ(SCSCP_sc_set_encodingtype(&none, e, &st), 0);
  EXPECT_EQ(st.code, -1);
  EXPECT_EQ(SCSCP_io_writeOMIint(&none, 1, nullptr, &st), 0);
  EXPECT_EQ(st.code, -7);
  EXPECT_EQ(SCSCP_sc_clear(&s, &st), 1);
}

// Closing sends "quit" unless the peer sent it first.
TEST(ScscpStream, ClosingSaysQuitOnce) {
  for (bool peerquit : {false, true}) {
    t_socketpeer p;
    if (peerquit) SCSCP_sc_setrecvquit(p.stream());
    SCSCP_sc_closesocket(p.stream());
    EXPECT_EQ(p.received(), peerquit ? "" : "<?scscp quit ?>\n");
    EXPECT_EQ(SCSCP_sc_getsocket(p.stream()), -1);
  }
}

// The kernel keeps the library to itself: no SCSCP_ name is exported.
TEST(ScscpStream, NoNameOfTheLibraryIsExported) {
  std::ifstream list(test_build_dir() + "/tests/zelkcore_library.txt");
  std::string lib;
  ASSERT_TRUE(std::getline(list, lib));
  FILE* nm = popen(("nm -D -C --defined-only " + lib).c_str(), "r");
  ASSERT_NE(nm, nullptr);
  char line[4096];
  int names = 0, scscp = 0;
  while (fgets(line, sizeof line, nm)) {
    ++names;
    // "address type name": a name of the library begins with SCSCP_
    const char* name = strchr(line, ' ');
    name = name ? strchr(name + 1, ' ') : nullptr;
    if (name && strncmp(name + 1, "SCSCP_", 6) == 0) {
      ++scscp;
      ADD_FAILURE() << line;
      if (scscp > 5) break;
    }
  }
  pclose(nm);
  EXPECT_GT(names, 1000);
  EXPECT_EQ(scscp, 0);
}

}  // namespace
