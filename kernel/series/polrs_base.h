// Sparse polynomial container in one variable: the variable, an ascending
// singly linked list of terms, an upper bound of the degree and a cached count
// of numeric terms. Trivially copyable so that it can live inside a coefficient.
// T is the node {next, coefficient C, degree}; A allocates nodes.
#pragma once
#include <cstdint>
#include "coef/coefutil.h"

class t_variable;

// A node with its degree set and no successor.
template <class T>
inline T* polrs_term_malloc(int d) {
  T* t = T::allocator_t::malloc();
  t->next = nullptr;
  t->deg = d;
  return t;
}
// A node with the degree and a deep copy of the coefficient.
template <class T>
inline T* polrs_term_copy(const T* s) {
  T* t = polrs_term_malloc<T>(s->deg);
  t->c = copycoef(s->c);
  return t;
}
template <class T>
inline void polrs_term_free(T* t) {
  annulcoef(&t->c);
  T::allocator_t::free(t);
}
template <class T>
inline void polrs_lterm_free(T* t) {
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
  for (const T* s = *src; s; s = s->next) {
    T* n = polrs_term_copy(s);
    *tail = n;
    tail = &n->next;
  }
  *tail = nullptr;
}
// The term of degree d, searched from hint's successor (from *root when hint is
// null); a new node with an unset coefficient is linked before the first higher
// degree when absent, and found is false then.
template <class T>
inline T* polrs_term_resize(T** root, int d, T* hint, bool& found) {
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
  T* n = polrs_term_malloc<T>(d);
  n->next = t;
  *link = n;
  found = false;
  return n;
}

template <class P, class C, class T, class A>
class t_polrs_base {
 public:
  void init_set(t_variable* v, int dmax, uint32_t count) {
    m_var = v;
    m_root = nullptr;
    m_degmax = dmax;
    m_totalterm = count;
  }
  // A one-term list taking over c.
  void init_set(C& c, t_variable* v, int d) {
    init_set(v, d, 1);
    m_root = polrs_term_malloc<T>(d);
    m_root->c = c;
    c.flag = BH_ZERO;
  }
  T* insertnext(int d, T* after) {
    T* n = polrs_term_malloc<T>(d);
    T** link = after ? &after->next : &m_root;
    n->next = *link;
    *link = n;
    return n;
  }
  t_variable* getvar() const { return m_var; }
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
  int getlen() const {
    int n = 0;
    for (T* t = m_root; t; t = t->next) ++n;
    return n;
  }
  bool ismonomial() const { return m_root && !m_root->next; }
  // Drops the terms whose coefficient is of the zero kind; the degree bound
  // becomes the last remaining degree (0 when none remain).
  bool remove0() {
    bool changed = false;
    T** link = &m_root;
    T* last = nullptr;
    while (T* t = *link) {
      if (zlk_iszero(t->c)) {
        *link = t->next;
        A::free(t);
        changed = true;
      } else {
        last = t;
        link = &t->next;
      }
    }
    m_degmax = last ? last->deg : 0;
    return changed;
  }
  void clear() {
    polrs_lterm_free(m_root);
    m_root = nullptr;
  }
  // Deep copy of src into this (nothing released first).
  void copy(const P& src) {
    *static_cast<P*>(this) = src;
    T* r = src.m_root;
    m_root = nullptr;
    polrs_lterm_move_or_copy(&m_root, &r, 1);
  }
  void move(P& src) {
    *static_cast<P*>(this) = src;
    src.m_root = nullptr;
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
