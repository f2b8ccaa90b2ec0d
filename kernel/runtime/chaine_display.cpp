// Display of a string value; apart from the string itself so that the front end
// builds without the output layer.
#include "runtime/chaine.h"
#include "output/render.h"
#include "runtime/cctx.h"

int t_chaine::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  if (!getName()) return Vinarray_display_resume(cctx, f);
  return fprintf(f, "%s = \"%s\"\n", getName(), m_buffer ? m_buffer : "");
}

int t_chaine::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vformat("\t");
  r->Vliteralstring(m_buffer ? m_buffer : "");
  return r->Vline_break();
}
