// Handlers of the built-in commands: the generic drivers that evaluate a node's
// arguments into stack slots, test the stop and error flags and hand the slots to
// a node class, and the family templates that turn one small operation class into
// a node class (operands prepared, temporaries passed, result cleaned and tagged).
#pragma once
#include <type_traits>
#include "language/interp/absrun.h"
#include "language/interp/tree_args.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_run.h"
#include "language/interp/tree_run_numbers.h"
#include "language/frontend/treeabs.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"

class t_tree_generic {
 public:
  bool check(t_cctx*, absrun_enum*, absrun_data*, treeabs*) { return true; }
};

template <class N>
void tree_generic_code(t_cctx* cctx, int index, treeabs* node, N& n) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!n.check(cctx, tag, value, node)) return;
  n.interp(cctx, tag, value, node);
}

// As tree_generic_code, the identifiers named by the arguments released before the
// node class runs, so that it may store into them.
template <class N>
void tree_generic_codeid(t_cctx* cctx, int index, treeabs* node, N& n) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  if (!n.check(cctx, tag, value, node)) return;
  n.interp(cctx, tag, value, node);
}

// A handler of the dispatcher's table running a stateless node class.
template <class N>
void tree_generic_code_int(t_cctx* cctx, int index, treeabs* node) {
  N n;
  tree_generic_code(cctx, index, node, n);
}
template <class N>
void tree_generic_codeid_int(t_cctx* cctx, int index, treeabs* node) {
  N n;
  tree_generic_codeid(cctx, index, node, n);
}

// A number slot becomes a coefficient slot, then any value an owned or borrowed
// coefficient (IDCOMMON2TEMPOBJ).
inline void tree_cmd_tocoef(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
  if (*tag == kr_entier)
    tree_entier2coef_run(tag, value);
  else if (*tag == kr_entierlong)
    tree_entierlong2coef_run(cctx, tag, value);
  else if (*tag == kr_double)
    tree_dbl2coef_run(tag, value);
  IDCOMMON2TEMPOBJ(cctx, tag, value);
}

// A coefficient argument (at a position from 1) as an owned or borrowed
// coefficient; anything else is error 40 at the argument's place.
inline bool tree_cmd_coefarg(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const treeabs* node, int position) {
  IDCOMMON2TEMPOBJ(cctx, tag, value);
  if (zlk_errorflag()) return false;
  if (*tag == kr_coef || *tag == kr_nd_coef) return true;
  const paraabs* arg = lpara_getitem(node->children, position);
  zlk_runlocerror(cctx, arg && arg->u.tree ? arg->u.tree->loc : node->loc, 40);
  return false;
}

// ---- families ----

template <class OP>
class t_tree_0op : public t_tree_generic {
 public:
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    value->obj = OP().interp(cctx);
    *tag = kr_opaque;
  }
};

template <class OP>
class t_tree_0op_to_int : public t_tree_generic {
 public:
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    value->i = OP().interp(cctx);
    *tag = kr_entier;
    tree_coef2opaque_run(cctx, tag, value);
  }
};

template <class OP>
class t_tree_1op : public t_tree_generic {
 public:
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    tree_cmd_guarded(tag, value, 1, [&] { run(cctx, tag, value); });
  }

 private:
  static void run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
    // a named vector of machine numbers is taken as it is: the function then
    // writes a new vector over the workers, where a copy would first be made
    // whole by this thread
    if (*tag == kr_id_elt_tab) {
      const t_idcommon* o = value->elt->getidc();
      if (o && (o->getFlag() == IDF_VECDBL || o->getFlag() == IDF_VECZDBL)) *tag = kr_id_elt_tab_val_nd;
    }
    tree_coef2opaque_run(cctx, tag, value);
    if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 1);
    t_idcommon* o = value->obj;
    const int temporary = istemporary(*tag) ? 1 : 0;
    // a temporary is the operation's from here, also when it unwinds
    absrun_setend(*tag, *value);
    t_idcommon* r = OP().interp(cctx, o, temporary);
    // a failed operation's stand-in result is not a value: nobody would free it
    if (zlk_errorflag()) {
      if (r) r->Vdelete();
      return;
    }
    value->obj = r ? r->Vcleancoef(cctx) : nullptr;
    *tag = kr_opaque;
  }
};

template <class OP>
class t_tree_bin2op : public t_tree_generic {
 public:
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    tree_cmd_guarded(tag, value, 2, [&] { run(cctx, tag, value); });
  }

 private:
  static void run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
    // an operation that only reads its operands (OP::borrows) takes a named
    // variable's value as it is rather than a copy of it
    if constexpr (requires { OP::borrows; }) {
      if (OP::borrows)
        for (int k = 0; k < 2; ++k)
          if (tag[k] == kr_id_elt_tab) tag[k] = kr_id_elt_tab_val_nd;
    }
    tree_preprocess_bin1op_run(cctx, tag, value);
    if (!zlk_errorflag()) tree_preprocess_bin1op_run(cctx, tag + 1, value + 1);
    if (!zlk_errorflag()) {
      tree_coef2opaque_run(cctx, tag, value);
      tree_coef2opaque_run(cctx, tag + 1, value + 1);
    }
    if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
    t_idcommon* a = value[0].obj;
    t_idcommon* b = value[1].obj;
    const int ta = istemporary(tag[0]) ? 1 : 0;
    const int tb = istemporary(tag[1]) ? 1 : 0;
    // temporaries are the operation's from here, also when it unwinds
    absrun_setend(tag[0], value[0]);
    absrun_setend(tag[1], value[1]);
    t_idcommon* r = nullptr;
    OP().interp(cctx, r, a, ta, b, tb);
    if (zlk_errorflag()) {
      if (r) r->Vdelete();
      return;
    }
    value[0].obj = r ? r->Vcleancoef(cctx) : nullptr;
    tag[0] = kr_opaque;
  }
};

template <class OP>
class t_tree_2op_to_bool : public t_tree_generic {
 public:
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    tree_cmd_guarded(tag, value, 2, [&] { run(cctx, tag, value); });
  }

 private:
  static void run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
    tree_coef2opaque_run(cctx, tag, value);
    if (!zlk_errorflag()) tree_coef2opaque_run(cctx, tag + 1, value + 1);
    if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
    bool r = false;
    OP().template interp<bool>(r, value[0].obj, value[1].obj);
    tree_run_ncleanres(tag, value, 2);
    value[0].w[0] = 0;
    value[0].i = r ? 1 : 0;
    tag[0] = kr_boolean;
  }
};

template <class OP>
class t_tree_2op_to_vecnum : public t_tree_generic {
 public:
  void interp(t_cctx* cctx, absrun_enum* tag, absrun_data* value, treeabs*) {
    tree_cmd_guarded(tag, value, 2, [&] { run(cctx, tag, value); });
  }

 private:
  static void run(t_cctx* cctx, absrun_enum* tag, absrun_data* value) {
    tree_coef2opaque_run(cctx, tag, value);
    if (!zlk_errorflag()) tree_coef2opaque_run(cctx, tag + 1, value + 1);
    if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 2);
    t_idcommon* r = nullptr;
    OP().template interp<t_idcommon*>(r, value[0].obj, value[1].obj);
    tree_run_ncleanres(tag, value, 2);
    value[0].obj = r;
    tag[0] = kr_opaque;
  }
};

// ---- owning vectors of a typed list ----

// Gathers the values of a typed list into one owning vector V tagged N.
template <class V, absrun_enum N>
void tree_generic_function_vector_code(t_cctx* cctx, int index, treeabs* node) {
  using E = std::remove_reference_t<decltype(std::declval<V&>()[0])>;
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  V* vec = new V(n);
  for (int k = n; k >= 1 && !tree_cmd_stopped(cctx); --k) {
    (*vec)[k - 1] = static_cast<E>(value[k].p);
    tag[k] = kr_end;
  }
  value[0].p = vec;
  tag[0] = N;
}
