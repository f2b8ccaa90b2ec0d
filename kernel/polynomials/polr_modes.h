// The representation modes whose series leaves are numeric polynomials, dense
// ("POLPV", index 5) or sparse ("POLYV", index 6), and the scoped switch that
// gives an algorithm a context in POLPV.
#pragma once
#include "runtime/objects/objects.h"

// their numbers: ZLK_MODE_POLPV and ZLK_MODE_POLYV of the table of modes (runtime/objects/cctx.h)

// Leaf kind by the context's numeric mode. The machine rationals have no
// polynomial class: their leaves are the double polynomials.
class t_modepolpv : public t_mode {
 public:
  t_modepolpv();
  ~t_modepolpv() override {}
  int VgetCoefFlag(const t_cctx* cctx) const override;
};
class t_modepolyv : public t_mode {
 public:
  t_modepolyv();
  ~t_modepolyv() override {}
  int VgetCoefFlag(const t_cctx* cctx) const override;
};
// The process's one object of each, for the registration of their kinds.
t_mode* zlk_modepolpv_get();
t_mode* zlk_modepolyv_get();

// The dense modular polynomial kind of the context's residue width; the owner
// of the modular setting registers it at start-up.
typedef int (*t_polr_intmodflag_fn)(const t_cctx* cctx);
void polr_register_intmodflag(t_polr_intmodflag_fn f);

// A context in POLPV for one computation: the caller's own when it already is
// in POLPV, else a shallow copy of it made the thread's current context until
// the switch is destroyed.
class t_switchcctx2POLPV {
 public:
  explicit t_switchcctx2POLPV(t_cctx* cctx);
  ~t_switchcctx2POLPV();
  t_switchcctx2POLPV(const t_switchcctx2POLPV&) = delete;
  t_switchcctx2POLPV& operator=(const t_switchcctx2POLPV&) = delete;
  t_cctx* getcctx() { return m_changed ? &m_own : m_caller; }
  bool ismodechanged() const { return m_changed; }

 private:
  t_cctx m_own;
  t_cctx* m_caller;
  bool m_changed;
};
