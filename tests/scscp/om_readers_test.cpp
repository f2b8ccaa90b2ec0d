// Received OpenMath read into kernel values, in a started kernel: each object
// becomes a syntax tree that runs to the value the same expression has as a
// script, or the numbered error of its fault; symbols mapped to procedures run
// them; a disabled dictionary changes what the writers choose.
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include "language/frontend/treeabs.h"
#include "language/interp/arbreid.h"
#include "language/interp/tree_nodes.h"
#include "runtime/files/files.h"
#include "runtime/objects/objects.h"
#include "scscp/om_args.h"
#include "scscp/gap_peer.h"
#include "scscp/om_capture.h"
#include "scscp/om_server.h"
#include "scscp/om_procmap.h"
#include "scscp/scscp_allowed_cd.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace {

std::string text_of(const t_idcommon* v) {
  if (!v) return "(none)";
  char* t = v->Vexport_str();
  std::string s = t ? t : "";
  free(t);
  return s;
}

// The value the object's tree runs to, as text; or "error N" and its text when
// reading it failed.
std::string read_and_run(t_cctx* cctx, const std::string& object) {
  t_omdecoded d("<OMOBJ>" + object + "</OMOBJ>");
  if (!d.ok()) return "undecodable";
  t_scscpargs args;
  SCSCP_stFileclient* s = d.stream();
  if (!args.Read(&s, d.root()->children)) {
    char* msg = args.GetErrorMsg();
    const std::string r = "error " + std::to_string(args.GetError().GetCode()) + " " + (msg ? msg : "");
    free(msg);
    return r;
  }
  treeabs* tree = zlk_scscp_firsttree(args.MoveArgs());
  if (!tree) return "(no tree)";
  zlk_seterrorflag(0);
  t_idcommon* v = tree_int_intandaffectid(cctx, tree);
  tree_delete(tree);
  const std::string r = zlk_errorflag() ? "run-time error" : text_of(v);
  if (v) v->Vdelete();
  zlk_seterrorflag(0);
  return r;
}

// The value of a script expression, as text.
std::string script_value(t_cctx* cctx, const std::string& expression) {
  child_run(("zref = " + expression + "$").c_str(), 3);
  t_arbreid* n = recherche_symbole_global(cctx, "zref");
  return n ? text_of(n->getData()) : "(none)";
}

const std::string kX = "<OMV name=\"x\"/>";
std::string oms(const char* cd, const char* name) {
  return std::string("<OMS cd=\"") + cd + "\" name=\"" + name + "\"/>";
}
std::string oma(const std::string& head, const std::string& operands) { return "<OMA>" + head + operands + "</OMA>"; }
std::string omi(int v) { return "<OMI>" + std::to_string(v) + "</OMI>"; }
std::string dmp(const std::string& vars, const std::string& terms) {
  return oma(oms("polyd1", "DMP"), oma(oms("polyd1", "poly_ring_d_named"), oms("setname1", "Z") + vars) +
                                       oma(oms("polyd1", "SDMP"), terms));
}
std::string dterm(const std::string& items) { return oma(oms("polyd1", "term"), items); }
std::string rterm(int degree, const std::string& c) { return oma(oms("polyr", "term"), omi(degree) + c); }

TEST(OmReaders, ObjectsRunAsTheirScriptExpressions) {
  expect_child_passes([](const char* home) {
    t_cctx* cctx = child_started_cctx(home);
    std::string many;
    for (int k = 0; k < 4; ++k) many += omi(k + 1);
    const struct {
      std::string object;
      const char* script;
    } cases[] = {
        {oma(oms("arith1", "plus"), omi(1) + kX + oma(oms("arith1", "power"), kX + omi(2))), "1+x+x^2"},
        {dmp(kX + "<OMV name=\"y\"/>", dterm(omi(3) + omi(2) + omi(0)) + dterm(omi(-1) + omi(0) + omi(1))),
         "3*x^2-y"},
        // fewer exponents than variables: the rest are 0
        {dmp(kX + "<OMV name=\"y\"/>", dterm(omi(5) + omi(1))), "5*x"},
        {"<OMF hex=\"400921FB54442D18\"/>", "pi"},
        {"<OMF dec=\"0.25\"/>", "0.25"},
        {oma(oms("arith1", "minus"), omi(5)), "5"},
        {oma(oms("arith1", "plus"), many), "10"},
        {oma(oms("arith1", "times"), omi(-6) + omi(7)), "-42"},
        {oma(oms("arith1", "divide"), omi(3) + omi(4)), "3/4"},
        {oma(oms("arith1", "plus"), oma(oms("nums1", "rational"), omi(1) + omi(3)) + kX), "1/3+x"},
        {oma(oms("arith1", "unary_minus"), kX), "-x"},
        {oma(oms("arith1", "abs"), omi(-7)), "7"},
        // zero terms are dropped; numbers of the polynomial dictionaries
        {oma(oms("polyr", "poly_r_rep"), kX + rterm(3, "<OMF dec=\"0.0\"/>") + rterm(1, omi(2))), "2*x"},
        {oma(oms("polyr", "poly_r_rep"), kX + rterm(1, oma(oms("complex1", "complex_cartesian"), omi(2) + omi(3)))),
         "(2+3*i)*x"},
        {oma(oms("polyr", "poly_r_rep"), kX + rterm(2, oma(oms("nums1", "rational"), omi(1) + omi(3)))), "x^2/3"},
        {oma(oms("polyr", "poly_r_rep"), kX + rterm(1, oma(oms("alg1", "one"), ""))), "x"},
        {oma(oms("polyr", "poly_r_rep"), kX + rterm(1, oma(oms("bigfloat1", "bigfloat"), omi(3) + omi(2) + omi(4)))),
         "48*x"},
    };
    for (const auto& c : cases) {
      const std::string got = read_and_run(cctx, c.object), want = script_value(cctx, c.script);
      if (got != want) child_fail(4, c.object + " gives " + got + ", the script " + want);
    }
    exit(0);
  });
}

TEST(OmReaders, FaultsAreNumberedErrors) {
  expect_child_passes([](const char* home) {
    setenv("LANG", "en", 1);  // the texts compared are the English ones
    t_cctx* cctx = child_started_cctx(home);
    std::string long_product;
    for (int k = 0; k < 300; ++k) long_product += omi(2);
    const struct {
      std::string object;
      int code;
      const char* message;  // the formatted text
    } cases[] = {
        {oma(omi(1), omi(2)), 534, "the OpenMath application does not begin with a symbol"},
        {"<OMATTR><OMATP>" + oms("x", "y") + omi(1) + "</OMATP>" + omi(2) + "</OMATTR>", 506,
         "the symbol OMATTR of the content dictionary OpenMath is not supported"},
        {oma(oms("arith1", "nosuch"), omi(1)), 506, "the symbol nosuch of the content dictionary arith1 is not supported"},
        {oma(oms("nums1", "rational"), omi(1)), 538,
         "the OpenMath element rational of the content dictionary nums1 is malformed"},
        {oma(oms("nums1", "rational"), omi(1) + omi(0)), 302, "division by zero"},
        {"<OMF hex=\"400921FB54442D1\"/>", 538, "the OpenMath element OMF of the content dictionary OM is malformed"},
        {"<OMF hex=\"400921FB54442D18A\"/>", 538, "the OpenMath element OMF of the content dictionary OM is malformed"},
        {"<OMSTR></OMSTR>", 538, "the OpenMath element OMSTR of the content dictionary OM is malformed"},
        {dmp(kX, dterm(omi(1) + omi(2) + omi(3))), 538,
         "the OpenMath element term of the content dictionary polyd1 is malformed"},
        // a product nests one node per operand: a long one is refused
        {oma(oms("arith1", "times"), long_product), 538,
         "the OpenMath element times of the content dictionary arith1 is malformed"},
        {oma(oms("polyr", "poly_r_rep"), kX + rterm(1, oma(oms("nums1", "rational"), omi(1) + omi(0)))), 302,
         "division by zero"},
        {oma(oms("scscp2", "get_signature"), oms("arith1", "plus")), 506,
         "the symbol plus of the content dictionary arith1 is not supported"},
        {oma(oms("scscp2", "get_signature"), omi(1)), 526, "the SCSCP request lacks its operand"},
    };
    for (const auto& c : cases) {
      t_omdecoded d("<OMOBJ>" + c.object + "</OMOBJ>");
      if (!d.ok()) child_fail(4, "undecodable " + c.object);
      t_scscpargs args;
      SCSCP_stFileclient* s = d.stream();
      if (args.Read(&s, d.root()->children)) child_fail(5, c.object + " was read");
      char* msg = args.GetErrorMsg();
      const std::string text = msg ? msg : "";
      free(msg);
      if (args.GetError().GetCode() != c.code || text != c.message)
        child_fail(6, c.object + ": error " + std::to_string(args.GetError().GetCode()) + " " + text);
      if (args.GetArgs()) child_fail(7, "trees kept after an error");
    }
    // an SCSCP error formats its symbol and dictionary
    t_scscperror e;
    e.SetSCSCPError("text", "no_such_transient_cd", "scscp2");
    char* m = e.GetErrorMsg();
    child_check(m && strcmp(m, "no_such_transient_cd scscp2") == 0, 8);
    free(m);
    child_check(read_and_run(cctx, omi(7)) == script_value(cctx, "7"), 9);
    // a value without an OpenMath form is a run-time error, nothing written
    t_filename* name = new t_filename(nullptr, "a", false);
    zlk_seterrorflag(0);
    int wrote = 1;
    const std::string w = om_written([&](SCSCP_stFileclient** st) { wrote = name->Vexport_openmath(cctx, st); });
    child_check(wrote == 0 && zlk_errorflag() && w.empty(), 10);
    zlk_seterrorflag(0);
    name->Vdelete();
    exit(0);
  });
}

// A mapped symbol runs its procedure, a string argument by reference naming an
// identifier; a second mapping of the same symbol keeps the first.
TEST(OmReaders, MappedSymbolsRunProcedures) {
  expect_child_passes([](const char* home) {
    t_cctx* cctx = child_started_cctx(home);
    child_run("macro myproc[a, b] { b = a*10; return a + 1; };", 3);
    child_run("macro other[a, b] { return 0; };", 3);
    zlk_omlcds_map_macro("myproc", "mycd", "myfunc", "value", "address", nullptr);
    zlk_omlcds_map_macro("other", "mycd", "myfunc", nullptr);
    const std::string call = oma(oms("mycd", "myfunc"), omi(3) + "<OMSTR>y</OMSTR>");
    const std::string got = read_and_run(cctx, call);
    if (got != script_value(cctx, "4")) child_fail(4, "the call gives " + got);
    if (script_value(cctx, "y") != script_value(cctx, "30")) child_fail(5, "y is " + script_value(cctx, "y"));
    // the same by an OMV name, and an extra argument passed by value
    child_run("y = 0$", 3);
    read_and_run(cctx, oma(oms("mycd", "myfunc"), omi(2) + "<OMV name=\"y\"/>"));
    if (script_value(cctx, "y") != script_value(cctx, "20")) child_fail(6, "y is " + script_value(cctx, "y"));
    // a built-in symbol may be mapped too, and then answers its signature
    child_run("macro twice[a] { return 2*a; };", 3);
    zlk_omlcds_map_macro("twice", "arith1", "plus", "value", nullptr);
    if (read_and_run(cctx, oma(oms("arith1", "plus"), omi(21))) != script_value(cctx, "42")) child_fail(7, "plus");
    t_omdecoded d("<OMOBJ>" + oma(oms("scscp2", "get_signature"), oms("arith1", "plus")) + "</OMOBJ>");
    t_scscpargs args;
    SCSCP_stFileclient* s = d.stream();
    child_check(args.Read(&s, d.root()->children), 8);
    exit(0);
  });
}

// GAP's client calls a procedure an embedding program mapped, and sees it
// among the allowed heads.
TEST(OmReaders, GapCallsAMappedProcedure) {
  SKIP_WITHOUT_GAP();
  expect_child_passes([](const char* home) {
    t_cctx* cctx = child_started_cctx(home);
    child_run("_modenum = NUMRATMP$ macro square[x] { return x*x; };", 3);
    zlk_omlcds_map_macro("square", "scscp_transient_1", "Square", "value", nullptr);
    const int port = free_port();
    const std::string P = std::to_string(port);
    t_gap gap("LoadPackage(\"scscp\");; SuppressOpenMathReferences := true;;\n"
              "Print(EvaluateBySCSCP(\"Square\", [12], \"localhost\", " + P + ").object, \"\\n\");\n"
              "Print(GetAllowedHeads(\"localhost\", " + P + ").scscp_transient_1, \"\\n\");\n"
              "EvaluateBySCSCP(\"SCSCP_QUIT\", [], \"localhost\", " + P + ");; QUIT;\n");
    FILE* sink = fopen("/dev/null", "w");
    zlk_setstdout(sink);
    child_check(zlk_scscp_runserver_address(cctx, port, nullptr) == 1, 4);
    child_check(gap.wait(120), 5);
    if (gap.output() != "144\n[ \"Square\" ]\n") child_fail(6, gap.output());
    exit(0);
  });
}

// The writers ask the allow-list: a series in one variable falls back to the
// arithmetic form when "polyu" is disabled; in two variables it stays "polyr".
// A multiprecision float written and read back in either encoding is the same
// number, every bit of it: the binary encoding's floats are doubles, so there
// it travels as bigfloat1. The value read is subtracted from the one written.
TEST(OmReaders, MultiprecisionFloatsKeepEveryBit) {
  expect_child_passes([](const char* home) {
    t_cctx* cctx = child_started_cctx(home);
    int code = 10;
    for (const char* prec : {"64", "100", "20"})
      for (const char* value : {"1/3", "-2/7*10^(-40)", "0", "3^500/7"})
        for (SCSCP_encodingtype e : {SCSCP_encodingtype_XML, SCSCP_encodingtype_Binary}) {
          ++code;
          child_run((std::string("_modenum = NUMFPMP$ _modenum_prec = ") + prec + "$ zg = " + value + "$").c_str(),
                    3);
          const t_idcommon* g = recherche_symbole_global(cctx, "zg")->getData();
          const std::string bytes = om_object([&](SCSCP_stFileclient** st) {
            SCSCP_io_writeOMS(st, "arith1", "minus", nullptr, nullptr);
            g->Vexport_openmath(cctx, st);
            SCSCP_io_writeOMV(st, "zg", nullptr, nullptr);
          }, e);
          t_omdecoded d(bytes);
          if (!d.ok()) child_fail(code, std::string("undecodable ") + value);
          t_scscpargs args;
          SCSCP_stFileclient* s = d.stream();
          if (!args.Read(&s, d.root()->children)) child_fail(code, std::string("unread ") + value);
          treeabs* tree = zlk_scscp_firsttree(args.MoveArgs());
          t_idcommon* v = tree ? tree_int_intandaffectid(cctx, tree) : nullptr;
          if (tree) tree_delete(tree);
          const std::string got = text_of(v);
          if (v) v->Vdelete();
          if (zlk_errorflag() || got.find_first_not_of("0.e+ ") != std::string::npos)
            child_fail(code, std::string(value) + " at " + prec + " digits, encoding " + std::to_string(e) +
                                 ": the difference is " + got);
        }
    exit(0);
  });
}

TEST(OmReaders, DisabledDictionariesChangeTheWrittenForm) {
  expect_child_passes([](const char* home) {
    t_cctx* cctx = child_started_cctx(home);
    auto written = [&](const char* expression) {
      child_run((std::string("zw = ") + expression + "$").c_str(), 3);
      t_idcommon* v = recherche_symbole_global(cctx, "zw")->getData();
      return om_written([&](SCSCP_stFileclient** st) { v->Vexport_openmath(cctx, st); });
    };
    child_check(written("1+x").find("cd=\"polyu\"") != std::string::npos, 4);
    // a symbol alone leaves its dictionary allowed
    child_check(zlk_scscp_disable_cdsymbol(cctx, "polyu", "term") != nullptr, 5);
    child_check(cctx->SCSCP_isallowed_cd("polyu") && !cctx->SCSCP_isallowed_cdsymbol("polyu", "term"), 6);
    t_scscp_disable_cd* d = zlk_scscp_disable_cd(cctx, "polyu");
    child_check(d && strcmp(d->getName(), "polyu") == 0 && d->iswhole(), 7);
    child_check(zlk_scscp_disable_cd(cctx, "polyu") == d, 8);  // one record
    const std::string one = written("1+x");
    if (one.find("polyu") != std::string::npos || one.find("name=\"plus\"") == std::string::npos)
      child_fail(9, one);
    child_check(written("x*y+1").find("cd=\"polyr\"") != std::string::npos, 10);
    exit(0);
  });
}

}  // namespace
