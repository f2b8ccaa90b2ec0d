// Factorized printers of numbers: one number written as a term of a sum or as
// the numeric factor in front of a monomial, in the notation of the context's
// renderer. The printer composes the sign separator, the unit omission, the
// table column switch, brackets and the imaginary unit around the digits; the
// digits come from the number type's own formatters.
//
// Parameters shared by every printer:
//   printone  false: a value of exactly 1 or -1 is written as its sign alone
//   first     the value opens a sum: no plus separator in front of it
//   inproduct a monomial follows (used by the polynomial printers only)
//   layout    a t_afflayout: as formatted, blanks of the format dropped, table
//             column switch after the sign, or sign kept with the digits
//   numberwritten (out) digits or brackets were written: the caller writes the
//             product sign before its monomial
// The result is the number of characters written (separator and plain digits).
//
// A number type T takes part through a specialisation of t_affnum_ops<T>:
//   view(const coef&)            the value held by a coefficient cell
//   isone, isneg1, iszero, ge0, lt0
//   std(affc, FILE*, v), tex(...), ml(...)   the formatters, signed
//   std_abs, tex_abs, ml_abs                  the same on |v|
//   stdbuf(affc, char*, size, v), stdbuf_abs  buffer forms (buffer printers)
// A complex type C with parts P specialises t_affcplx_ops<C> with view, re, im.
// The templates are instantiated by the kinds that use them.
#pragma once
#include <cstddef>
#include <cstdio>
#include "runtime/records/records.h"
#include "coef/coef_numtypes.h"
#include "runtime/renderers/renderers.h"

class t_cctx;

// The layouts of a printed number (the numbers are those the printers are called with).
enum t_afflayout : int { afflayout_formatted = 0, afflayout_compact = 1, afflayout_columns = 2, afflayout_signed = 3 };

template <class T>
struct t_affnum_ops;
template <class C>
struct t_affcplx_ops;

// The context's renderer bound to the stream, and its coefficient format.
t_render* affnum_getrender(t_cctx* cctx, FILE* f);
int affnum_getaffc(t_cctx* cctx);
// Internal error 1017 naming the printer and the renderer kind.
[[noreturn]] void affnum_badrender(const char* printer, int kind);

namespace affnum_detail {

// Buffer text written unchanged, or without its blanks in the compact layout.
int writebuf(FILE* f, const char* buf, int layout);

inline void colswitch(t_render* R, int layout) {
  if (layout == afflayout_columns) {
    R->Vtabular_col_end();
    R->Vtabular_col_begin(t_render::ealign_right);
  }
}

}  // namespace affnum_detail

// Real numbers written straight to the stream.
template <class T>
int sortie_fact_reel_file(t_cctx* cctx, FILE* f, const T& v, bool printone, bool first, bool inproduct, int layout,
                          bool& numberwritten) {
  typedef t_affnum_ops<T> O;
  t_render* R = affnum_getrender(cctx, f);
  numberwritten = printone || !(O::isone(v) || O::isneg1(v));
  int n;
  if (O::ge0(v) && !first)
    n = R->Vespacesigne_plus();
  else if (O::lt0(v))
    n = R->Vespacesigne_moins();
  else
    n = R->Vespacesigne_phantom();
  affnum_detail::colswitch(R, layout);
  if (numberwritten) {
    const int affc = affnum_getaffc(cctx);
    switch (R->getkind()) {
      case 0: n += O::std_abs(affc, f, v); break;
      case 1: O::ml_abs(affc, f, v); break;
      case 2:
      case 4: O::tex_abs(affc, f, v); break;
      default: affnum_badrender("sortie_fact_reel_file", R->getkind());
    }
  }
  return n;
}

// Real numbers formatted through a 100-byte buffer (machine kinds). Units are
// kept in the exponent formats (affc 8 and 9).
template <class T>
int sortie_fact_reel_buffer(t_cctx* cctx, FILE* f, const T& v, bool printone, bool first, bool inproduct,
                            int layout, bool& numberwritten) {
  typedef t_affnum_ops<T> O;
  t_render* R = affnum_getrender(cctx, f);
  const int affc = affnum_getaffc(cctx);
  numberwritten = printone || affc > 7 || !(O::isone(v) || O::isneg1(v));
  const bool withsign = layout == afflayout_signed;
  int n;
  if (O::ge0(v) && !first)
    n = R->Vespacesigne_plus();
  else if (O::lt0(v) && !withsign)
    n = R->Vespacesigne_moins();
  else
    n = R->Vespacesigne_phantom();
  affnum_detail::colswitch(R, layout);
  const int kind = R->getkind();
  switch (kind) {
    case 0: {
      char buf[100];
      int len = withsign ? O::stdbuf(affc, buf, sizeof buf, v) : O::stdbuf_abs(affc, buf, sizeof buf, v);
      if (len > (int)sizeof buf - 1) len = sizeof buf - 1;
      if (numberwritten) {
        n += affnum_detail::writebuf(f, buf, layout);
      } else if (layout == afflayout_formatted || layout == afflayout_columns) {
        // the omitted unit keeps its width so that columns stay aligned
        for (int i = 0; i < len; ++i) putc(' ', f);
        n += len;
      }
      break;
    }
    case 1:
      if (numberwritten) withsign ? O::ml(affc, f, v) : O::ml_abs(affc, f, v);
      break;
    case 2:
    case 4:
      if (numberwritten) withsign ? O::tex(affc, f, v) : O::tex_abs(affc, f, v);
      break;
    default: affnum_badrender("sortie_fact_reel_buffer", kind);
  }
  return n;
}

namespace affnum_detail {

// TeX and MathML forms of a complex value with a non-zero imaginary part
// (shared by the file and buffer complex printers).
template <class P>
int cplx_markup(t_render* R, FILE* f, int affc, const P& re, const P& im, bool first, int layout) {
  typedef t_affnum_ops<P> O;
  int n = 0;
  const bool unitim = O::isone(im) || O::isneg1(im);
  if (R->getkind() == 1) {
    if (O::iszero(re)) {
      if (O::lt0(im))
        fputs("<mrow><mo>-</mo>", f);
      else if (!first)
        fputs("<mrow><mo>+</mo>", f);
      else
        fputs("<mrow>", f);
      colswitch(R, layout);
      if (!unitim) O::ml_abs(affc, f, im);
      fputs("<mi> &ImaginaryI; </mi></mrow>", f);
      return n;
    }
    if (!first) n += R->Vespacesigne_plus();
    colswitch(R, layout);
    R->Vmathparenthese_begin();
    fputs("<mrow>", f);
    if (O::lt0(re)) fputs("<mo>-</mo>", f);
    O::ml_abs(affc, f, re);
    fputs(O::lt0(im) ? "<mo>-</mo><mrow>" : "<mo>+</mo><mrow>", f);
    if (!unitim) O::ml_abs(affc, f, im);
    fputs("<mi> &ImaginaryI; </mi></mrow></mrow>", f);
    R->Vmathparenthese_end();
    return n;
  }
  // TeX and HTML
  if (O::iszero(re)) {
    if (O::lt0(im)) {
      fputc('-', f);
      ++n;
    } else if (!first) {
      fputc('+', f);
      ++n;
    }
    colswitch(R, layout);
    if (!unitim) O::tex_abs(affc, f, im);
    fputs("\\imath ", f);
    return n;
  }
  if (!first) n += R->Vespacesigne_plus();
  colswitch(R, layout);
  R->Vmathparenthese_begin();
  if (O::lt0(re)) fputs("-", f);
  O::tex_abs(affc, f, re);
  fputs(O::lt0(im) ? "-" : "+", f);
  if (!unitim) O::tex_abs(affc, f, im);
  fputs("\\imath ", f);
  R->Vmathparenthese_end();
  return n;
}

}  // namespace affnum_detail

// Complex numbers written straight to the stream; a zero imaginary part hands
// the real part to the real printer.
template <class C, class P = typename t_affcplx_ops<C>::part>
int sortie_fact_cplx_file(t_cctx* cctx, FILE* f, const C& v, bool printone, bool first, bool inproduct, int layout,
                          bool& numberwritten) {
  typedef t_affcplx_ops<C> Z;
  typedef t_affnum_ops<P> O;
  const P& re = Z::re(v);
  const P& im = Z::im(v);
  if (O::iszero(im)) return sortie_fact_reel_file<P>(cctx, f, re, printone, first, inproduct, layout, numberwritten);
  numberwritten = true;
  t_render* R = affnum_getrender(cctx, f);
  const int affc = affnum_getaffc(cctx);
  switch (R->getkind()) {
    case 0: {
      int n = 0;
      if (!first) n += R->Vespacesigne_plus();
      affnum_detail::colswitch(R, layout);
      n += R->Vmathparenthese_begin();
      n += O::std(affc, f, re);
      n += R->Vrender_unsafe(O::lt0(im) ? "-i*" : "+i*");
      n += O::std_abs(affc, f, im);
      n += R->Vmathparenthese_end();
      return n;
    }
    case 1:
    case 2:
    case 4: return affnum_detail::cplx_markup<P>(R, f, affc, re, im, first, layout);
    default: affnum_badrender("sortie_fact_cplx_file", R->getkind());
  }
}

// Complex numbers formatted through a 100-byte buffer (machine kinds, which
// never hold a value with a zero imaginary part).
template <class C, class P = typename t_affcplx_ops<C>::part>
int sortie_fact_cplx_buffer(t_cctx* cctx, FILE* f, const C& v, bool printone, bool first, bool inproduct,
                            int layout, bool& numberwritten) {
  typedef t_affcplx_ops<C> Z;
  typedef t_affnum_ops<P> O;
  const P& re = Z::re(v);
  const P& im = Z::im(v);
  numberwritten = true;
  t_render* R = affnum_getrender(cctx, f);
  const int affc = affnum_getaffc(cctx);
  switch (R->getkind()) {
    case 0: {
      int n = first ? R->Vespacesigne_phantom() : R->Vespacesigne_plus();
      affnum_detail::colswitch(R, layout);
      n += R->Vmathparenthese_begin();
      char buf[100];
      O::stdbuf(affc, buf, sizeof buf, re);
      n += affnum_detail::writebuf(f, buf, layout);
      n += R->Vrender_unsafe(O::lt0(im) ? "-i*" : "+i*");
      O::stdbuf_abs(affc, buf, sizeof buf, im);
      n += affnum_detail::writebuf(f, buf, layout);
      n += R->Vmathparenthese_end();
      return n;
    }
    case 1:
    case 2:
    case 4: return affnum_detail::cplx_markup<P>(R, f, affc, re, im, first, layout);
    default: affnum_badrender("sortie_fact_cplx_buffer", R->getkind());
  }
}

// A complex double held outside a cell (a leaf of a numeric polynomial) as the
// cell that holds it prints: a zero imaginary part as the real number its
// cell would be, any other through the buffer.
template <class C, class P = typename t_affcplx_ops<C>::part>
int sortie_fact_cplx_machine(t_cctx* cctx, FILE* f, const C& v, bool printone, bool first, bool inproduct,
                             int layout, bool& numberwritten) {
  if (t_affnum_ops<P>::iszero(t_affcplx_ops<C>::im(v)))
    return sortie_fact_reel_file<P>(cctx, f, t_affcplx_ops<C>::re(v), printone, first, inproduct, layout,
                                    numberwritten);
  return sortie_fact_cplx_buffer<C, P>(cctx, f, v, printone, first, inproduct, layout, numberwritten);
}

// Cell entries: the kinds' aff_fact_coef entries.
template <class T>
int sortie_fact_reel_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                               int layout, bool& numberwritten) {
  return sortie_fact_reel_file<T>(cctx, f, t_affnum_ops<T>::view(*c), printone, first, inproduct, layout,
                                  numberwritten);
}
template <class T>
int sortie_fact_reel_buffer_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                 int layout, bool& numberwritten) {
  return sortie_fact_reel_buffer<T>(cctx, f, t_affnum_ops<T>::view(*c), printone, first, inproduct, layout,
                                    numberwritten);
}
template <class C, class P>
int sortie_fact_cplx_file_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                               int layout, bool& numberwritten) {
  return sortie_fact_cplx_file<C, P>(cctx, f, t_affcplx_ops<C>::view(*c), printone, first, inproduct, layout,
                                     numberwritten);
}
template <class C, class P>
int sortie_fact_cplx_buffer_coef(t_cctx* cctx, FILE* f, const coef* c, bool printone, bool first, bool inproduct,
                                 int layout, bool& numberwritten) {
  return sortie_fact_cplx_buffer<C, P>(cctx, f, t_affcplx_ops<C>::view(*c), printone, first, inproduct, layout,
                                       numberwritten);
}

// The double and complex double types.
template <>
struct t_affnum_ops<double> {
  static const double& view(const coef& c) { return *reinterpret_cast<const double*>(c.data); }
  static bool isone(double x) { return x == 1.0; }
  static bool isneg1(double x) { return x == -1.0; }
  static bool iszero(double x) { return x == 0.0; }
  static bool ge0(double x) { return x >= 0.0; }
  static bool lt0(double x) { return x < 0.0; }
  static int std(int affc, FILE* f, double x);
  static int std_abs(int affc, FILE* f, double x);
  static int stdbuf(int affc, char* buf, size_t size, double x);
  static int stdbuf_abs(int affc, char* buf, size_t size, double x);
  static int tex(int affc, FILE* f, double x);
  static int tex_abs(int affc, FILE* f, double x);
  static int ml(int affc, FILE* f, double x);
  static int ml_abs(int affc, FILE* f, double x);
};
template <>
struct t_affcplx_ops<complexe> {
  typedef double part;
  static const complexe& view(const coef& c) { return *reinterpret_cast<const complexe*>(c.data); }
  static const double& re(const complexe& z) { return z.re; }
  static const double& im(const complexe& z) { return z.im; }
};

#define ZLK_AFFNUM_PARAMS bool, bool, bool, int, bool&
extern template int sortie_fact_reel_file<double>(t_cctx*, FILE*, const double&, ZLK_AFFNUM_PARAMS);
extern template int sortie_fact_reel_buffer<double>(t_cctx*, FILE*, const double&, ZLK_AFFNUM_PARAMS);
extern template int sortie_fact_reel_buffer_coef<double>(t_cctx*, FILE*, const coef*, ZLK_AFFNUM_PARAMS);
extern template int sortie_fact_cplx_file<complexe, double>(t_cctx*, FILE*, const complexe&, ZLK_AFFNUM_PARAMS);
extern template int sortie_fact_cplx_buffer<complexe, double>(t_cctx*, FILE*, const complexe&, ZLK_AFFNUM_PARAMS);
extern template int sortie_fact_cplx_buffer_coef<complexe, double>(t_cctx*, FILE*, const coef*, ZLK_AFFNUM_PARAMS);
#undef ZLK_AFFNUM_PARAMS
