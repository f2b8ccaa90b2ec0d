// Numeric constants (type flag 3, "CONST"): one number coefficient and the
// numeric mode it was last converted to.
#pragma once
#include <cstddef>
#include "runtime/records/records.h"
#include "series/values/idcoef.h"

class t_serie;

class t_constante : public t_idcoef {
 public:
  explicit t_constante(const char* name);
  explicit t_constante(std::nullptr_t) : t_constante(static_cast<const char*>(nullptr)) {}
  // Takes c without converting it.
  t_constante(const char* name, coef c);
  t_constante(const char* name, int n);
  explicit t_constante(const t_constante* o);
  ~t_constante() override;
  static t_idcommon* Create(char* name);

  // Stores v without releasing the old value, converted to ctx's numeric mode.
  void set(t_cctx* ctx, coef v);
  void resetandset(t_cctx* ctx, coef& v);
  void updatedescripteur(t_cctx* ctx);
  bool getdescripteur_ismodenum(const t_cctx* ctx) const;
  t_eModeNum getmodenum() const { return m_modenum; }
  // release: the value leaves the object (which holds zero); otherwise a view.
  coef movecoef(int release);
  t_constante* create_or_use(bool temporary);
  void reset();
  bool zlk_iszero() const;
  bool cmpeq1() const;
  bool islonginteger() const;
  long long getlonginteger() const;
  bool iscplx() const;

  t_idcommon* Vcopy() const override;
  t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const override;
  t_idcommon* Vgetvalue(t_cctx* cctx, absrun_enum& tag) override;
  t_idcommon* Vupdatevalue(t_cctx* cctx, bool force) override;
  bool Visinteger() const override;
  int Vgetinteger() const override;
  bool Vislonginteger() const override;
  long long Vgetlonginteger() const override;
  bool Viscplx() const override;
  bool Visrealorcplx() const override { return true; }
  bool Visreal() const override;
  double Vgetdbl() const override;
  t_idcommon* Vexport_strfmt_idc(const char* format) const override;
  t_idcommon* Vexport_str_idc() const override { return export_str_idc_common(); }
  char* Vexport_strfmt(const char* format) const override;
  using t_idcommon::Vexport_msgfmt;
  int Vexport_msgfmt(FILE* f, const char* format) const override;
  char* Vexport_str() const override;
  int Vexport_texfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_fortranfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_cfile(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  void Vstatall(t_cctx* cctx, FILE* f) const override { Vdisplay_resume(cctx, f); }
  const char* Vgettypename() const override { return "CONST"; }
  void Vfactorize(t_cctx* cctx, t_idcommon*& factors, t_idcommon*& powers) const override;
  int Vinspect(const char** name, const char** typname, char** details) const override;
  int Vsize(int i, int j) const override;

  t_idcommon* Vabs(t_cctx* cctx, int t) override;
  t_idcommon* Vacos(t_cctx* cctx, int t) override;
  t_idcommon* Vasin(t_cctx* cctx, int t) override;
  t_idcommon* Vatan(t_cctx* cctx, int t) override;
  t_idcommon* Vcos(t_cctx* cctx, int t) override;
  t_idcommon* Vsin(t_cctx* cctx, int t) override;
  t_idcommon* Vtan(t_cctx* cctx, int t) override;
  t_idcommon* Vcosh(t_cctx* cctx, int t) override;
  t_idcommon* Vsinh(t_cctx* cctx, int t) override;
  t_idcommon* Vtanh(t_cctx* cctx, int t) override;
  t_idcommon* Vacosh(t_cctx* cctx, int t) override;
  t_idcommon* Vasinh(t_cctx* cctx, int t) override;
  t_idcommon* Vatanh(t_cctx* cctx, int t) override;
  t_idcommon* Varg(t_cctx* cctx, int t) override;
  t_idcommon* Vconj(t_cctx* cctx, int t) override;
  t_idcommon* Vexp(t_cctx* cctx, int t) override;
  t_idcommon* Vimag(t_cctx* cctx, int t) override;
  t_idcommon* Vlog(t_cctx* cctx, int t) override;
  t_idcommon* Vlog10(t_cctx* cctx, int t) override;
  t_idcommon* Vnint(t_cctx* cctx, int t) override;
  t_idcommon* Vpent(t_cctx* cctx, int t) override;
  t_idcommon* Vreal(t_cctx* cctx, int t) override;
  t_idcommon* Vsqrt(t_cctx* cctx, int t) override;
  t_idcommon* Verf(t_cctx* cctx, int t) override;
  t_idcommon* Verfc(t_cctx* cctx, int t) override;
  t_idcommon* Vsign(t_cctx* cctx, int t) override;
  t_idcommon* Vneg(t_cctx* cctx, int t) override;
  t_idcommon* Vfac(t_cctx* cctx, int t) override;
  t_idcommon* Vderiv(t_cctx* cctx, t_variable* v, int t) override;
  // Always a constant: the value when every listed power is 0, else zero.
  t_idcommon* Vcoef_ext(t_cctx* cctx, list_varval* l, int temporary) override;
  t_idcommon* Vcoef_num(t_cctx* cctx, list_varcoef* l, int temporary) override;
  // A series lent the constant's own value, not converted, for a search that
  // reads it: the value goes back with movecoef(1) before the series is
  // touched again or deleted (a series made on it would free it on a refusal,
  // error 436). Nothing is made when memory is refused.
  t_serie* lendtoserie(t_cctx* cctx);
  t_idcommon* Vinteg(t_cctx* cctx, t_variable* v, int t) override;
  t_idcommon* Vpuismin(t_cctx* cctx, const t_variable* v) const override;
  t_idcommon* Vpuismax(t_cctx* cctx, const t_variable* v) const override;
  // A number holds no variable: substitutions and reversion give it back.
  t_idcommon* Vreverse(t_cctx*, const t_variable*) const override { return Vcopy(); }
  t_idcommon* Vsubst(t_cctx*, const t_idcommon*, const t_idcommon*) override { return Vcopy(); }
  t_idcommon* Vsubstpow(t_cctx*, const t_idcommon*, int, const t_idcommon*, int) override { return Vcopy(); }
  t_idcommon* Vsubstvar(t_cctx*, const couple*, int t) override { return create_or_use(t != 0); }
  t_idcommon* Vcleancoef(t_cctx* cctx) override;
  t_idcommon* Vconvcf(t_cctx* cctx) override;
  int Vexport_mlfile(t_cctx* cctx, FILE* f) const override;
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const override;
  t_idcommon* Vmin(int t) override;
  t_idcommon* Vmax(int t) override;
  bool Vswitchcase(const t_idcommon* v) const override;
  void Vdebug(FILE*) const override {}
  void Vsetcoef(t_cctx* cctx, coef& c) override { resetandset(cctx, c); }
  bool Vsave(t_cctx* cctx, const char* filename, const char* name, const char* comment) override;
  bool VsaveF(t_cctx* cctx, const char* filename, const char* name, const char* comment) override;
  // Readers of binary and formatted constant files (the file is closed).
  static t_idcommon* load(t_cctx* cctx, FILE* f, const char* filename, const char* version);
  static t_idcommon* loadF(t_cctx* cctx, FILE* f, const char* filename);

 private:
  t_eModeNum m_modenum;
};
