// The array value: dimension records, the element block, its life cycle,
// element services, shape queries and the registration of type flag 7.
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_ops.h"
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include "coef/coef_reptypes.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "language/interp/arbreid.h"
#include "language/interp/tree_control.h"
#include "numbers/mp/mp.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

// ---- dimension records ----

list_dim_tab* cree_dim_tab(int32_t first, int32_t last, int32_t step, list_dim_tab* next) {
  auto* d = static_cast<list_dim_tab*>(zlk_malloc(sizeof(list_dim_tab), "SYSCHECKMALLOC"));
  d->next = next;
  d->first = first;
  d->last = last;
  d->step = step;
  d->count = (uint64_t)(((int64_t)last - first) / step + 1);
  return d;
}

list_dim_tab* copy_dim_tab(const list_dim_tab* d) {
  list_dim_tab* head = nullptr;
  list_dim_tab** link = &head;
  try {
    for (; d; d = d->next) {
      *link = cree_dim_tab(d->first, d->last, d->step, nullptr);
      link = &(*link)->next;
    }
  } catch (...) {
    delete_dim_tab(head);  // memory refused (error 436): the records made so far
    throw;
  }
  return head;
}

void delete_dim_tab(list_dim_tab* d) {
  while (d) {
    list_dim_tab* n = d->next;
    free(d);
    d = n;
  }
}

int dim_tab_check(int32_t index, const list_dim_tab* d) {
  if (index > d->last || index < d->first) {
    zlk_runerror(29, index, 1);
    return 0;
  }
  if (d->step != 1 && (int64_t)d->first + (int64_t)d->step * (((int64_t)index - d->first) / d->step) != index) {
    zlk_runerror(565, index, d->first, d->last, d->step);
    return 0;
  }
  return 1;
}

int64_t tableau_countelements(const list_dim_tab* dims) {
  int64_t n = 1;
  for (; dims; dims = dims->next) {
    if (dims->count == 0 || dims->count > (uint64_t)INT32_MAX) return -1;
    n *= (int64_t)dims->count;
    if (n > INT32_MAX) return -1;
  }
  return n;
}

uint64_t tableau_eltbytes(int32_t ndim) {
  // an index cell is a block of its own, which the allocator rounds up to twice
  // its size
  return sizeof(list_elt_tab) + (uint64_t)(ndim > 0 ? ndim : 0) * 2 * sizeof(list_indice);
}

// ---- addressing ----

int64_t tableau_position(const t_tableau* array, const int32_t* indices) {
  int64_t p = 0;
  int k = 0;
  for (const list_dim_tab* d = array->getdims(); d; d = d->next, ++k)
    p = p * (int64_t)d->count + ((int64_t)indices[k] - d->first) / d->step;
  return p;
}

int64_t tableau_indexposition(const t_tableau* array, const list_indice* indices) {
  int64_t p = 0;
  for (const list_dim_tab* d = array->getdims(); d && indices; d = d->next, indices = indices->next)
    p = p * (int64_t)d->count + ((int64_t)indices->indice - d->first) / d->step;
  return p;
}

list_elt_tab* calcul_adr_elt_tab(const t_tableau* array, const list_indice* indices) {
  return array->getelts() + tableau_indexposition(array, indices);
}

list_elt_tab* Mcalcul_adr_elt_tab(const t_tableau* array, int32_t first, ...) {
  int32_t idx[TABLEAU_MAXDIM];
  idx[0] = first;
  va_list ap;
  va_start(ap, first);
  for (int k = 1; k < array->getnbdim() && k < TABLEAU_MAXDIM; ++k) idx[k] = va_arg(ap, int32_t);
  va_end(ap);
  return array->getelts() + tableau_position(array, idx);
}

// ---- construction ----

t_tableau::t_tableau(int32_t n, short flag) : t_idcommon(nullptr, flag) { init(n); }

t_tableau::t_tableau(const char* name, short flag, int32_t ndim, list_dim_tab* dims, bool keepbounds)
    : t_idcommon(name, flag), m_nbdim(ndim), m_dims(dims) {
  if (!keepbounds)
    for (list_dim_tab* d = m_dims; d; d = d->next) {
      d->first = 1;
      d->step = 1;
      d->last = (int32_t)d->count;
    }
  init();
}

t_tableau::t_tableau(const t_tableau& other)
    : t_idcommon(other.getName(), other.getFlag()), m_nbdim(other.m_nbdim), m_dims(copy_dim_tab(other.m_dims)) {
  // a copy refused its memory (error 436) is never destroyed: what it made
  // goes here
  try {
    if (const void* src = other.compactdata()) {
      // a compact array copies its block; the copy holds the numbers as they
      // are now even when the source is being expanded
      const size_t bytes = (size_t)other.m_size * (other.m_compactcplx ? sizeof(complexe) : sizeof(double));
      void* block = zlk_malloc(bytes ? bytes : 1, "SYSCHECKMALLOCSIZE");
      std::memcpy(block, src, bytes);
      adoptcompact(block, other.m_compactcplx);
      return;
    }
    init();
    t_cctx* cctx = t_cctx::getLocalCctx();
    list_elt_tab* d = m_block;
    for (const list_elt_tab* s = other.getelts(); s && d; s = s->next, d = d->next) tableau_eltcopy(cctx, this, d, s);
  } catch (...) {
    annultab(this);
    throw;
  }
}

t_tableau::~t_tableau() { annultab(this); }

// ---- compact storage ----

bool tableau_compactnumber(const coef& c, bool cplx, complexe& x) {
  if (c.flag == BH_ZERO) {
    x = complexe{0.0, 0.0};
    return true;
  }
  if (c.flag == BH_DBL) {
    x = complexe{coef2type<double>(c), 0.0};
    return x.re != 0.0;
  }
  if (cplx && c.flag == BH_ZDBL) {
    x = coef2type<complexe>(c);
    return x.im != 0.0 || x.im != x.im;
  }
  return false;
}

coef tableau_compactcoef(const t_tableau* array, int64_t k) {
  const void* b = array->compactdata();
  return array->compactcplx() ? complcoef(static_cast<const complexe*>(b)[k])
                              : doublcoef(static_cast<const double*>(b)[k]);
}

bool tableau_compactelement(const t_tableau* array, int64_t k, coef& c) {
  // one load: the block stays valid after the records are made
  const void* b = array->compactdata();
  if (!b) return false;
  c = array->compactcplx() ? complcoef(static_cast<const complexe*>(b)[k]) : doublcoef(static_cast<const double*>(b)[k]);
  return true;
}

t_tableau::t_compactstore t_tableau::storecompact(int64_t k, const t_idcommon* value) {
  void* b = compactdata();
  if (!b || value->getFlag() != IDF_CONSTANTE || t_dataracedetector::m_inparallelregion.load() != 0)
    return t_compactstore::declined;
  const coef& c = static_cast<const t_constante*>(value)->getcoef();
  complexe x;
  if (m_compactcplx) {
    if (!tableau_compactnumber(c, true, x)) return t_compactstore::declined;
    static_cast<complexe*>(b)[k] = x;
    return t_compactstore::stored;
  }
  if (tableau_compactnumber(c, false, x)) {
    static_cast<double*>(b)[k] = x.re;
    return t_compactstore::stored;
  }
  if (!tableau_compactnumber(c, true, x)) return t_compactstore::declined;
  // a complex number: the whole block widens
  auto* z = static_cast<complexe*>(zlk_requestmalloc((uint64_t)m_size, sizeof(complexe)));
  if (!z) return t_compactstore::failed;
  const double* d = static_cast<const double*>(b);
  for (int32_t j = 0; j < m_size; ++j) z[j] = complexe{d[j], 0.0};
  z[k] = x;
  m_compactcplx = true;
  std::free(m_compact.exchange(z));
  return t_compactstore::stored;
}

void t_tableau::adoptcompact(void* block, bool cplx) {
  m_size = (int32_t)tableau_countelements(m_dims);
  m_compactcplx = cplx;
  m_compact.store(block, std::memory_order_release);
}

void t_tableau::releasecompact() {
  std::free(m_compact.exchange(nullptr));
  std::free(m_retired);
  m_retired = nullptr;
}

namespace {
// The array whose records this thread is making: the record services it
// calls see them as they stand.
thread_local const t_tableau* t_expanding = nullptr;
}  // namespace

void t_tableau::expand() const {
  if (t_expanding == this) return;
  // one lock for every array: the records are made once, by the first
  // thread that needs them, and made sequentially (a worker waiting here
  // never runs other tasks)
  static std::mutex lock;
  std::lock_guard<std::mutex> guard(lock);
  const void* b = m_compact.load(std::memory_order_acquire);
  if (!b) return;
  auto* self = const_cast<t_tableau*>(this);
  t_expanding = this;
  const int32_t n = m_size;
  self->init();
  for (int32_t k = 0; k < n; ++k) {
    const coef c = m_compactcplx ? complcoef(static_cast<const complexe*>(b)[k])
                                 : doublcoef(static_cast<const double*>(b)[k]);
    init_elt_tab_idc(self, new t_constante(nullptr, c), &m_block[k]);
    // made for whoever reads them: no worker wrote them
    m_block[k].detector.clearaccess();
  }
  m_retired = const_cast<void*>(b);
  t_expanding = nullptr;
  m_compact.store(nullptr, std::memory_order_release);
}

t_tableau* tableau_newcompact(const char* name, int32_t ndim, list_dim_tab* dims, bool cplx, void* block) {
  const int64_t n = tableau_countelements(dims);
  if (n < 1) {
    zlk_runerror(375, -1);
    delete_dim_tab(dims);
    std::free(block);
    return nullptr;
  }
  const uint64_t eltsize = cplx ? sizeof(complexe) : sizeof(double);
  if (!block) {
    if (!zlk_requestok(zlk_requestbytes((uint64_t)n, eltsize))) {
      delete_dim_tab(dims);
      return nullptr;
    }
    block = zlk_requestmalloc((uint64_t)n, eltsize);
    if (!block) {
      delete_dim_tab(dims);
      return nullptr;
    }
  }
  t_tableau* t = cree_tab(name);
  t->setdims(ndim, dims);
  t->adoptcompact(block, cplx);
  return t;
}

t_idcommon* t_tableau::Create(char* name) { return new t_tableau(name, IDF_TABLEAU); }

bool t_tableau::init(bool checked) {
  if (!m_dims) {
    m_size = 0;
    m_block = nullptr;
    return true;
  }
  const int64_t n = tableau_countelements(m_dims);
  // creators check the count; a shape reaching here has at least one element
  if (n < 1) zlk_iceerror(1000, "t_tableau::init", "count");
  const size_t bytes = (size_t)n * sizeof(list_elt_tab);
  auto* block = static_cast<list_elt_tab*>(checked ? zlk_requestmalloc((uint64_t)n, sizeof(list_elt_tab))
                                                   : zlk_malloc(bytes, "SYSCHECKMALLOCSIZE"));
  if (!block) return false;
  t_idcommon* empty = zlk_emptyid_get();
  for (int64_t k = 0; k < n; ++k) {
    new (&block[k]) list_elt_tab();
    block[k].data = empty;
    block[k].next = k + 1 < n ? &block[k + 1] : nullptr;
  }
  m_size = (int32_t)n;
  m_block = block;
  bool placed;
  try {
    placed = init_ldim_elts(this, checked);
  } catch (...) {
    // memory refused (error 436): the array is left with no elements
    free(block);
    m_block = nullptr;
    m_size = 0;
    throw;
  }
  if (placed) return true;
  free(block);
  m_block = nullptr;
  m_size = 0;
  return false;
}

void t_tableau::init(int32_t n) {
  m_nbdim = 1;
  m_dims = cree_dim_tab(1, n, 1, nullptr);
  init();
}

const list_dim_tab* t_tableau::findim(int d) const {
  const list_dim_tab* p = m_dims;
  for (int k = 1; p && k < d; ++k) p = p->next;
  return d >= 1 ? p : nullptr;
}

void t_tableau::rebuildindices() {
  if (iscompact()) return;  // no records, no indices
  for (list_elt_tab* e = m_block; e; e = e->next) {
    free_lind(e->indices);
    e->indices = nullptr;
  }
  init_ldim_elts(this);
}

void t_tableau::copy_dim(const t_tableau* other) {
  list_dim_tab* d = m_dims;
  for (const list_dim_tab* s = other->m_dims; s && d; s = s->next, d = d->next) {
    d->first = s->first;
    d->last = s->last;
    d->step = s->step;
    d->count = s->count;
  }
  rebuildindices();
}

void t_tableau::increasesize(int32_t n) {
  list_elt_tab* old = getelts();
  const int32_t oldcount = m_size;
  delete_dim_tab(m_dims);
  m_dims = nullptr;
  m_block = nullptr;
  init(oldcount + n);
  list_elt_tab* e = m_block;
  for (list_elt_tab* o = old; o; o = o->next) {
    if (e) {
      e->data = tableau_movedata(o, true);
      e = e->next;
    }
    tableau_delete_elt(this, o);
  }
  free(old);
}

void t_tableau::realigntobinf1(bool keep) {
  if (keep) return;
  for (list_dim_tab* d = m_dims; d; d = d->next) {
    d->first = 1;
    d->step = 1;
    d->last = (int32_t)d->count;
  }
  rebuildindices();
}

bool t_tableau::havechaine() const {
  if (iscompact()) return false;
  for (const list_elt_tab* e = m_block; e; e = e->next)
    if (!t_chaine::issametype(e->data)) return false;
  return true;
}

namespace {
// Whether the coefficients of the series, variables and constants among the
// elements all pass the test; false when there is none of them.
bool elements_ring(const t_tableau* t, bool (*test)(const coef*)) {
  bool tested = false, ok = true;
  t->applyall_elt_tab(nullptr, [&](t_cctx*, const t_tableau*, const list_elt_tab* e) {
    const short f = e->data->getFlag();
    const coef* c = nullptr;
    if (f == IDF_SERIE || f == IDF_CONSTANTE)
      c = &static_cast<const t_idcoef*>(e->data)->getcoef();
    else if (f == IDF_VARIABLE)
      c = &static_cast<const t_variable*>(e->data)->getcoef();
    if (!c) return;
    tested = true;
    if (ok) ok = test(c);
  });
  return tested && ok;
}
}  // namespace

bool t_tableau::isringQ() const { return elements_ring(this, zlk_coef_isringQ); }
bool t_tableau::isringQI() const { return elements_ring(this, zlk_coef_isringQI); }

bool t_tableau::find(const t_idcommon* value, int32_t& position) const {
  int32_t k = 0;
  if (iscompact()) return false;  // no element value exists yet
  for (const list_elt_tab* e = m_block; e; e = e->next, ++k)
    if (e->data == value) {
      position = k;
      return true;
    }
  return false;
}

bool t_tableau::isdim_compatible(const t_tableau* other) const { return tableau_dimcompatible(this, other); }

bool t_tableau::musthavestep1() const {
  for (const list_dim_tab* d = m_dims; d; d = d->next)
    if (d->step != 1) return false;
  return true;
}

void tableau_compactcanonical(t_tableau* array) {
  const int64_t n = array->getSize();
  if (!array->compactcplx()) {
    double* x = static_cast<double*>(array->compactdata());
    for (int64_t k = 0; k < n; ++k)
      if (x[k] == 0.0) x[k] = 0.0;
    return;
  }
  complexe* z = static_cast<complexe*>(array->compactdata());
  for (int64_t k = 0; k < n; ++k)
    if (z[k].im == 0.0) {
      z[k].im = 0.0;
      if (z[k].re == 0.0) z[k].re = 0.0;
    }
}

// ---- creators ----

t_tableau* cree_tab(const char* name) { return new t_tableau(name, IDF_TABLEAU); }

t_tableau* creeinit_tab(short kind, const char* name, int32_t ndim, list_dim_tab* dims, uint64_t extra) {
  const int64_t n = tableau_countelements(dims);
  if (n < 1) {
    zlk_runerror(375, -1);
    delete_dim_tab(dims);
    return nullptr;
  }
  if (!zlk_requestok(zlk_requestbytes((uint64_t)n, zlk_requestsum(tableau_eltbytes(ndim), extra)))) {
    delete_dim_tab(dims);
    return nullptr;
  }
  // row 7's create entry always makes a general array: no table needed for it
  t_tableau* t;
  try {
    t = kind == IDF_TABLEAU ? cree_tab(name)
                            : static_cast<t_tableau*>(g_zlk_id_vtable[kind].create(const_cast<char*>(name), kind));
  } catch (...) {
    // memory refused (error 436): nothing holds the dimensions yet
    delete_dim_tab(dims);
    throw;
  }
  t->setdims(ndim, dims);
  bool made;
  try {
    made = t->init(true);
  } catch (...) {
    t->Vdelete();
    throw;
  }
  if (!made) {
    t->Vdelete();
    return nullptr;
  }
  return t;
}

namespace {
// The arrays the kernel sizes for its answers: one the memory refuses (error
// 436, already said) unwinds the work that asked for it, which then never
// fills a null array.
t_tableau* made(t_tableau* t) {
  if (!t && zlk_recoverable()) throw t_zlk_nomemory(0);
  return t;
}
}  // namespace

t_tableau* creeinit_tab(int32_t length) { return creeinit_tab(1, length); }

t_tableau* creeinit_tab(int32_t first, int32_t last) {
  return made(creeinit_tab(IDF_TABLEAU, nullptr, 1, cree_dim_tab(first, last, 1, nullptr)));
}

t_tableau* creeinit_tab2D(int32_t first1, int32_t last1, int32_t first2, int32_t last2) {
  list_dim_tab* second = cree_dim_tab(first2, last2, 1, nullptr);
  list_dim_tab* dims;
  try {
    dims = cree_dim_tab(first1, last1, 1, second);
  } catch (...) {
    delete_dim_tab(second);  // memory refused (error 436)
    throw;
  }
  return made(creeinit_tab(IDF_TABLEAU, nullptr, 2, dims));
}

t_tableau* tableau_copy(const t_tableau* array) { return static_cast<t_tableau*>(array->Vcopy()); }

void delete_tab(t_tableau* array) {
  if (array) array->Vdelete();
}

// ---- element services ----

t_idcommon* tableau_movedata(list_elt_tab* elt, bool take) {
  if (!take) return elt->data;
  elt->detector.writeaccess();
  t_idcommon* v = elt->data;
  elt->data = zlk_emptyid_get();
  return v;
}

void init_elt_tab_idc(t_tableau* array, t_idcommon* value, list_elt_tab* elt) {
  if (elt->data && elt->data->getFlag() != IDF_EMPTY) tableau_reset_elt(array, elt);
  elt->detector.writeaccess();
  elt->data = value;
  value->Vupdatename(array->getName());
}

void init_elt_tab_idc(t_tableau* array, t_idcommon* value, int32_t position) {
  init_elt_tab_idc(array, value, array->getelt(position));
}

void init_elt_tab_coef(t_tableau* array, coef c, list_elt_tab* elt) {
  init_elt_tab_idc(array, zlk_idcoef_createid(c), elt);
}

namespace {
// The variable's value as a new series or constant in the numeric mode.
void store_varvalue(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, const list_elt_tab* src) {
  t_idcommon* o = zlk_idcoef_createid(valeur_id_tabcopy(cctx, const_cast<list_elt_tab*>(src)));
  elt->detector.writeaccess();
  elt->data = o;
  o->Vupdatename(array->getName());
}
}  // namespace

void tableau_eltcopy(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, const list_elt_tab* src) {
  const t_idcommon* v = src->data;
  if (array->getFlag() != IDF_TABVAR && v && v->getFlag() == IDF_VARIABLE) return store_varvalue(cctx, array, elt, src);
  t_idcommon* c = v ? v->Vcopy() : zlk_emptyid_get();
  elt->detector.writeaccess();
  elt->data = c;
  if (c->getFlag() != IDF_VARIABLE) c->Vupdatename(array->getName());
}

void tableau_eltnocopy(t_cctx* cctx, t_tableau* array, list_elt_tab* elt, list_elt_tab* src) {
  t_idcommon* v = src->data;
  if (array->getFlag() == IDF_TABVAR && (!elt->data || elt->data->getFlag() == IDF_EMPTY)) {
    zlk_runerror(cctx, 576);
  } else if (array->getFlag() != IDF_TABVAR && v && v->getFlag() == IDF_VARIABLE) {
    store_varvalue(cctx, array, elt, src);
  } else {
    elt->detector.writeaccess();
    elt->data = v ? v : zlk_emptyid_get();
    if (elt->data->getFlag() != IDF_VARIABLE) elt->data->Vupdatename(array->getName());
  }
  tableau_movedata(src, true);
}

void tabser_delete_elt(list_elt_tab* elt) {
  if (elt->data) elt->data->Vdelete();
  elt->data = nullptr;
  free_lind(elt->indices);
  elt->indices = nullptr;
}

void tabser_reset_elt(list_elt_tab* elt) {
  if (elt->data) elt->data->Vdelete();
  elt->detector.writeaccess();
  elt->data = zlk_emptyid_get();
}

void tableau_delete_elt(const t_tableau* array, list_elt_tab* elt) {
  const t_id_felt f = array->getFlag() == IDF_TABLEAU ? tabser_delete_elt : g_zlk_id_vtable[array->getFlag()].delete_elt;
  if (f) f(elt);
}

void tableau_reset_elt(const t_tableau* array, list_elt_tab* elt) {
  const t_id_felt f = array->getFlag() == IDF_TABLEAU ? tabser_reset_elt : g_zlk_id_vtable[array->getFlag()].reset_elt;
  if (f) f(elt);
}

// ---- value operations ----

t_idcommon* t_tableau::Vcopy() const { return new t_tableau(*this); }

namespace {
// A general array of the shape of a, its elements empty, held by h: memory
// refused (error 436) while it is made or filled releases what it holds.
t_tableau* heldshape(t_detidcommon& h, const t_tableau& a) {
  auto* r = new t_tableau(nullptr, IDF_TABLEAU);
  h.setIdc(r, true);
  r->setdims(a.getnbdim(), copy_dim_tab(a.getdims()));
  r->init();
  return r;
}
}  // namespace

t_idcommon* t_tableau::getandcopyvalue(t_cctx* cctx) const {
  // numbers are their own values
  if (iscompact() && getFlag() == IDF_TABLEAU) {
    t_tableau* r = new t_tableau(*this);
    r->setName(nullptr);
    return r;
  }
  t_detidcommon held(nullptr, false);
  t_tableau* r = heldshape(held, *this);
  list_elt_tab* d = r->getelts();
  for (list_elt_tab* s = getelts(); s && d; s = s->next, d = d->next) {
    t_idcommon* v = s->getData();
    init_elt_tab_idc(r, v->Vgetandcopyvalue(cctx), d);
  }
  return held.moveIdc();
}

t_idcommon* t_tableau::getvalue(t_cctx* cctx, absrun_enum& tag) {
  list_elt_tab* changed = nullptr;
  t_idcommon* first = nullptr;
  absrun_enum firsttag = kr_end;
  if (iscompact()) {
    tag = Vgetconsttypeenum();
    return this;
  }
  for (list_elt_tab* e = m_block; e && !changed; e = e->next) {
    t_idcommon* v = e->getData();
    absrun_enum t = kr_end;
    t_idcommon* r = v->Vgetvalue(cctx, t);
    if (r != v) {
      changed = e;
      first = r;
      firsttag = t;
    }
  }
  if (!changed) {
    tag = Vgetconsttypeenum();
    return this;
  }
  // the evaluation's own object is replaced by the fresh copy below, whose
  // elements made so far go with a refusal (error 436)
  t_detidcommon temporary(first, istemporary(firsttag));
  t_detidcommon held(nullptr, false);
  t_tableau* r = heldshape(held, *this);
  list_elt_tab* d = r->getelts();
  bool after = false;
  for (list_elt_tab* s = m_block; s && d; s = s->next, d = d->next) {
    t_idcommon* v = s->getData();
    if (s == changed) after = true;
    t_idcommon* nv = after ? v->Vgetandcopyvalue(cctx) : v->Vcopy();
    init_elt_tab_idc(r, nv, d);
  }
  tag = Vgettypeenum();
  return held.moveIdc();
}

void t_tableau::Vupdatename(const char* name) {
  t_idcommon::Vupdatename(name);
  if (iscompact()) return;  // the records made later take the name then
  for (list_elt_tab* e = m_block; e; e = e->next)
    if (e->data && e->data->getFlag() != IDF_VARIABLE) e->data->Vupdatename(name);
}

// Only the elements this worker wrote last are its to look at (all of them
// outside parallel regions).
int t_tableau::Vdeletevardep_check(const t_idcommon* v) const {
  if (iscompact()) return 0;  // numbers depend on nothing
  for (const list_elt_tab* e = m_block; e; e = e->next)
    if (e->detector.iswriteowner() && (e->data == v || e->data->Vdeletevardep_check(v))) return 1;
  return 0;
}

// An element that goes with the deleted identifier becomes empty, as a named
// value becomes 0; it is told under the element's own name (t[1,2]). An
// element of an array of variables that is the deleted variable only leaves
// its record: the variable was never the array's.
int t_tableau::Vdeletevardep(const t_idcommon* v) {
  if (iscompact()) return 0;
  for (list_elt_tab* e = m_block; e; e = e->next) {
    if (!e->detector.iswriteowner()) continue;
    t_idcommon* d = e->data;
    if (d == v) {
      char* full = buildname_elttab(getName(), e);
      zlk_runinfoid(0, 51, full);
      free(full);
      tableau_reset_elt(this, e);
      continue;
    }
    if (!d->Vdeletevardep_check(v)) continue;
    char* full = buildname_elttab(getName(), e);
    char* own = d->getWritableName();
    d->setName(full);
    const int deleted = d->Vdeletevardep(v);
    d->setName(own);
    free(full);
    if (deleted) tableau_reset_elt(this, e);
  }
  return 0;
}

t_idcommon* t_tableau::Vcoef_tabvar(t_cctx* cctx) const {
  zlk_runerror(cctx, 594, getkindword());
  return nullptr;
}

t_idcommon* t_tableau::Vconvcf(t_cctx* cctx) {
  for (list_elt_tab* e = getelts(); e && !zlk_errorflag(); e = e->next) e->data = e->getData()->Vconvcf(cctx);
  return this;
}

t_idcommon* t_tableau::Vinvconvcf(t_cctx* cctx) {
  for (list_elt_tab* e = getelts(); e && !zlk_errorflag(); e = e->next) e->data = e->getData()->Vinvconvcf(cctx);
  return this;
}

int t_tableau::Vsize(int, int d) const {
  const list_dim_tab* p = findim(d);
  return p ? (int)p->count : -1;
}

namespace {
// Dimension d of a for its bounds; error 539 when a has no such dimension.
const list_dim_tab* bound_dim(const t_tableau* a, int d) {
  const list_dim_tab* p = a->findim(d);
  if (!p) zlk_runerror(539, a->getnbdim());
  return p;
}
}  // namespace

int t_tableau::Vinf(int d) const {
  const list_dim_tab* p = bound_dim(this, d);
  return p ? p->first : -1;
}

int t_tableau::Vsup(int d) const {
  const list_dim_tab* p = bound_dim(this, d);
  return p ? p->last : -1;
}

// ---- registration ----

void tabser_vtable_init() {
  zlk_id_register_create(IDF_TABLEAU, [](char* name, short) { return t_tableau::Create(name); }, 144, 0);
  t_id_vtable* v = g_zlk_id_vtable;
  v[IDF_TABLEAU].type_name = "TAB";
  v[IDF_TABLEAU].reset_elt = tabser_reset_elt;
  v[IDF_TABLEAU].delete_elt = tabser_delete_elt;
  v[IDF_TABLEAU].load = t_tableau::load;
  v[IDF_TABLEAU].loadF = t_tableau::loadF;
  zlk_idcoef_setcoeftab(coeffs_tab2);
  tree_run_setlist2array(cree_tab_from);
  tabser_vtable_init_cmn(IDF_TABLEAU);
  // the string row's selection between two texts under a condition array
  const short str = t_chaine::getregisteredflag();
  v[str].cmpcondternaire[str] = tab_cmpcondternaire_idid;
}
