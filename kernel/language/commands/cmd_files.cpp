// The old-style current-file commands (ecriture, lecture, print, read, close),
// the full name of a file, messages and errors raised by scripts, and
// conversions to strings.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <gmp.h>
#include <mpfr.h>
#include "coef/coef_numtypes.h"
#include "coef/coef_reptypes.h"
#include "coef/coefvtable.h"
#include "language/commands/cmd_bind.h"
#include "language/commands/cmd_filenum.h"
#include "language/commands/cmd_generic.h"
#include "language/commands/cmd_vars.h"
#include "language/interp/macroarg.h"
#include "language/frontend/treesharedcode.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_run.h"
#include "language/interp/msgfmt_an.h"
#include "language/interp/tree_int.h"
#include "language/interp/tree_run_numbers.h"
#include "numbers/mpfr/mpfr.h"
#include "numbers/mp/mp.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/system/system.h"

namespace {

// print and read without a file opened by ecriture or lecture
constexpr int ZLK_ERR_NO_NUMBERS_FILE = 730;
// print of a value that a double would change
constexpr int ZLK_ERR_NOT_A_DOUBLE = 987;

bool is_object(absrun_enum tag) { return tag == kr_opaque || tag == kr_nd_opaque; }

template <t_fileio* (*OPEN)(const char*)>
void tree_open_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (tree_file_double()) {
    zlk_runerror(cctx, 71);
  } else if (const t_filename* name = t_filename::checktype(value->obj)) {
    tree_file_double() = OPEN(name->getfilenameaschar());
  }
  tree_run_ncleanres(tag, value, 1);
}

// The double of a real coefficient, and whether it is the value itself: an
// exact integer, rational, multiprecision number or interval that no double
// holds would come back from read as another value.
bool exactdouble(const coef& c, double& x) {
  if (c.flag == BH_RAT) {
    // a machine rational has no double entry of its own
    const rationnel& q = coef2type<rationnel>(c);
    if (q.den == -1) {
      memcpy(&x, &q.num, sizeof x);
      return std::isfinite(x);
    }
    mpq_t a, b;
    mpq_init(a);
    mpq_init(b);
    mpq_set_si(a, long(q.num), 1);
    mpq_set_si(b, long(q.den), 1);
    mpq_div(a, a, b);
    x = mpq_get_d(a);
    mpq_set_d(b, x);
    const bool same = mpq_equal(a, b) != 0;
    mpq_clear(a);
    mpq_clear(b);
    return same;
  }
  x = coef_rec(c).coef2dbl(&c);
  if (!std::isfinite(x)) return false;
  switch (c.flag) {
    case BH_ZERO:
    case BH_DBL:
    case BH_QUAD: return true;
    case BH_INTMP: return mpz_cmp_d(intmpof(c), x) == 0;
    case BH_RATMP: {
      mpq_t b;
      mpq_init(b);
      mpq_set_d(b, x);
      const bool same = mpq_equal(ratmpof(c), b) != 0;
      mpq_clear(b);
      return same;
    }
    case BH_FPMP: return mpfr_cmp_d(fpmpof(c), x) == 0;
    case BH_INTDBL: {
      const t_dbiasinterval* i = coef_ptr<t_dbiasinterval*>(c);
      return i->inf == i->sup && i->inf == x;
    }
    case BH_INTQUAD: {
      const t_ldbiasinterval* i = coef_ptr<t_ldbiasinterval*>(c);
      return i->inf == i->sup && i->inf == x;
    }
    default: return false;
  }
}

// file_fullname(text): the text names the file itself, never joined to _path.
void tree_absolutefilename_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  auto* name = new t_filename(nullptr, tree_getchar_run(*tag, value), true);
  tree_run_ncleanres(tag, value, 1);
  value->obj = name;
  *tag = kr_opaque;
}

void tree_print_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  const treeabs* arg = lpara_gettree(node->children, 1);
  double x = 0;
  bool exact = true;
  if (*tag == kr_double) {
    x = value->d;
  } else {
    tree_check_reel_run(cctx, tag, value, arg ? &arg->loc : &node->loc);
    if (zlk_errorflag()) return tree_run_ncleanres(tag, value, 1);
    exact = exactdouble(value->c, x);
  }
  tree_run_ncleanres(tag, value, 1);
  if (!exact) return zlk_runerror(cctx, ZLK_ERR_NOT_A_DOUBLE);
  if (!tree_file_double()) return zlk_runerror(cctx, ZLK_ERR_NO_NUMBERS_FILE);
  FILE* f = tree_file_double()->getFile();
  if (!f || !tree_file_double()->isopenwrite()) return zlk_runerror(cctx, 491, tree_file_double()->getFilename());
  fprintf(f, "%23.16E\n", x);
}

void tree_read_int(t_cctx* cctx, int index, treeabs*) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  absrun_setend(*tag, *value);
  if (!tree_file_double()) return zlk_runerror(cctx, ZLK_ERR_NO_NUMBERS_FILE);
  FILE* f = tree_file_double()->getFile();
  double x;
  errno = 0;
  if (!f || !tree_file_double()->isopenread() || fscanf(f, "%le", &x) != 1)
    return zlk_runerror(cctx, 73, errno ? strerror(errno) : tree_file_double()->getFilename());
  value->d = x;
  *tag = kr_double;
}

void tree_close_int(t_cctx* cctx, int index, treeabs*) {
  absrun_enum* tag;
  absrun_data* value;
  tree_getedparam_int(cctx, index, tag, value);
  absrun_setend(*tag, *value);
  if (!tree_file_double()) return zlk_runerror(cctx, 70);
  // What print wrote is buffered: a write that failed shows here (338).
  t_fileio* io = tree_file_double();
  filerw_close(io);
  tree_file_double()->Vdelete();
  tree_file_double() = nullptr;
}

// A comment statement prints its text, without delimiters, when comment display is on.
void tree_commentaire_int(t_cctx* cctx, int, treeabs* node) {
  const elt_runpile* pile = tree_run_getpile(cctx);
  const treesharedcode* code = pile->code;
  if (!code || !code->text || !cctx->getCommentDisplay()) return;
  const int s = node->loc.tl_first_offset, e = node->loc.tl_last_offset;
  if (s < 0 || e >= code->length || e < s + 1) return;
  const int last = code->text[e - 1] == '*' && code->text[e] == '/' ? e - 2 : e - 1;
  for (int k = s + 2; k <= last; ++k) fputc(code->text[k], g_stdout);
  fputc('\n', g_stdout);
}

// Whether the statement writes its text in parentheses after the word, as
// msg("done\n") does, rather than msg "done".
bool text_in_parentheses(t_cctx* cctx, const treeabs* node) {
  const treesharedcode* code = tree_run_getpile(cctx)->code;
  if (!code || !code->text) return false;
  int k = node->loc.tl_first_offset;
  if (k < 0 || k + 3 > code->length || strncmp(code->text + k, "msg", 3) != 0) return false;
  for (k += 3; k < code->length && isspace(static_cast<unsigned char>(code->text[k])); ++k) {
  }
  return k < code->length && code->text[k] == '(';
}

// msg("format") is the format form without values: its escapes are read as in
// msg("format", x); msg "text" prints the text as it is and a line feed.
void tree_msgunformat_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  if (text_in_parentheses(cctx, node))
    msgfmt_stdout(tree_getchar_run(*tag, value), t_vectorptr<t_macroarg*>(), "msg");
  else
    fprintf(g_stdout, "%s\n", tree_getchar_run(*tag, value));
  tree_run_ncleanres(tag, value, 1);
}

// The values after the format arrive as one vector of procedure arguments.
const t_vectorptr<t_macroarg*>& format_args(absrun_enum tag, const absrun_data& value) {
  static const t_vectorptr<t_macroarg*> none;
  return tag == kr_val && value.p ? *static_cast<const t_vectorptr<t_macroarg*>*>(value.p) : none;
}

void tree_msgformat_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  msgfmt_stdout(tree_getchar_run(tag[0], value), format_args(tag[1], value[1]), "msg");
  tree_run_ncleanres(tag, value, 2);
}

// file_writemsg(f, format [, values]): the message into a file open for writing.
void tree_file_msgformat_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  filerw_msgfmt(tree_cmd_slotfile(tag[0], value[0]), tree_getchar_run(tag[1], value + 1),
                format_args(tag[2], value[2]));
  tree_run_ncleanres(tag, value, 3);
}

void tree_msgformat2str_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_chaine* text = t_chaine::Format("");
  msgfmt(text, tree_getchar_run(tag[0], value), format_args(tag[1], value[1]), "msg");
  tree_run_ncleanres(tag, value, 2);
  value->obj = text;
  *tag = kr_opaque;
}

void tree_error_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  zlk_runerror(cctx, tree_getchar_run(*tag, value));
  tree_run_ncleanres(tag, value, 1);
}

void tree_str_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_idcommon* r = nullptr;
  tree_cmd_guarded(tag, value, 1, [&] {
    if (is_object(*tag) || tree_default2opaque_run(cctx, tag, value))
      if (!zlk_errorflag() && value->obj) r = value->obj->Vexport_str_idc();
  });
  tree_run_ncleanres(tag, value, 1);
  if (!r || zlk_errorflag()) {
    if (r) r->Vdelete();
    return;
  }
  value->obj = r;
  *tag = kr_opaque;
}

void tree_strformat_int(t_cctx* cctx, int index, treeabs* node) {
  absrun_enum* tag;
  absrun_data* value;
  if (!tree_cmd_args(cctx, index, node, tag, value)) return;
  t_idcommon* r = nullptr;
  const char* format = tree_getchar_run(tag[0], value);
  tree_cmd_guarded(tag, value, 2, [&] {
    if (is_object(tag[1]) || tree_default2opaque_run(cctx, tag + 1, value + 1))
      if (!zlk_errorflag() && value[1].obj) r = value[1].obj->Vexport_strfmt_idc(format);
  });
  tree_run_ncleanres(tag, value, 2);
  if (!r || zlk_errorflag()) {
    if (r) r->Vdelete();
    return;
  }
  value->obj = r;
  *tag = kr_opaque;
}

}  // namespace


void cmd_files_bind() {
  const t_tree_handler_row rows[] = {
#include "words_handlers_files.inc"
  };
  tree_int_sethandlers(rows);
}
