// Exports of series and constants: TeX, MathML, Fortran and C through the
// series exporter, and OpenMath through the entry of the value's kind.
#include "coef/coefvtable.h"
#include "series/values/constante.h"
#include "series/values/serie.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"

namespace {
t_serie_export_fn s_export = nullptr;
ZLK_HOOKSLOT("zlk_serie_setexporter", s_export);
// Registered at start-up: a missing one is a build fault.
int export_ser(t_cctx* cctx, const t_serie* s, FILE* f, int format) {
  return zlk_hooked(s_export, "export_ser")(cctx, s, f, format);
}
}  // namespace

void zlk_serie_setexporter(t_serie_export_fn f) { s_export = f; }

int t_serie::Vexport_texfile(t_cctx* cctx, FILE* f) const { return export_ser(cctx, this, f, 0); }
int t_serie::Vexport_mlfile(t_cctx* cctx, FILE* f) const { return export_ser(cctx, this, f, 1); }
int t_serie::Vexport_fortranfile(t_cctx* cctx, FILE* f) const { return export_ser(cctx, this, f, 2); }
int t_serie::Vexport_cfile(t_cctx* cctx, FILE* f) const { return export_ser(cctx, this, f, 3); }

int t_serie::Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const {
  return coef_rec(m_coef).export_openmath(cctx, &m_coef, client, getcountvar() > 1);
}

// MathML has no one-line form of zero: every value goes through an unnamed
// series that borrows the value.
int t_constante::Vexport_mlfile(t_cctx* cctx, FILE* f) const {
  t_serieview s(m_coef);
  const int r = s->Vexport_mlfile(cctx, f);
  return r;
}

int t_constante::Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const {
  return coef_rec(m_coef).export_openmath(cctx, &m_coef, client, false);
}
