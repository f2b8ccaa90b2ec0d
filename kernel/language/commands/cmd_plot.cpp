// The plotting commands and blocks: `_graph` written and read, plots of data
// files and of vectors, PostScript output, replot and reset, and the lines of
// the gnuplot and grace blocks (with names between at signs replaced by the
// strings they hold) and their script-escape lines. Each handler evaluates its
// arguments, hands them to the plotters and frees its slots.
#include <cstdlib>
#include <cstring>
#include <string>
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/commands/cmd_settings.h"
#include "language/interp/parse_entry.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_nodes.h"
#include "language/interp/tree_run_operands.h"
#include "numeric/arrays/arrays.h"
#include "programs/plot.h"
#include "programs/plot_programs.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"

namespace {

// ---- `_graph` ----

void tree_setgraph_int(t_cctx*, int, treeabs* node) {
  if (t_plotter* p = t_plotter::getplotter(lpara_getgraph(node->children, 1))) zlk_plot_setcurrent(p);
}

// `_graph`, gnuplot or grace inside a comparison: the plotter's number.
void tree_graph2op_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  int32_t n = 0;
  if (lpara_getitem(node->children, 1) != nullptr)
    n = lpara_getgraph(node->children, 1);
  else if (const t_plotter* p = zlk_plot_getcurrent())
    n = p->getindex();
  value->w[0] = 0;
  value->i = n;
  *tag = kr_entier;
}

// ---- plots of files, PostScript, replot ----

// plotf(file, i, j) and plotf(file, i, j, k)
template <int NCOL>
void tree_plotf_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  plot_plot(tree_cmd_slotfilename(tag[0], value[0]), value[1].i, value[2].i, NCOL == 3 ? value[3].i : -1);
  tree_run_ncleanres(tag, value, NCOL + 1);
}

void tree_plotps_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  plotps(tree_cmd_slotfilename(tag[0], value[0]));
  tree_run_ncleanres(tag, value, 1);
}

void tree_plotps_end_int(t_cctx*, int, treeabs*) { plotps_end(); }
void tree_plot_replot_int(t_cctx*, int, treeabs*) { plot_replot(); }
void tree_plot_new_int(t_cctx*, int, treeabs*) { plot_new(); }
void tree_gnuplot_start_int(t_cctx*, int, treeabs*) { GnuplotLaunchApplication(); }
void tree_grace_start_int(t_cctx*, int, treeabs*) { GraceLaunchApplication(); }

// ---- vector plots ----

void free_curves(absrun_data* value) { delete static_cast<t_plotxyz_list*>(value->p); }

const t_tree_loc& argloc(const treeabs* node, int position) {
  const paraabs* arg = lpara_getitem(node->children, position);
  return arg && arg->u.tree ? arg->u.tree->loc : node->loc;
}

bool present(const treeabs* node, int position) {
  const paraabs* arg = lpara_getitem(node->children, position);
  return arg && arg->u.tree;
}

const t_tableau* slotarray(absrun_enum tag, const absrun_data& value) {
  return tree_cmd_isobject(tag) && value.obj && value.obj->getFlag() == IDF_TABLEAU
             ? static_cast<const t_tableau*>(value.obj)
             : nullptr;
}

// Whether every element of the array is a real vector, or every one a string.
bool allvectors(const t_tableau* a) {
  for (int32_t k = 0; k < a->getSize(); ++k)
    if (!a->getid(k) || !idflag_isrealvec(a->getid(k)->getFlag())) return false;
  return a->getSize() > 0;
}
bool allstrings(const t_tableau* a) {
  for (int32_t k = 0; k < a->getSize(); ++k)
    if (!a->getid(k) || !a->getid(k)->Visconvertibletochar()) return false;
  return a->getSize() > 0;
}

// An array of strings at the argument's place (error 1 there otherwise).
const t_tableau* stringarray(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const t_tree_loc& loc) {
  const t_tableau* a = tree_try_operation_tab_run(cctx, tag, value) ? slotarray(*tag, *value) : nullptr;
  if (zlk_errorflag()) return nullptr;
  if (a && allstrings(a)) return a;
  zlk_runlocerror(cctx, loc, 1);
  return nullptr;
}

// The checks of one curve. The slots x, y, z, options from `first` hold its
// values, `vlen` the common size of its arrays (-1 until one is seen) and
// `optarray` whether the options are an array of strings; `ndata` data slots
// are checked from `first`.
bool check_data(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const treeabs* node, int first, int ndata,
                int argfirst, int32_t& vlen, bool optarray, int optpos) {
  bool anyarray = false;
  for (int k = first; k < first + ndata; ++k) {
    const t_tree_loc& loc = argloc(node, argfirst + (k - first));
    if (tree_try_operation_tabnum_reel_run(cctx, tag + k, value + k)) continue;
    if (zlk_errorflag()) return false;
    const t_tableau* a = tree_try_operation_tab_run(cctx, tag + k, value + k) ? slotarray(tag[k], value[k]) : nullptr;
    if (zlk_errorflag()) return false;
    if (!a || !allvectors(a)) {
      zlk_runlocerror(cctx, loc, 350);
      return false;
    }
    if (vlen >= 0 && a->getdim1() != vlen) {
      zlk_runlocerror(cctx, loc, 114);
      return false;
    }
    vlen = a->getdim1();
    anyarray = true;
  }
  if (optarray && !anyarray) {
    zlk_runlocerror(cctx, argloc(node, optpos), 477);
    return false;
  }
  return true;
}

t_plotxyz* make_curve(absrun_enum* tag, absrun_data* value) {
  auto* c = new t_plotxyz;
  void (t_plotxyz::*const setters[4])(t_idcommon*, bool) = {&t_plotxyz::setx, &t_plotxyz::sety, &t_plotxyz::setz,
                                                              &t_plotxyz::setoptions};
  for (int k = 0; k < 4; ++k) {
    if (!tree_cmd_isobject(tag[k]) || !value[k].obj) continue;
    (c->*setters[k])(value[k].obj, istemporary(tag[k]));
    absrun_setend(tag[k], value[k]);
  }
  return c;
}

void put_curve(absrun_enum* tag, absrun_data* value, t_plotxyz* c) {
  auto* list = new t_plotxyz_list(1);
  (*list)[0] = c;
  value->p = list;
  *tag = kr_list_plot;
}

// One curve written in the command itself: (a, b [, c [, d [, e]]]), whose
// first argument may be the text sent before the plot. After the checks the
// slots hold: text (or nothing), x, y, z (or nothing), options (or nothing).
bool plot_elt_check(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const treeabs* node) {
  int nargs = 0;
  while (nargs < 5 && present(node, nargs + 1)) ++nargs;
  const bool text = tree_try_operation_chaine_run(cctx, tag, value);
  if (zlk_errorflag()) return false;
  int32_t vlen = -1;
  bool optarray = false;
  int ndata = 0;
  int optpos = 0;
  if (nargs == 5) {
    if (!tree_try_operation_chaine_run(cctx, tag + 4, value + 4)) {
      if (zlk_errorflag() || !stringarray(cctx, tag + 4, value + 4, argloc(node, 5))) return false;
      vlen = slotarray(tag[4], value[4])->getdim1();
      optarray = true;
    }
    if (!text) {
      zlk_runlocerror(cctx, argloc(node, 1), 1);
      return false;
    }
    ndata = 3;
    optpos = 5;
  } else if (nargs == 3 || nargs == 4) {
    const int c = nargs - 1;
    ndata = text ? c : c + 1;
    bool options = false;
    if (tree_try_operation_chaine_run(cctx, tag + c, value + c)) {
      if (text && nargs == 3) {
        zlk_runlocerror(cctx, argloc(node, c + 1), 23);
        return false;
      }
      options = true;
    } else if (zlk_errorflag()) {
      return false;
    } else if (!tree_try_operation_tabnum_reel_run(cctx, tag + c, value + c)) {
      if (zlk_errorflag()) return false;
      const t_tableau* a = tree_try_operation_tab_run(cctx, tag + c, value + c) ? slotarray(tag[c], value[c]) : nullptr;
      if (!a) {
        if (!zlk_errorflag()) zlk_runlocerror(cctx, argloc(node, c + 1), 350);
        return false;
      }
      vlen = a->getdim1();
      if (!allvectors(a)) {
        if (!stringarray(cctx, tag + c, value + c, argloc(node, c + 1))) return false;
        options = optarray = true;
      } else if (nargs == 4 && !text) {
        zlk_runlocerror(cctx, argloc(node, 1), 1);
        return false;
      }
    } else if (nargs == 4 && !text) {
      zlk_runlocerror(cctx, argloc(node, 1), 1);
      return false;
    }
    if (options) {
      tag[4] = tag[c];
      value[4] = value[c];
      absrun_setend(tag[c], value[c]);
      --ndata;
      optpos = c + 1;
    }
  } else if (text) {
    zlk_runlocerror(cctx, argloc(node, 1), 23);
    return false;
  } else {
    ndata = 2;
  }
  const int first = text ? 1 : 0;
  if (!check_data(cctx, tag, value, node, first, ndata, first + 1, vlen, optarray, optpos)) return false;
  if (!text) {
    for (int k = 3; k >= 1; --k) {
      tag[k] = tag[k - 1];
      value[k] = value[k - 1];
    }
    tag[0] = kr_end;
  }
  return true;
}

void tree_plot_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!plot_elt_check(cctx, tag, value, node)) return tree_run_ncleanres(tag, value, 5);
  t_plotxyz* c = make_curve(tag + 1, value + 1);
  // the text goes to the enclosing plot's own slot, just before this one
  tree_run_cleanres(tag[-1], value - 1);
  tag[-1] = tag[0];
  value[-1] = value[0];
  tag[0] = kr_end;
  put_curve(tag, value, c);
}

// One curve of a list: (x, y [, z [, options]]).
bool liste_plot_elt_check(t_cctx* cctx, absrun_enum* tag, absrun_data* value, const treeabs* node) {
  int nargs = 0;
  while (nargs < 4 && present(node, nargs + 1)) ++nargs;
  int32_t vlen = -1;
  bool optarray = false;
  int ndata = nargs;
  int optpos = 0;
  if (nargs == 4) {
    if (!tree_try_operation_chaine_run(cctx, tag + 3, value + 3)) {
      if (zlk_errorflag() || !stringarray(cctx, tag + 3, value + 3, argloc(node, 4))) return false;
      vlen = slotarray(tag[3], value[3])->getdim1();
      optarray = true;
    }
    ndata = 3;
    optpos = 4;
  } else if (nargs == 3) {
    bool options = tree_try_operation_chaine_run(cctx, tag + 2, value + 2);
    if (zlk_errorflag()) return false;
    if (!options && !tree_try_operation_tabnum_reel_run(cctx, tag + 2, value + 2)) {
      if (zlk_errorflag()) return false;
      const t_tableau* a = tree_try_operation_tab_run(cctx, tag + 2, value + 2) ? slotarray(tag[2], value[2]) : nullptr;
      if (!a) {
        if (!zlk_errorflag()) zlk_runlocerror(cctx, argloc(node, 3), 350);
        return false;
      }
      if (!allvectors(a)) {
        if (!stringarray(cctx, tag + 2, value + 2, argloc(node, 3))) return false;
        vlen = a->getdim1();
        options = optarray = true;
      }
    }
    if (options) {
      tag[3] = tag[2];
      value[3] = value[2];
      absrun_setend(tag[2], value[2]);
      ndata = 2;
      optpos = 3;
    }
  }
  return check_data(cctx, tag, value, node, 0, ndata, 1, vlen, optarray, optpos);
}

void tree_liste_plot_elt_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (!liste_plot_elt_check(cctx, tag, value, node)) return tree_run_ncleanres(tag, value, 4);
  put_curve(tag, value, make_curve(tag, value));
}

// The curves of a list gathered into one vector, in their order.
void tree_plotxyz_vector_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  auto* all = new t_plotxyz_list(n);
  for (int k = 1; k <= n; ++k) {
    if (tag[k] != kr_list_plot) continue;
    auto* one = static_cast<t_plotxyz_list*>(value[k].p);
    (*all)[k - 1] = (*one)[0];
    (*one)[0] = nullptr;
    delete one;
    tag[k] = kr_end;
  }
  value[0].p = all;
  tag[0] = kr_list_plot;
}

// plot(...) (ADD 0) and replot(...) (ADD 1): slot 0 the text sent first, slot
// 1 the curves.
template <int ADD>
void tree_plot_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (tag[0] != kr_end) tree_operation_chaine_locrun(cctx, tag, value, &argloc(node, 1));
  auto* curves = tag[1] == kr_list_plot ? static_cast<t_plotxyz_list*>(value[1].p) : nullptr;
  if (!zlk_errorflag() && curves && curves->getsize() > 0 && (*curves)[0]) {
    const char* text = tree_cmd_slottext(tag[0], value);
    if (text) (*curves)[0]->setbeforeoptions(text);
    bool complete = true;
    for (uint64_t k = 0; k < curves->getsize(); ++k) complete = complete && (*curves)[k] != nullptr;
    if (complete) plot_vectorplot(curves, ADD);
  }
  tree_run_ncleanres(tag, value, 2);
}

// ---- the lines of the blocks ----

// One line of a gnuplot or grace block: each name between two at signs is
// replaced by the string it holds ("_path" and "_history" by those settings),
// then the line goes to the program. Nothing is sent when a name holds no string.
template <bool (*SEND)(const char*, size_t, char*, size_t)>
void tree_gnuplot_cmd_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const char* t = tree_cmd_slottext(tag[0], value);
  const std::string line = t ? t : "";
  std::string out;
  int n = 0;
  size_t at = 0;
  bool ok = true;
  for (;;) {
    const size_t open = line.find('@', at);
    const size_t close = open == std::string::npos ? open : line.find('@', open + 1);
    if (close == std::string::npos) break;
    out.append(line, at, open - at);
    const std::string name = line.substr(open + 1, close - open - 1);
    const int slot = index + 1 + n;
    absrunstack* s = tree_run_getstack(cctx);
    while (slot + 10 >= s->capacity) tree_int_increase(s);
    absrun_setend(s->tags[slot], s->values[slot]);
    ++n;
    if (name == "_path")
      tree_varglobalestring2op_int(cctx, slot, node, cctx->getPath());
    else if (name == "_history")
      tree_varglobalestring2op_int(cctx, slot, node, cctx->get_chemin_history());
    else
      find_symbole(cctx, name.c_str(), slot, true);
    absrun_enum* ntag;
    absrun_data* nvalue;
    tree_getedparam_int(cctx, slot, ntag, nvalue);
    t_tree_loc loc = node->loc;
    loc.tl_first_offset = node->loc.tl_first_offset + (int32_t)open + 1;
    loc.tl_last_offset = node->loc.tl_first_offset + (int32_t)close;
    if (!tree_cmd_stopped(cctx)) tree_operation_chaine_locrun(cctx, ntag, nvalue, &loc);
    if (tree_cmd_stopped(cctx)) {
      ok = false;
      break;
    }
    const char* text = tree_cmd_slottext(*ntag, nvalue);
    out += text ? text : "";
    at = close + 1;
  }
  if (ok) {
    out.append(line, at, std::string::npos);
    SEND(out.data(), out.size(), nullptr, 0);
  }
  // the stack may have grown: its slots moved
  tree_getedparam_int(cctx, index, tag, value);
  tree_run_ncleanres(tag, value, n + 1);
}

// A script-escape line of a block: the text after its first "%" runs as
// statements, without echo or history; a backslash before a line break joins
// the next line.
void tree_gnuplot_zelkcmd_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const char* t = tree_cmd_slottext(tag[0], value);
  const char* percent = t ? strchr(t, '%') : nullptr;
  if (!percent) {
    tree_run_ncleanres(tag, value, 1);
    zlk_runerror(473, "tree_gnuplot_zelkcmd_int");
    return;
  }
  std::string text = percent + 1;
  for (size_t k = 0; k + 1 < text.size(); ++k)
    if (text[k] == '\\' && text[k + 1] == '\n') text[k] = ' ';
  tree_run_ncleanres(tag, value, 1);
  const int32_t echo = cctx->disable_Echo();
  const bool history = cctx->disable_write_history();
  zelk(text.c_str());
  cctx->reenable_Echo(echo);
  cctx->reenable_write_history(history);
}

}  // namespace

void cmd_plot_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_plot.inc"
  };
  tree_int_sethandlers(rows);
  tree_run_setcleaner(kr_list_plot, free_curves);
}
