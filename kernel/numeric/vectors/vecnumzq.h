// The exact vectors: GMP integers, GMP rationals ("vnumQ"), Gaussian integers
// and complex GMP rationals, on a template of their own (no floating element
// functions). Their type flags are handed out at start-up; a flag is also the
// kind's record in the vector dispatch table. Operations an exact kind lacks
// answer run-time error 209.
#pragma once
#include <cstdint>
#include <cstdio>
#include <type_traits>
#include "numeric/vectors/vecnum.h"
#include "numeric/vectors/vecnum_traits.h"
#include "runtime/objects/objects.h"

template <class D, class E>
class t_vecnumZQ : public t_idcommon_tmpl<D, t_vecnum> {
 public:
  typedef E datatype;
  using t_vecnum::getSize;

  explicit t_vecnumZQ(const char* name) : t_idcommon_tmpl<D, t_vecnum>(const_cast<char*>(name)) {}
  ~t_vecnumZQ() override { empty(); }
  t_vecnumZQ(const t_vecnumZQ&) = delete;
  t_vecnumZQ& operator=(const t_vecnumZQ&) = delete;

  // ---- storage: every element made (zero) and released with its block ----
  // Checked: null after a run-time error when the block cannot be had.
  static E* allocatevector(uint64_t n, int align, bool checked = false) {
    E* p = static_cast<E*>(checked ? zlk_vecnum_tryallocblock(n, sizeof(E), align)
                                   : zlk_vecnum_allocblock(n, sizeof(E), align));
    if (!p) return nullptr;
    for (uint64_t i = 0; i < n; ++i) vnelt::init(p[i]);
    return p;
  }
  static void deallocatevector(E* p, uint64_t n, int align) {
    if (!p) return;
    for (uint64_t i = 0; i < n; ++i) vnelt::clear(p[i]);
    zlk_vecnum_freeblock(p, align);
  }
  void empty() {
    deallocatevector(getdata(), this->m_size, this->m_align);
    this->setRaw(nullptr, 0, 0);
  }
  bool Vreset(uint64_t n, int clear, int align, bool checked = false) override {
    if (!zlk_vecnum_countok(n)) return false;
    // a checked block is had before the old one goes, so that a refusal keeps it
    E* p = checked && n ? allocatevector(n, align, true) : nullptr;
    if (checked && n && !p) return false;
    empty();
    if (n == 0) return true;
    this->setRaw(p ? p : allocatevector(n, align), n, align);
    return true;
  }
  // A new vector of n zero elements, owned by the caller; null after a refusal.
  static t_vecnum* new_vecnum(const char* name, uint64_t n) {
    if (!zlk_vecnum_countok(n)) return nullptr;
    D* v = new D(name, 0);
    if (!v->Vreset(n, 1, 0, true)) {
      v->Vdelete();
      return nullptr;
    }
    return v;
  }

  // ---- elements (0-based, not checked) ----
  uint32_t begin() const { return 0; }
  uint32_t end() const { return this->m_size - 1; }
  E* getdata() { return static_cast<E*>(this->m_data); }
  const E* getdata() const { return static_cast<const E*>(this->m_data); }
  E& get(uint64_t i) { return getdata()[i]; }
  const E& get(uint64_t i) const { return getdata()[i]; }
  void set(uint64_t i, const E& v) { vnelt::assign(get(i), v); }
  void Vset(uint64_t i, int v) override { vnelt::setint(get(i), v); }
  bool Viszero(uint64_t i) const override { return vnelt::iszero(get(i)); }
  void set0() {
    for (uint32_t i = 0; i < getSize(); ++i) vnelt::setzero(get(i));
  }
  void Vset0() override { set0(); }
  // v at the 1-based positions first, first + step, ... up to last.
  void set(const tabnum_borne& r, const E& v) {
    for (int64_t i = (int64_t)r.first - 1; i < r.last; i += r.step) vnelt::assign(get(i), v);
  }
  // this[d + k] = src[a + k] for k = 0 .. b - a.
  void copyfrom(uint64_t d, const D* src, uint64_t a, uint64_t b) {
    for (uint64_t k = 0; a + k <= b; ++k) vnelt::assign(get(d + k), src->get(a + k));
  }
  void VcopyFrom(uint64_t pos, const t_vecnum* src, uint64_t first, uint64_t last) override {
    // the caller has matched the kinds: no script reaches another one
    if (src->getFlag() != this->getFlag()) zlk_iceerror(1010, "t_vecnumZQ::VcopyFrom", (int)this->getFlag());
    if (first <= last) copyfrom(pos, static_cast<const D*>(src), first, last);
  }
  D* copy() const {
    D* r = static_cast<D*>(new_vecnum(nullptr, getSize()));
    if (getSize()) r->copyfrom(0, static_cast<const D*>(this), 0, getSize() - 1);
    return r;
  }
  t_idcommon* Vcopy() const override { return copy(); }
  t_vecnum* Vcreate() const override { return new_vecnum(nullptr, getSize()); }

  bool Vvecnumiscplx() const override {
    return std::is_same_v<E, t_zintmp> || std::is_same_v<E, t_zratmp>;
  }

  // ---- figures and display ----
  int Vwritefile_getcolmax() const override { return 1; }
  // The bytes of the element records, not their limbs.
  uint64_t VgetMemsize() const { return (uint64_t)getSize() * sizeof(E); }
  int Vdisplay_resume(t_cctx* cctx, FILE* f) const override;
  int Vinarray_display_resume(t_cctx* cctx, FILE* f) const override { return Vdisplay_resume(cctx, f); }
  void Vstat(t_cctx* cctx, FILE* f) const override;

  // ---- what the exact kinds do not have ----
  void Vresizecst(unsigned long long, const t_idcommon*) override { zlk_runerror(209); }
  t_idcommon* Vselect(const t_idcommon*) const override {
    zlk_runerror(209);
    return nullptr;
  }
  t_vecnum* Vextract_borne(tabnum_borne) const override {
    zlk_runerror(209);
    return nullptr;
  }
};

#define ZLK_VECNUMZQ_LEAF(V, E, NAMED, UNNAMED, STAT)                \
  class V : public t_vecnumZQ<V, E> {                                \
   public:                                                           \
    static constexpr int msg_named = NAMED, msg_unnamed = UNNAMED,   \
                         msg_stat = STAT;                            \
    V(const char* name, uint64_t n) : t_vecnumZQ<V, E>(name) {       \
      if (n) Vreset(n, 1, 0);                                        \
    }                                                                \
    ~V() override {}                                                 \
    static V* Create(char* name) { return new V(name, 0); }          \
    ZLK_VECNUMZQ_LEAF_MEMBERS                                        \
  };

// The integer kinds are work vectors of the exact evaluators; their names only
// keep a listing of every type from reaching an internal error.
#define ZLK_VECNUMZQ_LEAF_MEMBERS const char* Vgettypename() const override { return "VNUMZ"; }
ZLK_VECNUMZQ_LEAF(t_vecnumintmp, __mpz_struct, 189, 190, 191)
#undef ZLK_VECNUMZQ_LEAF_MEMBERS
#define ZLK_VECNUMZQ_LEAF_MEMBERS const char* Vgettypename() const override { return "VNUMZI"; }
ZLK_VECNUMZQ_LEAF(t_vecnumzintmp, t_zintmp, 192, 193, 194)
#undef ZLK_VECNUMZQ_LEAF_MEMBERS

#define ZLK_VECNUMZQ_LEAF_MEMBERS                                                      \
  const char* Vgettypename() const override { return "VNUMQ"; }                        \
  int Vwritefile_line(FILE* f, unsigned long long i) const override;                   \
  int Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const override;           \
  t_idcommon* Vabs(t_cctx* cctx, int temporary) override;                              \
  /* the first smallest (largest) element as a constant of the mode: 146 (149) \
     for an empty vector; a handed-over vector is released */                          \
  t_idcommon* Vmin(int temporary) override;                                            \
  t_idcommon* Vmax(int temporary) override;
ZLK_VECNUMZQ_LEAF(t_vecnumratmp, __mpq_struct, 186, 187, 188)
#undef ZLK_VECNUMZQ_LEAF_MEMBERS

#define ZLK_VECNUMZQ_LEAF_MEMBERS                                                      \
  const char* Vgettypename() const override { return "VNUMQI"; }                       \
  int Vwritefile_line(FILE* f, unsigned long long i) const override;                   \
  int Vwritefile_line_sep(t_cctx* cctx, FILE* f, uint64_t i) const override;           \
  /* new rational vectors of the parts; a handed-over vector is released */           \
  t_idcommon* Vreal(t_cctx* cctx, int temporary) override;                             \
  t_idcommon* Vimag(t_cctx* cctx, int temporary) override;
ZLK_VECNUMZQ_LEAF(t_vecnumzratmp, t_zratmp, 195, 196, 197)
#undef ZLK_VECNUMZQ_LEAF_MEMBERS
#undef ZLK_VECNUMZQ_LEAF

// The rational range first, first + step, ... not beyond last, exact: errors
// 246, 245, 244 and 375; null after an error.
t_vecnumratmp* vecnumratmp_init_vnumr(const __mpq_struct* first, const __mpq_struct* last, const __mpq_struct* step);
