// Series exports to TeX, MathML content, Fortran and C: one driver walks the
// series term by term and hands each term to the chosen format's writers.
#include "output/export_ser.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "coef/foreach.h"
#include "numbers/text/text.h"
#include "numbers/machine/machine.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/errors/errors.h"
#include "series/kinds/kinds.h"
#include "series/values/values.h"
#include "output/output_startup.h"

namespace {

typedef int (*t_ser_edge)(t_cctx*, const t_serie*, FILE*);
typedef int (*t_ser_semidist)(t_cctx*, t_serie*, user_dataexport*, t_output_info*);

struct t_output_row {
  t_ser_edge begin;
  t_ser_semidist semidist;
  t_export_emit out;
  t_ser_edge end;
};

// Process-wide export state: exports run one at a time on the interpreter's thread.
// The TeX writer's pending term owns a copy of its coefficient: a leaf may
// lend a number made for the call alone and free it once the call returns.
struct t_pendingterm_free {
  void operator()(t_output_info* t) const {
    annulcoef(&t->coefterm);
    delete t;
  }
};
std::unique_ptr<t_output_info, t_pendingterm_free> s_lastinfo;  // the TeX writer's pending term
int s_tex_etat = -1, s_ml_etat = -1, s_fortran_etat = -1, s_c_etat = -1;
const char* s_MLConceptEndOfLine = "\n";
const char* const s_Fortran_blank6 = "      ";
const char* const s_Fortran_continuation = "&\n     &";
constexpr int FORTRAN_WIDTH = 72;
constexpr int FORTRAN_CONTENT = 66;
constexpr int FORTRAN_MAXLINES = 38;
// A kind without a writer in the format reports the format's error once per export.
bool s_missing_reported = false;

int nonzero_exponents(const t_output_info* t) {
  int n = 0;
  for (int i = 0; i < t->countvar; ++i) n += t->expo[i] != 0;
  return n;
}

// The coefficient's writer in the format exists; otherwise the format's error
// (once per export) and the term is left out.
template <class F>
bool has_writer(t_cctx* cctx, F entry, F fallback, int error) {
  if (entry != fallback) return true;
  if (!s_missing_reported) zlk_runerror(cctx, error);
  s_missing_reported = true;
  return false;
}

const char* varname(const t_output_info* t, int i) {
  const char* n = t->listvar[i]->getName();
  return n ? n : "";
}

// ---------------------------------------------------------------- TeX

// The TeX layouts the display styles share: inline, or an array whose rows
// are the terms, with a column for the angle or for the group.
enum t_texlayout { tex_inline, tex_rows, tex_anglerows, tex_grouprows, tex_nolayout };

t_texlayout tex_style_group(int style) {
  switch (style) {
    case eaffdist_factorized: case eaffdist_distributed: case eaffdist_cosine: case eaffdist_semidist:
      return tex_inline;
    case eaffdist_rows: return tex_rows;
    case eaffdist_cosinerows: case eaffdist_cosinecolumns: return tex_anglerows;
    case eaffdist_semidistrows: case eaffdist_semidistgroups: return tex_grouprows;
    default: return tex_nolayout;
  }
}

int tex_ser_begin(t_cctx* cctx, const t_serie* s, FILE* f) {
  const int style = cctx->getAffdist();
  const char* name = s->getName();
  switch (tex_style_group(style)) {
    case tex_inline: if (name) fprintf(f, "$$%s = ", name); break;
    case tex_rows: fprintf(f, "$$\\begin{array}{llll}\n%s & = & ", name ? name : ""); break;
    case tex_anglerows: fprintf(f, "$$\\begin{array}{lllll}\n%s & = & ", name ? name : ""); break;
    case tex_grouprows: fprintf(f, "$$\\begin{array}{lrlll}\n%s & = & & & \\\\ \n", name ? name : ""); break;
    default: zlk_iceerror(1028, "tex_ser_begin", style);
  }
  return 1;
}

int tex_ser_end(t_cctx* cctx, const t_serie* s, FILE* f) {
  const int style = cctx->getAffdist();
  switch (tex_style_group(style)) {
    case tex_inline: if (s->getName()) fputs("$$\n", f); break;
    case tex_rows: case tex_anglerows: case tex_grouprows: fputs("\\\\ \n\\end{array}$$\n", f); break;
    default: zlk_iceerror(1028, "tex_ser_end", style);
  }
  return 1;
}

int tex_monome_out(t_cctx*, void* file, t_output_info* t) {
  FILE* f = static_cast<FILE*>(file);
  for (int i = 0; i < t->countvar; ++i) {
    const int e = t->expo[i];
    if (!e) continue;
    fputs(varname(t, i), f);
    if (e != 1) fprintf(f, "^{%d}", e);
  }
  return 1;
}

void tex_coef_out(t_cctx* cctx, FILE* f, const t_output_info* t, int count) {
  coef_rec(t->coefterm).tex_out(cctx, f, t->coefterm, count);
}

int tex_ser_outan(t_cctx* cctx, FILE* f, t_output_info* t, int last);

// The row an array layout gives a fraction: its sign, then the fraction written
// inline in the magnitude's column, the monomial's column left empty.
void tex_fraction_rowopen(t_cctx* cctx, FILE* f, t_texlayout group) {
  if (group != tex_grouprows) fputs("\\\\ \n & ", f);
  tex_out_sign(cctx, f, false);
  fputs("\\frac{", f);
}
void tex_fraction_rowclose(FILE* f, t_texlayout group, int last) {
  fputs("} & ", f);
  if (group == tex_anglerows) fputs(" & ", f);
  if (group == tex_grouprows && !last) fputs("\\\\ \n &  ", f);
}

int tex_fraction_row(t_cctx* cctx, FILE* f, t_output_info* t, int count, t_texlayout group, int last) {
  if (t->fracpart != s_tex_etat) {
    if (s_tex_etat == 1 && t->fracpart == 0) {
      fputs("}{", f);
    } else {
      if (s_tex_etat != -1) tex_fraction_rowclose(f, group, 0);
      if (t->fracpart == 1) tex_fraction_rowopen(cctx, f, group);
    }
    s_tex_etat = t->fracpart;
  }
  if (s_tex_etat == -1) return tex_ser_outan(cctx, f, t, last);
  // inside the fraction the terms follow each other as in the inline styles
  const t_eAFFDIST style = cctx->getAffdist();
  cctx->setAffdist(eaffdist_distributed);
  tex_coef_out(cctx, f, t, count);
  tex_monome_out(cctx, f, t);
  cctx->setAffdist(style);
  if (last == 1) {
    tex_fraction_rowclose(f, group, 1);
    s_tex_etat = -1;
  }
  return 1;
}

int tex_ser_outan(t_cctx* cctx, FILE* f, t_output_info* t, int last) {
  const int style = cctx->getAffdist();
  const int count = nonzero_exponents(t);
  const t_texlayout group = tex_style_group(style);
  if (group == tex_nolayout) zlk_iceerror(1084, "tex_ser_outan", style);
  if (!has_writer(cctx, coef_rec(t->coefterm).tex_out, coefvtable_default_tex_out, 561)) return 1;
  if (group == tex_inline) {
    if (t->fracpart != s_tex_etat) {
      if (s_tex_etat == 0 || s_tex_etat == 1) fputc('}', f);
      if (t->fracpart == 1) fputs("+\\frac{", f);
      else if (t->fracpart == 0) fputc('{', f);
      s_tex_etat = t->fracpart;
    }
    tex_coef_out(cctx, f, t, count);
    tex_monome_out(cctx, f, t);
    if (last == 1 && s_tex_etat != -1) {
      fputc('}', f);
      s_tex_etat = -1;
    }
    return 1;
  }
  if (t->fracpart != -1 || s_tex_etat != -1) return tex_fraction_row(cctx, f, t, count, group, last);
  if (group == tex_grouprows) {
    tex_coef_out(cctx, f, t, count);
    fputs(" & ", f);
    tex_monome_out(cctx, f, t);
    if (!last) fputs("\\\\ \n &  ", f);
    return 1;
  }
  fputs("\\\\ \n & ", f);
  tex_coef_out(cctx, f, t, count);
  fputs(" & ", f);
  tex_monome_out(cctx, f, t);
  if (group == tex_anglerows) fputs(" & ", f);
  return 1;
}

// Each term is written when the next one arrives, so that the writer knows
// which one is last; the end call (the pending record itself) writes it.
int tex_ser_out(t_cctx* cctx, void* data, t_output_info* t) {
  FILE* f = static_cast<user_dataexport*>(data)->file;
  if (t == s_lastinfo.get()) {
    if (!s_lastinfo) return 1;
    const int r = tex_ser_outan(cctx, f, s_lastinfo.get(), 1);
    s_lastinfo.reset();
    return r;
  }
  int r = 1;
  if (s_lastinfo) r = tex_ser_outan(cctx, f, s_lastinfo.get(), 0);
  s_lastinfo.reset(new t_output_info(*t));
  s_lastinfo->coefterm = copycoef(t->coefterm);
  return r;
}

// ------------------------------------------------ semi-distributed styles

// The series as rows (coefficient; monomial) over the display variables.
int split_affvar(t_cctx* cctx, const t_serie* s, std::vector<t_coefsplit>& rows) {
  const liste* l = cctx->getAffVar();
  coef c = s->getcoef();  // the walk only reads it
  return coeffs_tab2_list(cctx, &c, l ? l->head : nullptr, rows);
}

// A row's part holding variables is a series, else a constant.
bool is_series(const coef& c) { return coef_idflag(c) == IDF_SERIE; }

// Each row is its coefficient's terms, bracketed when both parts are series,
// then the monomial; the array styles give every row its own columns.
int tex_ser_semidist(t_cctx* cctx, t_serie* s, user_dataexport* d, t_output_info* t) {
  const int style = cctx->getAffdist();
  if (!zlk_affdist_semidist(style)) zlk_iceerror(1084, "tex_ser_semidist", style);
  std::vector<t_coefsplit> rows;
  if (!split_affvar(cctx, s, rows)) return 0;
  FILE* f = d->file;
  const bool array = style != eaffdist_semidist;
  int r = 1;
  for (size_t i = 0; i < rows.size() && r; ++i) {
    const bool cser = is_series(rows[i].coefficient), mser = is_series(rows[i].monomial);
    tex_separator_out(cctx, f);
    if (cser && mser) fputs("+ ( ", f);
    r |= export_coef(cctx, rows[i].coefficient, d, t, tex_ser_out, 0);
    r |= tex_ser_out(cctx, d, s_lastinfo.get());
    if (mser) {
      if (cser) fputs(" ) ", f);
      if (array) tex_separator_out(cctx, f);
      r |= export_coef(cctx, rows[i].monomial, f, t, tex_monome_out, 0);
    } else if (array) {
      tex_separator_out(cctx, f);
    }
    if (array) fputs("\\\\ \n ", f);
  }
  coeffs_tab2_free(rows);
  return r;
}

// ---------------------------------------------------------------- MathML

void ml_eol(FILE* f) { fputs(s_MLConceptEndOfLine, f); }
void ml_indent(FILE* f, int d) {
  for (int i = 0; i < d; ++i) fputs("  ", f);
}

int MLConcept_ser_begin(t_cctx*, const t_serie*, FILE* f) {
  fputs("<apply> <plus/>", f);
  ml_eol(f);
  return 1;
}
int MLConcept_ser_end(t_cctx*, const t_serie*, FILE* f) {
  fputs("</apply>", f);
  ml_eol(f);
  return 1;
}

void ml_quad(FILE* f, double x) { real16_fprintfmt(f, 0, 'G', -1, dbl_roundtrip_digits(x), x); }

// The machine number kinds this writer writes itself; the others write
// themselves through their kind's entry.
bool ml_inline(int k) {
  switch (k) {
    case BH_DBL: case BH_QUAD: case BH_ZDBL: case BH_ZQUAD: return true;
    default: return false;
  }
}

// The coefficient of a term (its magnitude for the real kinds that take the
// minus wrapper); the caller has checked that the kind has a MathML form.
void ml_coef(FILE* f, const coef& c) {
  const t_coef_vtable& r = coef_rec(c);
  switch (c.flag) {
    // 17 digits give back every double
    case BH_DBL: fprintf(f, "<cn type='real'> %.*g </cn>", 17, std::fabs(r.coef2dbl(&c))); break;
    case BH_QUAD:
      fputs("<cn type='real'> ", f);
      ml_quad(f, std::fabs(r.coef2dbl(&c)));
      fputs(" </cn>", f);
      break;
    case BH_ZDBL: {
      const complexe z = r.coef2zdbl(&c);
      fprintf(f, "<apply> <plus/> <cn type='real'> %.*g </cn> <apply> <times/><cn type='real'> %.*g </cn> ", 17,
              z.re, 17, z.im);
      fputs("<cn type='constant'> &ImaginaryI; </cn> </apply> </apply>", f);
      break;
    }
    case BH_ZQUAD: {
      const complexe z = r.coef2zdbl(&c);
      fputs("<apply> <plus/> <cn type='real'> ", f);
      ml_quad(f, z.re);
      fputs(" </cn> <apply> <times/> <cn type='real'> ", f);
      ml_quad(f, z.im);
      fputs(" </cn> <cn type='constant'> &ImaginaryI; </cn> </apply> </apply>", f);
      break;
    }
    default: r.MLConcept_write(f, &c);
  }
}

// The variable powers of a term at depth d.
void ml_powers(FILE* f, const t_output_info* t, int d) {
  for (int i = 0; i < t->countvar; ++i) {
    const int e = t->expo[i];
    if (!e) continue;
    if (e != 1) {
      ml_indent(f, d);
      fputs("<apply> <power/>", f);
      ml_eol(f);
      ++d;
    }
    ml_indent(f, d);
    fprintf(f, " <ci> %s </ci>", varname(t, i));
    ml_eol(f);
    if (e != 1) {
      ml_indent(f, d);
      fprintf(f, "<cn type='integer'>  %d </cn>", e);
      ml_eol(f);
      --d;
      ml_indent(f, d);
      fputs("</apply>", f);
      ml_eol(f);
    }
  }
}

int MLConcept_ser_out(t_cctx* cctx, void* data, t_output_info* t) {
  FILE* f = static_cast<user_dataexport*>(data)->file;
  if (!t) {
    if (s_ml_etat != -1) {
      fputs("</apply>  </apply>", f);
      ml_eol(f);
      s_ml_etat = -1;
    }
    return 1;
  }
  const int count = nonzero_exponents(t);
  if (t->fracpart != s_ml_etat) {
    if (s_ml_etat == 0) {
      fputs("</apply></apply>", f);
      ml_eol(f);
    } else if (s_ml_etat == 1) {
      fputs("</apply>", f);
      ml_eol(f);
    }
    if (t->fracpart == 1) {
      fputs("<apply> <divide/><apply> <plus/>", f);
      ml_eol(f);
    } else if (t->fracpart == 0) {
      fputs("<apply> <plus/>", f);
      ml_eol(f);
    }
    s_ml_etat = t->fracpart;
  }
  const coef& c = t->coefterm;
  const bool real = c.flag == BH_DBL || c.flag == BH_QUAD;
  if (!ml_inline(c.flag) && !has_writer(cctx, coef_rec(c).MLConcept_write, coefvtable_default_MLConcept_write, 109))
    return 1;
  int d = 0;
  const bool minus = real && coef_rec(c).coef2dbl(&c) < 0;
  if (minus) {
    fputs("<apply> <minus/>", f);
    ml_eol(f);
    ++d;
  }
  if (count > 0) {
    fputs("<apply> <times/>", f);
    ml_eol(f);
    ++d;
  }
  ml_indent(f, d);
  ml_coef(f, c);
  ml_eol(f);
  if (count > 0) {
    ml_powers(f, t, d);
    --d;
    ml_indent(f, d);
    fputs("</apply>", f);
    ml_eol(f);
  }
  if (minus) {
    --d;
    ml_indent(f, d);
    fputs("</apply>", f);
    ml_eol(f);
  }
  return 1;
}

// A bare monomial: a product when it has two variables or more.
int MLConcept_monome_out(t_cctx*, void* file, t_output_info* t) {
  FILE* f = static_cast<FILE*>(file);
  const int count = nonzero_exponents(t);
  int d = 0;
  if (count >= 2) {
    fputs("<apply> <times/>", f);
    ml_eol(f);
    d = 1;
  }
  ml_powers(f, t, d);
  if (count > 1) {
    ml_indent(f, d - 1);
    fputs("</apply>", f);
    ml_eol(f);
  }
  return 1;
}

// Each row is the product of its coefficient (a sum when it is a series) and
// its monomial; the layout is the same in the three styles.
int MLConcept_ser_semidist(t_cctx* cctx, t_serie* s, user_dataexport* d, t_output_info* t) {
  std::vector<t_coefsplit> rows;
  if (!split_affvar(cctx, s, rows)) return 0;
  FILE* f = d->file;
  int r = 1;
  for (size_t i = 0; i < rows.size() && r; ++i) {
    const bool cser = is_series(rows[i].coefficient), mser = is_series(rows[i].monomial);
    if (mser) {
      fputs("<apply> <times/>", f);
      ml_eol(f);
    }
    if (cser) MLConcept_ser_begin(cctx, s, f);
    r |= export_coef(cctx, rows[i].coefficient, d, t, MLConcept_ser_out, 0);
    r |= MLConcept_ser_out(cctx, d, nullptr);
    if (cser) MLConcept_ser_end(cctx, s, f);
    if (mser) {
      r |= export_coef(cctx, rows[i].monomial, f, t, MLConcept_monome_out, 0);
      fputs("</apply>", f);
      ml_eol(f);
    }
  }
  coeffs_tab2_free(rows);
  return r;
}

// ---------------------------------------------------------------- Fortran and C

void pad_to(FILE* f, int from, int width) {
  for (int col = from; col < width; ++col) fputc(' ', f);
}

int fortran_ser_begin(t_cctx*, const t_serie* s, FILE* f) {
  fputs(s_Fortran_blank6, f);
  const int n = 6 + fprintf(f, "%s = ", s->getName() ? s->getName() : "");
  pad_to(f, n, FORTRAN_WIDTH);
  fputs(s_Fortran_continuation, f);
  return 1;
}

// Closes the statement and opens the next, which adds to the value assigned so far.
void fortran_terminate_continationlines(FILE* f, const char* name, int width) {
  fputs("\n\n", f);
  const int n = fprintf(f, "      %s=%s", name, name);
  pad_to(f, n, width);
  fputs(s_Fortran_continuation, f);
}

int fortran_ser_out(t_cctx* cctx, void* data, t_output_info* t) {
  user_dataexport* d = static_cast<user_dataexport*>(data);
  FILE* f = d->file;
  const char* name = d->name ? d->name : "";
  if (!t) {
    if (s_fortran_etat != -1) fputc(')', f);
    s_fortran_etat = -1;
    return 1;
  }
  const t_coef_vtable& r = coef_rec(t->coefterm);
  if (!has_writer(cctx, r.fortran_write, coefvtable_default_fortran_write, 559)) return 1;
  bool reopened = false;
  // A statement cannot end inside a fraction's brackets: an open fraction
  // goes on past the statement's usual length, or, when this term begins the
  // next fraction, the statement ends with the bracket that closes the last.
  const bool inbrackets = s_fortran_etat != -1;
  const bool nextfraction = t->fracpart == 1 && s_fortran_etat == 0;
  if ((!inbrackets || nextfraction) && d->nbcontinuation + 1 > FORTRAN_MAXLINES) {
    if (nextfraction) {
      fputc(')', f);
      s_fortran_etat = -1;
    }
    fortran_terminate_continationlines(f, name, FORTRAN_WIDTH);
    d->nbcontinuation = 1;
    reopened = true;
  }
  const long p0 = ftell(f);
  if (t->fracpart != s_fortran_etat) {
    if (s_fortran_etat == 0 || s_fortran_etat == 1) fputc(')', f);
    if (t->fracpart == 1) fputs("+(", f);
    else if (t->fracpart == 0) fputs("/(", f);
    s_fortran_etat = t->fracpart;
  }
  r.fortran_write(f, &t->coefterm);
  for (int i = 0; i < t->countvar; ++i) {
    const int e = t->expo[i];
    if (!e) continue;
    fprintf(f, "*%s", varname(t, i));
    if (e > 1) fprintf(f, "**%d", e);
    else if (e < 0) fprintf(f, "**(%d)", e);
  }
  const long len = ftell(f) - p0;
  if (len <= FORTRAN_CONTENT) {
    pad_to(f, (int)len + 6, FORTRAN_WIDTH);
    fputs(s_Fortran_continuation, f);
    ++d->nbcontinuation;
    return 1;
  }
  // A long term is read back and cut into lines of 66 characters.
  std::string text((size_t)len, '\0');
  fflush(f);
  fseek(f, p0, SEEK_SET);
  const size_t got = fread(text.data(), 1, (size_t)len, f);
  text.resize(got);
  fseek(f, p0, SEEK_SET);
  if (!reopened && !inbrackets && d->nbcontinuation + len / FORTRAN_CONTENT > FORTRAN_MAXLINES) {
    fortran_terminate_continationlines(f, name, FORTRAN_WIDTH);
    d->nbcontinuation = 1;
  }
  for (size_t at = 0; at < text.size(); at += FORTRAN_CONTENT) {
    const size_t n = std::min(text.size() - at, (size_t)FORTRAN_CONTENT);
    fwrite(text.data() + at, 1, n, f);
    pad_to(f, (int)n + 6, FORTRAN_WIDTH);
    fputs(s_Fortran_continuation, f);
    ++d->nbcontinuation;
  }
  return 1;
}

int fortran_ser_end(t_cctx*, const t_serie*, FILE* f) {
  fputs("\n\n", f);
  return 1;
}

int c99_ser_begin(t_cctx*, const t_serie* s, FILE* f) {
  fprintf(f, "   %s = ", s->getName() ? s->getName() : "");
  return 1;
}

int c99_ser_out(t_cctx* cctx, void* data, t_output_info* t) {
  FILE* f = static_cast<user_dataexport*>(data)->file;
  if (!t) {
    if (s_c_etat != -1) fputc(')', f);
    s_c_etat = -1;
    return 1;
  }
  const t_coef_vtable& r = coef_rec(t->coefterm);
  if (!has_writer(cctx, r.c_write, coefvtable_default_c_write, 560)) return 1;
  if (t->fracpart != s_c_etat) {
    if (s_c_etat == 0 || s_c_etat == 1) fputc(')', f);
    if (t->fracpart == 1) fputs("+(", f);
    else if (t->fracpart == 0) fputs("/(", f);
    s_c_etat = t->fracpart;
  }
  r.c_write(f, &t->coefterm);
  for (int i = 0; i < t->countvar; ++i) {
    const int e = t->expo[i];
    if (!e) continue;
    // The exponential of an angle is complex: pow would drop its imaginary
    // part, cpow needs <complex.h>; products are right with and without it.
    if (t->listvar[i]->gettype() == t_variable::ekind_angular) {
      for (int k = 0; k < std::abs(e); ++k) fprintf(f, "%c%s", e > 0 ? '*' : '/', varname(t, i));
    } else if (e == 1) {
      fprintf(f, "*%s", varname(t, i));
    } else {
      fprintf(f, "*pow(%s, (double)%d)", varname(t, i), e);
    }
  }
  fputs("\n   ", f);
  return 1;
}

int c99_ser_end(t_cctx*, const t_serie*, FILE* f) {
  fputs(";\n\n", f);
  return 1;
}

int walk_all(t_cctx* cctx, t_serie* s, user_dataexport* d, t_output_info* t, t_export_emit out) {
  const int r = export_coef(cctx, s->getcoef(), d, t, out, 0);
  out(cctx, d, nullptr);
  return r;
}
int fortran_ser_semidist(t_cctx* cctx, t_serie* s, user_dataexport* d, t_output_info* t) {
  return walk_all(cctx, s, d, t, fortran_ser_out);
}
int c99_ser_semidist(t_cctx* cctx, t_serie* s, user_dataexport* d, t_output_info* t) {
  return walk_all(cctx, s, d, t, c99_ser_out);
}

const t_output_row s_output_table[4] = {
    {tex_ser_begin, tex_ser_semidist, tex_ser_out, tex_ser_end},
    {MLConcept_ser_begin, MLConcept_ser_semidist, MLConcept_ser_out, MLConcept_ser_end},
    {fortran_ser_begin, fortran_ser_semidist, fortran_ser_out, fortran_ser_end},
    {c99_ser_begin, c99_ser_semidist, c99_ser_out, c99_ser_end},
};

}  // namespace

void export_mlseteol(const char* eol) { s_MLConceptEndOfLine = eol ? eol : "\n"; }
const char* export_mlgeteol() { return s_MLConceptEndOfLine; }

int export_ser(t_cctx* cctx, const t_serie* serie, FILE* file, int format) {
  const t_output_row& row = s_output_table[format];
  const int style = cctx->getAffdist();
  std::vector<const t_variable*> vars;
  for (const list_variable* l = serie->getdescripteur()->getlistvar_const(); l; l = l->next) vars.push_back(l->variable);
  t_output_info term((int)vars.size(), vars.data());
  s_lastinfo.reset();
  s_missing_reported = false;
  user_dataexport data{serie->getName(), file, 0};
  if (row.begin) row.begin(cctx, serie, file);
  int r;
  // The writers only read the series: the split and the walk take it as they find it.
  t_serie* s = const_cast<t_serie*>(serie);
  if (zlk_affdist_semidist(style)) {
    r = row.semidist(cctx, s, &data, &term);
  } else {
    r = export_coef(cctx, s->getcoef(), &data, &term, row.out, 0);
    row.out(cctx, &data, s_lastinfo.get());
  }
  if (row.end) row.end(cctx, serie, file);
  return r;
}

int export_texfile_id(t_cctx* cctx, const t_idcommon* id, FILE* f) { return id->Vexport_texfile(cctx, f) ? 1 : 0; }
int export_mlfile_id(t_cctx* cctx, const t_idcommon* id, FILE* f) { return id->Vexport_mlfile(cctx, f) ? 1 : 0; }
int export_fortranfile_id(t_cctx* cctx, const t_idcommon* id, FILE* f) {
  return id->Vexport_fortranfile(cctx, f) ? 1 : 0;
}
int export_cfile_id(t_cctx* cctx, const t_idcommon* id, FILE* f) { return id->Vexport_cfile(cctx, f) ? 1 : 0; }

// Series objects export through this from start-up on.

void export_ser_register() { zlk_serie_setexporter(export_ser); }
