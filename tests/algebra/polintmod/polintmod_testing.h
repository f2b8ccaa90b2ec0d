// A child kernel for the tests of values modulo a prime: the run-time errors
// it raises, values that scripts make, and what values print.
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include "algebra/polintmod/polintmod.h"
#include "runtime/capture.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

namespace polintmod_testing {

// The run-time errors raised since the last clear, as their texts.
inline std::vector<std::string> g_errors;
inline void collect(const char*, int, int, int, int, int, const char* text) { g_errors.push_back(text ? text : ""); }
inline void clear_errors() {
  g_errors.clear();
  zlk_seterrorflag(0);
}
// Whether the last error is number n: its text begins as n's catalogue text
// does up to its first argument.
inline bool last_error_is(int n) {
  if (g_errors.empty() || !zlk_errorflag()) return false;
  std::string fmt = zlk_getmsgerror(n);
  fmt = fmt.substr(0, fmt.find('%'));
  return g_errors.back().compare(0, fmt.size(), fmt) == 0;
}

// The started kernel, errors collected, in the numeric mode of Mod.
inline t_cctx* start(const char* home) {
  t_cctx* c = child_started_cctx(home);
  FILE* sink = fopen("/dev/null", "w");
  zlk_setstderr(sink);
  zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, collect);
  child_run("_modenum = NUMRATMP$", 3);
  return c;
}
inline t_idcommon* named(const char* name) {
  t_identificateur_syntaxe ids = zlk_idtables().lookup(t_cctx::getLocalCctx(), name);
  return zlk_ids2idc(ids);
}
// The value a script expression gives, as a new object the caller owns.
inline t_idcommon* value_of(const std::string& expr) {
  clear_errors();
  zelk(("zz__ = " + expr + "$").c_str());
  CHILD_EXPECT(!zlk_errorflag(), ("the expression " + expr).c_str());
  return named("zz__")->Vcopy();
}
// The value of a Mod(...) expression, of the width P.
template <class P = t_idpolintmod16>
P* polpff(const std::string& expr) {
  t_idcommon* v = value_of(expr);
  CHILD_EXPECT(P::issametype(v), ("a value of the expected width: " + expr).c_str());
  return P::cast(v);
}
// What a value prints, without its name and blanks.
inline std::string printed(const t_idcommon* v) {
  std::string s = capture_stdout([&] { v->Vdisplay_resume(t_cctx::getLocalCctx(), g_stdout); });
  std::string r;
  for (char ch : s)
    if (ch != ' ' && ch != '\n') r += ch;
  return r;
}
// a == b as the type table answers it.
inline bool same(const t_idcommon* a, const t_idcommon* b) { return zlk_id_cmpeq<bool>(a, b); }

}  // namespace polintmod_testing
