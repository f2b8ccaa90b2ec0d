// Sparse polynomial container in one variable: the variable, an ascending
// singly linked list of terms, the highest degree and a term count (a
// statistic). Trivially copyable so that it lives inside a coefficient. T is
// the node {next, coefficient C, degree}, A allocates nodes. It serves the
// series polynomial (coefficient cells, terme) and the numeric polynomials
// (numbers, polrs_node_t); a number's coefficient is made, copied, handed over,
// tested and released by the number's own steps (numbers/common/numlife.h).
//
// Two states have no term: the cleared one (variable null, head null,
// degreemax -2, count 0) and a list emptied by remove0 (head null, degreemax 0,
// variable and count kept).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include "coef/coefutil.h"
#include "coef/dbl_ops.h"
#include "numbers/common/common.h"
#include "runtime/system/system.h"
#include "runtime/containers/containers.h"
#include "series/recpoly/polr.h"

class t_variable;

// ---- the coefficient of a node, whatever its type ----
// A deep copy into a node's raw coefficient.
template <class C>
inline void polrs_coefcopy(C& d, const C& s) {
  if constexpr (std::is_same_v<C, coef>) d = copycoef(s);
  else if constexpr (requires { copy(d, s); }) copy(d, s);
  else d = s;
}
// Released (a number with storage is left invalid, a cell as zero).
template <class C>
inline void polrs_coefclear(C& c) {
  if constexpr (std::is_same_v<C, coef>) annulcoef(&c);
  else clear(c);
}

// The node of the numeric polynomials, one block per term: a small block of
// the thread's slabs when it fits one (every number but the widest), as a
// product of long lists makes and frees a node per term; else a heap block.
// A node of the term nodes' size (a GMP rational's) comes from their slab:
// in the small blocks of 64 bytes a quarter of each was lost, and a long
// product's result faulted in a third more pages of nodes than it holds.
template <class N>
struct polrs_fballoc_t {
  static constexpr bool small = sizeof(N) <= ZLK_SMALLBLOCK_MAX;
  static constexpr bool termsized = sizeof(N) == ZLK_TERMNODE_SIZE;
  static N* malloc() {
    if constexpr (termsized) return static_cast<N*>(zlk_termnode_alloc());
    else if constexpr (small) return static_cast<N*>(zlk_smallblock_alloc(sizeof(N)));
    else return static_cast<N*>(zlk_malloc(sizeof(N), "fballoc_alloc"));
  }
  static void free(N* n) {
    if constexpr (termsized) zlk_termnode_free(n);
    else if constexpr (small) zlk_smallblock_free(n, sizeof(N));
    else std::free(n);
  }
  // count nodes into out (small nodes only), or error 436 as the slabs give it
  static void alloc_many(void** out, size_t count) {
    static_assert(small);
    if constexpr (termsized) zlk_termnode_alloc_many(out, count);
    else zlk_smallblock_alloc_many(sizeof(N), out, count);
  }
  // a chain of small nodes linked through their first word
  static void free_chain(void* first) {
    static_assert(small);
    if constexpr (termsized) zlk_termnode_free_chain(first);
    else zlk_smallblock_free_chain(first, sizeof(N));
  }
};
template <class T>
struct polrs_node_t {
  typedef polrs_fballoc_t<polrs_node_t> allocator_t;
  polrs_node_t* next;
  T c;
  int32_t deg;

  T* getcoef() { return &c; }
  const T* getcoef() const { return &c; }
  int getdegree() const { return deg; }
};

// end() is true while the iterator is on a node; null is past the end.
template <class C, class T>
class t_polrs_const_iterator {
 public:
  explicit t_polrs_const_iterator(const T* t) : m_t(const_cast<T*>(t)) {}
  bool end() const { return m_t != nullptr; }
  bool end(int d) const { return m_t && m_t->deg <= d; }
  void next() { m_t = m_t->next; }
  const T* getterme() const { return m_t; }
  const C* getcoef() const { return &m_t->c; }
  int getdegree() const { return m_t->deg; }

 protected:
  T* m_t;
};
template <class C, class T>
class t_polrs_iterator : public t_polrs_const_iterator<C, T> {
 public:
  explicit t_polrs_iterator(T* t) : t_polrs_const_iterator<C, T>(t) {}
  T* getterme() const { return this->m_t; }
  C* getcoef() const { return &this->m_t->c; }
  // The caller keeps the list ascending.
  T* setdegree(int d) const {
    this->m_t->deg = d;
    return this->m_t;
  }
};

// A node with its degree set and no successor. A number other than a plain
// one starts as zero bytes, the invalid state of those with storage (GMP,
// MPFR): a list whose new node is refused its number (error 436) before the
// number is made is still released whole. A cell is the caller's to write.
template <class T>
inline T* polrs_term_malloc(int d) {
  T* t = T::allocator_t::malloc();
  t->next = nullptr;
  t->deg = d;
  using C = std::remove_reference_t<decltype(t->c)>;
  if constexpr (!std::is_same_v<C, coef> && !std::is_arithmetic_v<C>) std::memset(&t->c, 0, sizeof(C));
  return t;
}
// A node with the degree and a deep copy of the coefficient.
template <class T>
inline T* polrs_term_copy(const T* s) {
  T* t = polrs_term_malloc<T>(s->deg);
  try {
    polrs_coefcopy(t->c, s->c);
  } catch (...) {
    T::allocator_t::free(t);  // its coefficient was never made
    throw;
  }
  return t;
}
// The coefficient released, then the node; the caller has unlinked it.
template <class T>
inline void polrs_term_free(T* t) {
  polrs_coefclear(t->c);
  T::allocator_t::free(t);
}
// One node into a link: copied (the copy's link null, src untouched), or
// handed over (src left null, the node's own link kept for the caller to set).
template <class T>
inline void polrs_term_move_or_copy(T*& out, T*& src, int keep) {
  if (keep) {
    out = polrs_term_copy(static_cast<const T*>(src));
  } else {
    out = src;
    src = nullptr;
  }
}
// A node of plain numbers from the slabs: the list goes back as one chain
// (each block's nodes handed back together), through the node's first word.
template <class T>
constexpr bool polrs_chainfree() {
  if constexpr (std::is_same_v<typename T::allocator_t, polrs_fballoc_t<T>>) {
    if constexpr (polrs_fballoc_t<T>::small && std::is_arithmetic_v<decltype(T::c)> && std::is_standard_layout_v<T>)
      return offsetof(T, next) == 0;
  }
  return false;
}
// Nodes of the slabs whose numbers own storage: the numbers released a run
// of nodes at a time, each run then going back as one chain while its nodes
// are still in cache, the limbs of GMP numbers into chains of their own (a
// long product's result, freed node by node, spent a fifth of its time in
// the slabs' per-block frees).
template <class T>
constexpr bool polrs_runfree() {
  if constexpr (std::is_same_v<typename T::allocator_t, polrs_fballoc_t<T>>) {
    if constexpr (polrs_fballoc_t<T>::small && std::is_standard_layout_v<T>) return offsetof(T, next) == 0;
  }
  return false;
}
template <class T>
inline void polrs_lterm_free(T* t) {
  if constexpr (polrs_chainfree<T>()) {
    T::allocator_t::free_chain(t);
    return;
  } else if constexpr (polrs_runfree<T>()) {
    constexpr int kRun = 256;
    t_gmpmem_chains chains;
    auto release = [&](T* n) {
      using C = std::remove_reference_t<decltype(n->c)>;
      if constexpr (std::is_same_v<C, __mpz_struct[1]>) {
        clear_limbs(n->c, chains);
      } else if constexpr (std::is_same_v<C, __mpq_struct[1]>) {
        clear_limbs(mpq_numref(n->c), chains);
        clear_limbs(mpq_denref(n->c), chains);
      } else {
        polrs_coefclear(n->c);
      }
    };
    while (t) {
      T* last = t;
      release(last);
      for (int i = 1; i < kRun && last->next; ++i) {
        last = last->next;
        release(last);
      }
      T* rest = last->next;
      last->next = nullptr;
      T::allocator_t::free_chain(t);
      t = rest;
    }
    return;
  }
  while (t) {
    T* n = t->next;
    polrs_term_free(t);
    t = n;
  }
}
// Copies the whole list from src into *out, or moves it (src left null).
template <class T>
inline void polrs_lterm_move_or_copy(T** out, T** src, int copy) {
  if (!copy) {
    *out = *src;
    *src = nullptr;
    return;
  }
  T** tail = out;
  *tail = nullptr;
  try {
    for (const T* s = *src; s; s = s->next) {
      T* n = polrs_term_copy(s);
      *tail = n;
      tail = &n->next;
    }
  } catch (...) {
    // memory refused (error 436): the terms copied so far go, *out is empty
    polrs_lterm_free(*out);
    *out = nullptr;
    throw;
  }
}
// The term of degree d, searched from hint's successor (from *root when hint is
// null); a new node with an unset coefficient is linked before the first higher
// degree when absent, and found is false then. The node comes from make(d)
// when given (with its degree set), else from the node's allocator.
template <class T, class M>
inline T* polrs_term_resize(T** root, int d, T* hint, bool& found, M&& make) {
  T** link = hint ? &hint->next : root;
  T* t = *link;
  while (t && t->deg < d) {
    link = &t->next;
    t = t->next;
  }
  if (t && t->deg == d) {
    found = true;
    return t;
  }
  T* n = make(d);
  n->next = t;
  *link = n;
  found = false;
  return n;
}
template <class T>
inline T* polrs_term_resize(T** root, int d, T* hint, bool& found) {
  return polrs_term_resize(root, d, hint, found, [](int e) { return polrs_term_malloc<T>(e); });
}

// polrs_term_resize, a new coefficient made live (GMP 0, MPFR NaN and MPC 0 at
// the thread's precision; plain numbers left unset).
template <class T>
inline T* polrs_term_resize_init(T** root, int d, T* hint, bool& found) {
  T* t = polrs_term_resize(root, d, hint, found);
  if (!found) allocate(t->c);
  return t;
}

template <class P, class C, class T, class A>
class t_polrs_base : public t_polr<P> {
 public:
  typedef C elem_t;
  typedef T node_t;
  typedef t_polrs_iterator<C, T> iterator;
  typedef t_polrs_const_iterator<C, T> const_iterator;

  void init_set(t_variable* v, int dmax, uint32_t count) {
    m_var = v;
    m_root = nullptr;
    m_degmax = dmax;
    m_totalterm = count;
  }
  // The one-term list c*v^d, taking c over: a number with storage is left
  // invalid, a cell as zero, a plain number unchanged; released when the node
  // is refused (error 436).
  void init_set(C& c, t_variable* v, int d) {
    init_set(v, d, 1);
    try {
      m_root = polrs_term_malloc<T>(d);
    } catch (...) {
      polrs_coefclear(c);
      throw;
    }
    ::move(m_root->c, c);
  }
  T* insertnext(int d, T* after) {
    T* n = polrs_term_malloc<T>(d);
    T** link = after ? &after->next : &m_root;
    n->next = *link;
    *link = n;
    return n;
  }
  void setvar(t_variable* v) { m_var = v; }
  T* getrootterm() const { return m_root; }
  T** getprootterm() { return &m_root; }
  void setrootterm(T* t) { m_root = t; }
  int getdegreemax() const { return m_degmax; }
  void setdegreemax(int d) { m_degmax = d; }
  uint32_t gettotalterm() const { return m_totalterm; }
  void settotalterm(uint32_t n) { m_totalterm = n; }
  void resettotalterm() { m_totalterm = 0; }
  int getdegreemin() const { return m_root->deg; }
  T* gettermedegreemax() const {
    T* t = m_root;
    if (t)
      while (t->next) t = t->next;
    return t;
  }
  int getsafedegreemax() const {
    T* t = gettermedegreemax();
    return t ? t->deg : 0;
  }
  // First term of degree at least d, or null.
  T* getterme(int d) const {
    T* t = m_root;
    while (t && t->deg < d) t = t->next;
    return t;
  }
  // The coefficient of the first degree at least d, or null.
  C* getcoef(int d) const {
    T* t = getterme(d);
    return t ? &t->c : nullptr;
  }
  // The coefficient of degree exactly d, or null.
  C* getcoefcheck(int d) const {
    T* t = getterme(d);
    return t && t->deg == d ? &t->c : nullptr;
  }
  iterator getiter() { return iterator(m_root); }
  const_iterator getiter() const { return const_iterator(m_root); }
  iterator getiter(int d) { return iterator(getterme(d)); }
  const_iterator getiter(int d) const { return const_iterator(getterme(d)); }
  int getlen() const {
    int n = 0;
    for (T* t = m_root; t; t = t->next) ++n;
    return n;
  }
  // The nodes in list order in a new array the caller releases with delete[].
  void get_arrayofnodes(const T**& nodes, int& count) const {
    count = getlen();
    nodes = zlk_new_array<const T*>((size_t)count);
    int i = 0;
    for (const T* t = m_root; t; t = t->next) nodes[i++] = t;
  }
  // The links reversed in place (a non-empty list); degreemax becomes the
  // former head's degree.
  void reverseordernodes() {
    m_degmax = m_root->deg;
    T* rev = nullptr;
    while (T* t = m_root) {
      m_root = t->next;
      t->next = rev;
      rev = t;
    }
    m_root = rev;
  }
  bool ismonomial() const { return m_root && !m_root->next; }
  // Drops the terms whose coefficient is zero; the degree bound becomes the
  // last remaining degree (0 when none remain).
  bool remove0() {
    bool changed = false;
    T** link = &m_root;
    T* last = nullptr;
    while (T* t = *link) {
      if (zlk_iszero(t->c)) {
        *link = t->next;
        polrs_term_free(t);
        changed = true;
      } else {
        last = t;
        link = &t->next;
      }
    }
    m_degmax = last ? last->deg : 0;
    return changed;
  }
  // Every node and number released, the cleared state.
  void clear() {
    polrs_lterm_free(m_root);
    setempty();
  }
  void setempty() { init_set(nullptr, -2, 0); }
  // Deep copy of src into this (nothing released first).
  void copy(const P& src) {
    *static_cast<P*>(this) = src;
    T* r = src.m_root;
    m_root = nullptr;
    polrs_lterm_move_or_copy(&m_root, &r, 1);
  }
  // Takes src's list over; src is left cleared.
  void move(P& src) {
    *static_cast<P*>(this) = src;
    src.setempty();
  }
  void move_or_copy(P& src, int copyflag) {
    if (copyflag) copy(src);
    else move(src);
  }

 protected:
  t_variable* m_var;
  T* m_root;
  int32_t m_degmax;
  uint32_t m_totalterm;
};
