// The eight frequency-analysis settings as lines of the settings listing.
#include <cstring>
#include "numeric/frequency/naf_display.h"
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "numeric/frequency/frequency.h"

namespace {

// Writes the settings from one table, s_lines, so the plain, TeX and HTML forms show the same rows
// in the same order. An entry points to a member of stnaf: real selects d, otherwise i is used,
// and the other pointer is null. listingrows picks the form once naf_display_register has handed
// it to the listing.
struct t_nafline {
  const char* name;  // padded to the width of the listing
  bool real;
  int32_t stnaf::*i;
  double stnaf::*d;
};

const t_nafline s_lines[] = {
    {"_naf_iprt  ", false, &stnaf::IPRNAF, nullptr}, {"_naf_icplx ", false, &stnaf::ICPLX, nullptr},
    {"_naf_iw    ", false, &stnaf::IW, nullptr},     {"_naf_isec  ", false, &stnaf::ISEC, nullptr},
    {"_naf_dtour ", true, nullptr, &stnaf::DTOUR},   {"_naf_nulin ", false, &stnaf::NULIN, nullptr},
    {"_naf_tol   ", true, nullptr, &stnaf::TOL},     {"_naf_tp    ", false, &stnaf::TP, nullptr}};

void value(const stnaf* naf, const t_nafline& l, FILE* f) {
  if (l.real)
    fprintf(f, "%23.16E", naf->*l.d);
  else
    fprintf(f, "%d", naf->*l.i);
}

}  // namespace

void naf_display_std(const stnaf* naf, FILE* f) {
  for (const t_nafline& l : s_lines) {
    fprintf(f, "\t\t%s=    ", l.name);
    value(naf, l, f);
    fputc('\n', f);
  }
}

void naf_display_tex(const stnaf* naf, FILE* f, bool table) {
  if (table) render_tex_tabular_begin(f, 3);
  for (const t_nafline& l : s_lines) {
    render_tex_unsafe(f, l.name);
    // The two & put name, equals sign and value in cells of their own, matching the three columns
    // of the table.
    fputs("&=&    ", f);
    value(naf, l, f);
    fputs("\\\\\n", f);
  }
  if (table) render_tex_tabular_end(f);
}

void naf_display_ml(const stnaf* naf, FILE* f, bool table) {
  if (table) render_ml_tabular_begin(f, 3);
  for (const t_nafline& l : s_lines) {
    // Cuts the padding, so the _naf_iw entry prints 7 characters. A name needs at least one
    // trailing space, or end would be null.
    const char* end = strchr(l.name, ' ');
    fprintf(f, "<tr style=\"border: 0px\"><td style=\"border: 0px\">%.*s</td><td style=\"border: 0px\">=</td>",
            (int)(end - l.name), l.name);
    // %23.16E usually leaves one blank for the sign, so three spaces here line up with the four
    // before an integer.
    fputs(l.real ? "<td style=\"border: 0px\">   " : "<td style=\"border: 0px\">    ", f);
    value(naf, l, f);
    fputs("</td></tr>\n", f);
  }
  if (table) render_ml_tabular_end(f);
}

namespace {
void listingrows(t_cctx* cctx, FILE* f, e_varzelk_form form) {
  if (form == VARZELK_FORM_TEX)
    naf_display_tex(cctx->getNAF(), f, false);
  else if (form == VARZELK_FORM_ML)
    naf_display_ml(cctx->getNAF(), f, false);
  else
    naf_display_std(cctx->getNAF(), f);
}

}  // namespace

void naf_display_register() { varzelk_setrow(VARZELK_ROW_NAF, listingrows); }
