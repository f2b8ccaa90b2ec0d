// The element walkers of arrays: one operation applied to every element,
// in parallel from three elements on, and the reductions that fold the
// elements into one value or one answer.
#pragma once
#include "numeric/arrays/tableau.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"

// One index of an element transform: the operand's value (taken out of its
// record when the array was handed over), f(cctx, value, temporary), and the
// result stored unless some element failed.
template <class F>
class t_tableau_applyall_elt_id_par2 : public t_parallelloop<t_tableau_applyall_elt_id_par2<F>, int> {
 public:
  t_tableau_applyall_elt_id_par2(t_cctx& parent, list_elt_tab* src, t_tableau* result, int temporary, F& f)
      : t_parallelloop<t_tableau_applyall_elt_id_par2<F>, int>(parent), m_src(src), m_result(result),
        m_temporary(temporary), m_f(&f) {}
  void runcctx(int i, t_cctx& cctx) {
    t_idcommon* v = tableau_movedata(m_src + i, m_temporary != 0);
    t_idcommon* r = (*m_f)(&cctx, v, m_temporary);
    if (!r) return;
    if (!t_cctx::haveError())
      init_elt_tab_idc(m_result, r, m_result->getelt(i));
    else if ((r != v || m_temporary) && r->getFlag() != IDF_VARIABLE)
      r->Vdelete();  // the whole result goes: nothing may keep it
  }

 private:
  list_elt_tab* m_src;
  t_tableau* m_result;
  int m_temporary;
  F* m_f;
};

// One index of a read-only transform: f(cctx, const value).
template <class F>
class t_tableau_applyall_elt_constid_par : public t_parallelloop<t_tableau_applyall_elt_constid_par<F>, int> {
 public:
  t_tableau_applyall_elt_constid_par(t_cctx& parent, const list_elt_tab* src, t_tableau* result, F& f)
      : t_parallelloop<t_tableau_applyall_elt_constid_par<F>, int>(parent), m_src(src), m_result(result), m_f(&f) {}
  void runcctx(int i, t_cctx& cctx) {
    t_idcommon* r = (*m_f)(&cctx, static_cast<const t_idcommon*>(m_src[i].data));
    if (!r) return;
    if (!t_cctx::haveError())
      init_elt_tab_idc(m_result, r, m_result->getelt(i));
    else if (r != m_src[i].data && r->getFlag() != IDF_VARIABLE)
      r->Vdelete();
  }

 private:
  const list_elt_tab* m_src;
  t_tableau* m_result;
  F* m_f;
};

// One index of an in-place walk: f(cctx, record).
template <class F>
class t_tableau_applyall_elt_tab_par : public t_parallelloop<t_tableau_applyall_elt_tab_par<F>, int> {
 public:
  t_tableau_applyall_elt_tab_par(t_cctx& parent, list_elt_tab* elts, F& f)
      : t_parallelloop<t_tableau_applyall_elt_tab_par<F>, int>(parent), m_elts(elts), m_f(&f) {}
  void runcctx(int i, t_cctx& cctx) { (*m_f)(&cctx, m_elts + i); }

 private:
  list_elt_tab* m_elts;
  F* m_f;
};

namespace tableau_detail {
inline t_cctx& parentcctx(t_cctx* cctx) { return cctx ? *cctx : *t_cctx::getLocalCctx(); }
// A new anonymous general array of the operand's shape, every element empty.
inline t_tableau* sameshape(const t_tableau* a) {
  return new t_tableau(nullptr, IDF_TABLEAU, a->getnbdim(), copy_dim_tab(a->getdims()));
}
}  // namespace tableau_detail

// The element walkers. The elements of a variable array are the identifier
// table's: they never leave their records, so such an array is transformed
// into a new one and released afterwards when it was handed over.

// f(cctx, value, temporary) gives each result element: a new array, or a in
// place when handed over (temporary). Every index runs even after a failure;
// a failure releases the result (the operand with it when handed over) and
// gives null. The context decides whether the indices may run at once: some
// modes (multiprecision without thread-local storage, intervals, fraction
// simplification) are not safe on several threads.
template <class F>
t_tableau* tableau_applyall_elt_id(t_cctx* cctx, t_tableau* a, F& f, int temporary) {
  const bool inplace = temporary && a->getFlag() != IDF_TABVAR;
  t_tableau* result = inplace ? a : tableau_detail::sameshape(a);
  if (a->getSize() > 0) {
    t_cctx& parent = tableau_detail::parentcctx(cctx);
    parallel_loop_for1_largegrain(
        parent, 0, a->getSize() - 1,
        t_tableau_applyall_elt_id_par2<F>(parent, a->getelts(), result, inplace ? 1 : 0, f));
  }
  if (temporary && !inplace) a->Vdelete();
  if (t_cctx::haveError()) {
    result->Vdelete();
    return nullptr;
  }
  return result;
}

// f(cctx, const value): always a new array, or null after a failure.
template <class F>
t_tableau* tableau_applyall_elt_constid(t_cctx* cctx, const t_tableau* a, F& f) {
  t_tableau* result = tableau_detail::sameshape(a);
  if (a->getSize() > 0) {
    t_cctx& parent = tableau_detail::parentcctx(cctx);
    parallel_loop_for1_largegrain(parent, 0, a->getSize() - 1,
                                  t_tableau_applyall_elt_constid_par<F>(parent, a->getelts(), result, f));
  }
  if (t_cctx::haveError()) {
    result->Vdelete();
    return nullptr;
  }
  return result;
}

// f(cctx, record) changes each element where it lies; failures are left in
// the flag for the caller and every element is visited.
template <class F>
void tableau_applyall_elt_tab_par(t_cctx* cctx, t_tableau* a, F& f) {
  if (a->getSize() <= 0) return;
  t_cctx& parent = tableau_detail::parentcctx(cctx);
  parallel_loop_for1_largegrain(parent, 0, a->getSize() - 1,
                                t_tableau_applyall_elt_tab_par<F>(parent, a->getelts(), f));
}

// f(best, value, temporary) for each element in storage order while it
// succeeds; a handed-over array goes afterwards, unvisited elements with it.
template <class F>
bool tableau_reduction_opterme_to_bool(t_tableau* a, F& f, t_idcommon*& best, bool temporary) {
  const bool take = temporary && a->getFlag() != IDF_TABVAR;
  bool ok = true;
  for (list_elt_tab* e = a->getelts(); e && ok; e = e->next) ok = f(best, tableau_movedata(e, take), take);
  if (temporary) a->Vdelete();
  return ok;
}

// Whether f answers true for some element, asked in storage order.
template <class F>
bool tableau_reduction_or_to_bool(const t_tableau* a, F& f) {
  for (const list_elt_tab* e = a->getelts(); e; e = e->next)
    if (f(static_cast<const t_idcommon*>(e->data))) return true;
  return false;
}
