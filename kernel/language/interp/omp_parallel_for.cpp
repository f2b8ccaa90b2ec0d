// Parallel loops: clauses, the loop node, the job every worker runs.
#include "language/interp/omp_parallel_for.h"
#include <atomic>
#include <cstdint>
#include "coef/coefcree.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/frontend/omp_clause.h"
#include "language/frontend/treeabs.h"
#include "language/interp/arbreid.h"
#include "language/interp/macro.h"
#include "language/interp/macroarg.h"
#include "language/interp/omp_distribute.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_control.h"
#include "language/interp/tree_run.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "language/interp/idlist.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

namespace {

// The zero test lets tree_omp_parallel_for_int call this again on values that a parallel run has
// already cleared.
void freecoef(coef& c) {
  if (!zlk_iszero(c)) annulcoef(&c);
}

// One job copy per processor; all copies share the counter and take the next
// iteration value from it by compare-and-swap.
class t_partask_omp_parallel_for : public t_paralleltask<t_partask_omp_parallel_for> {
 public:
  t_partask_omp_parallel_for(t_cctx& cctx, const char* name, std::atomic<int64_t>* counter, int64_t end,
                             int64_t step, paraabs* body)
      : t_paralleltask(cctx), m_name(name), m_counter(counter), m_end(end), m_step(step), m_body(body) {}

  void runcctx(t_cctx& cctx) {
    int64_t d = m_counter->load(std::memory_order_acquire);
    // A worker that arrives after the last value was taken leaves before building a frame and its
    // stack.
    if (!omp_iteration_left(d, m_end, m_step)) return;
    t_omp_loopframe frame(&cctx, m_name);
    // After an error no further value is taken, but iterations already running on other workers
    // finish.
    while (!zlk_errorflag() && omp_iteration_left(d, m_end, m_step)) {
      // With the counter at 1 and a step of 2, the worker that stores 3 runs iteration 1; one that
      // loses the exchange gets 3 in d and tests it against the end before trying again.
      if (!m_counter->compare_exchange_weak(d, d + m_step, std::memory_order_acq_rel, std::memory_order_acquire))
        continue;  // d now holds the counter's value
      frame.run(d, m_body);
      d = m_counter->load(std::memory_order_acquire);
    }
  }

 private:
  const char* m_name;
  std::atomic<int64_t>* m_counter;
  int64_t m_end;
  int64_t m_step;
  paraabs* m_body;
};

// The value of an integer coefficient, when it fits in 32 bits.
bool to_int32(const coef& c, int64_t& out) {
  // A coefficient kind without this conversion makes the caller run the loop sequentially.
  long long (*f)(const coef*) = coef_rec(c).coef2ll;
  if (!f) return false;
  out = f(&c);
  return out >= INT32_MIN && out <= INT32_MAX;
}

}  // namespace

t_omp_loopframe::t_omp_loopframe(t_cctx* cctx, const char* name) : m_cctx(cctx) {
  // The pointer is kept so that run can change the loop variable in place for each iteration, with
  // no lookup by name.
  m_value = new t_constante(nullptr, 0);
  auto* arg = new t_macroarg(nullptr, static_cast<t_idcommon*>(m_value));
  t_genarbre<t_idcommon*>* locals = macro_affect_parametre_valeur(cctx, name, arg, nullptr);
  elt_runpile* enclosing = tree_run_getpile(cctx);
  m_frame = tree_run_setpile(cctx, erunpile_for, name, enclosing ? enclosing->code : nullptr, locals);
  // Every runner evaluates on a stack of its own: one taken up by a thread
  // that waits inside another runner's iteration must not share its slots.
  tree_run_addstack(m_frame);
}

t_omp_loopframe::~t_omp_loopframe() { tree_run_removepile(m_cctx, m_frame); }

bool t_omp_loopframe::bind(const char* name, short flag, t_idcommon* value) {
  return insere_elt_arbre_id(m_cctx, name, flag, value, &m_frame->locals) != nullptr;
}

void t_omp_loopframe::run(int64_t d, paraabs* body) {
  t_cctx* c = m_cctx;
  coef v = coef_creenumlong_init(c, d);
  m_value->resetandset(c, v);
  // The body's result goes to slot 0 of the runner's own stack. Nobody uses it, so it is cleaned
  // and the slot marked as ended before the next iteration.
  para_int(c, 0, body);
  absrun_enum* tag;
  absrun_data* data;
  tree_getedparam_int(c, 0, tag, data);
  tree_run_cleanres(*tag, data);
  absrun_setend(*tag, *data);
  // Without this, names created by one iteration would still be visible to the next one this
  // runner takes.
  supprime_list_celpar(c, m_frame->privatenames, &m_frame->locals);
}

bool tree_omp_parallel_for_run(t_cctx* cctx, const char* name, coef& start, coef& end, bool endborrowed, coef& step,
                               bool stepborrowed, paraabs* body, int index, const t_idlist* readglobals,
                               int directive) {
  bool found = true;
  // Every global the body reads must exist before any worker starts; a missing one gives warning
  // 29 and sends the loop back to sequential execution.
  if (readglobals)
    for (auto it = readglobals->begin(); it.end(); it.next()) {
      const char* global = (*it.get())->getName();
      t_identificateur_syntaxe ids = recherche_id(cctx, global);
      t_idcommon* obj = zlk_ids2idc(ids);
      if (!obj) {
        zlk_runwarning(cctx, 29, global);
        found = false;
        break;
      }
      obj->VclearDataRaceAccess();
    }
  if (directive == elangomp_parallel_for_distribute && !cctx->couldbedistribute()) {
    zlk_runwarning(cctx, 33);
    directive = elangomp_parallel_for;
  }
  // These tests come before anything is changed, so that on false the caller can still run the
  // loop with the same bounds.
  if (!found || !iscoefentier(cctx, &start) || !iscoefentier(cctx, &end) || !iscoefentier(cctx, &step) ||
      !cctx->couldbeparallel() || cctx->getModenum() == NUMDBLINT || cctx->getModenum() == NUMQUADINT)
    return false;
  int64_t first, last, increment;
  if (!to_int32(start, first) || !to_int32(end, last) || !to_int32(step, increment)) return false;
  if (directive != elangomp_parallel_for && directive != elangomp_parallel_for_distribute)
    zlk_iceerror(1017, "tree_omp_parallel_for_run", directive);
  (void)index;  // every job copy evaluates on a stack of its own, never in the caller's slot
  t_dataracedetector::addOpenMPregion();
  // The counter has 64 bits while the bounds fit in 32: with an end of 2147483647 and a step of 1
  // it reaches 2147483648 and ends the loop, where a 32-bit counter would overflow.
  std::atomic<int64_t> counter(first);
  if (directive == elangomp_parallel_for_distribute && VELTA_dist_issupported()) {
    t_partask_omp_parallel_for_distribute task(cctx, name, &counter, last, increment, body, readglobals);
    VELTA_dist_loop_for(cctx, &task);
    task.checkfailure();
  } else {
    // Without a manager of remote nodes a distributed loop runs on the local
    // workers alone.
    t_partask_omp_parallel_for job(*cctx, name, &counter, last, increment, body);
    VELTA_independant_task<VELTADispatcherLocal> group;
    const int n = zlk_get_gcpu();
    for (int k = 0; k < n; ++k) group.add(job);
    // The jobs use the counter on this stack frame, so they must all be done before the function
    // goes on.
    group.finish();
  }
  t_dataracedetector::removeOpenMPregion();
  if (!stepborrowed) freecoef(step);
  if (!endborrowed) freecoef(end);
  freecoef(start);
  return true;
}

void tree_omp_parallel_for_int(t_cctx* cctx, int index, treeabs* node) {
  const bool history = cctx->disable_write_history();
  const char* name = nullptr;
  coef start, end, step;
  // The coefficients start at zero so that the cleanup at the end is valid even when the
  // initialisation fails early.
  coef_setzero(start);
  coef_setzero(end);
  coef_setzero(step);
  bool endborrowed = false, stepborrowed = false;
  paraabs* body = nullptr;
  if (tree_for_int_an_init(cctx, index, node, name, start, end, endborrowed, step, stepborrowed, body) &&
      !cctx->getStopLoop() && !zlk_errorflag()) {
    if (cctx->isenable_OpenMPrun()) {
      const int n = lpara_getcount(node->children);
      const auto* globals = static_cast<const t_idlist*>(lpara_getopaque(node->children, n - 1));
      const int directive = lpara_getint(node->children, n);
      if (tree_omp_parallel_for_run(cctx, name, start, end, endborrowed, step, stepborrowed, body, index, globals,
                                    directive)) {
        absrun_enum* tag;
        absrun_data* value;
        // A parallel loop has no value: the iterations dropped theirs, and the caller's slot is
        // marked as ended.
        tree_getedparam_int(cctx, index, tag, value);
        absrun_setend(*tag, *value);
      } else {
        tree_for_int_an_loop(cctx, name, start, end, endborrowed, step, stepborrowed, body, index, node);
      }
    } else {
      // The loop runs sequentially; loops inside its body may run in parallel.
      cctx->enable_OpenMPrun(true);
      tree_for_int_an_loop(cctx, name, start, end, endborrowed, step, stepborrowed, body, index, node);
      cctx->disable_OpenMPrun();
    }
  }
  freecoef(start);
  if (!endborrowed) freecoef(end);
  if (!stepborrowed) freecoef(step);
  // No path returns before this point, so the previous history setting always comes back.
  cctx->reenable_write_history(history);
}

// ---------------------------------------------------------------- clauses

bool t_omp_clause::checkmacrothreadsafe(t_cctx* cctx) const {
  for (const t_list_omp_private::node* n = m_listmacro.begin(); n; n = n->next) {
    const char* name = n->entry.getname();
    t_macro_user* user = macro_find_user(cctx, name);
    if (!user) {
      zlk_runwarning(cctx, 41, name);
      return false;
    }
    // All definitions held under the name must pass, as the one a call will select is not
    // determined here.
    for (int i = 0; i < user->getsize(); ++i)
      if (!user->get(i)->checkthreadsafe(cctx)) return false;
  }
  return true;
}

void t_omp_clause::run(t_cctx* cctx, int index) {
  if (m_enable && checkmacrothreadsafe(cctx)) {
    if (m_directive != elangomp_parallel_for && m_directive != elangomp_parallel_for_distribute)
      zlk_iceerror(1017, "t_omp_clause::run", m_directive);
    lpara_int(cctx, index, m_tree);
    return;
  }
  // With parallel running disabled, the clause's loop takes the sequential branch of
  // tree_omp_parallel_for_int. The former setting is put back because this clause may itself lie
  // inside another.
  const bool previous = cctx->isenable_OpenMPrun();
  cctx->disable_OpenMPrun();
  lpara_int(cctx, index, m_tree);
  cctx->enable_OpenMPrun(previous);
}
