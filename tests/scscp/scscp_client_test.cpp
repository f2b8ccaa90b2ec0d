// The script's SCSCP client against fake servers on the loopback, in a started
// kernel: answers are read as values and never run, a value that is not a
// remote object is refused before anything is sent, and every fault of a
// server or of a script is a numbered error that leaves the session alive.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "runtime/capture.h"
#include "scscp/om_procmap.h"
#include "scscp/om_registry.h"
#include "scscp/scscp_fakeserver.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

struct t_ran {
  std::string out, err;
  bool failed;
};

t_ran run(const std::string& text) {
  t_ran r;
  zlk_seterrorflag(0);
  r.err = capture_stderr([&] { r.out = capture_stdout([&] { zelk(text.c_str()); }); });
  r.failed = zlk_errorflag() != 0;
  zlk_seterrorflag(0);
  return r;
}

// The text of error n up to its first argument.
std::string errortext(int n) {
  const std::string t = zlk_getmsgerror(n);
  return t.substr(0, t.find('%'));
}

// The statements fail with error n, the error text holding detail.
void expect_error(const std::string& text, int n, int code, const std::string& detail = "") {
  const t_ran r = run(text);
  if (!r.failed || r.err.find(errortext(n)) == std::string::npos || r.err.find(detail) == std::string::npos)
    child_fail(code, text + " -> " + r.out + r.err);
}
void expect_printed(const std::string& text, const std::string& shown, int code) {
  const std::string got = child_printed(text);
  if (got != shown) child_fail(code, text + " -> " + got);
}

std::string connect_to(const t_fakeserver& s, const char* name = "c") {
  return std::string(name) + " = scscp_connect(\"127.0.0.1\", " + std::to_string(s.port()) + ")$";
}
const char kCall[] = "r = scscp_execute(c, \"object\", \"scscp_transient_1\", \"f\", 1)$";

std::string oma(const std::string& cd, const std::string& name, const std::string& args) {
  return "<OMA><OMS cd=\"" + cd + "\" name=\"" + name + "\"/>" + args + "</OMA>";
}

// A server that answers every call, the probe included, with the object of the
// moment.
struct t_answering {
  std::mutex lock;
  std::string object = "<OMI>0</OMI>";
  t_fakeserver server{[this](int, int, const std::string&) {
    std::lock_guard<std::mutex> g(lock);
    return t_fakeserver::completed(object);
  }};
  void set(const std::string& o) {
    std::lock_guard<std::mutex> g(lock);
    object = o;
  }
};

// Fault: a hostile server's answers were run as statements of the session.
// Now they are data: values where they are values, refused where they would
// act on the session or read its names.
TEST(ScscpRemote, AnswersAreReadAsDataNeverRun) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    child_run("_modenum = NUMRATMP$ secret = 42$ leaked = 0$", 1);
    child_run("macro leak[] { leaked = 1; return 5; };", 2);
    zlk_omlcds_map_macro("leak", "mycd", "leak", nullptr);
    t_answering a;
    child_run(connect_to(a.server).c_str(), 3);

    // refused, whatever the answer asks for
    const struct {
      std::string object, detail;
    } refused[] = {
        {"<OMV name=\"secret\"/>", "secret"},
        {oma("arith1", "plus", "<OMV name=\"secret\"/><OMI>1</OMI>"), "secret"},
        {oma("scscp_transient_1", "SCSCP_QUIT", ""), "SCSCP_QUIT"},
        {oma("scscp2", "store_session", "<OMI>5</OMI>"), "store_session"},
        {oma("scscp2", "store_persistent", "<OMI>5</OMI>"), "store_persistent"},
        {oma("scscp2", "retrieve", "<OMR href=\"secret@localhost:26133\"/>"), "retrieve"},
        {"<OMR href=\"secret@localhost:26133\"/>", "OMR"},
        {oma("mycd", "leak", ""), "leak"},
        {oma("nums1", "rational", "<OMI>1</OMI>"), "rational"},
        {oma("nums1", "rational", "<OMI>1</OMI><OMI>0</OMI>"), ""},
        {oma("arith1", "divide", "<OMI>1</OMI><OMI>0</OMI>"), ""},
        {oma("arith1", "plus", "<OMSTR>a</OMSTR><OMI>1</OMI>"), "plus"},
        {"<OMS cd=\"logic1\" name=\"true\"/>", "true"},
    };
    int code = 10;
    for (const auto& c : refused) {
      a.set(c.object);
      expect_error(std::string("r = 7$ ") + kCall, 525, code++, c.detail);
      // nothing changed: the session, its names and the previous value live on
      expect_printed("r + 0;", "7", code++);
      expect_printed("secret + 0;", "42", code++);
      expect_printed("leaked + 0;", "0", code++);
    }
    if (child_printed("c;").find(zlk_getmsginfo(118)) == std::string::npos) child_fail(60, child_printed("c;"));

    // values, each compared with the same value computed by the session
    const struct {
      std::string object, expected;
    } values[] = {
        {"<OMI>15511210043330985984000000</OMI>", "15511210043330985984000000"},
        {"<OMI>-7</OMI>", "-7"},
        {oma("arith1", "plus", "<OMI>1</OMI><OMI>2</OMI><OMI>3</OMI>"), "6"},
        {oma("arith1", "minus", "<OMI>7</OMI><OMI>2</OMI>"), "5"},
        {oma("arith1", "times", "<OMI>2</OMI><OMI>3</OMI><OMI>4</OMI>"), "24"},
        {oma("arith1", "divide", "<OMI>1</OMI><OMI>4</OMI>"), "1/4"},
        {oma("nums1", "rational", "<OMI>1</OMI><OMI>3</OMI>"), "1/3"},
        {oma("nums1", "rational", "<OMI>-1180591620717411303424</OMI><OMI>6</OMI>"), "-2^69/3"},
        {oma("arith1", "power", "<OMI>2</OMI><OMI>-2</OMI>"), "1/4"},
        {oma("arith1", "unary_minus", "<OMI>5</OMI>"), "-5"},
        {oma("arith1", "abs", "<OMI>-3</OMI>"), "3"},
        {"<OMV name=\"t\"/>", "t"},
        {oma("arith1", "times", "<OMI>3</OMI>" + oma("arith1", "power", "<OMV name=\"t\"/><OMI>2</OMI>")), "3*t^2"},
        {oma("polyr", "poly_r_rep",
             "<OMV name=\"x\"/>" + oma("polyr", "term", "<OMI>2</OMI><OMI>3</OMI>") +
                 oma("polyr", "term", "<OMI>0</OMI>" + oma("nums1", "rational", "<OMI>1</OMI><OMI>2</OMI>"))),
         "3*x^2 + 1/2"},
    };
    for (const auto& v : values) {
      a.set(v.object);
      child_run(kCall, code++);
      expect_printed("r - (" + v.expected + ");", "0", code++);
    }
    a.set("<OMSTR>hello</OMSTR>");
    child_run(kCall, code++);
    if (child_printed("r;").find("hello") == std::string::npos) child_fail(code, child_printed("r;"));
    ++code;
    // a description answer is kept as OpenMath
    a.set(oma("scscp2", "symbol_set", "<OMS cd=\"scscp_transient_1\" name=\"f\"/>"));
    child_run(kCall, code++);
    if (child_printed("r;").find("name=\"f\"") == std::string::npos) child_fail(code, child_printed("r;"));
    exit(0);
  });
}

// Fault: get and delete of a value that is not a remote object: error 504 and
// not a byte sent; the session and the value live on.
TEST(ScscpRemote, OnlyRemoteObjectsAreFetchedOrDeleted) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    t_answering a;
    child_run(connect_to(a.server).c_str(), 1);
    const size_t sent = a.server.messages().size();  // the probe
    const char* const statements[] = {"a = 3$ scscp_get(a);", "scscp_delete(a);", "scscp_get(1 + 2);",
                                      "scscp_delete(\"ref\");", "scscp_get(nosuchname);", "scscp_get(c);"};
    int code = 10;
    for (const char* s : statements) expect_error(s, 504, code++);
    // a value that is not a client is refused the same way
    expect_error("scscp_execute(a, \"object\", \"scscp_transient_1\", \"f\", 1);", 520, code++);
    expect_error("scscp_put(a, a);", 520, code++);
    if (a.server.messages().size() != sent) child_fail(30, a.server.messages().back());
    expect_printed("a + 0;", "3", 31);
    exit(0);
  });
}

// The words of the commands, the storage modes, a closed client, a refused
// connection, and a server that ends the connection after refusing a call.
TEST(ScscpRemote, ScriptAndServerFaultsAreNumberedErrors) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    child_run("_modenum = NUMRATMP$", 1);
    t_fakeserver s([](int, int k, const std::string& m) {
      if (m.find("serversupportbinary") != std::string::npos) return t_fakeserver::completed("<OMI>0</OMI>");
      if (m.find("\"refuse\"") != std::string::npos)
        return std::string(t_fakeserver::kCloseAfter) + t_fakeserver::terminated("no such thing");
      if (m.find("store_") != std::string::npos) return t_fakeserver::completed("<OMR href=\"o1@127.0.0.1:2000\"/>");
      if (m.find("option_return_nothing") != std::string::npos) return t_fakeserver::completed("");
      return t_fakeserver::completed("<OMI>" + std::to_string(k) + "</OMI>");
    });
    child_run((connect_to(s) + " v = 5$").c_str(), 2);
    const size_t sent = s.messages().size();
    expect_error("scscp_execute(c, \"objet\", \"scscp_transient_1\", \"f\", 1);", 524, 10, "objet");
    expect_error("scscp_put(c, v, \"Session\");", 533, 11, "Session");
    if (s.messages().size() != sent) child_fail(12, s.messages().back());

    // no mode stores persistently; "session" in the session store
    child_run("o = scscp_put(c, v)$ o2 = scscp_put(c, v, \"session\")$", 13);
    const std::vector<std::string> m = s.messages();
    child_check(m.size() == sent + 2, 14);
    child_check(m[sent].find("name=\"store_persistent\"") != std::string::npos, 15);
    child_check(m[sent + 1].find("name=\"store_session\"") != std::string::npos, 16);
    if (child_printed("o;").find("o1@127.0.0.1:2000") == std::string::npos) child_fail(17, child_printed("o;"));
    // "nothing" gives no value and no error
    const t_ran nothing = run("scscp_execute(c, \"nothing\", \"scscp_transient_1\", \"f\", 1);");
    if (nothing.failed || nothing.out.find_first_not_of(" \n>") != std::string::npos)
      child_fail(18, nothing.out + nothing.err);

    // the server refuses a call and closes: that call and every later one are 505
    expect_error("scscp_execute(c, \"object\", \"scscp_transient_1\", \"refuse\", 1);", 505, 20, "no such thing");
    for (int k = 0; k < 3; ++k) expect_error("scscp_execute(c, \"object\", \"scscp_transient_1\", \"f\", 1);", 505, 21);

    // a closed client
    child_run("scscp_close(c)$", 22);
    expect_error("scscp_execute(c, \"object\", \"scscp_transient_1\", \"f\", 1);", 521, 23);
    expect_error("scscp_put(c, v);", 521, 24);
    // a port nobody listens on
    int closed = 0;
    {
      t_fakeserver gone([](int, int, const std::string&) { return std::string(); });
      closed = gone.port();
    }
    expect_error("d = scscp_connect(\"127.0.0.1\", " + std::to_string(closed) + ")$", 498, 25,
                 std::to_string(closed));
    expect_printed("v + 0;", "5", 26);
    exit(0);
  });
}

// The probe chooses the encoding: "1" (an integer or a float) switches the
// client's calls to binary OpenMath, anything else, or a refused probe, keeps
// XML. A remote object whose client was closed is fetched through a temporary
// connection offering only 1.3, to the server it came from.
TEST(ScscpRemote, ProbeAndTemporaryConnections) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    child_run("_modenum = NUMRATMP$", 1);
    const struct {
      std::string probe;
      bool binary;
    } probes[] = {{t_fakeserver::completed("<OMI>1</OMI>"), true},
                  {t_fakeserver::completed("<OMF dec=\"+1.0000000000000000E+00\"/>"), true},
                  {t_fakeserver::completed("<OMI>0</OMI>"), false},
                  {t_fakeserver::terminated("unknown"), false}};
    int code = 10;
    for (const auto& p : probes) {
      t_fakeserver s([&p](int, int k, const std::string&) {
        return k == 0 ? p.probe : t_fakeserver::completed("<OMI>3</OMI>");
      });
      child_run(connect_to(s).c_str(), code++);
      expect_printed("scscp_execute(c, \"object\", \"scscp_transient_1\", \"f\", 1);", "3", code++);
      const std::vector<std::string> m = s.messages();
      child_check(m.size() == 2, code++);
      // binary OpenMath objects begin with the byte 0x18, XML ones with <OMOBJ>
      const bool binary = m[1].find("<OMOBJ>") == std::string::npos && m[1].find('\x18') != std::string::npos;
      if (binary != p.binary) child_fail(code, m[1]);
      ++code;
      child_run("scscp_close(c)$", code++);
    }

    t_fakeserver s([](int, int, const std::string& m) {
      if (m.find("store_") != std::string::npos) return t_fakeserver::completed("<OMR href=\"ref1\"/>");
      if (m.find("retrieve") != std::string::npos && m.find("href=\"ref1\"") != std::string::npos)
        return t_fakeserver::completed("<OMI>11</OMI>");
      return t_fakeserver::completed("<OMI>0</OMI>");
    });
    child_run((connect_to(s) + " v = 11$ o = scscp_put(c, v)$ o2 = o$ scscp_close(c)$").c_str(), 40);
    expect_printed("scscp_get(o2);", "11", 41);
    child_run("scscp_delete(o)$", 42);
    const std::vector<std::string> versions = s.versions();
    child_check(versions.size() == 3, 43);
    // the server offers 1.2 and 1.3: the client's own connection takes 1.2
    child_check(versions[0].find("\"1.2\"") != std::string::npos, 44);
    child_check(versions[1].find("\"1.3\"") != std::string::npos && versions[2].find("\"1.3\"") != std::string::npos,
                45);
    const std::vector<std::string> m = s.messages();
    child_check(m.back().find("name=\"unbind\"") != std::string::npos, 46);
    exit(0);
  });
}

// Remote references: the name, the host and a port above 1024.
TEST(ScscpRemote, RemoteReferencesAreParsed) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    const struct {
      const char* reference;
      const char* name;
      const char* host;
      int port;
    } cases[] = {{"obj@localhost:1025", "obj", "localhost", 1025},
                 {"a@b@127.0.0.1:26133", "a", "b@127.0.0.1", 26133},
                 {"obj@localhost:1024", nullptr, nullptr, 0},
                 {"obj@localhost", nullptr, nullptr, 0},
                 {"obj:26133", nullptr, nullptr, 0},
                 {"obj@localhost:70000", nullptr, nullptr, 0},
                 // the standard's form, which GAP writes and reads
                 {"scscp://localhost:26133/TEMPVarSCSCPa1", "TEMPVarSCSCPa1", "localhost", 26133},
                 {"scscp://[::1]:1025/TempOID3", "TempOID3", "[::1]", 1025},
                 {"scscp://localhost:1024/obj", nullptr, nullptr, 0},
                 {"scscp://localhost:26133/", nullptr, nullptr, 0},
                 {"scscp://localhost/obj", nullptr, nullptr, 0},
                 {"scscp://localhost:26x/obj", nullptr, nullptr, 0},
                 {"scscp://localhost:26133", nullptr, nullptr, 0}};
    int code = 10;
    for (const auto& c : cases) {
      zlk_seterrorflag(0);
      char* host = nullptr;
      int port = -1;
      char* name = nullptr;
      const std::string err = capture_stderr([&] { name = zlk_scscp_extract_fieldomr(c.reference, &host, &port); });
      if (c.name) {
        child_check(name && std::string(name) == c.name && std::string(host) == c.host && port == c.port, code);
      } else {
        child_check(!name && zlk_errorflag() && err.find(errortext(503)) != std::string::npos, code);
      }
      free(name);
      ++code;
    }
    exit(0);
  });
}

}  // namespace
