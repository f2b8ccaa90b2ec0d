// The compiled evaluator of one series, its leaf handlers and the passes of
// the recursive series polynomials.
#include "polynomials/poleval.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "runtime/containers/containers.h"
#include "polynomials/polynomials_startup.h"
#include "runtime/errors/errors.h"
#include "series/recpoly/recpoly.h"
#include "series/values/values.h"

namespace {

// Until the numeric layer registers its vectors, and for a kind it does not
// serve, evaluation is a run-time error naming the operation.
t_vecnum* nohook_create(short, uint32_t) {
  // The null returned here makes allocatestack fail, so compile and Vinit return false before the
  // fill pass writes to a vector.
  zlk_runerror(473, "t_polevalsingle::allocatestack");
  return nullptr;
}
void nohook_release(t_vecnum*) {}
void nohook_setcoef(t_vecnum*, uint64_t, const coef&) {}
coef nohook_getcoef(const t_vecnum*, uint64_t) { return coef_zero(); }
bool nohook_evalsingle(t_cctx*, t_polevalsingle*, const t_vecnum*) { return false; }
short nohook_kind(const t_vecnum*) { return 0; }
// Starting from a complete table means no call goes through a null pointer before registration.
t_poleval_vecnum_hooks g_hooks = {nohook_create, nohook_release, nohook_setcoef,
                                  nohook_getcoef, nohook_evalsingle, nohook_kind};

numeric noblockeval(HomogFastEval*, const coef*) {
  zlk_runerror(473, "evalcoef_num_polh");
  numeric r{};
  r.kind = 2;
  return r;
}
t_poleval_blockeval g_blockeval = noblockeval;

}  // namespace

// The table is copied whole, so the caller's structure need not outlive the call.
void zlk_poleval_register_vecnum(const t_poleval_vecnum_hooks& h) { g_hooks = h; }
const t_poleval_vecnum_hooks& zlk_poleval_vecnum() { return g_hooks; }
// A null argument restores the fallback, which spares Veval a test before its call.
void zlk_poleval_register_blockeval(t_poleval_blockeval f) { g_blockeval = f ? f : noblockeval; }

// ---- life cycle ----

t_polevalsingle::~t_polevalsingle() { releasevectors(); }

// The pointers are cleared so that a later failure in allocatestack cannot lead the destructor to
// release the same vector twice.
void t_polevalsingle::releasevectors() {
  if (m_puissval) g_hooks.release(m_puissval);
  if (m_stack) g_hooks.release(m_stack);
  m_puissval = nullptr;
  m_stack = nullptr;
}

bool t_polevalsingle::Vinit(t_cctx* ctx, t_idcommon* s, short kind, const list_variable* list, int count) {
  const t_serie* ser = static_cast<const t_serie*>(s);
  // A negative count replaces the caller's list as well, since list and count must describe the
  // same variables.
  if (count < 0) {
    count = ser->getcountvar();
    list = ser->getdescripteur()->getlistvar_const();
  }
  return compile(ctx, ser->getpcoef(), kind, list, count);
}

bool t_polevalsingle::compile(t_cctx* ctx, const coef* c, short kind, const list_variable* list, int count) {
  // The order is fixed: the first pass sizes everything, allocatestack turns the counts into
  // storage, and the second pass writes into it. Both passes must see the same unchanged
  // coefficient.
  setcountvar(count);
  if (!poleval_initcoef(ctx, c, list, 0, this)) return false;
  // Only after the first pass is it known whether a dense container occurred. Dense nodes bind
  // just their lowest degree, so exponent 1 of every variable, the step between consecutive
  // degrees, is added here, before allocatestack sizes the power vector from the table.
  if (m_dense)
    for (int k = 0; k < count; ++k) insertvarexp(k, 1);
  if (!allocatestack(kind)) return false;
  return poleval_fillcoef(ctx, c, list, 0, this);
}

void t_polevalsingle::Veval(t_cctx* ctx, HomogFastEval* hfe, const t_vecnum* point) {
  // The block leaves first: a series made of a block alone has no level,
  // and its value is that leaf's.
  for (uint64_t i = 0; i < m_leaffill; ++i) {
    // Block values depend on the point and are recomputed at each evaluation, while numbers were
    // stored once by the fill pass. They must be in their cells before the nodes that use them
    // run.
    coef c = i_numeric_2_coef(g_blockeval(hfe, m_leafhomog[i]));
    g_hooks.setcoef(m_stack, (uint64_t)m_leafloc[i], c);
    annulcoef(&c);
  }
  if (m_nbvar <= 0) return;
  g_hooks.evalsingle(ctx, this, point);
}

coef t_polevalsingle::Vgeteval(t_cctx*) { return m_stack ? g_hooks.getcoef(m_stack, 0) : coef_zero(); }

// ---- compile operations ----

void t_polevalsingle::setcountvar(int n) {
  m_nbvar = n;
  m_stacksize = 0;
  const uint64_t u = n > 0 ? (uint64_t)n : 0;
  m_nodecount.resize(u);
  for (uint64_t k = 0; k < u; ++k) m_nodecount[k] = 0;
  // One entry more than there are levels, so that the nodes of a level always end where the next
  // entry begins.
  m_firstnode.resize(u + 1);
  for (uint64_t k = 0; k <= u; ++k) m_firstnode[k] = 0;
  // Cell 0 is kept for the value of the whole series, so containers take their cells from 1 on.
  m_nextcell = 1;
  m_nextnode.resize(u);
  // The top entry names the cell that receives what is being compiled, at first cell 0. Each
  // nested container adds one entry, and a series nests at most one container per variable.
  m_resultloc.resize(u + 2);
  m_resultloc[0] = 0;
  m_resultloc[1] = 0;
  m_resultdepth = 2;
  m_leaffill = 0;
  m_nbleafhomog = 0;
}

void t_polevalsingle::insertvarexp(int level, int exponent) {
  // Each pair of level and exponent is stored once, so terms with equal gaps in the same variable
  // share one computed power. The index found in this table is what setpuissloc later records.
  const uint64_t n = m_puisspres.getsize();
  for (uint64_t i = 0; i < n; ++i)
    if (m_puisspres[i] == exponent && m_puissvar[i] == level) return;
  m_puisspres.increasesize(n + 1);
  m_puissvar.increasesize(n + 1);
  m_puisspres[n] = exponent;
  m_puissvar[n] = level;
}

bool t_polevalsingle::allocatestack(short kind) {
  if (m_nbleafhomog > 0) {
    m_leafhomog.resize(m_nbleafhomog);
    m_leafloc.resize(m_nbleafhomog);
    if (m_stacksize == 0) m_stacksize = 1;
  }
  const uint64_t n = m_nbvar > 0 ? (uint64_t)m_nbvar : 0;
  // Running sums give each level a contiguous block of nodes. Node counts 1, 3, 2 give first nodes
  // 0, 1, 4 and a total of 6; m_nextnode then starts at 0, 1, 4 and advances as addnode fills each
  // block.
  for (uint64_t k = 1; k <= n; ++k) m_firstnode[k] = m_firstnode[k - 1] + m_nodecount[k - 1];
  m_nbnodes = m_firstnode[n];
  for (uint64_t k = 0; k < n; ++k) m_nextnode[k] = m_firstnode[k];
  // A repeated compile gives up the earlier vectors before making new ones.
  releasevectors();
  // counts are 32-bit in the vectors: a larger series cannot be compiled
  if (m_stacksize + 1 > UINT32_MAX || m_puisspres.getsize() > UINT32_MAX) {
    zlk_runerror(375, (long long)(m_stacksize + 1));
    return false;
  }
  m_puissval = g_hooks.create(kind, (uint32_t)m_puisspres.getsize());
  if (!m_puissval) return false;
  m_stack = g_hooks.create(kind, (uint32_t)(m_stacksize + 1));
  if (!m_stack) return false;
  m_puissloc.resize(m_stacksize + 1);
  for (uint64_t i = 0; i <= m_stacksize; ++i) m_puissloc[i] = 0;
  m_nodes.resize(m_nbnodes);
  return true;
}

// Takes the next node of the level and count consecutive cells, and returns the first of them. A
// first container of 3 cells gets cells 1 to 3 with its result in cell 0; the container made next
// starts at cell 4.
uint64_t t_polevalsingle::addnode(int level, int count) {
  const uint64_t i = m_nextnode[level]++;
  const uint64_t first = m_nextcell;
  m_nodes[i].set((int32_t)first, (int32_t)(first + count - 1), (int32_t)getresultloc());
  m_nextcell += (uint64_t)count;
  m_lastend = first + count - 1;
  return first;
}

void t_polevalsingle::setpuissloc(uint64_t cell, int level, int exponent) {
  // Dense mode runs every node by the dense rule, which reads the power of
  // the end cell only: a sparse container of two or more terms among dense
  // ones would be evaluated as if its degrees were consecutive.
  if (m_dense && cell != m_lastend) zlk_iceerror(1000, "t_polevalsingle::setpuissloc", "dense and sparse polynomials");
  // The pair was entered by the first pass, so the search finds it as long as both passes derive
  // the same exponents.
  const uint64_t n = m_puisspres.getsize();
  for (uint64_t i = 0; i < n; ++i)
    if (m_puisspres[i] == exponent && m_puissvar[i] == level) {
      m_puissloc[cell] = (int)i;
      return;
    }
}

void t_polevalsingle::addstackvalue(const coef* c) { g_hooks.setcoef(m_stack, getresultloc(), *c); }

void t_polevalsingle::addleafhomog(const coef* c) {
  // Only the address of the block is kept, so the series must stay alive and unmoved for as long
  // as the evaluator is used. The arrays hold exactly the number of blocks counted in the first
  // pass.
  m_leafloc[m_leaffill] = (int)getresultloc();
  m_leafhomog[m_leaffill] = c;
  m_leaffill += 1;
}

// ---- helpers of the passes ----

int poleval_ownlevel(const list_variable*& at, int level, const t_variable* v, const char* pass) {
  // The walk only goes forward, so a nested variable must come later in the list than its
  // container's. For the list x, y, z entered at x with level 0, z gives level 2 and leaves at on
  // z.
  while (at && at->variable != v) {
    at = at->next;
    ++level;
  }
  if (!at) zlk_iceerror(1000, pass, "variable outside the list");
  return level;
}

bool poleval_initcoef(t_cctx* ctx, const coef* c, const list_variable* l, int level, t_polevalsingle* e) {
  return coef_rec(*c).poleval_init(ctx, c, l, level, e);
}
bool poleval_fillcoef(t_cctx* ctx, const coef* c, const list_variable* l, int level, t_polevalsingle* e) {
  return coef_rec(*c).poleval_fill(ctx, c, l, level, e);
}
bool poleval_fillcell(t_cctx* ctx, const coef* c, const list_variable* l, int level, t_polevalsingle* e,
                      uint64_t cell) {
  // While the cell is on top, a number is written straight into it, a block records it as its
  // place, and a nested container makes it its node's result. It is popped on failure too, which
  // keeps pushes and pops paired.
  e->pushresultloc(cell);
  const bool ok = poleval_fillcoef(ctx, c, l, level, e);
  e->popresultloc();
  return ok;
}

// ---- leaves ----

bool coefnum_init(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*) { return true; }
// The first pass counts nothing for a number, because its cell was already counted by its
// container, or is cell 0 when it stands alone.
bool coefnum_fill(t_cctx*, coef const* c, list_variable const*, int, t_polevalsingle* e) {
  e->addstackvalue(c);
  return true;
}
bool coefbh_init(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle* e) {
  e->increaseleafhomog();
  return true;
}
bool coefbh_fill(t_cctx*, coef const* c, list_variable const*, int, t_polevalsingle* e) {
  e->addleafhomog(c);
  return true;
}

// ---- recursive series polynomials ----
// Their coefficients are of any kind, so both passes visit them.

void poleval_initgap(t_polevalsingle* e, int level, t_polevalgap g) {
  // One cell is counted per step, including the one for the term itself. A gap of 3000000000 gives
  // two steps, 2147483647 and 852516353, hence two cells.
  for (int k = 0, n = g.count(); k < n; ++k) {
    e->insertvarexp(level, g.step(k));
    e->increasestack(1);
  }
}
bool poleval_fillgap(t_cctx* ctx, list_variable const* l, int level, t_polevalsingle* e, t_polevalgap g,
                     uint64_t& cell) {
  const coef zero = coef_zero();
  // The loop leaves out the last step: that one is bound below to the cell where the caller then
  // stores the term's own coefficient, and cell is left pointing there.
  for (int k = 0, n = g.count(); k + 1 < n; ++k, --cell) {
    e->setpuissloc(cell, level, g.step(k));
    if (!poleval_fillcell(ctx, &zero, l, level, e, cell)) return false;
  }
  e->setpuissloc(cell, level, g.step(g.count() - 1));
  return true;
}

bool polynome_poleval_init(t_cctx* ctx, coef const* c, list_variable const* l, int level, t_polevalsingle* e) {
  const polynome& p = coef2poly(*c);
  // Both l and level move to the container's own variable, so the coefficients below start their
  // search from there.
  level = poleval_ownlevel(l, level, p.getvar(), "polynome_poleval_init");
  e->increasenodes(level);
  int prev = 0;
  for (const terme* t = p.getrootterm(); t; t = t->next) {
    poleval_initgap(e, level, {(int64_t)t->deg - prev});
    prev = t->deg;
    if (!poleval_initcoef(ctx, &t->c, l, level, e)) return false;
  }
  return true;
}

bool polynome_poleval_fill(t_cctx* ctx, coef const* c, list_variable const* l, int level, t_polevalsingle* e) {
  const polynome& p = coef2poly(*c);
  // The cells are counted again because addnode must reserve them all as one run before nested
  // containers take theirs. The total has to match what poleval_initgap counted.
  int count = 0, prev = 0;
  for (const terme* t = p.getrootterm(); t; t = t->next)
    count += t_polevalgap{(int64_t)t->deg - prev}.count(), prev = t->deg;
  level = poleval_ownlevel(l, level, p.getvar(), "polynome_poleval_fill");
  const uint64_t first = e->addnode(level, count);
  // Terms come by rising degree and fill the node from its end downwards. Degrees 1, 3, 7 bind the
  // powers 1, 2, 4 to the cells from the end to the beginning, which gives ((c7 x^4 + c3) x^2 +
  // c1) x.
  uint64_t cell = first + count - 1;
  prev = 0;
  for (const terme* t = p.getrootterm(); t; t = t->next, --cell) {
    if (!poleval_fillgap(ctx, l, level, e, {(int64_t)t->deg - prev}, cell)) return false;
    prev = t->deg;
    if (!poleval_fillcell(ctx, &t->c, l, level, e, cell)) return false;
  }
  return true;
}

bool polplein_poleval_init(t_cctx* ctx, coef const* c, list_variable const* l, int level, t_polevalsingle* e) {
  const polplein& p = coef2polp(*c);
  e->setdense();
  level = poleval_ownlevel(l, level, p.getvar(), "polplein_poleval_init");
  e->increasenodes(level);
  // The lowest degree is the sole power a dense node binds itself. Degrees 2 to 4 take three cells
  // and evaluate as ((c4 x + c3) x + c2) x^2.
  e->insertvarexp(level, p.getdegreemin());
  e->increasestack(p.getlen());
  for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax()))
    if (!poleval_initcoef(ctx, p.getcoef(d), l, level, e)) return false;
  return true;
}

bool polplein_poleval_fill(t_cctx* ctx, coef const* c, list_variable const* l, int level, t_polevalsingle* e) {
  const polplein& p = coef2polp(*c);
  const int len = p.getlen();
  level = poleval_ownlevel(l, level, p.getvar(), "polplein_poleval_fill");
  const uint64_t first = e->addnode(level, len);
  uint64_t cell = first + len - 1;
  // This must precede the filling of the coefficients: a nested container would move m_lastend to
  // its own end, and setpuissloc would then report an internal error.
  e->setpuissloc(cell, level, p.getdegreemin());
  for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax())) {
    if (!poleval_fillcell(ctx, p.getcoef(d), l, level, e, cell)) return false;
    --cell;
  }
  return true;
}

// The numbers, the zero kind, the blocks and kinds 1 and 4.
void poleval_vtable_init() {
  // block leaves take their value from the block evaluator's tables
  zlk_poleval_register_blockeval([](HomogFastEval* e, const coef* c) { return evalcoef_num_polh(e, c, nullptr); });
  const int* numbers;
  const int count = coef_vtable_numberkinds(&numbers);
  for (int i = 0; i < count; ++i) {
    g_zlk_coef_vtable[numbers[i]].poleval_init = coefnum_init;
    g_zlk_coef_vtable[numbers[i]].poleval_fill = coefnum_fill;
  }
  // The zero kind is set apart from the number kinds but needs the same handlers, so that a zero
  // coefficient in a container still has its cell written.
  g_zlk_coef_vtable[BH_ZERO].poleval_init = coefnum_init;
  g_zlk_coef_vtable[BH_ZERO].poleval_fill = coefnum_fill;
  for (int k : {(int)BH_HOMOG, (int)BH_HDAL, (int)BH_FOURIER}) {
    g_zlk_coef_vtable[k].poleval_init = coefbh_init;
    g_zlk_coef_vtable[k].poleval_fill = coefbh_fill;
  }
  g_zlk_coef_vtable[BH_POLY].poleval_init = polynome_poleval_init;
  g_zlk_coef_vtable[BH_POLY].poleval_fill = polynome_poleval_fill;
  g_zlk_coef_vtable[BH_POLP].poleval_init = polplein_poleval_init;
  g_zlk_coef_vtable[BH_POLP].poleval_fill = polplein_poleval_fill;
}
