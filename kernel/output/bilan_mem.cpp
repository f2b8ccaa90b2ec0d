// The memory report.
#include "output/bilan_mem.h"
#include <utility>
#include "runtime/objects/objects.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/containers/containers.h"
#include "runtime/system/system.h"

// Reports the memory held by the identifiers of the global tree, then the figures of the process,
// as plain text or as markup depending on the renderer. Each writer starts its two totals at zero
// and passes them by reference through rows to this walk, where every identifier prints its own
// row and adds to them, so the totals line has to come after the walk. Left subtrees are taken by
// recursion and right links by the loop, which gives in-order output; a null tree prints nothing.
void bilan_mem_arbre(const t_genarbre<t_idcommon*>* tree, unsigned long long& bytes, unsigned long& terms) {
  for (; tree; tree = tree->right) {
    bilan_mem_arbre(tree->left, bytes, terms);
    tree->getData()->Vbilan_mem(g_stdout, tree->getName(), bytes, terms);
  }
}

// The identifier tables, in report order. Private identifier files and the
// frames of running procedures are walked once their tables can be reached.
static void rows(t_cctx* cctx, unsigned long long& bytes, unsigned long& terms) {
  bilan_mem_arbre(*t_cctx::getGlobalArbreId(), bytes, terms);
}

static void processfigures(t_render* R) {
  unsigned long long current = 0, peak = 0;
  zlk_getmemused(current, peak);
  const char* unit = zlk_getmsginfo(72);
  const std::pair<int, unsigned long long> lines[] = {{73, current}, {71, peak}};
  for (auto [msg, figure] : lines) {
    // A figure of zero gets no line: with current 4096 and peak 0, one line is printed.
    if (figure == 0) continue;
    if (R)
      R->Vformat("%s =\t%llu %s\n", zlk_getmsginfo(msg), figure, unit);
    else
      fprintf(g_stdout, "%s =\t%llu %s\n", zlk_getmsginfo(msg), figure, unit);
  }
}

void bilan_mem_std(t_cctx* cctx) {
  FILE* f = g_stdout;
  const char* rule = "--------------------";
  fprintf(f, "%20s\t\t%20s\t\t%20s\n", zlk_getmsginfo(133), zlk_getmsginfo(132), zlk_getmsginfo(131));
  fprintf(f, "%20s\t\t%20s\t\t%20s\n", rule, rule, rule);
  unsigned long long bytes = 0;
  unsigned long terms = 0;
  rows(cctx, bytes, terms);
  fprintf(f, "%20s\t\t%20s\t\t%20s\n", rule, rule, rule);
  // The empty name keeps the totals under the second and third columns.
  fprintf(f, "%20s\t\t%20llu\t\t%20lu\n", "", bytes, terms);
  fputc('\n', f);
  processfigures(nullptr);
}

void bilan_mem_ml(t_cctx* cctx) {
  t_render* R = zlk_cctx_getrender(cctx, g_stdout);
  R->Vmath_begin();
  R->Vmathtabular_begin(3, "lrr");
  // Opening a line also opens its first cell, and closing it closes the last one, so just the
  // cells between have their own begin and end.
  R->Vtabular_line_begin(t_render::ealign_left);
  R->Vmathvar(zlk_getmsginfo(133));
  R->Vtabular_col_end();
  R->Vtabular_col_begin(t_render::ealign_center);
  R->Vmathvar(zlk_getmsginfo(132));
  R->Vtabular_col_end();
  R->Vtabular_col_begin(t_render::ealign_center);
  R->Vmathvar(zlk_getmsginfo(131));
  R->Vtabular_line_end();
  unsigned long long bytes = 0;
  unsigned long terms = 0;
  rows(cctx, bytes, terms);
  // the rows rebound the renderer to their own stream
  R = zlk_cctx_getrender(cctx, g_stdout);
  R->Vtabular_line_begin(t_render::ealign_left);
  R->Vtabular_col_end();
  R->Vtabular_col_begin(t_render::ealign_right);
  R->Vinteger_lu(bytes);
  R->Vtabular_col_end();
  R->Vtabular_col_begin(t_render::ealign_right);
  R->Vinteger_lu(terms);
  R->Vtabular_line_end();
  R->Vmathtabular_end();
  R->Vmath_end();
  R->Vline_break();
  processfigures(R);
}

void bilan_mem(t_cctx* cctx) {
  if (!cctx) cctx = t_cctx::getLocalCctx();
  // A context without a renderer counts as kind 0 and gets the plain text report.
  const int kind = cctx->getRender() ? cctx->getRender()->getkind() : 0;
  if (kind == 1 || kind == 4)
    bilan_mem_ml(cctx);
  else
    bilan_mem_std(cctx);
}
