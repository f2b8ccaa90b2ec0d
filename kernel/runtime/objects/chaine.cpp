// String value: its script operations and its cells in the identifier type table.
#include <climits>
#include <cstdlib>
#include <cstring>
#include "runtime/objects/accessor.h"
#include "runtime/objects/chaine.h"
#include "runtime/objects/id_vtable.h"
#include "runtime/messages/msgfmt.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"

namespace {

// Gives string values their script behaviour: extraction, formatted output, comparison,
// concatenation, repetition, load and save. Reading, writing and extraction are virtual methods of
// the value, while binary operators are free functions that chaine_vtable_init places in
// g_zlk_id_vtable, indexed by the operands' type flags. Operator functions receive a temporary
// flag with each operand and must hand both to zlk_id_drop on every path, errors included. User
// formats pass through text_conversion before they reach printf, and file access goes through a
// replaceable table of functions, s_fileops.
const t_chaine* as_chaine(const t_idcommon* v) { return t_chaine::cast_const(v); }

}  // namespace

t_chaine* t_chaine::Format(const char* format, const t_idcommon* value) {
  // The first piece holds the text ahead of any conversion and the second the conversion itself;
  // this method owns the list and frees it before returning.
  filenum_write_format* pieces = filenum_extract_format(format);
  t_chaine* r = new t_chaine(nullptr, 0, nullptr);
  if (pieces->str[0]) zlk_fprintf(r, pieces->str);
  if (const filenum_write_format* conv = pieces->next) {
    char* text = value->Vexport_strfmt(conv->str);
    // A refused format gives null here, so the result then keeps just the leading text.
    if (text) {
      zlk_fputs(text, r);
      free(text);
    }
    // One value can fill one conversion: a third piece raises error 530, yet the string built so
    // far is still returned.
    if (conv->next) zlk_runerror(530);
  }
  filenum_write_format_free(pieces);
  return r;
}

// ---- extraction ----

t_idcommon* t_chaine::Vextract_singlevalue(t_cctx*, int index, bool& isnew) {
  isnew = true;
  return Extract(index, index);
}

// INT32_MIN marks a bound left open. The range arrives by value, so filling it in here doesn't
// alter the caller's copy. Only the step is tested; the limits are checked in Vsupport_extract.
t_idcommon* t_chaine::Vextract_multiplevalues(t_cctx* cctx, tabnum_borne r, bool& isnew) {
  isnew = true;
  if (r.step != 1) {
    zlk_runerror(cctx, 537);
    return nullptr;
  }
  if (r.first == INT32_MIN) r.first = 1;
  if (r.last == INT32_MIN) r.last = (int)Len();
  return Extract(r.first, r.last);
}

bool t_chaine::Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const {
  if (n != 1 || acc->getkind() != t_accessor::k_borne) return t_idcommon::Vsupport_extract(cctx, acc, n);
  // Open bounds are resolved through this pointer, in the accessor itself, and before the checks
  // that use them. With length 5, an open range becomes 1 to 5, and 2 to 7 fails with error 392.
  // On an empty string an open range becomes 1 to 0 and fails with error 156.
  tabnum_borne* r = acc->getBorne();
  const long long len = (long long)Len();
  if (r->first == INT32_MIN) r->first = 1;
  if (r->last == INT32_MIN) r->last = (int32_t)len;
  if (r->step != 1) {
    zlk_runerror(cctx, 537);
    return false;
  }
  if (r->first <= 0) {
    zlk_runerror(cctx, 393, r->first);
    return false;
  }
  if (r->last < r->first) {
    zlk_runerror(cctx, 156, r->first, r->last);
    return false;
  }
  if (r->last > len) {
    zlk_runerror(cctx, 392, r->last, (int)len);
    return false;
  }
  return true;
}

int t_chaine::Vsize(int dim, int) const {
  if (dim != 0) {
    zlk_runerror(22);
    return -1;
  }
  return (int)Len();
}

bool t_chaine::Vswitchcase(const t_idcommon* value) const {
  // The type test must come first, since the cast is valid for strings alone; a value of another
  // type simply doesn't match.
  return issametype(value) && chaine_compare(this, as_chaine(value)) == 0;
}

// ---- numerical-file columns ----

int t_chaine::Vwritefile_line(FILE* f, unsigned long long) const {
  fprintf(f, "%s\t", m_buffer ? m_buffer : "");
  return 1;
}

// Whether the user format piece holds one %s conversion and nothing else that
// converts (error 529 otherwise): only then may it reach printf with a text.
static bool text_conversion(const char* format) {
  char letter;
  const char* rest;
  if (msgfmt_singleconversion(format, letter, rest) && letter == 's') return true;
  zlk_runerror(529, (int)(letter ? letter : '?'));
  return false;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
int t_chaine::Vwritefmtfile_line(FILE* f, filenum_write_format*& fmt, unsigned long long) const {
  const bool ok = text_conversion(fmt->str);
  if (ok) fprintf(f, fmt->str, m_buffer ? m_buffer : "");
  // Advances even when the piece was refused, so the next column doesn't reuse it.
  fmt = fmt->next;
  return ok;
}

int t_chaine::Vexport_msgfmt(FILE* f, const char* format) const {
  if (!text_conversion(format)) return 0;
  // fprintf returns the character count, so writing an empty text (0) still counts as success.
  return fprintf(f, format, m_buffer ? m_buffer : "") >= 0;
}

// Returns a malloc'd text that the caller must free, or null once an error has been raised.
char* t_chaine::Vexport_strfmt(const char* format) const {
  if (!text_conversion(format)) return nullptr;
  char* text = nullptr;
  if (asprintf(&text, format, m_buffer ? m_buffer : "") < 0 || !text) {
    zlk_runerror(375, (long long)strlen(format));
    return nullptr;
  }
  return text;
}
#pragma GCC diagnostic pop

// ---- type-table cells ----

bool chaine_cmpeq(const t_idcommon* a, const t_idcommon* b) { return chaine_compare(as_chaine(a), as_chaine(b)) == 0; }
bool chaine_cmpne(const t_idcommon* a, const t_idcommon* b) { return chaine_compare(as_chaine(a), as_chaine(b)) != 0; }
bool chaine_cmplt(const t_idcommon* a, const t_idcommon* b) { return chaine_compare(as_chaine(a), as_chaine(b)) < 0; }
bool chaine_cmple(const t_idcommon* a, const t_idcommon* b) { return chaine_compare(as_chaine(a), as_chaine(b)) <= 0; }
bool chaine_cmpgt(const t_idcommon* a, const t_idcommon* b) { return chaine_compare(as_chaine(a), as_chaine(b)) > 0; }
bool chaine_cmpge(const t_idcommon* a, const t_idcommon* b) { return chaine_compare(as_chaine(a), as_chaine(b)) >= 0; }

t_idcommon* chaine_add_chaine(t_cctx*, t_idcommon* a, int atemp, t_idcommon* b, int btemp) {
  t_chaine* r = chaine_concat(as_chaine(a), as_chaine(b));
  // The operands are dropped after the concatenation, which still reads their text.
  zlk_id_drop(a, atemp, b, btemp);
  return r;
}

t_idcommon* chaine_mul_default(t_cctx* cctx, t_idcommon* a, int atemp, t_idcommon* b, int btemp) {
  zlk_runerror(cctx, 82);
  zlk_id_drop(a, atemp, b, btemp);
  return nullptr;
}

// n copies of the string. A count whose text size does not fit 64 bits, or whose
// text cannot be allocated, is run-time error 375 (-1, or the bytes asked): a
// script asking too much loses that statement only, never the session.
t_idcommon* chaine_mul_cste(t_cctx* cctx, t_idcommon* sid, int stemp, t_idcommon* c, int ctemp) {
  t_chaine* s = t_chaine::cast(sid);
  if (!c->Vislonginteger()) {
    zlk_runerror(cctx, 482);
    zlk_id_drop(s, stemp, c, ctemp);
    return nullptr;
  }
  const long long n = c->Vgetlonginteger();
  if (n < 0) {
    zlk_runerror(cctx, 481);
    zlk_id_drop(s, stemp, c, ctemp);
    return nullptr;
  }
  const unsigned long long len = s->Len();
  char* text = nullptr;
  if (n > 0 && len > 0) {
    // Dividing avoids the overflow that computing len * n + 1 could cause.
    if ((unsigned long long)n > (ULLONG_MAX - 1) / len || (ULLONG_MAX - 1) / len > SIZE_MAX) {
      zlk_runerror(cctx, 375, -1LL);
      zlk_id_drop(s, stemp, c, ctemp);
      return nullptr;
    }
    // For length 3 and n = 4 this is 13 bytes: copies at offsets 0, 3, 6 and 9, then the
    // terminator at 12. When n or the length is 0, text stays null and the result has no buffer.
    const unsigned long long bytes = len * (unsigned long long)n + 1;
    text = static_cast<char*>(malloc((size_t)bytes));
    if (!text) {
      zlk_runerror(cctx, 375, (long long)bytes);
      zlk_id_drop(s, stemp, c, ctemp);
      return nullptr;
    }
    const char* src = s->getBuffer();
    for (long long i = 0; i < n; ++i) memcpy(text + i * len, src, len);
    text[bytes - 1] = '\0';
  }
  t_chaine* r;
  // A temporary operand is reused as the result. Emptying it must wait until here because the
  // copies were read from its buffer.
  if (stemp) {
    r = s;
    r->Empty();
    r->setBuffer(text);
  } else {
    r = new t_chaine(nullptr, 0, text);
  }
  // r is passed too because it may be s itself, which must survive the drop.
  zlk_id_drop(s, stemp, c, ctemp, r);
  return r;
}

// Each temporary flag moves with its operand, so the string can be reused in this order as well.
t_idcommon* cste_mul_chaine(t_cctx* cctx, t_idcommon* c, int ctemp, t_idcommon* s, int stemp) {
  return chaine_mul_cste(cctx, s, stemp, c, ctemp);
}

namespace {
t_chaine_fileops s_fileops = {};
ZLK_HOOKSLOT("chaine_setfileops", s_fileops.save);
const t_chaine_fileops& fileops() { return zlk_hooked(s_fileops, &t_chaine_fileops::save, "chaine_fileops"); }
t_idcommon* chaine_load(t_cctx* cctx, FILE* f, const char* filename, const char* version) {
  return fileops().load(cctx, f, filename, version);
}
t_idcommon* chaine_loadF(t_cctx* cctx, FILE* f, const char* filename) { return fileops().loadF(cctx, f, filename); }
}  // namespace

// Copies the whole table, so the caller's structure need not outlive the call.
void chaine_setfileops(const t_chaine_fileops& ops) { s_fileops = ops; }

bool t_chaine::Vsave(t_cctx* cctx, const char* filename, const char* name, const char* comment) {
  return fileops().save(cctx, this, filename, name, comment);
}
bool t_chaine::VsaveF(t_cctx* cctx, const char* filename, const char* name, const char* comment) {
  return fileops().saveF(cctx, this, filename, name, comment);
}

// Makes the product of a string with the given type error 82, in both operand orders.
void chaine_vtable_addtype(short own, short newflag) {
  t_id_vtable* v = g_zlk_id_vtable;
  v[own].mul[newflag] = chaine_mul_default;
  v[newflag].mul[own] = chaine_mul_default;
}

void chaine_vtable_init() {
  zlk_idcommontmpl_vtable_init<t_chaine>(148, 0);
  const short f = t_chaine::getregisteredflag();
  t_id_vtable* v = g_zlk_id_vtable;
  v[f].addtype = chaine_vtable_addtype;
  // Fills the products with the error default first. The constant cells below must come after this
  // loop, which would otherwise overwrite them; string times string keeps the default.
  for (short k = 1; k < zlk_id_vtable_count(); ++k) chaine_vtable_addtype(f, k);
  v[f].mul[IDF_CONSTANTE] = chaine_mul_cste;
  v[IDF_CONSTANTE].mul[f] = cste_mul_chaine;
  v[f].add[f] = chaine_add_chaine;
  v[f].cmpeq_bool[f] = chaine_cmpeq;
  v[f].cmpne_bool[f] = chaine_cmpne;
  v[f].type_name = "STRING";
  v[f].load = chaine_load;
  v[f].loadF = chaine_loadF;
  v[f].cmpgt_bool[f] = chaine_cmpgt;
  v[f].cmpge_bool[f] = chaine_cmpge;
  v[f].cmplt_bool[f] = chaine_cmplt;
  v[f].cmple_bool[f] = chaine_cmple;
}
