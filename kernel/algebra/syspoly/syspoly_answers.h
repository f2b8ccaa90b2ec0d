// The collectors that turn the boxes a resultant engine reports into the
// script's arrays, the adapters that give an engine its width, and the one
// that solves equations with floating coefficients through an exact copy in
// fresh variables.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include "algebra/syspoly/syspoly.h"
#include "numeric/arrays/arrays.h"
#include "runtime/objects/objects.h"
#include "series/values/values.h"

class t_idcommon;
class t_tableau;
struct couple;

namespace syspoly_detail {
t_idcommon* zero();
// out replaced by its value in the numeric kinds of ctx.
void update(t_cctx* ctx, t_idcommon*& out);
void put(t_idcommon* array, int32_t position, t_idcommon* value);
void wrongform(const char* method, const char* marker);
// Centre and half-width of [lo, hi] into slots of two arrays; after an error of
// the arithmetic both hold the constant 0 and the error stays set.
void centre_into(t_cctx* ctx, const t_constante* lo, const t_constante* hi, t_idcommon* centres, int32_t at,
                 t_idcommon* halves, int32_t hat);
// A new array 1..n of the constant 0.
t_tableau* zeros(int32_t n);
// The two one-dimensional arrays (consumed) as the columns of an n x 2 array.
t_tableau* join_columns(t_tableau* a, t_tableau* b);
}  // namespace syspoly_detail

class answer_syspoly_interval_2 final : public answer_syspoly {
 public:
  explicit answer_syspoly_interval_2(t_idcommon*& out) : m_out(out) { m_out = nullptr; }
  void Vinit(int count) override { m_out = count == 0 ? syspoly_detail::zero() : creeinit_tab2D(1, count, 1, 4); }
  void Vaddroot(t_cctx*, int root, const t_constante* lo1, const t_constante* hi1, const t_constante* lo2,
                const t_constante* hi2) override {
    syspoly_detail::put(m_out, 4 * root, lo1->Vcopy());
    syspoly_detail::put(m_out, 4 * root + 1, hi1->Vcopy());
    syspoly_detail::put(m_out, 4 * root + 2, lo2->Vcopy());
    syspoly_detail::put(m_out, 4 * root + 3, hi2->Vcopy());
  }
  void Vaddroot(t_cctx*, int, int, const t_constante*, const t_constante*) override {
    syspoly_detail::wrongform("answer_syspoly_interval_2::Vaddroot", "var>2");
  }
  void Vfinish() override {}
  void Vupdate(t_cctx* ctx) override { syspoly_detail::update(ctx, m_out); }

 private:
  t_idcommon*& m_out;
};

class answer_syspoly_interval_N final : public answer_syspoly {
 public:
  answer_syspoly_interval_N(int32_t n, t_idcommon*& out) : m_n(n), m_out(out) { m_out = nullptr; }
  void Vinit(int count) override { m_out = count == 0 ? syspoly_detail::zero() : creeinit_tab2D(1, count, 1, 2 * m_n); }
  void Vaddroot(t_cctx*, int, const t_constante*, const t_constante*, const t_constante*, const t_constante*) override {
    syspoly_detail::wrongform("answer_syspoly_interval_N::Vaddroot", "var=2");
  }
  void Vaddroot(t_cctx*, int root, int var, const t_constante* lo, const t_constante* hi) override {
    const int32_t at = 2 * m_n * root + 2 * var;
    syspoly_detail::put(m_out, at, lo->Vcopy());
    syspoly_detail::put(m_out, at + 1, hi->Vcopy());
  }
  void Vfinish() override {}
  void Vupdate(t_cctx* ctx) override { syspoly_detail::update(ctx, m_out); }

 private:
  int32_t m_n;
  t_idcommon*& m_out;
};

class answer_syspoly_rootsnum_2 final : public answer_syspoly {
 public:
  answer_syspoly_rootsnum_2(t_idcommon*& centres, t_idcommon*& halves, t_idcommon*& flags)
      : m_centres(centres), m_halves(halves), m_flags(flags) {
    m_centres = m_halves = m_flags = nullptr;
  }
  void Vinit(int count) override {
    if (count == 0) {
      m_centres = syspoly_detail::zero(), m_halves = syspoly_detail::zero(), m_flags = syspoly_detail::zero();
      return;
    }
    for (t_tableau*& a : m_inner) a = creeinit_tab(count);
    m_flags = syspoly_detail::zeros(count);
  }
  void Vaddroot(t_cctx* ctx, int root, const t_constante* lo1, const t_constante* hi1, const t_constante* lo2,
                const t_constante* hi2) override {
    syspoly_detail::centre_into(ctx, lo1, hi1, m_inner[0], root, m_inner[2], root);
    syspoly_detail::centre_into(ctx, lo2, hi2, m_inner[1], root, m_inner[3], root);
  }
  void Vaddroot(t_cctx*, int, int, const t_constante*, const t_constante*) override {
    syspoly_detail::wrongform("answer_syspoly_rootsnum_2::Vaddroot", "var>2");
  }
  // The two columns of each pair joined as an n x 2 array.
  void Vfinish() override {
    m_centres = syspoly_detail::join_columns(m_inner[0], m_inner[1]);
    m_halves = syspoly_detail::join_columns(m_inner[2], m_inner[3]);
    for (t_tableau*& a : m_inner) a = nullptr;
  }
  void Vupdate(t_cctx* ctx) override {
    syspoly_detail::update(ctx, m_centres);
    syspoly_detail::update(ctx, m_halves);
    syspoly_detail::update(ctx, m_flags);
  }

 private:
  t_idcommon*& m_centres;
  t_idcommon*& m_halves;
  t_idcommon*& m_flags;
  t_tableau* m_inner[4] = {nullptr, nullptr, nullptr, nullptr};
};

class answer_syspoly_rootsnum_N final : public answer_syspoly {
 public:
  answer_syspoly_rootsnum_N(int32_t n, t_idcommon*& centres, t_idcommon*& halves, t_idcommon*& flags)
      : m_n(n), m_centres(centres), m_halves(halves), m_flags(flags) {
    m_centres = m_halves = m_flags = nullptr;
  }
  void Vinit(int count) override {
    if (count == 0) {
      m_centres = syspoly_detail::zero(), m_halves = syspoly_detail::zero(), m_flags = syspoly_detail::zero();
      return;
    }
    m_centres = creeinit_tab2D(1, count, 1, m_n);
    m_halves = creeinit_tab2D(1, count, 1, m_n);
    m_flags = creeinit_tab(count);
  }
  void Vaddroot(t_cctx*, int, const t_constante*, const t_constante*, const t_constante*, const t_constante*) override {
    syspoly_detail::wrongform("answer_syspoly_rootsnum_N::Vaddroot", "var=2");
  }
  void Vaddroot(t_cctx* ctx, int root, int var, const t_constante* lo, const t_constante* hi) override {
    const int32_t at = m_n * root + var;
    syspoly_detail::centre_into(ctx, lo, hi, m_centres, at, m_halves, at);
    if (var == 0) syspoly_detail::put(m_flags, root, syspoly_detail::zero());
  }
  void Vfinish() override {}
  void Vupdate(t_cctx* ctx) override {
    syspoly_detail::update(ctx, m_centres);
    syspoly_detail::update(ctx, m_halves);
    syspoly_detail::update(ctx, m_flags);
  }

 private:
  int32_t m_n;
  t_idcommon*& m_centres;
  t_idcommon*& m_halves;
  t_idcommon*& m_flags;
};

template <class S>
class solver_syspoly_Q_resultant_interval : public S {
 public:
  explicit solver_syspoly_Q_resultant_interval(double width) : m_width(width) {}
  int Vsolve(t_cctx* ctx, const t_tableau* eq, const couple* vars, answer_syspoly& answer) override {
    return this->solve(ctx, m_width, eq, vars, answer);
  }

 private:
  double m_width;
};

template <class S>
class solver_syspoly_Q_resultant_rootsnum : public S {
 public:
  explicit solver_syspoly_Q_resultant_rootsnum(int count) : m_count(count) {}
  int Vsolve(t_cctx* ctx, const t_tableau* eq, const couple* vars, answer_syspoly& answer) override {
    return this->solve(ctx, syspoly_rootsnum_width(m_count), eq, vars, answer);
  }

 private:
  int32_t m_count;
};

// The workspace of the floating-point adapter: a copy of the caller's context
// in NUMRATMP, the equations with exact coefficients in fresh variables
// "local_Xb_%d" (made in that context only, so no script name can reach or
// keep them), the list of those variables.
class solver_multivariate_float2rat : public t_cctx {
 public:
  solver_multivariate_float2rat() = default;
  solver_multivariate_float2rat(const solver_multivariate_float2rat&) = delete;
  solver_multivariate_float2rat& operator=(const solver_multivariate_float2rat&) = delete;
  ~solver_multivariate_float2rat() { finish(); }

  // Pushes the copy of from in NUMRATMP, makes the exact equations and the
  // variables; false after an error (finish still undoes what was made).
  bool init(t_cctx* from, const t_tableau* eq, const couple* vars);
  // Deletes the equations and the variables, pops the context.
  void finish();

  t_cctx* getcctx() { return this; }
  const t_tableau* gettab() const { return m_tab; }
  const couple* getlistvar() const { return m_vars; }

 private:
  bool m_active = false;
  t_tableau* m_tab = nullptr;
  couple* m_vars = nullptr;
  std::deque<std::string> m_names;
};

template <class W, class T>
class solver_syspoly_R : public W {
 public:
  explicit solver_syspoly_R(T arg) : W(arg) {}
  int Vsolve(t_cctx* ctx, const t_tableau* eq, const couple* vars, answer_syspoly& answer) override {
    int count = -1;
    {
      solver_multivariate_float2rat work;
      if (work.init(ctx, eq, vars)) count = W::Vsolve(work.getcctx(), work.gettab(), work.getlistvar(), answer);
    }
    if (count >= 0) answer.Vupdate(ctx);
    return count;
  }
};
