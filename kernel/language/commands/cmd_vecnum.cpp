// The script forms of numerical vectors: ranges, conversions to a declared
// type, resizing, sorting, histograms, the display of an array or vector and
// the quadrature of samples.
#include "language/commands/cmd_vecnum.h"
#include <cstring>
#include <memory>
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/arbreid.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run.h"
#include "numbers/modes/modes.h"
#include "numeric/arrays/arrays.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"

bool sort_list_tabnum(t_vecnum* key, bool keytemporary, list_tabnum* list) {
  const uint32_t n = key->getSize();
  bool ok = true;
  for (const list_tabnum* l = list; l && ok; l = l->next)
    if (l->vector->getSize() != n) ok = false;
  if (!ok) {
    zlk_runerror(152);
  } else if (n > 0) {
    std::unique_ptr<unsigned[]> idx(new unsigned[n]);
    ok = key->Vqsort_index(idx.get());
    for (const list_tabnum* l = list; l && ok && !zlk_errorflag(); l = l->next) {
      // a vector listed twice is reordered once
      bool seen = false;
      for (const list_tabnum* p = list; p != l && !seen; p = p->next) seen = p->vector == l->vector;
      if (!seen) l->vector->Vsort(idx.get());
    }
    ok = ok && !zlk_errorflag();
  }
  if (keytemporary) key->Vdelete();
  return ok;
}

namespace {

// The flag of the declared type named by slot 0; error 582 naming the
// source's type when the name is no longer declared.
int declared_flag(t_cctx* cctx, absrun_enum tag, const absrun_data& value, const t_idcommon* src) {
  const char* name = tree_cmd_slottext(tag, &value);
  const int flag = name ? zlk_declaretype_getflag(cctx, name) : -1;
  if (flag >= 0 && flag < zlk_id_vtable_count()) return flag;
  zlk_runerror(cctx, 582, src->getkindword());
  return -1;
}

// vnumR(a, b), vnumR(a, b, h), T(a, b), T(a, b, h).
void tree_initvnumR_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const bool hasstep = tag[2] != kr_end;
  for (int k = 0; k < (hasstep ? 3 : 2) && !zlk_errorflag(); ++k) tree_cmd_tocoef(cctx, tag + k, value + k);
  t_vecnum* r = nullptr;
  if (!zlk_errorflag()) {
    const char* type = tree_cmd_slottext(tag[3], value + 3);
    r = tabnum_vnumr_init(cctx, type, value[0].c, value[1].c, hasstep ? value[2].c : *cctx->get1());
  }
  tree_cmd_setresult(tag, value, 4, r);
}

// The entries that make a declared type from a value: the conversion of
// vnumR(x), vnumC(x), T(x), and the creation of dimvar[...], T[...].
t_idcommon* convert_entry(int flag, t_cctx* cctx, t_idcommon* src, bool temporary) {
  return zlk_id_convert(flag, cctx, src, temporary);
}
t_idcommon* createsetfromdim_entry(int flag, t_cctx* cctx, t_idcommon* src, bool temporary) {
  return g_zlk_id_vtable[flag].createsetfromdim[cctx->getModenum()]((short)flag, cctx, src, temporary);
}

// Slot 0 names the declared type, slot 1 is the value it is made from.
template <t_idcommon* (*ENTRY)(int, t_cctx*, t_idcommon*, bool)>
void tree_totype_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_operande2opaque_run(cctx, tag + 1, value + 1);
  t_idcommon* r = nullptr;
  if (!zlk_errorflag() && tree_cmd_isobject(tag[1]) && value[1].obj) {
    const int flag = declared_flag(cctx, tag[0], value[0], value[1].obj);
    const bool temporary = tag[1] == kr_opaque;
    t_idcommon* src = value[1].obj;
    if (flag >= 0) {
      absrun_setend(tag[1], value[1]);
      r = ENTRY(flag, cctx, src, temporary);
    }
  } else if (!zlk_errorflag()) {
    zlk_runerror(cctx, 102);
  }
  tree_cmd_setresult(tag, value, 2, r);
}

// ?(condition) : a : b, element by element.
void tree_condition_tabnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  tree_operande2opaque_run(cctx, tag, value);
  for (int k = 1; k < 3 && !zlk_errorflag(); ++k) tree_coef2opaque_run(cctx, tag + k, value + k);
  t_idcommon* r = nullptr;
  if (!zlk_errorflag()) {
    bool objects = true;
    for (int k = 0; k < 3; ++k) objects = objects && tree_cmd_isobject(tag[k]) && value[k].obj;
    if (objects)
      r = zlk_id_cmpcondternaire(value[0].obj, value[1].obj, value[2].obj);
    else
      zlk_runerror(cctx, 485);
  }
  tree_cmd_setresult(tag, value, 3, r);
}

// dimtovnumR(t), dimtovnumC(t): the array's numbers as vectors of the mode.
template <bool COMPLEX>
void tree_dim2vnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const short kind = COMPLEX ? modenum_gettabnumcompl(cctx) : modenum_gettabnumreel(cctx);
  t_idcommon* r = nullptr;
  if (!tree_cmd_isobject(tag[0]) || !value[0].obj)
    zlk_runerror(cctx, 51);
  else
    r = g_zlk_vecnum_vtable[kind].dim2vnum(cctx, value[0].obj);
  tree_cmd_setresult(tag, value, 1, r);
}

// resize(t, n) and resize(t, n, c): slot 0 is a checked reference.
template <bool CST>
void tree_resize_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const int n = CST ? 3 : 2;
  const int32_t size = value[1].i;
  if (CST && size >= 0) tree_coef2opaque_run(cctx, tag + 2, value + 2);
  t_idcommon* o = tag[0] == kr_id_elt_tab ? value[0].elt->getidc() : nullptr;
  if (zlk_errorflag()) {
  } else if (size < 0) {
    zlk_runerror(cctx, 247, size);
  } else if (!o) {
    zlk_runerror(cctx, 621, "");
  } else if (CST) {
    o->Vresizecst((unsigned long long)size, value[2].obj);
  } else {
    o->Vresize((unsigned long long)size);
  }
  tree_run_ncleanres(tag, value, n);
}

// sort(t): one real vector by its own values.
void tree_sort1_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_idcommon* o = tag[0] == kr_id_elt_tab ? value[0].elt->getidc() : nullptr;
  list_tabnum* list = o ? add_list_tabnum(nullptr, o) : nullptr;
  tree_run_ncleanres(tag, value, 1);
  if (!list || list->next || !zlk_id_isrealvecnum(list->vector)) {
    const paraabs* arg = lpara_getitem(node->children, 1);
    zlk_runlocerror(cctx, arg && arg->u.tree ? arg->u.tree->loc : node->loc, 45);
  } else {
    sort_list_tabnum(list->vector, false, list);
  }
  delete_list_tabnum(list);
}

// sort(key, t, ...): every listed vector reordered by the key's order.
void tree_sort_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (tag[1] != kr_list_nd_tabnum) return tree_run_ncleanres(tag, value, 2);
  auto* key = static_cast<t_vecnum*>(value[0].obj);
  const bool temporary = tag[0] == kr_opaque;
  absrun_setend(tag[0], value[0]);
  sort_list_tabnum(key, temporary, static_cast<list_tabnum*>(value[1].p));
  tree_run_ncleanres(tag + 1, value + 1, 1);
}

// histogram(v, edges): the count of values in each interval.
void tree_histogram_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const auto* v = static_cast<const t_vecnum*>(value[0].obj);
  tree_cmd_setresult(tag, value, 2, v->Vhisto(static_cast<const t_vecnum*>(value[1].obj)));
}

// afftab(x) and afftab(name): the array or vector in the renderer's table form.
template <bool BYNAME>
void tree_afftab_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const t_idcommon* o = nullptr;
  t_idcommon* part = nullptr;  // a range of an array: a new array, owned here
  if (BYNAME) {
    if (tag[0] == kr_id_elt_tab || tag[0] == kr_id_elt_tab_val_nd) o = value[0].elt->getidc();
    if (!o && tag[0] == kr_id_elt_tab && value[0].elt->getcountaccessor() > 0) {
      absrun_enum t = kr_end;
      t_idcommon* v = value[0].elt->getvalue(cctx, t);
      if (v && istemporary(t)) part = v;
      o = v;
    }
    if (!o && !zlk_errorflag()) zlk_runerror(cctx, 38, tag[0] == kr_id_elt_tab ? value[0].elt->buildnameinternal() : "");
  } else {
    tree_operande2opaque_run(cctx, tag, value);
    if (!zlk_errorflag() && tree_cmd_isobject(tag[0])) o = value[0].obj;
    if (!zlk_errorflag() && !o) zlk_runerror(cctx, 102);
  }
  if (o && !zlk_errorflag()) o->afftab_render(cctx, zlk_getstdout());
  if (part) part->Vdelete();
  tree_run_ncleanres(tag, value, 1);
}

// integral(v, h, n, R) and integral(v, h, n, R, "kahan").
void tree_integral_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_resultargs(cctx, index, node, tag, value, {3})) return;
  const bool hasoption = lpara_getitem(node->children, 5) != nullptr;
  const int n = hasoption ? 5 : 4;
  t_idcommon::esum_method method = t_idcommon::esum_plain;
  if (hasoption) {
    const char* option = tree_cmd_slottext(tag[4], value + 4);
    if (option && strcmp(option, "kahan") == 0)
      method = t_idcommon::esum_kahan;
    else
      zlk_runerror(cctx, 601, option ? option : "");
  }
  if (!zlk_errorflag()) tree_cmd_tocoef(cctx, tag + 1, value + 1);
  t_idcommon* r = nullptr;
  if (!zlk_errorflag()) {
    coef c = zlk_integral(cctx, static_cast<const t_vecnum*>(value[0].obj), value[1].c, method, value[2].i,
                          value[3].elt);
    if (zlk_errorflag())
      annulcoef(&c);
    else
      r = new t_constante(nullptr, c);
  }
  tree_cmd_setresult(tag, value, n, r);
}

}  // namespace

void vecnum_cmd_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_vecnum.inc"
  };
  tree_int_sethandlers(rows);
}
