// The descriptor of a series: its variables in the context's order, its
// homogeneous variables, its term count, and the numeric mode, representation
// mode and variable order its coefficient was last put into. Reading a series
// only compares these few fields with the context to decide whether the value
// must be converted or reordered first.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>
#include "runtime/records/records.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_ordre;
class t_variable;

// The order a descriptor was built under: compared by identity, never owned.
class t_ordreunique {
 public:
  void init(const t_ordre* o) { m_ordre = o; }
  void reset() { m_ordre = nullptr; }
  const t_ordre* getOrdre() const { return m_ordre; }

 private:
  const t_ordre* m_ordre = nullptr;
};

class t_descript {
 public:
  t_descript();
  ~t_descript();
  t_descript(const t_descript&) = delete;
  t_descript& operator=(const t_descript&) = delete;

  // Empties the lists and the count; the numeric mode is kept.
  void reset();
  // Copies d into this freshly built or reset descriptor.
  void copy(const t_descript& d);
  // Rebuilt from v in context c.
  void update(t_cctx* c, coef& v);
  // Modes and order of c only: lists empty and count 0 until the next update.
  void update_fast(t_cctx* c);
  void append(t_cctx* c, coef& v);
  void update(t_cctx* c, const t_variable* x, long count);
  list_variable* append(t_cctx* c, const t_variable* x);
  // Each of vars, in one pass over the list: a walk from the head for each
  // variable would cost the square of their count.
  void append(t_cctx* c, std::vector<t_variable*> vars);
  // Compares later with a copy of c instead of the context in use then.
  void update_future(t_cctx* c);
  void update_future(const coef& v);

  list_variable* getlistvar() { return m_listvar; }
  const list_variable* getlistvar_const() const { return m_listvar; }
  list_variable* getlistvarhomog() { return m_listvarhomog; }
  const list_variable* getlistvarhomog() const { return m_listvarhomog; }
  t_variable* getfirstvar() const { return m_listvar ? m_listvar->variable : nullptr; }
  int getcountvar() const { return m_listvar ? m_listvar->size() : 0; }
  int getcountvarhomog() const { return m_listvarhomog ? m_listvarhomog->size() : 0; }
  // 1-based; below 1 gives the first, past the end null.
  t_variable* getvar(int i) const;
  t_eModeNum getmodenum() const { return m_modenum; }
  int32_t getmode() const { return m_mode; }
  int32_t getsize() const { return m_nbterm; }
  bool havevarhomog() const { return m_listvarhomog != nullptr; }
  bool dependon(const t_variable* x) const;
  bool dependonhomog(const t_variable* x) const;
  const t_ordre* getordre() const { return m_ordre.getOrdre(); }
  bool getordered() const { return m_ordered != 0; }

  // NUMDBL values are exact enough for the rational modes: they are read as they are.
  bool ismodenum(const t_cctx* c) const;
  bool ismode(const t_cctx* c) const;
  bool isordonner(const t_cctx* c) const;
  bool iscompatible_modes(const t_cctx* c) const;
  void modeshavechanged(const t_cctx* c, bool& ordered, bool& numericmodeok) const;
  int cmp(t_cctx& c, const t_descript& d) const;
  int cmpvar(t_cctx& c, const t_descript& d) const;
  // Marks the coefficient for reordering when it was ordered under o.
  void chgodval(const t_ordre* o);

  // The statistics lines of the variables; bytes receives the descriptor's memory.
  void stat(FILE* f, const char* name, unsigned long long& bytes) const;
  // "name (x, y)" in a new malloc'ed text.
  void stat(char*& text, const char* name) const;

 private:
  list_variable* m_listvar;
  list_variable* m_listvarhomog;
  t_eModeNum m_modenum;
  int32_t m_nbterm;
  int32_t m_mode;
  uint8_t m_ordered;
  t_ordreunique m_ordre;
  uint8_t m_future;
  t_cctx* m_futurecctx;
};

// Inserts x into the ascending list *head unless present; returns its cell.
// Safe for several threads inserting into one list at once.
list_variable* descript_insertvar(const t_cctx& c, list_variable** head, const t_variable* x);
// descript_insertvar for the walk of a descriptor's variables (the main list,
// from a link of it): a variable met again far down the list, as the last
// variable of a series nested one level per variable is met at every level, is
// found at once rather than by a walk each time.
list_variable* descript_walk_insertvar(const t_cctx& c, list_variable** link, const t_variable* x);
// While one lives, the descriptor walk on this thread runs without that
// shortcut: the thread may run another series' walk meanwhile.
class t_descript_walk_pause {
 public:
  t_descript_walk_pause();
  ~t_descript_walk_pause();
  t_descript_walk_pause(const t_descript_walk_pause&) = delete;
  t_descript_walk_pause& operator=(const t_descript_walk_pause&) = delete;

 private:
  void* m_saved;
};
