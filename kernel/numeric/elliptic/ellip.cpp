// The classical expansions of the elliptic motion are not computed here but
// by fixed script statements; each series remembers the order it was built to.
#include "numeric/elliptic/ellip.h"
#include <cstdint>
#include <cstring>
#include "coef/bool_struct.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "numeric/elliptic/elliptic.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/trunc/trunc.h"
#include "series/angles/angles.h"

namespace {

enum { f_SinE, f_CosE, f_AsR, f_RsA, f_Cosv, f_Sinv, f_Expiv, f_RsACosv, f_RsASinv, f_RsAExpiv, f_count };
const char* const s_names[f_count] = {"_SinE", "_CosE",  "_AsR",     "_RsA",     "_Cosv",
                                      "_Sinv", "_Expiv", "_RsACosv", "_RsASinv", "_RsAExpiv"};
// -1: not built. Used from the interpreter's thread only.
int s_memo[f_count] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// A series of order n holds about n*n terms, each built by n statements: an
// order above the cap is refused before any work.
constexpr int s_maxorder = 1000;

bool wanted(int f, int n) {
  if (n > s_maxorder) {
    zlk_runerror(791, s_names[f], (long long)n, s_maxorder);
    return false;
  }
  return n >= 0 && s_memo[f] < n;
}

// A build stopped by an error left a partial series: it is not remembered, so
// that the next call builds it again.
void remember(int f, int n) {
  if (!zlk_errorflag()) s_memo[f] = n;
}

void run(const char* text) {
  if (!zlk_errorflag()) zelk(text);
}
void run_n(const char* text, int n) {
  if (!zlk_errorflag())
    Mzelkpar(text, "_n", 2, static_cast<t_idcommon*>(new t_constante(nullptr, n)), static_cast<const char*>(nullptr));
}
void run_mn(const char* text, int64_t m, int n) {
  if (!zlk_errorflag())
    Mzelkpar(text, "_m", 2, static_cast<t_idcommon*>(new t_constante(nullptr, (int)m)), "_n", 2,
             static_cast<t_idcommon*>(new t_constante(nullptr, n)), static_cast<const char*>(nullptr));
}

// The series are in X = exp(iM). An X not declared yet is declared so (M
// made when it does not exist); an X that stands for anything else would give
// wrong derivatives and integrals in M, so nothing is built (error 796).
bool angle_ready() {
  if (zlk_errorflag()) return false;
  t_cctx* cctx = t_cctx::getLocalCctx();
  t_identificateur_syntaxe ids = recherche_id(cctx, "X");
  if (t_arbreid* node = ids.getNode()) {
    const t_idcommon* o = node->getData();
    const t_vardepang* d =
        o->getFlag() == IDF_VARIABLE ? static_cast<const t_variable*>(o)->getdepang() : nullptr;
    if (d && egal_t_coef_1(d->argument) && zlk_iszero(d->phase)) return true;
    zlk_runerror(cctx, 796, "X");
    return false;
  }
  t_variable* m = adrvar(cctx, "M", 1);
  if (!m || m->gettype() == t_variable::ekind_angular) {
    zlk_runerror(cctx, 796, "M");
    return false;
  }
  t_variable* x = adrvar(cctx, "X", 1);
  if (!x) return false;
  double_dep(x, m, copycoef(*cctx->get1()), coef_zero());
  return !zlk_errorflag();
}

}  // namespace

// The statements run without the user's degree truncation: when one is in
// force, the named variables are made in the user's context first (so that
// the series outlive the scope), then a copy without truncation is current.
class t_switchcctx2Ellip {
 public:
  t_switchcctx2Ellip(const char* first, const char* second) : m_previous(t_cctx::getLocalCctx()) {
    if (!m_previous->getTronc()) return;
    if (first) adrvar(m_previous, first, 1);
    if (second) adrvar(m_previous, second, 1);
    m_own.pushandcopyLocalCctx(m_previous);
    m_own.setTronc(nullptr);
    m_pushed = true;
  }
  ~t_switchcctx2Ellip() {
    if (m_pushed) m_own.popLocalCctx();
  }
  t_switchcctx2Ellip(const t_switchcctx2Ellip&) = delete;
  t_switchcctx2Ellip& operator=(const t_switchcctx2Ellip&) = delete;

 private:
  t_cctx m_own;
  t_cctx* m_previous;
  bool m_pushed = false;
};

namespace {

// The statements run with the truncation to total degree n in e alone.
class t_truncated_e {
 public:
  explicit t_truncated_e(int n) {
    t_cctx* current = t_cctx::getLocalCctx();
    t_variable* e = adrvar(current, "e", 1);
    if (!e) {
      zlk_runerror(current, 63);
      return;
    }
    m_tronc = cree_tronc();
    cretronc_adr(m_tronc, n, e);
    m_own.pushLocalCctx(current);
    usetronc(&m_own, m_tronc);
    m_pushed = true;
  }
  ~t_truncated_e() {
    if (m_pushed) m_own.popLocalCctx();
    if (m_tronc) annultronc(m_tronc);
  }
  t_truncated_e(const t_truncated_e&) = delete;
  t_truncated_e& operator=(const t_truncated_e&) = delete;
  bool ok() const { return m_pushed; }

 private:
  t_cctx m_own;
  troncature* m_tronc = nullptr;
  bool m_pushed = false;
};

}  // namespace

void SinE(int n) {
  if (!wanted(f_SinE, n)) return;
  if (!angle_ready()) return;
  {
    t_switchcctx2Ellip scope("e", "X");
    run("_SinE = 0 $");
    for (int64_t m = 1; m <= (int64_t)n + 1; ++m)
      run_mn("private x; _SinE = _SinE                  -i*subst(Bess(x,_m,_n+1),x,_m*e)*(X**_m-X**-_m)/_m$", m, n);
    run("_SinE = _SinE*e**-1 $");
  }
  remember(f_SinE, n);
}

void CosE(int n) {
  if (!wanted(f_CosE, n)) return;
  if (!angle_ready()) return;
  {
    t_switchcctx2Ellip scope("e", "X");
    run(n <= 0 ? "_CosE =  0 $" : "_CosE =  - 1/2*e $");
    for (int64_t m = 1; m <= (int64_t)n + 1; ++m)
      run_mn(
          "private x; _CosE = _CosE +                  subst(deriv(Bess(x,_m,_n+1),x),x,_m*e) * (X**_m + "
          "X**-_m)/_m  $",
          m, n);
  }
  remember(f_CosE, n);
}

void AsR(int n) {
  if (!wanted(f_AsR, n)) return;
  if (!angle_ready()) return;
  {
    t_switchcctx2Ellip scope("e", "X");
    run("_AsR = 1 $");
    for (int64_t m = 1; m <= n; ++m)
      run_mn("private x; _AsR = _AsR +                  subst(Bess(x,_m,_n),x,_m*e)* (X**_m + X**-_m)  $", m, n);
  }
  remember(f_AsR, n);
}

// Order 1 is built from CosE(0) like every higher order: 1 - e (X + 1/X) / 2.
void RsA(int n) {
  if (n == 0) {
    run("  _RsA = 1$ ");
    remember(f_RsA, 0);
    return;
  }
  if (!wanted(f_RsA, n)) return;
  CosE(n - 1);
  {
    t_switchcctx2Ellip scope("e", nullptr);
    run("  _RsA = 1 - e * _CosE $ ");
  }
  remember(f_RsA, n);
}

void RsACosv(int n) {
  if (n == 0) {
    CosE(0);
    run("_RsACosv = _CosE$");
    remember(f_RsACosv, 0);
    return;
  }
  if (!wanted(f_RsACosv, n)) return;
  CosE(n);
  {
    t_switchcctx2Ellip scope("e", nullptr);
    run("_RsACosv = _CosE - e $");
  }
  remember(f_RsACosv, n);
}

void RsASinv(int n) {
  if (!wanted(f_RsASinv, n)) return;
  SinE(n);
  if (zlk_errorflag()) return;
  {
    t_truncated_e scope(n);
    if (!scope.ok()) return;
    run_n("private x; _RsASinv = _SinE * subst(Bin(x,1/2,(_n+1)/2),x,-e**2) $", n);
  }
  remember(f_RsASinv, n);
}

void RsAExpiv(int n) {
  if (!wanted(f_RsAExpiv, n)) return;
  RsACosv(n);
  RsASinv(n);
  {
    t_switchcctx2Ellip scope(nullptr, nullptr);
    run("_RsAExpiv = _RsACosv + i * _RsASinv $");
  }
  remember(f_RsAExpiv, n);
}

namespace {
// A product of two built series under the truncation in e.
void truncated_product(int f, int n, const char* text) {
  if (zlk_errorflag()) return;
  {
    t_truncated_e scope(n);
    if (!scope.ok()) return;
    run(text);
  }
  remember(f, n);
}
}  // namespace

void Cosv(int n) {
  if (!wanted(f_Cosv, n)) return;
  RsACosv(n);
  AsR(n);
  truncated_product(f_Cosv, n, "_Cosv = _AsR*_RsACosv $");
}

void Sinv(int n) {
  if (!wanted(f_Sinv, n)) return;
  AsR(n);
  RsASinv(n);
  truncated_product(f_Sinv, n, "_Sinv = _AsR * _RsASinv $");
}

void Expiv(int n) {
  if (!wanted(f_Expiv, n)) return;
  AsR(n);
  RsAExpiv(n);
  truncated_product(f_Expiv, n, "_Expiv = _AsR * _RsAExpiv $");
}

void zlk_ellip_var0() {
  for (int& m : s_memo) m = -1;
}

void CleanEllip(t_cctx* cctx) {
  zlk_ellip_var0();
  for (const char* name : s_names) zlk_delete(cctx, name);
}

namespace {

// Deleting any of the ten series forgets every order: the others were built
// from it.
void ellip_delete_arbre(t_cctx*, t_arbreid* node) {
  const char* name = node->getName();
  if (!name) return;
  for (const char* s : s_names)
    if (strcmp(name, s) == 0) return zlk_ellip_var0();
}

}  // namespace

void zlk_ellip_init() { add_functions_registered_delete_arbre(ellip_delete_arbre); }
