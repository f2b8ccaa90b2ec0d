/*
 * Turns a list of truncation groups into budgets that can be looked up by variable, then moves
 * those budgets as powers of a variable are taken. init picks one of three layouts and records in
 * the flags vector where each variable's budgets are. That vector is held by pointer and shared by
 * a t_troncwork and its copies, so it must outlive them. A t_troncworkstack starts from a
 * t_troncwork's budgets and works on a caller's buffer, while t_tronccell installs a reduced copy
 * in a context of its own for one cell.
 */
#include "series/trunc/troncwork.h"
#include <algorithm>
#include <climits>
#include <cstring>
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "series/trunc/troncature.h"
#include "series/trunc/trunc.h"

t_troncwork::t_troncwork(const troncature* t, t_basicvector<int>& flags)
    : m_complexity(etronccomplex_single), m_flags(&flags) {
  init(t, flags);
}

t_troncwork::t_troncwork(const t_troncwork* o)
    : m_complexity(o->m_complexity),
      m_loose(o->m_loose),
      m_pos(o->m_pos),
      m_niv(o->m_niv),
      m_shared(o->m_shared),
      m_flags(o->m_flags) {}

// A budget past the int range keeps everything (or nothing) a product of the
// cell can make: it saturates without an error.
static void lower(int& level, int64_t d) {
  level = (int)std::clamp<int64_t>((int64_t)level - d, INT_MIN, INT_MAX);
}

// Every group holding v pays d, since a term's degree in v counts in each of them. With v in two
// groups of budgets 5 and 3, d = 2 leaves 3 and 1. A variable outside the truncation (negative
// flag) changes nothing.
t_troncwork::t_troncwork(const t_troncwork* o, const t_variable* v, int64_t d) : t_troncwork(o) {
  const int f = (*m_flags)[v->getcctxindex()];
  if (f < 0) return;
  switch (m_complexity) {
    case etronccomplex_single: lower(m_niv[0], d); break;
    case etronccomplex_nodep: lower(m_niv[f], d); break;
    case etronccomplex_complex:
      for (int i = 1; i <= m_pos[f]; ++i) lower(m_niv[m_pos[f + i]], d);
      break;
    default: zlk_iceerror(1017, "t_troncwork::t_troncwork", (int)m_complexity);
  }
}

// budgets must hold one value per group, in the order of the truncation list.
t_troncwork::t_troncwork(const t_troncwork* o, const int64_t* budgets, bool loose) : t_troncwork(o) {
  m_loose = loose;
  for (uint64_t g = 0; g < m_niv.getsize(); ++g) m_niv[g] = (int)std::clamp<int64_t>(budgets[g], INT_MIN, INT_MAX);
}

int t_troncwork::groupsof(int i, int* g) const {
  const int f = (*m_flags)[i];
  if (f < 0) return 0;
  switch (m_complexity) {
    case etronccomplex_single: g[0] = 0; return 1;
    case etronccomplex_nodep: g[0] = f; return 1;
    default:
      for (int k = 1; k <= m_pos[f]; ++k) g[k - 1] = m_pos[f + k];
      return m_pos[f];
  }
}

static bool group_has(const troncature* g, const t_variable* v) {
  for (const list_variable* l = g->variables; l; l = l->next)
    if (l->variable == v) return true;
  return false;
}

// The list must hold at least one group. Only the flags of listed variables are written, so the
// caller must have set the others to -1, which is read as "outside the truncation".
void t_troncwork::init(const troncature* t, t_basicvector<int>& flags) {
  m_flags = &flags;
  m_complexity = etronccomplex_single;
  int memberships = 0, groups = 0;
  for (const troncature* g = t; g; g = g->next, ++groups)
    for (const list_variable* l = g->variables; l; l = l->next) {
      // Counted even once the complex layout is settled, because the size of m_pos depends on the
      // full total.
      ++memberships;
      if (m_complexity != etronccomplex_complex)
        for (const troncature* h = g->next; h; h = h->next)
          if (group_has(h, l->variable)) m_complexity = etronccomplex_complex;
    }
  if (m_complexity == etronccomplex_single && groups > 1) m_complexity = etronccomplex_nodep;
  m_shared.resize(groups);
  {
    int j = 0;
    // Two list entries are enough to know that the group is shared.
    for (const troncature* g = t; g; g = g->next, ++j) m_shared[j] = g->variables && g->variables->next;
  }
  switch (m_complexity) {
    case etronccomplex_single:
      m_niv.resize(1);
      m_niv[0] = t->degmax;
      m_pos.resize(0);
      for (const list_variable* l = t->variables; l; l = l->next) flags[l->variable->getcctxindex()] = 0;
      break;
    case etronccomplex_nodep: {
      m_niv.resize(groups);
      m_pos.resize(0);
      int j = 0;
      for (const troncature* g = t; g; g = g->next, ++j) {
        m_niv[j] = g->degmax;
        for (const list_variable* l = g->variables; l; l = l->next) flags[l->variable->getcctxindex()] = j;
      }
      break;
    }
    case etronccomplex_complex: {
      m_niv.resize(groups);
      // Each distinct variable takes one count plus one entry per group, so the total is
      // memberships plus distinct variables, at most twice the memberships.
      m_pos.resize(2 * memberships);
      for (uint64_t i = 0; i < m_pos.getsize(); ++i) m_pos[i] = 0;
      // Here -1 means "not placed yet"; the pass below relies on it to give a variable its entry
      // only at the first group that lists it.
      for (const troncature* g = t; g; g = g->next)
        for (const list_variable* l = g->variables; l; l = l->next) flags[l->variable->getcctxindex()] = -1;
      // Each entry of m_pos is a count followed by that many group numbers, and the flag is the
      // offset of the count. For groups {x,y} and {x,z}: x gets 2,0,1 at offset 0, y gets 1,0 at
      // offset 3, z gets 1,1 at offset 5.
      int j = 0, k = 0;
      for (const troncature* g = t; g; g = g->next, ++k) {
        m_niv[k] = g->degmax;
        for (const list_variable* l = g->variables; l; l = l->next) {
          int& f = flags[l->variable->getcctxindex()];
          if (f != -1) continue;
          int n = 1;
          m_pos[j + 1] = k;
          int kk = k + 1;
          for (const troncature* h = g->next; h; h = h->next, ++kk)
            if (group_has(h, l->variable)) m_pos[j + 1 + n++] = kk;
          m_pos[j] = n;
          f = j;
          j += n + 1;
        }
      }
      break;
    }
    default: zlk_iceerror(1017, "t_troncwork::init", (int)m_complexity);
  }
}

// v must belong to the truncation, since its flag is used as an index without a test. In the
// complex layout the tightest group decides: budgets 5 and 3 give 3.
int t_troncwork::getnivh(const t_variable* v) const {
  const int f = (*m_flags)[v->getcctxindex()];
  switch (m_complexity) {
    case etronccomplex_single: return m_niv[0];
    case etronccomplex_nodep: return m_niv[f];
    case etronccomplex_complex: {
      int b = INT_MAX;
      for (int i = 1; i <= m_pos[f]; ++i) b = std::min(b, m_niv[m_pos[f + i]]);
      return b;
    }
    default: zlk_iceerror(1017, "t_troncwork::getnivh", (int)m_complexity);
  }
}

bool t_troncwork::sharesgroup(const t_variable* v) const {
  const int f = (*m_flags)[v->getcctxindex()];
  if (f < 0) return false;
  switch (m_complexity) {
    case etronccomplex_single: return m_shared[0];
    case etronccomplex_nodep: return m_shared[f];
    default:
      for (int i = 1; i <= m_pos[f]; ++i)
        if (m_shared[m_pos[f + i]]) return true;
      return false;
  }
}

void t_troncwork::debug(FILE* f) const {
  fprintf(f, "t_troncwork(this=%pp", (const void*)this);
  switch (m_complexity) {
    case etronccomplex_nodep:
      fprintf(f, "etronccomplex_nodep,nivh=[");
      for (uint64_t i = 0; i < m_niv.getsize(); ++i) fprintf(f, "%d ", m_niv[i]);
      break;
    case etronccomplex_complex:
      fprintf(f, "etronccomplex_complex,nivh=[");
      for (uint64_t i = 0; i < m_niv.getsize(); ++i) fprintf(f, "%d ", m_niv[i]);
      fprintf(f, "], pos=[");
      for (uint64_t i = 0; i < m_pos.getsize(); ++i) fprintf(f, "%d ", m_pos[i]);
      break;
    case etronccomplex_single: fprintf(f, "etronccomplex_single,nivh=[%d", m_niv[0]); break;
    default: zlk_iceerror(1017, "t_troncwork::debug", (int)m_complexity);
  }
  fprintf(f, "], var={");
  for (uint64_t i = 0; i < m_flags->getsize(); ++i)
    if ((*m_flags)[i] != -1) fprintf(f, "{%d, loc=%d} ", (int)i, (*m_flags)[i]);
  fprintf(f, "})");
}

// buf must hold getworksize() bytes: the budgets come first and the positions directly after them.
// A first level starts parallel, until setsequential() is called.
t_troncworkstack::t_troncworkstack(const t_troncwork* w, int* buf)
    : m_work(w),
      m_niv(buf),
      m_nniv((int32_t)w->getsizeniv()),
      m_pos(buf + w->getsizeniv()),
      m_npos((int32_t)w->getsizepos()),
      m_worksize(w->getworksize()),
      m_selected(0),
      m_complexity(w->getcomplexity()),
      m_parallel(true) {
  memcpy(m_niv, w->getniv(), sizeof(int) * m_nniv);
  if (m_npos) memcpy(m_pos, w->getpos(), sizeof(int) * m_npos);
}

// The delegated copy takes the parent's pointers, selected variable and parallel state. Under a
// sequential parent buf is not used and may be null. Otherwise one memcpy moves budgets and
// positions together, which works because they are contiguous.
t_troncworkstack::t_troncworkstack(const t_troncworkstack* p, int* buf) : t_troncworkstack(*p) {
  if (p->m_parallel) {
    m_niv = buf;
    m_pos = buf + m_nniv;
    memcpy(buf, p->m_niv, m_worksize);
  }
}

int t_troncworkstack::nivh_at(int s) const {
  switch (m_complexity) {
    case etronccomplex_single: return m_niv[0];
    case etronccomplex_nodep: return m_niv[s];
    case etronccomplex_complex: {
      int b = INT_MAX;
      for (int i = 1; i <= m_pos[s]; ++i) b = std::min(b, m_niv[m_pos[s + i]]);
      return b;
    }
    default: zlk_iceerror(1017, "t_troncworkstack::getnivh", (int)m_complexity);
  }
}

int t_troncworkstack::getnivh() const { return nivh_at(m_selected); }

int t_troncworkstack::getnivh(const t_variable* v) const {
  return nivh_at((*m_work->getflagtrvector())[v->getcctxindex()]);
}

// Has to run before updatetr() and getnivh() without argument, as both act on the variable
// selected here. budget receives what v may still take at this level.
void t_troncworkstack::prepare_updatetr(const t_variable* v, int& budget) {
  switch (m_complexity) {
    case etronccomplex_single: m_selected = 0; break;
    case etronccomplex_nodep:
    case etronccomplex_complex: m_selected = (*m_work->getflagtrvector())[v->getcctxindex()]; break;
    default: zlk_iceerror(1017, "t_troncworkstack::prepare_updatetr", (int)m_complexity);
  }
  budget = getnivh();
}

// delta is added to the budgets: taking v^d passes -d, and giving it back passes +d.
void t_troncworkstack::updatetr_complex(int64_t delta) {
  const int s = m_selected;
  for (int i = 1; i <= m_pos[s]; ++i) spend(m_niv[m_pos[s + i]], delta);
}

// The sign is turned back so that the message shows the degree rather than the budget change. An
// error already pending is left as it is, so repeated overflows report once.
void t_troncworkstack::budget_overflow(int64_t delta) {
  if (!zlk_errorflag()) zlk_runerror(975, (long long)-delta);
}

t_tronccell::t_tronccell(t_cctx* ctx, const t_variable* x, int64_t d) : m_ctx(ctx) {
  const t_troncwork* w = ctx->getTroncwork();
  // When x has no companion in its groups, its budget cannot affect the coefficient below x^d, so
  // the cost of a new context is avoided.
  if (d == 0 || !w || !ctx->isTruncatedVariable(x) || !w->sharesgroup(x)) return;
  m_own = new t_cctx;
  // The copy comes first, so that the reduced truncation then replaces the one taken over from
  // ctx.
  m_own->pushandcopyLocalCctx(ctx);
  m_own->setTroncwork(new t_troncwork(w, x, d));
  m_ctx = m_own;
}

t_tronccell::~t_tronccell() {
  if (!m_own) return;
  // Popped before it is deleted, because it is still the thread's current context at this point.
  m_own->popLocalCctx();
  delete m_own;
}

// Membership is tested before getnivh, which needs a truncated variable. A degree equal to the
// budget is kept: with budget 5, d = 5 gives false and d = 6 gives true.
bool zlk_tronc_pastbudget(t_cctx* ctx, const t_variable* v, int64_t d) {
  const t_troncwork* w = ctx->getTroncwork();
  return w && ctx->isTruncatedVariable(v) && d > w->getnivh(v);
}

coef zlk_tronc_keep(t_cctx* ctx, coef c) {
  // Zero is tested before the record is read, since a coefficient emptied by movecoef() has only
  // its flag reset.
  if (!ctx->getTroncwork() || c.flag == BH_ZERO || coef_rec(c).idflag == IDF_CONSTANTE) return c;
  // The product by 1 leaves the value alone but runs the truncated kernel, which drops the terms
  // past the budgets.
  return zlk_mulcoef(ctx, c, 0, *ctx->get1(), 1);
}

// Supplies the context code with functions to build a t_troncwork, query its budget and destroy
// it; delete matches the new in the builder.
void troncwork_register() {
  t_owned_ops<t_troncwork>::destroy = [](t_troncwork* p) { delete p; };
  zlk_cctx_settroncworkbuilder([](const troncature* t, t_basicvector<int>* flags) { return new t_troncwork(t, flags); },
                               [](const t_troncwork* w, const t_variable* v) { return w->getnivh(v); });
}
