// Settings listing and one-setting displays. The three forms follow the kind of
// the context's renderer: MathML and HTML write HTML table rows, TeX writes
// TeX table rows, every other kind plain lines.
#include "runtime/objects/varzelk.h"
#include "runtime/hooks/zlk_hook.h"
#include <strings.h>
#include <cinttypes>
#include <cstring>
#include <string>
#include "runtime/objects/cctx.h"
#include "runtime/objects/couple.h"
#include "runtime/objects/mode.h"
#include "runtime/renderers/render.h"
#include "runtime/objects/variable.h"
#include "runtime/objects/varzelk_rows.h"
#include "runtime/errors/zlk_error.h"
#include "runtime/messages/zlk_language.h"
#include "runtime/system/zlk_state.h"

namespace {

typedef e_varzelk_form e_form;
constexpr e_form form_std = VARZELK_FORM_STD;
constexpr e_form form_tex = VARZELK_FORM_TEX;
constexpr e_form form_ml = VARZELK_FORM_ML;

// Indexed by e_varzelk_row and zeroed at start, so a row whose owner has not called varzelk_setrow
// is null and ownedrow prints nothing for it.
t_varzelk_row_fn s_rows[VARZELK_NROWS] = {};
t_varzelk_integnum_find_fn s_integnum_find = nullptr;
ZLK_HOOKSLOT("varzelk_setintegrators (integnum_find)", s_integnum_find);
t_varzelk_integnum_name_fn s_integnum_name = nullptr;
ZLK_HOOKSLOT("varzelk_setintegrators (integnum_name)", s_integnum_name);

void ownedrow(e_varzelk_row which, t_cctx* cctx, FILE* f, e_form form) {
  if (s_rows[which]) s_rows[which](cctx, f, form);
}

// The -1 given when no finder is registered is the same answer as for an unknown name, so
// integnumvar_set needs a single test for both.
int integnum_find(const char* name) { return s_integnum_find ? s_integnum_find(name) : -1; }

// A null context, or one without a renderer, counts as kind 0 and so gets plain lines. Each
// display calls this once and passes the form down, so one display never mixes two forms.
e_form form_of(const t_cctx* cctx) {
  const t_render* r = cctx ? cctx->getRender() : nullptr;
  switch (r ? r->getkind() : 0) {
    case 1:
    case 4: return form_ml;
    case 2: return form_tex;
    default: return form_std;
  }
}

// Entry k is the name of bit 1 << k, so the order must follow the ZLK_READ_ values: entry 0 is bit
// 1 and entry 1 is bit 2. The loops here and in zlk_readoptions_find run to a literal 2 and must
// grow with this table.
const char* const s_readoptions[] = {"skipbrokenlines", "skipemptylines"};

// A null pointer may not be given to a %s conversion, so optional texts pass through here and
// print as empty.
const char* text_or_empty(const char* s) { return s ? s : ""; }

// getpMode is asked only once the index is known to be valid; with no valid mode the row shows an
// empty name.
const char* mode_name(const t_cctx* cctx) {
  const t_mode* m = cctx->isValidMode(cctx->getMode()) ? cctx->getpMode() : nullptr;
  return m ? m->getName() : "";
}

// The context's byte order must be 1 (little) or 2 (big). Another value is reported as internal
// error 1009 with who, the name of the display that met it.
const char* endian_name(const t_cctx* cctx, const char* who) {
  const int e = cctx->getEndian();
  if (e != 1 && e != 2) zlk_iceerror(1009, who, e);
  return e == 1 ? "little" : "big";
}

// The context stores the integrator's number, so the name is looked up at each display. It is
// empty when no lookup is registered or the number has no name.
const char* integnum_name(const t_cctx* cctx) {
  return text_or_empty(s_integnum_name ? s_integnum_name(cctx->getIntegNum()) : nullptr);
}

// The option list of "_read": each set option between double quotes (written
// as &quot; in HTML), ", " between them.
std::string readoptions_list(int32_t bits, const char* quote) {
  // With bits 3, the first pass adds skipbrokenlines and a comma, because 3 >> 1 is not zero; the
  // second adds skipemptylines and no comma, because 3 >> 2 is zero. With bits 2 the first pass is
  // skipped and a single name comes out. The comma test looks at all the higher bits, so bits may
  // hold only the two options.
  std::string s;
  for (int k = 0; k < 2; ++k) {
    if (!(bits & (1 << k))) continue;
    s += quote;
    s += s_readoptions[k];
    s += quote;
    if (bits >> (k + 1)) s += ", ";
  }
  return s;
}

// ---- the rows of the listing ----

// A listing line of a padded name and its value text; `quoted` values are texts
// (between double quotes, escaped for TeX and HTML).
void line(e_form form, FILE* f, const char* padded, const char* value, bool quoted) {
  switch (form) {
    case form_std:
      // Both formats take the same two arguments, name then value, so one call serves either
      // choice.
      fprintf(f, quoted ? "\t\t%s=    \"%s\"\n" : "\t\t%s=    %s\n", padded, value);
      return;
    case form_tex:
      // The name is escaped here, so callers pass it with bare underscores. This differs from
      // varzelk_tex_ouput, which expects a name that is already escaped.
      render_tex_unsafe(f, padded);
      fputs("&=&    ", f);
      if (quoted) fputc('"', f);
      render_tex_unsafe(f, value);
      if (quoted) fputc('"', f);
      fputs("\\\\\n", f);
      return;
    case form_ml:
      // The padded name goes into the cell as it is, so it must hold no character that is special
      // in HTML; only the value is escaped.
      fprintf(f, "<tr style=\"border: 0px\"><td style=\"border: 0px\">%s</td><td style=\"border: 0px\">=</td><td "
                 "style=\"border: 0px\">    ",
              padded);
      if (quoted) fputs("&quot;", f);
      render_ml_unsafe(f, value);
      if (quoted) fputs("&quot;", f);
      fputs("</td></tr>\n", f);
      return;
  }
}

void line_int(e_form form, FILE* f, const char* padded, int32_t v) {
  // The longest 32-bit value, -2147483648, takes 11 characters and the terminator, so 16 bytes are
  // enough.
  char text[16];
  snprintf(text, sizeof text, "%d", v);
  line(form, f, padded, text, false);
}

// The lines that the row writers print: plain, or a row of the name with its
// TeX escapes or as it is in HTML.
void row(e_form form, FILE* f, const char* name, const char* padded, const char* value) {
  // Unlike line, this prints the value as it stands in all three forms, without quotes or escapes.
  // The padded name serves the plain form alone, where it aligns the equals signs; the TeX and
  // HTML rows take the bare name.
  if (form == form_std) return (void)fprintf(f, "\t\t%s=    %s\n", padded, value);
  if (form == form_ml) return varzelk_ml_ouput(f, name, value, false);
  // varzelk_tex_ouput writes the name unchanged, so each underscore gets its backslash here: _mode
  // becomes \_mode. Underscore is the one character handled, so a setting name must contain no
  // other TeX special character.
  std::string tex;
  for (const char* p = name; *p; ++p) {
    if (*p == '_') tex += '\\';
    tex += *p;
  }
  varzelk_tex_ouput(f, tex.c_str(), value, false);
}

// The three forms share readoptions_list and differ in the quote they hand it: HTML needs the
// &quot; entity where the others take a plain double quote. With no option set, the parentheses
// hold only spaces.
void row_read(e_form form, FILE* f, int32_t bits) {
  switch (form) {
    case form_std:
      fprintf(f, "\t\t_read      =    ( %s )\n", readoptions_list(bits, "\"").c_str());
      return;
    case form_tex:
      fprintf(f, "%s     & =&    ( %s )\\\\\n", "\\_read", readoptions_list(bits, "\"").c_str());
      return;
    case form_ml:
      fprintf(f,
              "<tr style=\"border: 0px\"><td style=\"border: 0px\">%s</td>     <td style=\"border: 0px\"> =</td><td "
              "style=\"border: 0px\">( %s )</td></tr>\n",
              "_read", readoptions_list(bits, "&quot;").c_str());
      return;
  }
}

// The file name can hold characters that are special in TeX or HTML, so it goes through the
// escaping writers, and the fixed text around it is written in separate pieces.
void row_read_history(e_form form, FILE* f, const char* name) {
  switch (form) {
    case form_std: fprintf(f, "\t\t_read_history = \"%s\"\n", name); return;
    case form_tex:
      fputs("\\_read\\_history     & =&    \"", f);
      render_tex_unsafe(f, name);
      fputs("\"\\\\\n", f);
      return;
    case form_ml:
      fputs("<tr style=\"border: 0px\"><td style=\"border: 0px\">_read_history</td>     <td style=\"border: 0px\"> "
            "=</td><td style=\"border: 0px\">&quot;",
            f);
      render_ml_unsafe(f, name);
      fputs("&quot;</td></tr>\n", f);
      return;
  }
}

// The listing's rows that print in a form of their own, each called at its place
// by the rows made from the table of words (words_listing.inc) as list_TAG.
void list_mode(t_cctx* cctx, FILE* f, e_form form) { row(form, f, "_mode", "_mode      ", mode_name(cctx)); }

void list_endian(t_cctx* cctx, FILE* f, e_form form) {
  // The name is used only in the internal error, to tell which form of the display met the bad
  // value.
  const char* who = form == form_std ? "endian_display" : form == form_tex ? "endian_display_tex" : "endian_display_ml";
  row(form, f, "_endian", "_endian    ", endian_name(cctx, who));
}

void list_graph(t_cctx* cctx, FILE* f, e_form form) { ownedrow(VARZELK_ROW_GRAPH, cctx, f, form); }

void list_integnum(t_cctx* cctx, FILE* f, e_form form) {
  row(form, f, "_integnum", "_integnum  ", integnum_name(cctx));
}

// The language is a global and not a context setting. The unused context parameter keeps the
// signature that the ZLK_LIST_HAND macro calls.
void list_language(t_cctx*, FILE* f, e_form form) {
  row(form, f, "_language", "_language  ", text_or_empty(g_szLanguage));
}

void list_modenum(t_cctx* cctx, FILE* f, e_form form) { ownedrow(VARZELK_ROW_MODENUM, cctx, f, form); }

// The NAF settings' lines, _naf_iprt first, are their owner's row.
void list_naf_iprt(t_cctx* cctx, FILE* f, e_form form) { ownedrow(VARZELK_ROW_NAF, cctx, f, form); }

void list_readoptions(t_cctx* cctx, FILE* f, e_form form) { row_read(form, f, cctx->getReadOptions()); }

void list_readoptions_history(t_cctx* cctx, FILE* f, e_form form) {
  row_read_history(form, f, text_or_empty(cctx->getReadOptionsHistory()));
}

// Padded wider in HTML than in the other forms.
void list_userlibrarypath(t_cctx* cctx, FILE* f, e_form form) {
  line(form, f, form == form_ml ? "_userlibrary_path      " : "_userlibrary_path ",
       text_or_empty(cctx->getUserLibraryPath()), true);
}

// A one-setting display: in TeX and HTML its row is a table of its own.
template <class F>
void single(t_cctx* cctx, F print) {
  // The table is opened and closed here because the list_ functions print bare rows, which also
  // have to fit inside the one table of the full listing. The callable runs before this returns,
  // so the callers' lambdas may capture by reference.
  FILE* f = g_stdout;
  const e_form form = form_of(cctx);
  if (form == form_tex) render_tex_tabular_begin(f, 3);
  if (form == form_ml) render_ml_tabular_begin(f, 3);
  print(form, f);
  if (form == form_tex) render_tex_tabular_end(f);
  if (form == form_ml) render_ml_tabular_end(f);
}

// Null tells the caller to print plain text with fprintf. A null context falls back to the calling
// thread's own, and getRender is tested first so that a renderer is bound to the stream only when
// the context has one.
t_render* renderer(t_cctx* cctx, FILE* f) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  return cctx && cctx->getRender() ? zlk_cctx_getrender(cctx, f) : nullptr;
}

}  // namespace

// ---- row writers ----

void varzelk_tex_ouput(FILE* f, const char* name, const char* value, bool table) {
  // Three columns: the name, the equals sign and the value. Both texts are written as given, so
  // the caller escapes them. Rows that go into a table already open must pass table as false.
  if (table) render_tex_tabular_begin(f, 3);
  fprintf(f, "%s     & =&    %s\\\\\n", name, value);
  if (table) render_tex_tabular_end(f);
}

void varzelk_ml_ouput(FILE* f, const char* name, const char* value, bool table) {
  if (table) render_ml_tabular_begin(f, 3);
  fprintf(f,
          "<tr style=\"border: 0px\"><td style=\"border: 0px\">%s</td>     <td style=\"border: 0px\"> =</td><td "
          "style=\"border: 0px\">%s</td></tr>\n",
          name, value);
  if (table) render_ml_tabular_end(f);
}

// ---- the listing ----

void varzelk_setrow(e_varzelk_row which, t_varzelk_row_fn fn) {
  // A number outside the table is ignored. A null writer takes the row out of the listing again,
  // since ownedrow tests the entry.
  if (which >= 0 && which < VARZELK_NROWS) s_rows[which] = fn;
}

void varzelk_setintegrators(t_varzelk_integnum_find_fn find, t_varzelk_integnum_name_fn name) {
  // Both pointers are replaced together, so that finding a number and naming it come from the same
  // registration.
  s_integnum_find = find;
  s_integnum_name = name;
}

void varzelk(t_cctx* cctx) {
  FILE* f = g_stdout;
  const e_form form = form_of(cctx);
  // The heading comes before the table opens, so it stands outside the table in TeX and HTML.
  fputs(zlk_getmsginfo(55), f);
  if (form == form_tex) render_tex_tabular_begin(f, 3);
  if (form == form_ml) render_ml_tabular_begin(f, 3);
  const auto onoff = [](bool b) { return b ? "ON" : "OFF"; };
// Each entry of words_listing.inc expands to one of these four statements, in the order of that
// file, which is the order of the listing. They use the local names cctx, f, form and onoff, so
// the include must stay inside this function and after them. A number or an ON/OFF value is
// printed without quotes, a text with quotes and null as empty. ZLK_LIST_HAND pastes its tag, so
// mode calls list_mode.
#define ZLK_LIST_INT(padded, get) line_int(form, f, padded, get);
#define ZLK_LIST_ONOFF(padded, get) line(form, f, padded, onoff(get), false);
#define ZLK_LIST_TEXT(padded, get) line(form, f, padded, text_or_empty(get), true);
#define ZLK_LIST_HAND(tag) list_##tag(cctx, f, form);
#include "words_listing.inc"
  if (form == form_std) fputs("\n\n", f);
  if (form == form_tex) render_tex_tabular_end(f);
  if (form == form_ml) render_ml_tabular_end(f);
}

// ---- one setting ----

void mode_display(t_cctx* cctx) {
  single(cctx, [&](e_form form, FILE* f) { list_mode(cctx, f, form); });
}

void endian_display(t_cctx* cctx) {
  single(cctx, [&](e_form form, FILE* f) { list_endian(cctx, f, form); });
}

void language_display(t_cctx* cctx) {
  single(cctx, [&](e_form form, FILE* f) { list_language(cctx, f, form); });
}

void integnumvar_display(t_cctx* cctx) {
  single(cctx, [&](e_form form, FILE* f) { list_integnum(cctx, f, form); });
}

void zlk_readoptions_display(t_cctx* cctx) {
  single(cctx, [&](e_form form, FILE* f) { list_readoptions(cctx, f, form); });
}

void zlk_readoptions_history_display(t_cctx* cctx) {
  single(cctx, [&](e_form form, FILE* f) { list_readoptions_history(cctx, f, form); });
}

// A null list prints as an empty pair of parentheses and a missing name as empty text. In plain
// form, a couple of x and y followed by one that holds only z prints as ( {x, y}, z ).
void aff_liste(const t_cctx* cctx, const liste* l, bool withname) {
  FILE* f = g_stdout;
  const e_form form = form_of(cctx);
  const char* name = l && l->name ? l->name : "";
  const auto var = [](const t_variable* v) { return v && v->getName() ? v->getName() : ""; };
  if (withname) {
    if (form == form_std) fprintf(f, "\n%s = ", name);
    if (form == form_tex) {
      render_tex_tabular_begin(f, 3);
      render_tex_unsafe(f, name);
      fputs("&=& ", f);
    }
    if (form == form_ml) {
      render_ml_tabular_begin(f, 3);
      fputs("<tr style=\"border: 0px\"><td style=\"border: 0px\">", f);
      render_ml_unsafe(f, name);
      fputs("</td><td style=\"border: 0px\">=</td><td style=\"border: 0px\">", f);
    }
  }
  // Braces group text in TeX and so need a backslash to show; in HTML they are written as the
  // character references 123 and 125.
  const char* pair = form == form_std ? " {%s, %s}" : form == form_tex ? " \\{%s, %s\\}" : " &#123;%s, %s&#125;";
  fputs("(", f);
  for (const couple* c = l ? l->head : nullptr; c; c = c->next) {
    // A couple with both variables set prints as a pair. Otherwise the one that is set prints
    // alone, whichever side it is on, and var gives empty text when neither is.
    if (c->var1 && c->var2)
      fprintf(f, pair, var(c->var1), var(c->var2));
    else
      fprintf(f, " %s", var(c->var2 ? c->var2 : c->var1));
    if (c->next) fputs(",", f);
  }
  // Plain text ends its line with or without the name. TeX and HTML without the name stop after
  // the parenthesis, because the row and table closed below were opened only for the name.
  if (form == form_std) return (void)fputs(" )\n\n", f);
  fputs(" )", f);
  if (!withname) return;
  if (form == form_tex) {
    fputs("\\\\\n\n", f);
    render_tex_tabular_end(f);
  } else {
    fputs("</td></tr>\n", f);
    render_ml_tabular_end(f);
  }
}

// ---- single values ----

void zlk_varglobalestring_display(t_cctx* cctx, FILE* f, const char* name, const char* value) {
  // The renderer is bound to f, so what it writes and what is written directly to f land on the
  // same stream in call order. Only the name and the value need the renderer's treatment, and
  // Vline_break takes the place of the newline. The other value displays below work the same way.
  t_render* r = renderer(cctx, f);
  if (!r) return (void)fprintf(f, "\t%s = \"%s\"\n", name, text_or_empty(value));
  fputc('\t', f);
  r->Vname(name);
  fputs(" = \"", f);
  r->Vname(text_or_empty(value));
  fputc('"', f);
  r->Vline_break();
}

void zlk_varglobalebool_display(t_cctx* cctx, FILE* f, const char* name, bool value) {
  t_render* r = renderer(cctx, f);
  if (!r) return (void)fprintf(f, "\t%s %s\n", name, value ? "on" : "off");
  fputc('\t', f);
  // An on/off setting prints as the name, a space and the state, with no equals sign, and its name
  // goes through Vvar where the other displays use Vname.
  r->Vvar(name);
  fprintf(f, " %s", value ? "on" : "off");
  r->Vline_break();
}

void zlk_varglobaleint_display(t_cctx* cctx, FILE* f, const char* name, int32_t value) {
  t_render* r = renderer(cctx, f);
  if (!r) return (void)fprintf(f, "\t%s = %d\n", name, value);
  fputc('\t', f);
  r->Vname(name);
  fprintf(f, " = %d", value);
  r->Vline_break();
}

// The parameter is unsigned long long and not size_t, so that %llu matches it on each platform.
void zlk_varglobalesizet_display(t_cctx* cctx, FILE* f, const char* name, unsigned long long value) {
  t_render* r = renderer(cctx, f);
  if (!r) return (void)fprintf(f, "\t%s = %llu\n", name, value);
  fputc('\t', f);
  r->Vname(name);
  fprintf(f, " = %llu", value);
  r->Vline_break();
}

void zlk_varglobaledbl_display(t_cctx* cctx, FILE* f, const char* name, double value) {
  t_render* r = renderer(cctx, f);
  // Fifteen significant digits show a decimal as it was typed: 0.1 prints as 0.1, where seventeen
  // digits would give 0.10000000000000001.
  if (!r) return (void)fprintf(f, "\t%s = %.15g\n", name, value);
  fputc('\t', f);
  r->Vname(name);
  fprintf(f, " = %.15g", value);
  r->Vline_break();
}

// ---- choices by name ----

bool mode_set(t_cctx* cctx, int32_t index) {
  // The check comes before the change, so a refused index leaves the current mode in force.
  if (!cctx->isValidMode(index)) {
    zlk_runerror(cctx, 4, "_mode");
    return false;
  }
  cctx->setMode(index);
  return true;
}

bool mode_set(t_cctx* cctx, const char* name) {
  // Null is tested first, so isValidMode is never asked about a null name.
  if (!name || !cctx->isValidMode(name)) {
    zlk_runerror(cctx, 4, "_mode");
    return false;
  }
  cctx->setMode(name);
  return true;
}

int mode_getcoefflag(const t_cctx* cctx) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  // getpMode is reached only with a valid index; the two tests before it also cover a thread that
  // has no context.
  if (!cctx || !cctx->isValidMode(cctx->getMode())) return 1;
  return cctx->getpMode()->VgetCoefFlag(cctx);
}

bool integnumvar_set(t_cctx* cctx, const char* name, bool silent) {
  const int k = integnum_find(name);
  if (k < 0) {
    if (!silent) zlk_runerror(cctx, 548, text_or_empty(name));
    return false;
  }
  // Only the number is stored; integnum_name turns it back into a name for display.
  cctx->setIntegNum(k);
  return true;
}

// The match ignores case, so SkipEmptyLines matches entry 1 and gives 1 << 1, which is 2. A null
// name matches nothing and is reported as empty text. The 0 returned after the error sets no bit
// when combined into an option set.
int zlk_readoptions_find(const char* name) {
  for (int k = 0; k < 2; ++k)
    if (name && strcasecmp(name, s_readoptions[k]) == 0) return 1 << k;
  zlk_runerror(652, text_or_empty(name));
  return 0;
}

bool zlk_readoptions_history_clearfile(const char* name) {
  FILE* f = zlk_open(name, "w");
  if (!f) return false;
  fclose(f);
  return true;
}
