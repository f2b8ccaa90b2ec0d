// Right-hand sides evaluated inside the kernel: series equations compiled
// once into the fast evaluator, a script procedure run at every call, and the
// iteration of a map given by series equations.
#include "numeric/integrators/integnum_series.h"
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>
#include "blocks/eval/eval.h"
#include "coef/coefutil.h"
#include "language/interp/arbreid.h"
#include "language/interp/macro.h"
#include "language/interp/macroarg.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_control.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run.h"
#include "numbers/modes/modes.h"
#include "numeric/integrators/integnum.h"
#include "numeric/integrators/list_eq_integnum.h"
#include "numeric/evaluators/poleval_container.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "numeric/vectors/vecnumdbl.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/records/records.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/recpoly/recpoly.h"
#include "series/eval/eval.h"

namespace {

// ---- series equations ----

// The compiled right-hand sides and, per equation, the point of its series:
// the values of its variables in the series' own order.
struct t_evalarray {
  list_eq_integnum* list = nullptr;
  t_poleval* evaluator = nullptr;
  std::vector<t_vecnumzdbl*> points;
  std::vector<const t_vecnum*> pointviews;  // the same, as the evaluator takes them
  std::vector<std::vector<int>> places;  // per binding, its place in the point
  // Per equation, the complex stack whose first cell receives its value when
  // the kernel's own container evaluates it, else null: the value is then
  // asked for as a coefficient. Read in place, so the million calls of a long
  // integration make no coefficient.
  std::vector<const t_vecnum*> results;
  t_cctx* cctx = nullptr;
  HomogFastEval* fast = nullptr;

  ~t_evalarray() {
    for (t_vecnumzdbl* p : points) p->Vdelete();
    delete evaluator;
  }
};

// The evaluator over copies of the right-hand sides; false after an error.
bool integnum_array_initpoleval(t_cctx* cctx, t_evalarray& r) {
  int count = 0;
  for (const list_eq_integnum* e = r.list; e; e = e->next) ++count;
  auto** series = new t_idcommon*[(size_t)count];
  int k = 0;
  for (const list_eq_integnum* e = r.list; e; e = e->next, ++k) {
    auto* s = new t_serie(nullptr, copycoef(e->rhs), 0, 1);
    series[k] = s;
    auto* p = new t_vecnumzdbl(nullptr, (uint64_t)s->getcountvar());
    r.points.push_back(p);
    std::vector<int> places;
    for (const list_varval* b = e->bindings; b; b = b->next) {
      int at = 0;
      for (const list_variable* v = s->getdescripteur()->getlistvar_const(); v && v->variable != b->variable; v = v->next) ++at;
      places.push_back(at < s->getcountvar() ? at : -1);
    }
    r.places.push_back(std::move(places));
  }
  r.pointviews.assign(r.points.begin(), r.points.end());
  r.evaluator = t_poleval::allocatebestpoleval(cctx);
  if (!r.evaluator || !r.evaluator->Vinit(cctx, count, r.fast, series, IDF_VECZDBL)) return false;
  r.results.assign((size_t)count, nullptr);
  // a container an outside library supplies keeps its own way to the values
  if (typeid(*r.evaluator) != typeid(t_poleval) || r.evaluator->getnbpol() != count) return true;
  for (int i = 0; i < count; ++i) {
    t_polevalsingle* e = *r.evaluator->getppol(i);
    t_vecnum* stack = e ? e->getpstack() : nullptr;
    if (stack && stack->getFlag() == IDF_VECZDBL && stack->getSize() > 0 && typeid(*e) == typeid(t_polevalsingle))
      r.results[(size_t)i] = stack;
  }
  return true;
}

int s_integnum_evalarray2(const int*, const double*, const double* y, double* dy, void* data) {
  auto& r = *static_cast<t_evalarray*>(data);
  size_t k = 0;
  for (list_eq_integnum* e = r.list; e; e = e->next, ++k) {
    update_listvarval(e->bindings, e->links, y);
    auto* point = static_cast<complexe*>(const_cast<void*>(r.points[k]->getData()));
    size_t c = 0;
    for (const list_varval* b = e->bindings; b; b = b->next, ++c)
      if (r.places[k][c] >= 0) point[r.places[k][c]] = {b->value[0], b->kind == 3 ? b->value[1] : 0.0};
  }
  if (r.fast) HDALfastevalupdatevarval(r.fast, y);
  r.evaluator->Veval(r.cctx, r.pointviews.data());
  int at = 0;
  k = 0;
  for (const list_eq_integnum* e = r.list; e; e = e->next, ++k) {
    complexe z;
    if (const t_vecnum* stack = r.results[k]) {
      // as the coefficient would give it: a zero without its sign
      const complexe c = *static_cast<const complexe*>(stack->getData());
      z = {c.re + 0.0, c.im + 0.0};
    } else {
      coef v = r.evaluator->Vgeteval(r.cctx, (int)k);
      z = evaldbl_coefvalue(v);
      annulcoef(&v);
    }
    dy[at++] = z.re;
    if (e->complex) dy[at++] = z.im;
  }
  return 1;
}

// A right-hand side that reaches the order of a truncation in force may have
// lost its terms beyond it: under ({u, 10}) exp(u) is its Taylor polynomial
// of degree 10, and integrating that would answer for the polynomial, not for
// the function, without a word. Such a request is refused (854).
bool integnum_rhs_untruncated(t_cctx* cctx, const list_eq_integnum* list) {
  for (const list_eq_integnum* e = list; e; e = e->next) {
    t_serieview s(e->rhs);
    const t_variable* cut = nullptr;
    int order = 0;
    for (const troncature* g = cctx->getTronc(); g && !cut; g = g->next)
      for (const list_variable* v = g->variables; v && !cut; v = v->next)
        if (s->getdescripteur()->dependon(v->variable) && s->puismax(cctx, v->variable) >= g->degmax) {
          cut = v->variable;
          order = g->degmax;
        }
    if (cut) {
      zlk_runerror(cctx, 854, e->variable->getName(), order, cut->getName());
      return false;
    }
  }
  return true;
}

// What a request on series equations holds, freed in every case.
struct t_seriesrequest {
  t_evalarray eval;
  list_varval* values = nullptr;
  dopri8_mem* mem = nullptr;
  int n = 0;

  t_seriesrequest(t_cctx* cctx, list_eq_integnum* list) {
    eval.cctx = cctx;
    eval.list = list;
    eval.fast = HDALfastevalstart();
  }
  ~t_seriesrequest() {
    dopri8_end(mem);
    delete_listvarval(values);
    if (eval.fast) HDALfastevalend(eval.fast);
  }
  // The state block, the initial state and the evaluator; false after an error.
  bool prepare(t_cctx* cctx) {
    mem = dopri8_start(eval.list, &n);
    if (!mem) return false;
    values = prepare_evaleq(eval.list);
    return set_valinit(cctx, eval.fast, eval.list, values, mem->y) && integnum_array_initpoleval(cctx, eval) &&
           !zlk_errorflag();
  }
};

}  // namespace

t_tableau* integnum_array(t_cctx* cctx, double t0, double t1, double step, double eps, double hmax, double h,
                          list_eq_integnum* list, const char* path) {
  const t_integnum_span span{t0, t1, step, eps, hmax, h};
  if (!integnum_checkspan(cctx, span) || !integnum_rhs_untruncated(cctx, list)) return nullptr;
  t_seriesrequest r(cctx, list);
  if (!r.prepare(cctx)) return nullptr;
  t_integnum_guard guard{s_integnum_evalarray2, &r.eval, false, 0};
  std::unique_ptr<t_integnum_stepper> stepper(integnum_newstepper(cctx, span, &guard));
  return integnum_outputloop(cctx, span, list, path, r.mem, *stepper, &guard);
}

int iternum(t_cctx* cctx, int count, int every, const char* path, list_eq_integnum* list) {
  if (count < 1 || every < 1) {
    zlk_runerror(cctx, 348, count, every);
    return 0;
  }
  t_seriesrequest r(cctx, list);
  if (!r.prepare(cctx)) return 0;
  const int n = r.n;
  std::vector<double> next((size_t)n + 1);
  const double t0 = 0.0;
  FILE* f = s_open_writeheader(cctx, path, list, &t0, r.mem->y, n);
  if (!f) return 0;
  bool ok = true;
  for (int i = 1; ok && i <= count; ++i) {
    s_integnum_evalarray2(&n, &t0, r.mem->y, next.data(), &r.eval);
    if (zlk_errorflag()) {
      ok = false;
      break;
    }
    for (int k = 0; k < n; ++k) r.mem->y[k] = next[(size_t)k];
    if (i % every) continue;
    ok = fprintf(f, "%22d\t", i) >= 0;
    for (int k = 0; ok && k < n; ++k) ok = fprintf(f, "%-+.15E\t", r.mem->y[k]) >= 0;
    ok = ok && fputc('\n', f) != EOF;
    if (!ok) zlk_runerror(cctx, 290, path);
  }
  if (!close_writeheader(f, path)) ok = false;
  return ok ? 1 : 0;
}

// ---- a script procedure ----

namespace {

struct t_evalmacro {
  const t_macro* proc;
  t_cctx* cctx;
  int index;  // the stack slot the body runs in
};

t_vecnumdbl* doubles(const double* y, int n) {
  auto* v = new t_vecnumdbl(nullptr, (uint64_t)n);
  for (int k = 0; k < n; ++k) v->set((uint64_t)k, y ? y[k] : 0.0);
  return v;
}

// The procedure called as proc(N, X, Y, DY); its DY copied into dy. A
// procedure of another number of parameters is error 11, a DY it replaced by
// something else than n doubles error 143.
int s_integnum_evalmacro(const int* n, const double* t, const double* y, double* dy, void* data) {
  auto& r = *static_cast<t_evalmacro*>(data);
  t_cctx* cctx = r.cctx;
  auto* m = const_cast<t_macro*>(r.proc);
  // DY by reference to a vector held in a table of its own, so that the body
  // can assign its elements
  t_arbreid* holder = nullptr;
  t_arbreid* dynode = insere_elt_arbre_id(cctx, "DY", IDF_VECDBL, doubles(nullptr, *n), &holder);
  t_id_elt* ref = new t_id_elt(t_identificateur_syntaxe(dynode->getData()->getName(), dynode, &holder));
  t_macroarg* args[4] = {new t_macroarg("N", new t_constante(nullptr, doublcoef(*n))),
                         new t_macroarg("X", new t_constante(nullptr, doublcoef(*t))),
                         new t_macroarg("Y", doubles(y, *n)), new t_macroarg("DY", &ref)};
  t_arbreid* locals = nullptr;
  const cellule_parametre* p = m->getParameters();
  int bound = 0;
  for (; p && bound < 4 && !zlk_errorflag(); p = p->next) {
    locals = macro_affect_parametre_valeur(cctx, p->name, args[bound], locals);
    args[bound++] = nullptr;
  }
  for (int k = bound; k < 4; ++k) args[k]->Vdelete();
  if ((p || bound < 4) && !zlk_errorflag()) zlk_runerror(cctx, 11, m->getName());
  if (zlk_errorflag() || !macro_calldepth_enter(cctx, m->getName())) {
    detruit_arbre(locals);
    detruit_arbre(holder);
    return 0;
  }
  m->acquire();
  elt_runpile* frame = tree_run_setpile(cctx, erunpile_macro, m->getName(), m->getCode(), locals);
  tree_int(cctx, r.index, m->getBody());
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, r.index, tag, value);
  tree_run_cleanres(*tag, value);
  absrun_setend(*tag, *value);
  bool ok = !zlk_errorflag();
  if (ok) {
    const t_idcommon* out = dynode->getData();
    ok = out && out->getFlag() == IDF_VECDBL && static_cast<const t_vecnum*>(out)->getSize() == (uint64_t)*n;
    if (ok) {
      const auto* d = static_cast<const double*>(static_cast<const t_vecnum*>(out)->getData());
      for (int k = 0; k < *n; ++k) dy[k] = d[k];
    } else if (!zlk_errorflag()) {
      zlk_runerror(cctx, 143);
    }
  }
  absrun_enumdata* buffer = frame->returnbuffer;
  frame->returnbuffer = nullptr;
  tree_run_removepile(cctx, frame);
  detruit_arbre(holder);
  macro_calldepth_leave();
  m->release();
  if (buffer) {
    tree_run_cleanres(buffer->tag, &buffer->data);
    free(buffer);
  }
  return ok ? 1 : 0;
}

}  // namespace

t_tableau* integnum_macro(t_cctx* cctx, double t0, double t1, double step, double eps, double hmax, double h,
                          const char* path, const t_macro* proc, const t_vecnum* y0, int index) {
  const t_integnum_span span{t0, t1, step, eps, hmax, h};
  if (!integnum_checkspan(cctx, span)) return nullptr;
  const short f = y0->getFlag();
  const bool complexvector = idflag_iscplxvec(f);
  // any other kind goes through the vector table to doubles or complex doubles
  const t_vecnum* v = y0;
  std::unique_ptr<t_vecnum, void (*)(t_vecnum*)> converted(nullptr, [](t_vecnum* p) { p->Vdelete(); });
  const short want = complexvector ? IDF_VECZDBL : IDF_VECDBL;
  if (f != want) {
    t_vn_convertcopy convert = g_zlk_vecnum_vtable[want].modenum_convertcopy[f];
    converted.reset(convert ? convert(y0) : nullptr);
    if (!converted) {
      if (!zlk_errorflag()) zlk_runerror(cctx, 45);
      return nullptr;
    }
    v = converted.get();
  }
  const uint64_t n = v->getSize() * (complexvector ? 2 : 1);
  if (!dopri8_dimension_fits((int64_t)n)) {
    zlk_runerror(cctx, 756, t0, t1, step);
    return nullptr;
  }
  // the procedure runs in the double mode; the caller's mode comes back after
  const t_eModeNum mode = cctx->getModenum();
  if (mode != NUMDBL) cctx->setModenum(NUMDBL);
  dopri8_mem* mem = dopri8_start(static_cast<const double*>(v->getData()), (int)n);
  t_evalmacro data{proc, cctx, index};
  t_integnum_guard guard{s_integnum_evalmacro, &data, false, 0};
  std::unique_ptr<t_integnum_stepper> stepper(integnum_newstepper(cctx, span, &guard));
  // the history holds the statements the session ran, not the procedure's
  // at each of the integrator's calls
  const bool history = cctx->disable_write_history();
  t_tableau* r = integnum_outputloop(cctx, span, nullptr, path, mem, *stepper, &guard);
  cctx->reenable_write_history(history);
  dopri8_end(mem);
  if (mode != NUMDBL) cctx->setModenum(mode);
  return r;
}
