// Formatted series files: header, term lines, and the writers and readers of
// series and constants.
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/modes/modes.h"
#include <string>
#include <vector>
#include "output/serfile.h"
#include "series/values/values.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/fractions/fractions.h"
#include "series/files/files.h"
#include "output/output_startup.h"

namespace {

constexpr size_t MAXPATH = 521;

bool fullpath(char (&out)[MAXPATH], const char* prefix, const char* path) {
  if (strlen(prefix) + strlen(path) + 4 >= MAXPATH) {
    zlk_runerror(248, path, ".zlF");
    return false;
  }
  snprintf(out, MAXPATH, "%s%s.zlF", prefix, path);
  return true;
}


// A line kind whose record reads a number.
bool number_line(int k) {
  if (k < 1 || k > BH_MAXKIND) return false;
  coef probe = coef_zero();
  probe.flag = (eBHTypeCoef)k;
  return coef_kindrec(k).isrealorcplx(&probe) && coef_kindrec(k).loadF != coefvtable_default_loadF;
}

bool iszero_constant(const coef& c) {
  return c.flag == BH_ZERO || (c.flag == BH_DBL && coef2type<double>(c) == 0.0);
}

}  // namespace

FILE* saveopenF(const char* path, const char* type, const char* name, const char* comment, const char* version) {
  char full[MAXPATH];
  if (!fullpath(full, "", path)) return nullptr;
  FILE* f = zlk_newfile_open(full, "w", ZLK_NEWFILE_LARGEBLOCK);
  if (!f) return nullptr;
  bool ok = fprintf(f, "%s\n%s\n%s\n", version, name && *name ? name : "unamed", type) > 0;
  if (ok && (!comment || !*comment)) {
    ok = fputs("emptymessage\n", f) >= 0;
  } else if (ok) {
    // The comment stays on one line: each newline becomes a blank.
    for (const char* p = comment; ok && *p;) {
      const char* nl = strchr(p, '\n');
      const int len = nl ? (int)(nl - p) : (int)strlen(p);
      ok = fprintf(f, nl ? "%.*s " : "%.*s\n", len, p) >= 0;
      p += len + (nl ? 1 : 0);
    }
    if (ok && comment[strlen(comment) - 1] == '\n') ok = fputs("\n", f) >= 0;
  }
  if (ok) return f;
  zlk_runerror(249, path);
  zlk_newfile_commit(f, false);
  return nullptr;
}

FILE* loadopenF(t_cctx* ctx, const char* path, int& row, const char*& version, bool usepath) {
  row = 0;
  version = nullptr;
  char full[MAXPATH];
  if (!fullpath(full, usepath && ctx && ctx->getPath() ? ctx->getPath() : "", path)) return nullptr;
  FILE* f = zlk_open(full, "r");
  if (!f) return nullptr;
  // The version, name and type lines hold one word each; the comment line
  // anything. A file without version line starts with the name.
  int error = 250;
  std::string line, comment;
  std::string_view first, name, type;
  if (textline_read(f, line) == t_textline::line && textline_word(line, first)) {
    if (first[0] == ':') {
      const std::string v(first);
      std::string nameline;
      if (textline_read(f, nameline) == t_textline::line && textline_word(nameline, name) &&
          textline_read(f, line) == t_textline::line && textline_word(line, type) &&
          textline_read(f, comment) == t_textline::line) {
        if (v != ":002" && v != ":003" && v != ":004") {
          error = 252;
        } else {
          error = 253;
          for (int r = 0; r < zlk_id_vtable_count(); ++r)
            if (g_zlk_id_vtable[r].type_name && type == g_zlk_id_vtable[r].type_name) {
              row = r;
              error = 0;
              break;
            }
        }
      }
    } else if (textline_read(f, comment) == t_textline::line) {
      row = 1;
      error = 0;
    }
  }
  if (!error) {
    version = ":002";
    return f;
  }
  zlk_runerror(ctx, error, full);
  fclose(f);
  return nullptr;
}

namespace {
// The value facade of the object model reads formatted files through this reader.
}  // namespace

t_idcommon* loadidcF(t_cctx* ctx, const char* path, bool usepath) {
  int row = 0;
  const char* version = nullptr;
  FILE* f = loadopenF(ctx, path, row, version, usepath);
  if (!f) return nullptr;
  const t_zlk_filesizenote note(f);
  return g_zlk_id_vtable[row].loadF(ctx, f, path);
}

namespace {
bool fraction_marker(FILE* f, int marker) { return fprintf(f, "%2d  \t%d\n", (int)BH_DIVISOR, marker) > 0; }

// The numerator's and the denominator's term lines with exponents of their
// own between the markers, then the monomial the fraction stands on as the
// line of 1. Every write must succeed for the block to count as written.
bool saveFfraction(const divisor& d, FILE* f, int first, int n, int* exps) {
  std::vector<int> own((size_t)n + 1, 0);
  return fraction_marker(f, 1) && saveFcoef(cdiv_num(d), f, first, n, own.data()) && fraction_marker(f, 2) &&
         saveFcoef(cdiv_den(d), f, 0, n, own.data()) && fraction_marker(f, 3) &&
         saveFcoef(*t_cctx::getLocalCctx()->get1(), f, first, n, exps) && fraction_marker(f, 4);
}
}  // namespace

bool saveFcoef(const coef& c, FILE* f, int first, int n, int* exps) {
  if (c.flag == BH_ZERO) return true;
  if (c.flag == BH_DIVISOR) return saveFfraction(coef2div(c), f, first, n, exps);
  // A kind without a formatted record fails the write instead of the kernel.
  const t_coef_vtable& rec = coef_kindrec(c.flag);
  if (rec.saveF == coefvtable_default_saveF) return false;
  return rec.saveF(&c, f, first, n, exps) != 0;
}

bool saveserF_body(t_cctx* ctx, t_serie* s, FILE* f) {
  if (!s->isordonner(ctx)) s->ordonner(ctx);
  const t_descript& d = *s->getdescripteur();
  descript_numbervars(d);
  const int n = d.getcountvar();
  int* exps = static_cast<int*>(zlk_calloc((size_t)n + 1, sizeof(int), "SYSCHECKMALLOCSIZE"));
  bool ok = fprintf(f, "%d\n", n) > 0;
  for (const list_variable* l = d.getlistvar_const(); ok && l; l = l->next)
    ok = fprintf(f, "%s\n", l->variable->getName()) > 0;
  for (const t_angle_record& r : angle_records(d))
    ok = ok && fprintf(f, "expi %d %s %s %s\n", (int)r.index, r.base.c_str(), r.argument.c_str(), r.phase.c_str()) > 0;
  ok = ok && saveFcoef(s->getcoef(), f, 0, n, exps);
  free(exps);
  return ok;
}

bool saveconstF_body(const t_constante* c, FILE* f) {
  return iszero_constant(c->getcoef()) ? fprintf(f, "%2d      %-+23.16E\n", 0, 0.0) > 0
                                       : saveFcoef(c->getcoef(), f, 0, 0, nullptr);
}

bool saveserF(t_cctx* ctx, t_serie* s, const char* path, const char* name, const char* comment) {
  if (!s->isordonner(ctx)) s->ordonner(ctx);
  // version 4 only when exponentials are to be kept (their lines)
  t_newfile file(saveopenF(path, s->Vgettypename(), name, comment,
                           angle_records(*s->getdescripteur()).empty() ? ":003" : ":004"));
  FILE* f = file.get();
  if (!f) return false;
  const bool ok = file.commit(saveserF_body(ctx, s, f));
  if (!ok) zlk_runerror(338, path);
  return ok;
}

bool saveconstF(t_cctx*, const t_constante* c, const char* path, const char* name, const char* comment) {
  t_newfile file(saveopenF(path, c->Vgettypename(), name, comment));
  FILE* f = file.get();
  if (!f) return false;
  const bool ok = file.commit(saveconstF_body(c, f));
  if (!ok) zlk_runerror(338, path);
  return ok;
}

namespace {

// The run-time error that refuses a term line, 0 when it was read. The kind's
// own reader sees the line alone, after the kind field: what it leaves must
// be blanks.
int read_term(const std::string& line, const std::vector<std::string_view>& fields, int k, int n, int* exps,
              coef& term) {
  if ((int)fields.size() < n + 2) return 200;
  for (int i = 0; i < n; ++i) {
    long long e;
    switch (textline_int(fields[i + 1], INT32_MIN, INT32_MAX, e)) {
      case t_textint::ok: break;
      case t_textint::outofrange: return 705;
      default: return 200;
    }
  }
  std::string rest(line, (size_t)(fields[0].data() + fields[0].size() - line.data()));
  rest += '\n';
  FILE* m = fmemopen(rest.data(), rest.size(), "r");
  if (!m) return 428;
  int status = 0;
  try {
    term = coef_kindrec(k).loadF(m, n, exps, &status);
  } catch (...) {
    // memory refused (error 436): the line's stream goes
    fclose(m);
    throw;
  }
  for (int c; status && (c = getc(m)) != EOF;)
    if (!isspace(c)) status = 0;
  fclose(m);
  if (status) return 0;
  annulcoef(&term);
  return 200;
}

// The zero-constant line: its kind and one number, which is dropped.
bool zero_line(const std::vector<std::string_view>& fields) {
  if (fields.size() != 2) return false;
  const std::string text(fields[1]);
  char* end = nullptr;
  (void)strtod(text.c_str(), &end);
  return end && *end == '\0' && end != text.c_str();
}

}  // namespace

namespace {
// The state of a fraction block: which markers were met, and what they set
// aside (the sum before the block, then the numerator, then the fraction).
struct t_fracblock {
  int state = 0;
  coef before = coef_zero(), num = coef_zero(), frac = coef_zero();
  void clear() {
    annulcoef(&before);
    annulcoef(&num);
    annulcoef(&frac);
    state = 0;
  }
};

// One marker line; false refuses the file: a marker out of order, a zero
// denominator, or anything after the marker.
bool fraction_step(t_cctx* ctx, const std::vector<std::string_view>& fields, t_fracblock& b, coef& sum) {
  long long m = 0;
  if (fields.size() != 2 || textline_int(fields[1], 1, 4, m) != t_textint::ok || m != b.state + 1) return false;
  switch (m) {
    case 1: b.before = sum; break;
    case 2: b.num = sum; break;
    case 3:
      if (cdiv_iszero(sum)) return false;
      // (handed on: held by nobody else, also if memory runs out)
      b.frac = cdiv_creefromfrac(ctx, handcoef(&b.num, 1), 0, handcoef(&sum, 1), 0);
      if (t_cctx::haveError()) return false;
      break;
    default:
      if (zlk_iszero(sum)) return false;  // the block stands on no monomial
      {
        coef product = zlk_mulcoef(handcoef(&sum, 1), 0, handcoef(&b.frac, 1), 0);
        sum = zlk_addcoef(product, 0, handcoef(&b.before, 1), 0);
      }
      b.state = 0;
      return true;
  }
  sum = coef_zero();
  b.state = (int)m;
  return true;
}
}  // namespace

coef loadFcoef(t_cctx* ctx, FILE* f, int& success, int n, t_variable** table, int* exps) {
  coef sum = coef_zero();
  t_fracblock block;
  int line = 0, error = 0;
  const char repkind = ctx ? (char)mode_getcoefflag(ctx) : (char)BH_POLY;
  std::string text;
  // the line's term; it, the sum and the block go if memory runs out (error
  // 436), each handed on through handcoef
  coef term = coef_zero();
  try {
    while (success == 1 && !error) {
      const t_textline got = textline_read(f, text);
      if (got == t_textline::end) break;
      ++line;
      if (got != t_textline::line) {
        error = got == t_textline::failed ? 428 : 200;
        break;
      }
      const std::vector<std::string_view> fields = textline_fields(text);
      if (fields.empty()) continue;  // a blank line holds no term
      long long k;
      term = coef_zero();
      if (textline_int(fields[0], 0, BH_MAXKIND, k) != t_textint::ok)
        error = 200;
      else if (k == 0)
        error = zero_line(fields) ? 0 : 200;
      else if (k == BH_DIVISOR) {
        if (!fraction_step(ctx, fields, block, sum)) error = 200;
        if (error) break;
        continue;
      }
      else if (number_line((int)k))
        error = read_term(text, fields, (int)k, n, exps, term);
      else
        error = 200;
      if (error) break;
      modenum_convert(ctx, &term);
      for (int i = 0; i < n && !zlk_iszero(term); ++i)
        if (exps[i] != 0) {
          coef power = coef_kindrec(repkind).crecoef(repkind, table[i], exps[i]);
          term = zlk_mulcoef(handcoef(&term, 1), 0, power, 0);
        }
      sum = zlk_addcoef(handcoef(&sum, 1), 0, handcoef(&term, 1), 0);
    }
  } catch (...) {
    annulcoef(&term);
    annulcoef(&sum);
    block.clear();
    throw;
  }
  // a block left open refuses the file as well
  if (!error && success && block.state) error = 200;
  block.clear();
  if (error || success == 0) {
    // A reader of the line may have said why already.
    if (!t_cctx::haveError()) {
      if (error == 428)
        zlk_runerror(ctx, 428, strerror(errno ? errno : EIO));
      else if (error == 705)
        zlk_runerror(ctx, 705);
      else
        zlk_runerror(ctx, 200, line);
    }
    success = 0;
    annulcoef(&sum);
    return coef_zero();
  }
  return sum;
}

// The file entries of series and constants reach these from start-up on.

void saveidentificateurF(t_cctx* ctx, t_id_elt* ref, const char* filename, const char* comment) {
  t_idcommon* v = ref->getidc();
  std::string path;
  if (!v || !serfile_refpath(ctx, ref, filename, ".zlF", path)) return;
  v->VsaveF(ctx, path.c_str(), ref->buildnameinternal(), comment);
}

int loadidentificateurF(t_cctx* ctx, t_id_elt* ref) {
  const std::string path = std::string(ctx && ctx->getPath() ? ctx->getPath() : "") + ref->buildnameinternal();
  if (t_idcommon* v = loadidcF(ctx, path.c_str(), false)) return affect_elt_idcommon_dispose(ctx, ref, v);
  return 0;
}

void serfile_text_register() {
  zlk_register_loadidcF(loadidcF);
  serie_setfileops({saveser, saveserF, saveconst, saveconstF, loadcell, loadcoef, loadcoef004, loadcoefbuf, saveFcoef, loadFcoef});
}
