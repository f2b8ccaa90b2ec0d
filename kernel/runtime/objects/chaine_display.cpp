// Display of a string value; apart from the string itself so that the front end
// builds without the output layer.
#include <cstdlib>
#include <cstring>
#include "runtime/objects/accessor.h"
#include "runtime/objects/cctx.h"
#include "runtime/objects/chaine.h"
#include "runtime/renderers/render.h"
#include "runtime/errors/zlk_error.h"

int t_chaine::Vdisplay_resume(t_cctx* cctx, FILE* f) const {
  // A nameless string takes the array-element form, a tab and the literal without "name =".
  if (!getName()) return Vinarray_display_resume(cctx, f);
  return fprintf(f, "%s = \"%s\"\n", getName(), m_buffer ? m_buffer : "");
}

int t_chaine::Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  if (getName()) {
    r->Vvar(getName());
    r->Vformat(" = ");
  }
  r->Vliteralstring(m_buffer ? m_buffer : "");
  return r->Vline_break();
}

// Same body as the TeX display: the notation comes from the renderer the context gives, not from
// this method.
int t_chaine::Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const { return Vdisplay_resume_tex(cctx, f); }

int t_chaine::Vinarray_display_resume(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vformat("\t");
  r->Vliteralstring(m_buffer ? m_buffer : "");
  return r->Vline_break();
}

int t_chaine::Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                                       int n) const {
  // Testing n first keeps acc from being read when there is no accessor. Only a range is shown
  // here; other kinds go to the base class.
  if (n == 0 || acc->getkind() != t_accessor::k_borne)
    return t_idcommon::Vdisplay_resume_accessor(cctx, f, printedname, acc, n);
  bool isnew = false;
  // The extraction is not a const method, hence the cast. It may fail with null, and then nothing
  // is printed and 0 is returned.
  t_idcommon* part = const_cast<t_chaine*>(this)->Vextract_multiplevalues(cctx, acc->getBorne(), isnew);
  if (!part) return 0;
  const int r = part->Vinarray_display_resume(cctx, f);
  // Only an object made for this call is deleted; otherwise the part belongs to someone else.
  if (isnew) part->Vdelete();
  return r;
}

void t_chaine::Vstat(t_cctx* cctx, FILE* f) const {
  t_render* r = zlk_cctx_getrender(cctx, f);
  r->Vformat(zlk_getmsginfo(9), getName() ? getName() : "");
  if (m_buffer) r->Vformat(zlk_getmsginfo(10), (int)Len());
  else r->Vrender_unsafe(zlk_getmsginfo(11));
}

// name is lent by the object, while details is a fresh copy that the caller must free; it is ""
// when there is no text.
int t_chaine::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = "STRING";
  *details = duplicatenonnull();
  return 1;
}
