// Vectors of residues modulo a word-size prime: the work vectors of the fast
// evaluator on modular polynomials (the modular determinants evaluate their
// matrices over grids of points with them). Unlike a residue coefficient, a
// vector carries its own modulus record, and its evaluation kernels read the
// modulus from the vectors, never from the context. Only the 32-bit record is
// instantiated.
#pragma once
#include <cstdint>
#include <cstdio>
#include "algebra/simodp/modscalar1.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_polevalsingle;

template <class S>
class t_vecnumintmodsmall : public t_idcommon_tmpl<t_vecnumintmodsmall<S>, t_vecnum> {
 public:
  typedef typename S::t_integer datatype;
  using t_vecnum::getSize;

  // Empty, without a modulus until setmodp.
  explicit t_vecnumintmodsmall(const char* name)
      : t_idcommon_tmpl<t_vecnumintmodsmall<S>, t_vecnum>(const_cast<char*>(name)) {}
  // n zero residues under the record.
  t_vecnumintmodsmall(const char* name, uint64_t n, const S& record)
      : t_idcommon_tmpl<t_vecnumintmodsmall<S>, t_vecnum>(const_cast<char*>(name)), m_modp(record) {
    if (n) Vreset(n, 1, 0);
  }
  ~t_vecnumintmodsmall() override { empty(); }
  t_vecnumintmodsmall(const t_vecnumintmodsmall&) = delete;
  t_vecnumintmodsmall& operator=(const t_vecnumintmodsmall&) = delete;

  // The identifier type table's creation entry, and the vector table's:
  // n zero residues, no modulus (null after a refused count or block).
  static t_idcommon* Create(char* name) { return new t_vecnumintmodsmall(name); }
  static t_vecnum* new_vecnum(const char* name, uint64_t n);

  // ---- storage: plain words, aligned by align elements when align > 0 ----
  // Checked: null after a run-time error when the block cannot be had (else
  // running out of memory is fatal).
  static datatype* allocatevector(uint64_t n, int align, bool checked = false) {
    return static_cast<datatype*>(checked ? zlk_vecnum_tryallocblock(n, sizeof(datatype), align)
                                          : zlk_vecnum_allocblock(n, sizeof(datatype), align));
  }
  static void deallocatevector(datatype* p, uint64_t, int align) { zlk_vecnum_freeblock(p, align); }
  void empty() {
    deallocatevector(getdata(), this->m_size, this->m_align);
    this->setRaw(nullptr, 0, 0);
  }
  // False after a refused count, or, checked, a refused block: the vector is
  // then left as it was. The record is kept.
  bool Vreset(uint64_t n, int clear, int align, bool checked = false) override;

  // ---- elements (0-based, not checked) ----
  uint32_t begin() const { return 0; }
  uint32_t end() const { return this->m_size - 1; }
  datatype* getdata() { return static_cast<datatype*>(this->m_data); }
  const datatype* getdata() const { return static_cast<const datatype*>(this->m_data); }
  datatype* get(uint64_t i) { return getdata() + i; }
  const datatype* get(uint64_t i) const { return getdata() + i; }
  void set(uint64_t i, const datatype& v) { getdata()[i] = v; }
  // v at the 1-based positions first, first + step, ... up to last; the
  // caller passes a resolved range with a positive step.
  void set(const tabnum_borne& r, const datatype& v) {
    for (int64_t i = (int64_t)r.first - 1; i < r.last; i += r.step) getdata()[i] = v;
  }
  // Zero at first, first + step, ... up to last inclusive (0-based).
  void set0(uint64_t first, uint64_t last, uint64_t step) {
    for (uint64_t i = first; i <= last; i += step) getdata()[i] = 0;
  }

  void setmodp(const S& s) { m_modp = s; }
  const S& getmodp() const { return m_modp; }

  // this[pos + k] = src[first + k] for k = 0 .. last - first, src of this type.
  void VcopyFrom(uint64_t pos, const t_vecnum* src, uint64_t first, uint64_t last) override;
  // Same count, record and elements.
  t_idcommon* Vcopy() const override;
  const char* Vgettypename() const override { return "t_vecnumintmodsmall"; }
  // The ordinary values 0 .. p-1 of the elements under the vector's record.
  void Vdebug(FILE* f) const override;
  // The residue kind of the width.
  int VgeteBHType() const override;

 private:
  S m_modp{};
};

typedef t_vecnumintmodsmall<t_modscalar1<unsigned int> > t_vecnumintmod32;

// The evaluation kernels of the fast evaluator on residue vectors, reached
// through the vector table: at one point (the modulus of the power vector),
// over every combination of a grid and over the combinations a mask selects
// (the modulus of the result vector, first given to the power vector). Grid
// outputs run with the first variable fastest; a result vector whose size is
// not the number of combinations (or a mask shorter than it) is internal
// error 1113, found before anything is written.
bool vecnumintmodsmall_poleval_evalsingle(t_cctx* ctx, t_polevalsingle* e, const t_vecnum* point);
bool vecnumintmodsmall_poleval_evalgriddense_unsigned(t_cctx* ctx, t_polevalsingle* e,
                                                       const t_vectorptr<t_vecnum*>& grid, t_vecnum* result);
bool vecnumintmodsmall_poleval_evalgridsparse_unsigned(t_cctx* ctx, t_polevalsingle* e,
                                                        const t_vectorptr<t_vecnum*>& grid,
                                                        const t_basicvector<bool>& mask, t_vecnum* result);
// The power slots of variable v := powers of the value g[i] of its grid
// vector, under the record of the power vector.
void vecnumintmod_poleval_eval_pow_ui(t_vecnumintmod32& powers, const t_vecnumintmod32& g, uint64_t i,
                                      const t_basicvector2<int>& vars, const t_basicvector2<int>& exps, int v);
// The range of the vector := the residue of c (0 for the zero coefficient);
// a coefficient of another kind is internal error 1007.
void vecnumintmodsmall_affect_coef_borne(t_vecnum* v, const coef& c, tabnum_borne r);
