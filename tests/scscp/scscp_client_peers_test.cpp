// The script's SCSCP client against independent servers over the loopback: GAP
// with its SCSCP package (answering in XML, and a second GAP whose probe
// answers 1, in binary) and the kernel's own zelkscscp. The statements run in
// a started kernel as a script runs them; the expected values are the peers'.
// Skipped when GAP or its package is absent; every peer is bounded in time.
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <string>
#include "runtime/capture.h"
#include "language/interp/arbreid.h"
#include "scscp/gap_peer.h"
#include "scscp/scscp_remote.h"
#include "scscp/zelkscscp_peer.h"  // runs the build's zelkscscp
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "test_folders.h"

namespace {

// What the statements print on the output and error streams, in order, with
// the port shown as PORT and GAP's random variable names as TEMPVarSCSCP........
std::string ran(const std::string& text, int port) {
  zlk_seterrorflag(0);
  std::string s = capture_kernel({{zlk_getstdout, zlk_setstdout}, {zlk_getstderr, zlk_setstderr}},
                                 [&] { zelk(text.c_str()); });
  zlk_seterrorflag(0);
  s = std::regex_replace(s, std::regex(":" + std::to_string(port)), ":PORT");
  s = std::regex_replace(s, std::regex("TEMPVarSCSCP[A-Za-z0-9]{8}"), "TEMPVarSCSCP........");
  return s;
}

// Whether the text holds error n (its text up to its first argument).
bool has_error(const std::string& text, int n) {
  const std::string t = zlk_getmsgerror(n);
  return text.find(t.substr(0, t.find('%'))) != std::string::npos;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \n");
  return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(" \n") - a + 1);
}

// The code of the first failed check, its text on the error stream; 0 when
// every check passed. The peers are the checks' locals, so that they are
// stopped before the child exits.
int failed(int code, const std::string& what) {
  fprintf(stderr, "%s\n", what.c_str());
  return code;
}

// Whether the output, without the blanks around it, is expected.
bool ran_as(const std::string& text, int port, const std::string& expected) {
  const std::string got = ran(text, port);
  if (trimmed(got) == trimmed(expected)) return true;
  failed(0, text + "\n--- got:\n" + got + "--- expected:\n" + expected);
  return false;
}

// GAP serving Factorial, Identity and procedures whose values zelk does not
// take, with the probe answering probe (no probe at all when probe < 0).
std::string gap_server(int port, int probe) {
  return "LoadPackage(\"scscp\");\nSuppressOpenMathReferences := true;\n"
         "InstallSCSCPprocedure(\"Factorial\", Factorial, 1, 1);\n"
         "InstallSCSCPprocedure(\"Identity\", x -> x, 1, 1);\n"
         "InstallSCSCPprocedure(\"Half\", x -> x / 2, 1, 1);\n"
         "InstallSCSCPprocedure(\"Pair\", x -> [x, x], 1, 1);\n"
         "InstallSCSCPprocedure(\"IsZeroNumber\", x -> x = 0, 1, 1);\n"
         "InstallSCSCPprocedure(\"TimesI\", x -> x * E(4), 1, 1);\n"
         "InstallSCSCPprocedure(\"Text\", String, 1, 1);\n"
         "InstallSCSCPprocedure(\"Bivariate\", function() return Indeterminate(Rationals, \"x\")^2 * "
         "Indeterminate(Rationals, \"y\") + 1; end, 0, 0);\n"
         + (probe < 0 ? std::string()
                    : "InstallSCSCPprocedure(\"serversupportbinary\", function() return " + std::to_string(probe) +
                          "; end, 0, 0);\n") +
         "RunSCSCPserver(\"localhost\", " + std::to_string(port) + ");\n";
}

// The port answers a connection (GAP is ready), within the bound.
bool listening(int port) {
  const int fd = connect_with_bound(port, 90);
  if (fd < 0) return false;
  close(fd);
  return true;
}

const std::string kFact25 = "15511210043330985984000000";

// The statements run, or the code.
int run_ok(const std::string& text, int code) {
  zlk_seterrorflag(0);
  zelk(text.c_str());
  const bool ok = !zlk_errorflag();
  zlk_seterrorflag(0);
  return ok ? 0 : code;
}

#define CHECK_RUN(text, code) \
  if (int e = run_ok(text, code)) return e
#define CHECK_RAN(text, port, expected, code) \
  if (!ran_as(text, port, expected)) return code

const std::string kCall = "scscp_execute(c, \"object\", \"scscp_transient_1\", ";

int xml_server() {
  const int port = free_port();
  t_gap gap(gap_server(port, 0));
  if (!listening(port)) return failed(2, gap.output());
  // GAP offers 1.0 1.1 1.2 1.3, the client takes 1.2; the probe's 0 keeps XML
  const std::string P = std::to_string(port);
  CHECK_RUN("_modenum = NUMRATMP$ c = scscp_connect(\"localhost\", " + P + ")$", 3);
  CHECK_RAN(kCall + "\"Factorial\", 25);", port, kFact25, 4);
  // GAP's reference, shown in the display of remote objects of the catalogue
  char shown[256];
  snprintf(shown, sizeof shown, zlk_getmsginfo(92), "r", "scscp://localhost:PORT/TEMPVarSCSCP........");
  CHECK_RAN("r = scscp_execute(c, \"cookie\", \"scscp_transient_1\", \"Identity\", 7)$ r;", port, shown, 5);
  CHECK_RAN("scscp_get(r);", port, "7", 6);
  CHECK_RAN("r2 = scscp_execute(c, \"cookie\", \"scscp_transient_1\", \"Identity\", 8)$ scscp_delete(r)$", port, "", 7);
  // GAP keeps its cookies across connections: a temporary one offering 1.3
  CHECK_RAN("scscp_close(c)$ scscp_get(r2);", port, "8", 8);
  const std::string unbound = ran("scscp_get(r);", port);
  if (!has_error(unbound, 505) ||
      unbound.find("Client request refers to an unbound variable scscp://localhost:PORT/TEMPVarSCSCP") ==
          std::string::npos)
    return failed(9, unbound);
  // an unknown procedure: GAP's error, then GAP closes the connection, and a
  // later call fails without ending the process
  CHECK_RUN("c2 = scscp_connect(\"localhost\", " + P + ")$", 10);
  const std::string nosuch = ran("scscp_execute(c2, \"object\", \"scscp_transient_1\", \"NoSuch\", 1);", port);
  const std::string reason =
      "Remote execution failed. Reason : cd='error' name='unexpected_symbol' message='<OMS "
      "cd=\"scscp_transient_1\" name=\"NoSuch\"/>'\n";
  if (!has_error(nosuch, 505) || nosuch.find(reason) == std::string::npos) return failed(11, nosuch);
  const std::string after = ran("scscp_execute(c2, \"object\", \"scscp_transient_1\", \"Factorial\", 3);", port);
  if (!has_error(after, 505)) return failed(12, after);

  CHECK_RUN("c = scscp_connect(\"localhost\", " + P + ")$", 13);
  // a polynomial goes as polyu and comes back as GAP's DMP
  CHECK_RAN("p = (1+x)^3$ q = " + kCall + "\"Identity\", p)$ q - p;", port, "0", 14);
  // exact fractions both ways: GAP's own and ours echoed
  CHECK_RAN(kCall + "\"Half\", 1);", port, "1/2", 15);
  CHECK_RAN("f = " + kCall + "\"Identity\", 1/3)$ f - 1/3;", port, "0", 16);
  CHECK_RAN(kCall + "\"Half\", -2^70/3) + 2^69/3;", port, "0", 17);
  // values zelk does not take at top level: a list, a boolean, a complex
  // number
  const struct {
    const char* call;
    const char* symbol;
  } refused[] = {{"\"Pair\", 1", "list"},
                 {"\"IsZeroNumber\", 1", "false"},
                 {"\"TimesI\", 1", "complex_cartesian"}};
  int code = 20;
  for (const auto& c : refused) {
    const std::string got = ran(kCall + c.call + ");", port);
    if (!has_error(got, 525) || got.find(c.symbol) == std::string::npos) return failed(code, got);
    ++code;
  }
  CHECK_RAN(kCall + "\"Identity\", 5);", port, "5", 30);
  // Polynomials in several variables: GAP's come over an unnamed ring, which
  // zelk does not read; a series goes as polyr, which GAP refuses (and then
  // closes the connection); a homogeneous-block series goes as polyd1 with
  // its variables named, which GAP reads.
  const std::string fromgap = ran(kCall + "\"Bivariate\");", port);
  if (!has_error(fromgap, 525) || fromgap.find("poly_ring_d") == std::string::npos) return failed(31, fromgap);
  const std::string togap = ran("m = 1 + x*y$ " + kCall + "\"Text\", m);", port);
  if (!has_error(togap, 505) || togap.find("polyr") == std::string::npos) return failed(32, togap);
  CHECK_RUN("c = scscp_connect(\"localhost\", " + P + ")$", 33);
  CHECK_RAN("_mode = POLP$ _info off$ inithomogene(2, 4)$ varhomogene(x, y)$ h = 3*x*y^2 + 1$ homogene(h)$ " + kCall +
                "\"Text\", h);",
            port, "\t\"3*x*y^2+1\"", 34);
  return 0;
}

int binary_server() {
  const int port = free_port();
  t_gap gap(gap_server(port, 1));
  if (!listening(port)) return failed(2, gap.output());
  const std::string P = std::to_string(port);
  // the probe answers 1: the calls go in binary, and GAP answers in binary
  CHECK_RUN("_modenum = NUMRATMP$ c = scscp_connect(\"localhost\", " + P + ")$", 3);
  const t_idcommon* c = recherche_symbole_global(t_cctx::getLocalCctx(), "c")->getData();
  if (!t_idscscpclient::issametype(c)) return failed(4, "not a client");
  const t_idscscpclient* client = t_idscscpclient::cast_const(c);
  CHECK_RAN(kCall + "\"Factorial\", 25);", port, kFact25, 5);
  if (client->getEncoding() != SCSCP_encodingtype_Binary || client->getLastEncoding() != SCSCP_encodingtype_Binary)
    return failed(6, "not binary");
  CHECK_RAN("r = scscp_execute(c, \"cookie\", \"scscp_transient_1\", \"Identity\", 7)$ scscp_get(r);", port, "7", 7);
  CHECK_RAN("p = (1+x)^3$ q = " + kCall + "\"Identity\", p)$ q - p;", port, "0", 8);
  if (client->getLastEncoding() != SCSCP_encodingtype_Binary) return failed(9, "not binary");
  return 0;
}

// A plain GAP server knows no probe and ends the session on it: the client
// starts a new one, in XML, and its calls are answered.
int server_without_probe() {
  const int port = free_port();
  t_gap gap(gap_server(port, -1));
  if (!listening(port)) return failed(2, gap.output());
  const std::string P = std::to_string(port);
  CHECK_RUN("_modenum = NUMRATMP$ c = scscp_connect(\"localhost\", " + P + ")$", 3);
  CHECK_RAN(kCall + "\"Factorial\", 25);", port, kFact25, 4);
  CHECK_RAN("p = (1+x)^3$ q = " + kCall + "\"Identity\", p)$ q - p;", port, "0", 5);
  const t_idcommon* c = recherche_symbole_global(t_cctx::getLocalCctx(), "c")->getData();
  if (!t_idscscpclient::issametype(c) || t_idscscpclient::cast_const(c)->getEncoding() != SCSCP_encodingtype_XML)
    return failed(6, "not an XML client");
  return 0;
}

int zelk_server() {
  t_zelkscscp server;
  if (server.port() <= 0) return failed(2, server.output() + server.errors());
  const int port = server.port();
  const std::string P = std::to_string(port);
  CHECK_RUN("_modenum = NUMRATMP$ c = scscp_connect(\"127.0.0.1\", " + P + ")$", 3);
  CHECK_RAN("scscp_execute(c, \"object\", \"arith1\", \"plus\", 1, 2);", port, "3", 4);
  // exact fractions as answers and as arguments
  CHECK_RAN("scscp_execute(c, \"object\", \"arith1\", \"divide\", 1, 3) - 1/3;", port, "0", 15);
  CHECK_RAN("scscp_execute(c, \"object\", \"arith1\", \"plus\", 1/3, 1/6);", port, "1/2", 16);
  CHECK_RAN("scscp_execute(c, \"object\", \"arith1\", \"times\", 2^70/3, 3/2^69);", port, "2", 17);
  // stored and fetched: a string, a number, a series in two variables
  CHECK_RUN("s = \"abc\"$ n = 12$ p = (1 + x + y)^2$", 5);
  CHECK_RAN("o = scscp_put(c, s)$ scscp_get(o);", port, "\t\"abc\"", 6);
  CHECK_RAN("o1 = scscp_put(c, n)$ scscp_get(o1) - n;", port, "0", 7);
  CHECK_RAN("o2 = scscp_put(c, p, \"session\")$ scscp_get(o2) - p;", port, "0", 8);
  // every series the kernel sends, its own server reads: the user's sum in
  // one variable, then random series in one variable and two, in every
  // representation, exact and in doubles, sent as a call's argument and
  // stored and fetched
  CHECK_RAN("scscp_execute(c, \"object\", \"arith1\", \"plus\", 1 + 2*x, 3) - (4 + 2*x);", port, "0", 9);
  const unsigned drawn = std::random_device{}();
  for (unsigned seed : {166u, drawn}) {
    std::mt19937 rng(seed);
    const char* const modes[] = {"POLY", "POLP", "POLPV", "POLYV"};
    for (int k = 0; k < 24; ++k) {
      const bool exact = k % 2 == 0, two = k % 3 == 0;
      std::string p = "0";
      for (int t = int(rng() % 5); t >= 0; --t) {
        const int n = int(rng() % 2001) - 1000, d = exact ? 1 + int(rng() % 9) : 1 << int(rng() % 3);
        p += " + (" + std::to_string(n) + ")/" + std::to_string(d) + "*x^" + std::to_string(rng() % 12) +
             (two ? "*y^" + std::to_string(rng() % 4) : "");
      }
      const std::string text = std::string("_modenum = ") + (exact ? "NUMRATMP" : "NUMDBL") + "$ _mode = " +
                               modes[k % 4] + "$ p = " + p + "$ r = scscp_execute(c, \"object\", \"arith1\", "
                               "\"plus\", p, 3)$ o3 = scscp_put(c, p)$ (r - (p + 3)) + (scscp_get(o3) - p);";
      if (!ran_as(text, port, "0")) return failed(9, "seed " + std::to_string(seed) + ": " + text);
    }
  }
  CHECK_RUN("_modenum = NUMRATMP$ _mode = POLY$", 9);
  const std::string objet = ran("scscp_execute(c, \"objet\", \"arith1\", \"plus\", 1, 2);", port);
  if (!has_error(objet, 524) || objet.find("objet") == std::string::npos) return failed(10, objet);
  const std::string session = ran("scscp_put(c, s, \"Session\");", port);
  if (!has_error(session, 533) || session.find("Session") == std::string::npos) return failed(11, session);
  const std::string notremote = ran("a = 3$ scscp_get(a);", port);
  if (!has_error(notremote, 504)) return failed(12, notremote);
  // after the close a temporary connection still fetches; calls are refused
  CHECK_RAN("scscp_close(c)$ scscp_get(o1) - n;", port, "0", 13);
  const std::string closed = ran("scscp_execute(c, \"object\", \"arith1\", \"plus\", 1, 2);", port);
  if (!has_error(closed, 521)) return failed(14, closed);
  return 0;
}

TEST(ScscpRemoteGap, XmlServer) {
  SKIP_WITHOUT_GAP();
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    exit(xml_server());
  });
}

TEST(ScscpRemoteGap, ServerWithoutProbe) {
  SKIP_WITHOUT_GAP();
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    exit(server_without_probe());
  });
}

TEST(ScscpRemoteGap, BinaryServer) {
  SKIP_WITHOUT_GAP();
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    exit(binary_server());
  });
}

// GAP's server serves one client at a time: a second one is let in and never
// greeted. Its wait ends in error 501 naming GAP's port, and the first client
// and the session go on.
int busy_server() {
  const int port = free_port();
  t_gap gap(gap_server(port, 0));
  if (!listening(port)) return failed(2, gap.output());
  const std::string P = std::to_string(port);
  CHECK_RUN("_modenum = NUMRATMP$ c = scscp_connect(\"localhost\", " + P + ")$", 3);
  zlk_scscp_setclientwaits(2000, 0);
  const std::string second = ran("c2 = scscp_connect(\"localhost\", " + P + ")$", port);
  zlk_scscp_setclientwaits(0, 0);
  if (!has_error(second, 501) || second.find(" " + P + " ") == std::string::npos ||
      second.find("localhost") == std::string::npos) return failed(4, second);
  CHECK_RAN(kCall + "\"Factorial\", 25);", port, kFact25, 5);
  return 0;
}

TEST(ScscpRemoteGap, BusyServer) {
  SKIP_WITHOUT_GAP();
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    exit(busy_server());
  });
}

// Against the kernel's own server.
TEST(ScscpRemoteZelk, ZelkServer) {
  expect_child_passes([](const char* home) {
    child_started_cctx(home);
    exit(zelk_server());
  });
}

}  // namespace
