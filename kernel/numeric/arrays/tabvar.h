// Variable arrays (type flag 8): arrays whose elements are variables shared
// with the identifier table, never copied or released by the array.
#pragma once
#include "numeric/arrays/tableau.h"

class t_id_elt;

// The bytes the variable that names one element takes: its record, its node
// in the identifier table and its name.
uint64_t tabvar_eltbytes();

class t_tabvar : public t_tableau {
 public:
  explicit t_tabvar(const char* name) : t_tableau(name, IDF_TABVAR) {}
  t_tabvar(const t_tabvar& other) : t_tableau(other) {}

  static t_idcommon* Create(char* name);
  // A new variable array of the shape of the array src whose elements are
  // variables or series that are exactly one variable; error 677 and null
  // otherwise. src goes when handed over.
  static t_idcommon* CreateSetFromDim(short flag, t_cctx* cctx, t_idcommon* src, bool srctemporary);

  // Storage position of the element holding exactly this variable, or -1.
  int32_t findvar(const t_idcommon* v) const;
  // Whether every element is a variable.
  bool havevalidvar() const;

  // The element (the variable itself) or the variable array of the variables
  // the one accessor selects; null after an error.
  t_idcommon* extract(t_cctx* cctx, t_accessor* acc, int n);

  t_idcommon* Vcopy() const override { return new t_tabvar(*this); }
  t_idcommon* Vgetandcopyvalue(t_cctx*) const override { return Vcopy(); }
  // The array of the variables' values, negated.
  t_idcommon* Vneg(t_cctx* cctx, int temporary) override;
  t_idcommon* Vgetvalue(t_cctx*, absrun_enum& tag) override {
    tag = Vgetconsttypeenum();
    return this;
  }
  t_idcommon* Vupdatevalue(t_cctx*, bool) override { return this; }
  const char* Vgettypename() const override { return "TABVAR"; }
  // The bounds of dimension 1, the list symbol and one OMV per element; 0
  // when an element holds no variable (deleted).
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const override;
  // Reads that form into this empty array (one dimension, each named
  // variable made when missing) and moves the cursor past it: this, or null
  // after run-time error 516 for a form whose bounds and variables disagree.
  t_idcommon* Vimport_openmath(t_cctx* cctx, SCSCP_stFileclient** client, SCSCP_omnode_t*& node) override;
  t_idcommon* Vgetandcopyvalue_accessor(t_cctx* cctx, t_accessor* acc, int n) override {
    return extract(cctx, acc, n);
  }
  // One element takes a variable; a selection takes the variables of a
  // variable array of its shape. Anything else is error 620 and nothing is
  // stored.
  bool Vassign(t_cctx* cctx, t_accessor* acc, int n, t_idcommon* value, bool valuetemporary) override;
};

// Every element that is not a variable gets the variable named after the
// array and its indices (T_1, M_1_0 ...), made when the name holds none.
void tabvar(t_cctx* cctx, t_tableau* array);
// The element or sub-array a reference designates, as a new object.
t_idcommon* extract_tabvar(t_cctx* cctx, t_idcommon* array, t_id_elt* ref);
// Two variable arrays merged into one of their distinct variables: those of a
// not in b, then b's. Both are consumed.
t_tabvar* tabvar_merge(t_tabvar* a, t_tabvar* b);
