// The commands of numerical data files: read lists, write lists, the range
// and format in front of the columns, the six read and write commands, and
// the open file values with their numerical columns.
#include "language/commands/cmd_filenum.h"
#include <cstdlib>
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_lists.h"
#include "language/interp/macroarg.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run.h"
#include "numeric/arrays/arrays.h"
#include "numeric/datafiles/datafiles.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/system/system.h"

list_filenum_action* cree_list_filenum_action(t_id_elt* ref, int32_t column, int32_t column2) {
  auto* a = static_cast<list_filenum_action*>(zlk_calloc(1, sizeof(list_filenum_action)));
  a->ref = ref;
  a->column = column;
  a->column2 = column2;
  return a;
}

void delete_list_filenum_action(list_filenum_action* l) {
  while (l) {
    list_filenum_action* n = l->next;
    delete l->ref;
    free(l);
    l = n;
  }
}

t_idcommon* tree_cmd_slotfile(absrun_enum tag, const absrun_data& value) {
  if (tag != kr_id_elt_tab && tag != kr_id_elt_tab_val_nd && tag != kr_id_elt_tab_nom) return nullptr;
  t_idcommon* o = value.elt->getidc();
  if (o && o->getFlag() == IDF_MACROARG && macroarg_geteflag(o) == 2) o = macroarg_getopaque(o);
  return o;
}

namespace {

// The location of argument k (from 1) of the node, or the node's own.
t_tree_loc argloc(const treeabs* node, int k) {
  const paraabs* a = lpara_getitem(node->children, k);
  return a && a->tag == ep_tree && a->u.tree ? a->u.tree->loc : node->loc;
}

// The range slot when the command has one, else every line.
tabnum_borne slot_range(bool present, absrun_enum& tag, absrun_data& value) {
  if (present && tag == kr_tabnum_borne) return value.borne;
  absrun_setend(tag, value);
  return tabnum_borne{1, -1, 1, 1};
}

void free_actions(absrun_data* value) { delete_list_filenum_action(static_cast<list_filenum_action*>(value->p)); }

// ---- read lists ----

// target, (target, column) or (target, column, second column).
void tree_list_filenum_read_tabnum_elt_new_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  const bool isref = tag[1] == kr_id_elt_tab || tag[1] == kr_id_elt_tab_val_nd || tag[1] == kr_id_elt_tab_nom;
  if (n < 1 || n > 3 || !isref) {
    tree_run_ncleanres(tag + 1, value + 1, n);
    absrun_setend(tag[0], value[0]);
    return zlk_runlocerror(cctx, node->loc, 51);
  }
  const int32_t c1 = n >= 2 ? value[2].i : -1, c2 = n == 3 ? value[3].i : -1;
  for (int k = 2; k <= n; ++k) absrun_setend(tag[k], value[k]);
  if ((n >= 2 && c1 < 1) || (n == 3 && c2 < 1)) {
    tree_run_ncleanres(tag + 1, value + 1, 1);
    absrun_setend(tag[0], value[0]);
    return zlk_runlocerror(cctx, node->loc, 360, n >= 2 && c1 < 1 ? c1 : c2);
  }
  list_filenum_action* a = cree_list_filenum_action(value[1].elt, c1, c2);
  absrun_setend(tag[1], value[1]);
  value[0].p = a;
  tag[0] = kr_list_filenum_action;
}

void tree_list_filenum_read_tabnum_new_int(t_cctx* c, int i, treeabs* n) {
  tree_cmd_linklist<list_filenum_action>(c, i, n, kr_list_filenum_action);
}

// ---- write lists ----

// Every item becomes a holder of the value to write. A bare number, a name not
// yet defined and a value without lines (a series, an expression such as
// x + 1) have no columns: error 23, nothing is written.
// An array of numbers given as a column.
constexpr int ZLK_ERR_WRITE_ARRAY = 1495;

// Whether every element of the array is a number.
bool numbers_array(const t_idcommon* v) {
  if (v->getFlag() != IDF_TABLEAU) return false;
  const auto* t = static_cast<const t_tableau*>(v);
  for (int32_t i = 0; i < t->getSize(); ++i) {
    const t_idcommon* e = t->getid(i);
    if (!e || !e->Visrealorcplx()) return false;
  }
  return t->getSize() > 0;
}

void tree_list_filenum_write_tabnum_new_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_typedargs(cctx, index, node, tag, value)) return;
  const int n = value[0].i;
  auto* columns = new t_filenum_columns(0);
  for (int k = 1; k <= n && !tree_cmd_stopped(cctx); ++k) {
    t_detidcommon* h = nullptr;
    switch (tag[k]) {
      case kr_id_elt_tab:
      case kr_id_elt_tab_val_nd: {
        absrun_enum t = kr_end;
        t_idcommon* v = value[k].elt->getvalue(cctx, t);
        if (v) h = new t_detidcommon(v, istemporary(t));
        break;
      }
      case kr_opaque:
        h = new t_detidcommon(value[k].obj, true);
        absrun_setend(tag[k], value[k]);
        break;
      case kr_nd_opaque: {
        absrun_enum t = kr_end;
        t_idcommon* v = value[k].obj->Vgetvalue(cctx, t);
        if (v) h = new t_detidcommon(v, istemporary(t));
        break;
      }
      default: zlk_runlocerror(cctx, argloc(node, k), 23);
    }
    if (h && h->getIdc()->Vwritefile_getlinemax() < 0) {
      // a series or any value without lines; an array of numbers (eigenvalues
      // gives one) is written once made a vector
      const bool array = numbers_array(h->getIdc());
      delete h;
      h = nullptr;
      zlk_runlocerror(cctx, argloc(node, k), array ? ZLK_ERR_WRITE_ARRAY : 23);
    }
    if (h) {
      columns->increasesize(columns->getsize() + 1);
      (*columns)[columns->getsize() - 1] = h;
    }
    tree_run_ncleanres(tag + k, value + k, 1);
  }
  tree_run_ncleanres(tag + 1, value + 1, n);
  if (zlk_errorflag()) {
    delete columns;
    return absrun_setend(tag[0], value[0]);
  }
  value[0].p = columns;
  tag[0] = kr_list_detidc;
}

// The value in front of the write list: a text is the format, any other value
// that writes lines is the first column (error 201 otherwise). Returns false
// after an error; format points into the slot, which the caller releases.
bool tree_write_run_an(t_cctx* cctx, const treeabs* fmtnode, absrun_enum* tag, absrun_data* value,
                       t_filenum_columns* columns, const char*& format) {
  format = nullptr;
  if (!fmtnode) {
    absrun_setend(*tag, *value);
    return true;
  }
  // a bare number or a name not yet defined is no column, as in the list
  if (*tag == kr_double || *tag == kr_entierlong || *tag == kr_entier || *tag == kr_id_elt_tab_nom) {
    zlk_runlocerror(cctx, fmtnode->loc, 23);
    return false;
  }
  tree_operande2opaque_run(cctx, tag, value);
  if (zlk_errorflag()) return false;
  const t_idcommon* o = tree_cmd_isobject(*tag) ? value->obj : nullptr;
  if (!o || (!o->Visconvertibletochar() && o->Vwritefile_getlinemax() < 0)) {
    zlk_runlocerror(cctx, fmtnode->loc, 201);
    return false;
  }
  if (value->obj->Visconvertibletochar()) {
    format = tree_cmd_slottext(*tag, value);
    return true;
  }
  absrun_enum t = kr_end;
  t_idcommon* v = *tag == kr_opaque ? value->obj : value->obj->Vgetvalue(cctx, t);
  const bool owned = *tag == kr_opaque || istemporary(t);
  if (*tag == kr_opaque) absrun_setend(*tag, *value);
  const uint64_t m = columns->getsize();
  columns->increasesize(m + 1);
  for (uint64_t i = m; i > 0; --i) (*columns)[i] = (*columns)[i - 1];
  (*columns)[0] = new t_detidcommon(v, owned);
  return true;
}

// The child that follows the range: a format, a first column, or none.
const treeabs* format_child(const treeabs* node, int k) {
  const paraabs* a = lpara_getitem(node->children, k);
  return a && a->tag == ep_tree ? a->u.tree : nullptr;
}

// The range in slot r, the format or first column in slot r + 1 and the
// columns in slot r + 2, handed to write; every slot released.
template <class W>
void run_write(t_cctx* cctx, treeabs* node, absrun_enum* tag, absrun_data* value, int r, W write) {
  const tabnum_borne range = slot_range(format_child(node, r + 1) != nullptr, tag[r], value[r]);
  auto* columns = static_cast<t_filenum_columns*>(value[r + 2].p);
  const char* format = nullptr;
  if (tag[r + 2] == kr_list_detidc &&
      tree_write_run_an(cctx, format_child(node, r + 2), tag + r + 1, value + r + 1, columns, format))
    write(range, columns, format);
  tree_run_ncleanres(tag, value, r + 3);
}

// write(file, [range,] [format or value,] value, ...)
void tree_write_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  run_write(cctx, node, tag, value, 1, [&](tabnum_borne r, t_filenum_columns* columns, const char* format) {
    filenum_write(tree_cmd_slotfilename(tag[0], value[0]), r, columns, format);
  });
}

// writes([range,] [format or value,] value, ...) on standard output.
void tree_writes_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  run_write(cctx, node, tag, value, 0, [](tabnum_borne r, t_filenum_columns* columns, const char* format) {
    filenum_writefile(zlk_getstdout(), "", r, columns, format);
  });
}

// writebin(file, [range,] format, value, ...)
void tree_writebin_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const tabnum_borne r = slot_range(format_child(node, 2) != nullptr, tag[1], value[1]);
  const char* format = tree_cmd_slottext(tag[2], value + 2);
  if (tag[3] == kr_list_detidc && format)
    filenumbin_write(cctx, tree_cmd_slotfilename(tag[0], value[0]), format, r,
                     static_cast<t_filenum_columns*>(value[3].p));
  tree_run_ncleanres(tag, value, 4);
}

// The range in slot 1 and the read list in slot 2, handed to read; every
// slot released.
template <class R>
void run_read(treeabs* node, absrun_enum* tag, absrun_data* value, R read) {
  const tabnum_borne r = slot_range(format_child(node, 2) != nullptr, tag[1], value[1]);
  if (tag[2] == kr_list_filenum_action) read(r, static_cast<list_filenum_action*>(value[2].p));
  tree_run_ncleanres(tag, value, 3);
}

// read(file, [range,] target, ...) and readappend: the targets are assigned.
template <int APPEND>
void tree_readnum_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  run_read(node, tag, value, [&](tabnum_borne r, list_filenum_action* actions) {
    filenum_read(cctx, tree_cmd_slotfilename(tag[0], value[0]), r, actions, APPEND);
  });
}

// readbin(file, [range,] format, target, ...)
void tree_readbin_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  const tabnum_borne r = slot_range(format_child(node, 2) != nullptr, tag[1], value[1]);
  const char* format = tree_cmd_slottext(tag[2], value + 2);
  if (tag[3] == kr_list_filenum_action && format)
    filenumbin_read(cctx, tree_cmd_slotfilename(tag[0], value[0]), format, r,
                    static_cast<list_filenum_action*>(value[3].p));
  tree_run_ncleanres(tag, value, 4);
}


// ---- open files ----

// file_open(name, read) and file_open(name, write): the file object.
template <bool WRITE>
void tree_file_open_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const char* name = tree_cmd_slotfilename(tag[0], value[0]);
  t_fileio* f = WRITE ? filerw_openwrite(name) : filerw_openread(name);
  tree_cmd_setresult(tag, value, 1, f);
}

// file_close(f)
void tree_file_close_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  filerw_close(tree_cmd_slotfile(tag[0], value[0]));
  tree_run_ncleanres(tag, value, 1);
}

// file_write(f, [range,] [format or value,] value, ...)
void tree_file_write_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  run_write(cctx, node, tag, value, 1, [&](tabnum_borne r, t_filenum_columns* columns, const char* format) {
    filerw_filenum_write(tree_cmd_slotfile(tag[0], value[0]), r, columns, format);
  });
}

// file_read(f, [range,] target, ...) and file_readappend: the stream goes on
// after the last line read.
template <int APPEND>
void tree_file_read_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args_released(cctx, index, node, tag, value)) return;
  run_read(node, tag, value, [&](tabnum_borne r, list_filenum_action* actions) {
    filerw_filenum_read(cctx, tree_cmd_slotfile(tag[0], value[0]), r, actions, APPEND);
  });
}

}  // namespace

bool filerw_filenum_write(t_idcommon* file, tabnum_borne r, t_filenum_columns* columns, const char* format) {
  FILE* f = filerw_getwritestream(file);
  if (!f) return false;
  return filenum_writefile(f, static_cast<t_fileio*>(file)->getFilename(), r, columns, format);
}

bool filerw_filenum_read(t_cctx* cctx, t_idcommon* file, tabnum_borne r, list_filenum_action* actions, int append) {
  t_fileio* io = t_fileio::checktype(file);
  if (!io) return false;
  if (!io->isopenread()) {
    zlk_runerror(io->isopenwrite() ? 492 : 72, io->hasrecord() ? io->getFilename() : "");
    return false;
  }
  return filenum_readfile(cctx, io->getFile(), io->getFilename(), r, actions, append);
}

void filenum_cmd_bind() {
  tree_run_setcleaner(kr_list_filenum_action, free_actions);
  const t_tree_handler_row rows[] = {
#include "words_handlers_filenum.inc"
  };
  tree_int_sethandlers(rows);
}
