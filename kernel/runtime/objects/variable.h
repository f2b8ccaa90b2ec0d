// Symbolic variables (type flag 2): never copied, registered in the current
// context, which indexes every per-variable table by the variable's index.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/records/coef.h"
#include "runtime/objects/idcommon.h"

class t_cctx;
class t_serie;
struct list_variable;
struct list_indice;

// The angle, argument and phase of a variable that is the complex exponential
// of an angle variable (kind 1); owned by the variable.
struct t_vardepang {
  t_variable* angle;  // not owned
  coef argument;
  coef phase;
};

// The most variables a context holds. A series nests one level per variable and
// its operations recurse once per level: the kernel's and the workers' stacks
// are sized for this many, so a script cannot create one more.
constexpr int32_t ZLK_MAXVARIABLES = 65536;

class t_variable : public t_idcommon {
 public:
  enum : unsigned char { ekind_angular = 1, ekind_plain = 2, ekind_linked = 3 };

  explicit t_variable(const char* name);
  t_variable(const char* name, short flag);
  ~t_variable() override;
  static t_idcommon* Create(char* name);

  int32_t getcctxindex() const { return m_cctxindex; }
  void deccctxindex() { --m_cctxindex; }
  const coef& getcoef() const { return m_coef; }
  coef* getpcoef() { return &m_coef; }
  // Frees the current value and takes c.
  void setcoef(coef c);
  // A variable never assigned stands for itself: its value, the variable to
  // degree 1, is made again in the kind of the current numeric mode (a unit
  // made in NUMDBL would stay a double in the exact modes).
  void remakeunit();
  unsigned int gettype() const { return m_kind; }
  t_serie* getlinkserie() const { return m_linkserie; }
  // Kind 3 with the series, or back to kind 2 for null.
  void setlink(t_serie* s);
  t_variable* getconj() const { return m_conj; }
  void setconj(t_variable* v) { m_conj = v; }
  // Kind 1 only.
  t_variable* getpolvar() const { return angular()->angle; }
  const t_vardepang* getdepang() const { return m_kind == ekind_angular ? angular() : nullptr; }
  // Makes the variable the exponential of an angle (kind 1); takes arg and
  // phase, also when memory is refused, which leaves the variable as it was.
  void setdepang(t_variable* angle, coef arg, coef phase);
  // The same in a record had before with zlk_malloc, which it takes: nothing
  // can be refused.
  void setdepang(t_vardepang* record, t_variable* angle, coef arg, coef phase);
  // Kinds 2 and 3: variables declared as exponentials of this one.
  list_variable* getdeplist() const { return m_kind == ekind_angular ? nullptr : static_cast<list_variable*>(m_dep); }
  void setdeplist(list_variable* l) { m_dep = l; }
  int32_t gettrdegmin() const { return m_trdegmin; }
  void settrdegmin(int32_t d) { m_trdegmin = d; }
  // Position in the variable list of the series file being written.
  int32_t getrelativeindex() const { return m_relativeindex; }
  void setrelativeindex(int32_t i) { m_relativeindex = i; }

  // The name, or "eps" for the empty name.
  const char* getDisplayName() const;
  void display_name(FILE* f) const { fputs(getDisplayName(), f); }

  t_idcommon* Vcopy() const override { return const_cast<t_variable*>(this); }
  t_idcommon* Vgetandcopyvalue(t_cctx* cctx) const override;
  t_idcommon* Vgetvalue(t_cctx* cctx, absrun_enum& tag) override;
  t_idcommon* Vupdatevalue(t_cctx* cctx, bool b) override;
  int Vexport_mlfile(t_cctx* cctx, FILE* f) const override;
  // An OpenMath variable of the same name; the reader takes its own variable of that name.
  int Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_tex(t_cctx* cctx, FILE* f) const override;
  int Vdisplay_resume_ml(t_cctx* cctx, FILE* f) const override { return Vdisplay_resume_tex(cctx, f); }
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override { return "VAR"; }
  int Vinspect(const char** name, const char** typname, char** details) const override;
  int Vdeletevardep_check(const t_idcommon* id) const override;
  int Vdeletevardep(const t_idcommon* id) override;
  bool Vdependobject() const override { return true; }
  bool Vdependon(const t_idcommon* id) const override;
  int Vsize(int dim, int second) const override;
  t_idcommon* Vderiv(t_cctx* cctx, t_variable* v, int temporary) override;
  void Vdebug(FILE* f) const override { fputs(getName() ? getName() : "", f); }

 private:
  void init();
  void freedep();
  t_vardepang* angular() const { return static_cast<t_vardepang*>(m_dep); }
  // Whether the value mentions id (a variable).
  bool valuedependon(const t_idcommon* id) const;

  coef m_coef;
  t_serie* m_linkserie;
  t_variable* m_conj;
  void* m_dep;
  int32_t m_trdegmin;
  unsigned char m_kind;
  int32_t m_cctxindex;
  int32_t m_relativeindex = 0;
  bool m_unit = true;  // m_coef is the variable to degree 1
};

t_variable* cree_var(const char* name);
void delete_var(t_variable* v);
// -1, 0 or 1 by the ranks in the current ordering of the calling thread's context.
int varcmp(const t_variable* a, const t_variable* b);
// The variable named name_i1_i2...; error 312 when the name holds another type.
t_variable* cree_varindice(t_cctx* cctx, const char* name, const list_indice* indices);
void variable_vtable_init();

// The variable a name stands for in the scope ctx sees (made there when absent
// and create is set); null when the name holds another type or cannot be made.
// The interpreter's identifier tables answer it: they register the lookup at
// start-up, so the series layer can read files naming
// variables without reaching up into them.
typedef t_variable* (*t_variable_byname_fn)(t_cctx* ctx, const char* name, int create);
void zlk_register_variable_byname(t_variable_byname_fn f);
t_variable* zlk_variable_byname(t_cctx* ctx, const char* name, int create);
