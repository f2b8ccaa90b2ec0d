// The compiled evaluator of one series: the series is walked once into Horner
// nodes over a stack of cells (a numerical vector of a chosen kind, one
// element per stored coefficient) and a table of the distinct powers of the
// variables, so that it can then be evaluated at many points cheaply.
//
// Compilation walks the series twice through the coefficient table: the slot
// poleval_init counts, poleval_fill writes. Evaluation runs the kernel of the
// stack's vector kind (the numeric layer's single-point kernel), reached with
// the vectors themselves through the hooks that layer registers at start-up.
#pragma once
#include <cstdint>
#include "coef/coef_numtypes.h"
#include "runtime/records/records.h"
#include "runtime/containers/containers.h"
#include "series/eval/eval.h"

class t_cctx;
class t_idcommon;
class t_vecnum;
class t_polevalsingle;
class HomogFastEval;
class t_variable;
struct list_variable;

// One Horner step: the cells begin..end (inclusive) hold the coefficients of
// one polynomial, the highest stored degree at begin; result is the cell that
// receives its value.
struct t_polevalnode {
  int32_t m_begin, m_end, m_result;
  void set(int32_t b, int32_t e, int32_t r) {
    m_begin = b;
    m_end = e;
    m_result = r;
  }
  int32_t begin() const { return m_begin; }
  int32_t end() const { return m_end; }
  int32_t result() const { return m_result; }
};

// What the evaluator needs of the numerical vectors, which live in a higher
// layer: registered by that layer's start-up.
struct t_poleval_vecnum_hooks {
  // A new unnamed vector of the kind with n zero elements; null when the kind
  // has no vectors (a run-time error has then been reported).
  t_vecnum* (*create)(short kind, uint32_t n);
  void (*release)(t_vecnum* v);
  // Element i (0-based) set from a number, converted to the element type.
  void (*setcoef)(t_vecnum* v, uint64_t i, const coef& c);
  coef (*getcoef)(const t_vecnum* v, uint64_t i);
  // The single-point kernel of the stack's kind, at the point.
  bool (*evalsingle)(t_cctx* ctx, t_polevalsingle* e, const t_vecnum* point);
  short (*kind)(const t_vecnum* v);
};
void zlk_poleval_register_vecnum(const t_poleval_vecnum_hooks& h);
const t_poleval_vecnum_hooks& zlk_poleval_vecnum();

// The block coefficients (kinds 5, 6, 16) evaluated to a machine number at
// the point of the block evaluator.
typedef numeric (*t_poleval_blockeval)(HomogFastEval* hfe, const coef* leaf);
void zlk_poleval_register_blockeval(t_poleval_blockeval f);

class t_polevalsingle {
 public:
  t_polevalsingle() {}
  virtual ~t_polevalsingle();
  t_polevalsingle(const t_polevalsingle&) = delete;
  t_polevalsingle& operator=(const t_polevalsingle&) = delete;

  // Compiles the series s (a t_serie) over the count variables of list, or
  // over its own variables when count < 0; the stack and power vectors are of
  // the vector kind. False when a coefficient kind has no compile passes or
  // the vectors cannot be made (an error has been reported).
  virtual bool Vinit(t_cctx* ctx, t_idcommon* s, short kind, const list_variable* list, int count);
  virtual void Vexit() {}
  // The block leaves, then the nodes at the point (n elements).
  virtual void Veval(t_cctx* ctx, HomogFastEval* hfe, const t_vecnum* point);
  // Cell 0 as a new coefficient.
  virtual coef Vgeteval(t_cctx* ctx);

  // The same, with a coefficient rather than a series: the compile step of Vinit.
  bool compile(t_cctx* ctx, const coef* c, short kind, const list_variable* list, int count);

  // ---- compile operations of the per-kind passes ----
  void setcountvar(int n);
  void increasenodes(int level) { m_nodecount[level] += 1; }
  void increasestack(int count) { m_stacksize += (uint64_t)count; }
  void insertvarexp(int level, int exponent);
  void setdense() { m_dense = 1; }
  void increaseleafhomog() { m_nbleafhomog += 1; }
  bool allocatestack(short kind);
  uint64_t addnode(int level, int count);
  void setpuissloc(uint64_t cell, int level, int exponent);
  void pushresultloc(uint64_t cell) { m_resultloc[m_resultdepth++] = cell; }
  void popresultloc() { --m_resultdepth; }
  uint64_t getresultloc() const { return m_resultloc[m_resultdepth - 1]; }
  void addstackvalue(const coef* c);
  void addleafhomog(const coef* c);

  // ---- what the kernels read ----
  int getnbvar() const { return m_nbvar; }
  uint64_t getnbnodes() const { return m_nbnodes; }
  bool isdense() const { return m_dense == 1; }
  // l is a 1-based level number.
  bool gethavenodes(int l) const { return m_firstnode[l - 1] < m_firstnode[l]; }
  uint64_t getnodes_begin(int l) const { return m_firstnode[l - 1]; }
  uint64_t getnodes_end(int l) const { return m_firstnode[l] - 1; }
  const t_polevalnode& getnode(uint64_t i) const { return m_nodes[i]; }
  const t_basicvector2<int>& getpuisspres() const { return m_puisspres; }
  const t_basicvector2<int>& getpuissvar() const { return m_puissvar; }
  const t_basicvector2<int>& getpuissloc() const { return m_puissloc; }
  uint64_t getstacksize() const { return m_stacksize; }
  uint64_t getnbleafhomog() const { return m_nbleafhomog; }
  int getleafloc(uint64_t i) const { return m_leafloc[i]; }
  t_vecnum& getvstack() { return *m_stack; }
  t_vecnum& getvpuissval() { return *m_puissval; }
  t_vecnum* getpstack() { return m_stack; }
  t_vecnum* getppuissval() { return m_puissval; }
  // The two vectors typed as their class V (a class of the numeric layer).
  template <class V>
  V& getstack() {
    return *static_cast<V*>(m_stack);
  }
  template <class V>
  V& getpuissval() {
    return *static_cast<V*>(m_puissval);
  }

 private:
  t_basicvector2<t_polevalnode> m_nodes;
  uint64_t m_nbnodes = 0;
  t_basicvector2<int> m_puisspres;
  t_basicvector2<int> m_puissvar;
  t_basicvector2<int> m_puissloc;
  t_vecnum* m_stack = nullptr;
  t_vecnum* m_puissval = nullptr;
  t_basicvector<uint64_t> m_nodecount;
  t_basicvector<uint64_t> m_firstnode;
  int32_t m_nbvar = 0;
  uint64_t m_stacksize = 0;
  uint64_t m_nbleafhomog = 0;
  t_basicvector<const coef*> m_leafhomog;
  t_basicvector2<int> m_leafloc;
  uint64_t m_nextcell = 1;
  t_basicvector<uint64_t> m_nextnode;
  t_basicvector<uint64_t> m_resultloc;
  int32_t m_resultdepth = 0;
  int32_t m_dense = 0;
  uint64_t m_leaffill = 0;
  // The end cell of the node made last: in dense mode the only cell a
  // container may bind to a power.
  uint64_t m_lastend = 0;

  void releasevectors();
};

// The level of the container's variable v, walking list from the node given
// at the given level; the list node found is stored in *at. Internal error
// 1000 naming the pass when v is not in the list: the callers give lists that
// hold every variable of the series.
int poleval_ownlevel(const list_variable*& at, int level, const t_variable* v, const char* pass);


// Leaf handlers: numbers compile to their value, block coefficients to a leaf
// evaluated at each point.
bool coefnum_init(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
bool coefnum_fill(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
bool coefbh_init(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
bool coefbh_fill(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
// The passes of the recursive series polynomials, sparse (kind 1) and dense (4).
// A sparse node steps from one stored degree to the next by the power of the
// gap (from 0 for the lowest). Two exponents lie up to 2^32 - 1 apart, past a
// power's 32-bit exponent: such a gap is cut into steps of at most 2^31 - 1,
// every one but the last a cell of value zero.
struct t_polevalgap {
  int64_t gap;
  int count() const { return gap > INT32_MAX ? (int)((gap + INT32_MAX - 1) / INT32_MAX) : 1; }
  int step(int k) const { return k + 1 < count() ? INT32_MAX : (int)(gap - (int64_t)k * INT32_MAX); }
};
// The cells of the gap g before a stored degree: every step bound in the
// first pass, the zero cells filled in the second (cell moves down by each).
void poleval_initgap(t_polevalsingle* e, int level, t_polevalgap g);
bool poleval_fillgap(t_cctx* ctx, list_variable const* l, int level, t_polevalsingle* e, t_polevalgap g,
                     uint64_t& cell);
bool polynome_poleval_init(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
bool polynome_poleval_fill(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
bool polplein_poleval_init(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);
bool polplein_poleval_fill(t_cctx*, coef const*, list_variable const*, int, t_polevalsingle*);

// A coefficient through the poleval_init or poleval_fill slot of its kind.
bool poleval_initcoef(t_cctx* ctx, const coef* c, const list_variable* l, int level, t_polevalsingle* e);
bool poleval_fillcoef(t_cctx* ctx, const coef* c, const list_variable* l, int level, t_polevalsingle* e);
// The coefficient c of a container compiled into its cell of the container's node.
bool poleval_fillcell(t_cctx* ctx, const coef* c, const list_variable* l, int level, t_polevalsingle* e,
                      uint64_t cell);
