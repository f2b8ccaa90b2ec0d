// Formatted messages: the format is cut so that only the first piece (paired
// "%%" only) and single-conversion pieces, each checked by the value that prints
// it, ever reach printf.
#include "language/interp/msgfmt_an.h"
#include <cstdlib>
#include "language/interp/macroarg.h"
#include "runtime/objects/objects.h"
#include "runtime/files/files.h"
#include "runtime/messages/messages.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

constexpr int ZLK_ERR_FORMAT_COUNT = 1607;

void write_literal(FILE* f, const char* piece) {
  for (const char* p = piece; *p; ++p) {
    fputc(*p, f);
    if (p[0] == '%' && p[1] == '%') ++p;
  }
}
void write_literal(t_chaine* s, const char* piece) { zlk_fprintf(s, piece); }

// A text is printed by a %s piece alone; given to another conversion it is
// not a real value (error 429).
bool is_text_piece(const char* piece) {
  char letter;
  const char* rest;
  return msgfmt_singleconversion(piece, letter, rest) && letter == 's';
}

// A format's conversions against the values given, all checked before a byte
// is written: too few or too many values (error 1607, the counts), a value the
// conversion cannot print (429); a text goes to %s alone.
bool msgfmt_check(const filenum_write_format* pieces, const t_vectorptr<t_macroarg*>& args, const char* command,
                  int firstarg) {
  uint64_t conversions = 0;
  for (const filenum_write_format* p = pieces->next; p; p = p->next) ++conversions;
  if (conversions != args.getsize()) {
    zlk_runerror(ZLK_ERR_FORMAT_COUNT, command, (int)conversions, (int)args.getsize());
    return false;
  }
  uint64_t i = 0;
  for (const filenum_write_format* p = pieces->next; p; p = p->next) {
    const t_macroarg* a = args[i++];
    const t_idcommon* v = a && a->isopaque() ? a->getopaque() : nullptr;
    if (!v || !(v->Visreal() || (dynamic_cast<const t_chaine*>(v) && is_text_piece(p->str)))) {
      zlk_runerror(429, (int)i - 1 + firstarg, command);
      return false;
    }
  }
  return true;
}

// firstarg: the number the command's first value has among its arguments.
template <class T>
void msgfmt_an(T target, const char* format, const t_vectorptr<t_macroarg*>& args, const char* command,
               int firstarg) {
  filenum_write_format* pieces = filenum_extract_format(format);
  if (!msgfmt_check(pieces, args, command, firstarg)) {
    filenum_write_format_free(pieces);
    return;
  }
  write_literal(target, pieces->str);
  uint64_t i = 0;
  for (const filenum_write_format* p = pieces->next; p; p = p->next) {
    const t_macroarg* a = args[i++];
    const t_idcommon* v = a->getopaque();
    if (!v->Vexport_msgfmt(target, p->str)) zlk_runerror(429, (int)i - 1 + firstarg, command);
  }
  filenum_write_format_free(pieces);
}

}  // namespace

void msgfmt(FILE* f, const char* format, const t_vectorptr<t_macroarg*>& args, const char* command) {
  msgfmt_an<FILE*>(f, format, args, command, 2);
}

void msgfmt(t_chaine* s, const char* format, const t_vectorptr<t_macroarg*>& args, const char* command) {
  msgfmt_an<t_chaine*>(s, format, args, command, 2);
}

void msgfmt_stdout(const char* format, const t_vectorptr<t_macroarg*>& args, const char* command) {
  t_cctx* cctx = t_cctx::getLocalCctx();
  zlk_cctx_consoletext_begin(cctx, g_stdout);
  msgfmt(g_stdout, format, args, command);
  zlk_cctx_consoletext_end(cctx, g_stdout);
}

void filerw_msgfmt(t_idcommon* file, const char* format, const t_vectorptr<t_macroarg*>& args) {
  // the file comes first, then the format
  if (FILE* f = filerw_getwritestream(file)) msgfmt_an<FILE*>(f, format, args, "file_writemsg", 3);
}
