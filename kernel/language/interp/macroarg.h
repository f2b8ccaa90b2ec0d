// Procedure arguments (type flag 11): the object a frame-local name stands for,
// either a reference to an identifier of the caller or a value the argument owns.
#pragma once
#include "runtime/objects/objects.h"

class t_macroarg : public t_idcommon {
 public:
  enum eParValeur : int32_t { eParValeur_ID = 0, eParValeur_IDNOM = 1, eParValeur_OPAQUE = 2 };

  // A value binding without a value.
  explicit t_macroarg(const char* name);
  // Takes the reference over (*ref is left null).
  t_macroarg(const char* name, t_id_elt** ref);
  // Takes the object over.
  t_macroarg(const char* name, t_idcommon* object);
  ~t_macroarg() override;

  t_id_elt* getref() const { return m_ref; }
  // Replaces the reference (the old one is deleted).
  void setref(t_id_elt* ref);
  t_idcommon* getopaque() const { return m_opaque; }
  bool isopaque() const { return m_byvalue; }
  bool isids() const { return geteflag() == eParValeur_ID; }
  // Kind 1 while the designated identifier does not exist.
  eParValeur geteflag() const;
  // The target: the identifier reached by the reference, or the owned object;
  // null, after error 209, for a reference whose identifier was deleted.
  t_idcommon* getidc() const;
  // The reference loses its table node and keeps its own copy of the name.
  void unbind();
  // The reference designates the identifier just created.
  void bind(const t_identificateur_syntaxe& created);

  t_idcommon* Vcopy() const override;
  void Vdelete() override;
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  void Vstat(t_cctx* cctx, FILE* f) const override;
  const char* Vgettypename() const override;
  bool Vdependon(const t_idcommon* v) const override;
  bool Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const override;
  int Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                               int n) const override;
  void Vupdatename(const char* name) override;
  void Vdebug(FILE* f) const override;

 private:
  t_id_elt* m_ref;
  t_idcommon* m_opaque;
  bool m_byvalue;
  bool m_ownname;  // the reference's name is a copy this argument frees
};

// Registers the identifier type of procedure arguments.
void macroarg_vtable_init();

// Accessors of procedure arguments (type flag 11) for code that holds them as
// identifiers. Binding kind: 0 a reference to an existing identifier, 1 a
// reference to a name that does not exist yet, 2 a value.
int macroarg_geteflag(const t_idcommon* arg);
// The reference of kinds 0 and 1.
t_id_elt* macroarg_getref(t_idcommon* arg);
// The object held by kind 2.
t_idcommon* macroarg_getopaque(t_idcommon* arg);
// The identifier the argument stands for.
t_idcommon* macroarg_getidc(t_idcommon* arg);
// Kind 1 becomes kind 0 bound to the created identifier (its own name copy freed).
void macroarg_bind(t_idcommon* arg, const t_identificateur_syntaxe& created);
// Kind 0 becomes kind 1 with a null node and its own copy of the name.
void macroarg_unbind(t_idcommon* arg);
// A new unnamed argument wrapping the value (taken over).
t_idcommon* macroarg_create(t_idcommon* value);
