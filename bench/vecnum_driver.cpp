// One numerical vector kernel of zelk on n doubles, for the side-by-side
// comparison with NumPy (bench/vecnum_vs_numpy.py, which runs the same kernels
// on the same inputs). Usage: vecnum_driver KERNEL N REPETITIONS
//
// The inputs come from a formula that NumPy reproduces bit for bit, so both
// sides compute on the same numbers. The kernel runs once (the first run,
// which meets cold storage), then REPETITIONS times; every run includes making
// and freeing its result, as a script's statement does. One JSON line reports
// the times in milliseconds, a check value of the last result and the peak
// resident memory of the process.
#include <sys/resource.h>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "numbers/machine/machine.h"
#include "numbers/mp/mp.h"
#include "numbers/complex/complex.h"
#include "numeric/vectors/vectors.h"
#include "coef/coefvalue.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

// Element i of [lo, hi): the golden-ratio sequence of 53-bit fractions.
double input(uint64_t i, double lo, double hi) {
  const uint64_t bits = (i * 0x9E3779B97F4A7C15ull) >> 11;
  return lo + (hi - lo) * ((double)bits * 0x1p-53);
}
t_vecnumdbl* make(uint64_t n, double lo, double hi) {
  auto* v = new t_vecnumdbl(nullptr, n);
  for (uint64_t i = 0; i < n; ++i) v->get(i) = input(i, lo, hi);
  return v;
}
// The plain sum of a double vector's elements in index order.
double total(const t_vecnum* v) {
  const auto* d = static_cast<const double*>(v->getData());
  double s = 0;
  for (uint32_t i = 0; i < v->getSize(); ++i) s += d[i];
  return s;
}

// The clock of one run: only the kernel and the freeing of its result are
// timed, not the check value read in between.
struct t_clock {
  std::chrono::steady_clock::time_point t0;
  double ms = 0;
  void start() { t0 = std::chrono::steady_clock::now(); }
  void stop() { ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); }
};

// A kernel that makes a new vector: its result is timed, checked, then freed.
template <class F>
double made(t_clock& clk, F f, double (*check)(const t_vecnum*)) {
  clk.start();
  t_vecnum* r = f();
  clk.stop();
  const double c = check(r);
  clk.start();
  r->Vdelete();
  clk.stop();
  return c;
}
// A kernel that gives a number.
template <class F>
double number(t_clock& clk, F f) {
  clk.start();
  const double r = f();
  clk.stop();
  return r;
}

// The check of a histogram: the counts weighted by their bin.
double weighted(const t_vecnum* h) {
  const auto* d = static_cast<const double*>(h->getData());
  double c = 0;
  for (uint32_t i = 0; i < h->getSize(); ++i) c += (i + 1) * d[i];
  return c;
}

// The vector of positions 1 + (k * 7919 mod n), which NumPy reads 0-based.
t_vecnumdbl* positions(uint64_t n) {
  auto* p = new t_vecnumdbl(nullptr, n);
  for (uint64_t k = 0; k < n; ++k) p->get(k) = (double)(1 + (k * 7919) % n);
  return p;
}

// The real parts' sum of a complex double vector.
double total_re(const t_vecnum* v) {
  const auto* d = static_cast<const complexe*>(v->getData());
  double s = 0;
  for (uint32_t i = 0; i < v->getSize(); ++i) s += d[i].re;
  return s;
}
// The doubles nearest the elements of an MPFR or rational vector, summed.
double total_mp(const t_vecnum* v) {
  double s = 0;
  if (v->getFlag() == IDF_VECFPMP)
    for (uint32_t i = 0; i < v->getSize(); ++i) s += mpfr_get_d(&static_cast<const t_vecnumfpmp*>(v)->get(i), MPFR_RNDN);
  else
    for (uint32_t i = 0; i < v->getSize(); ++i) s += mpq_get_d(&static_cast<const t_vecnumratmp*>(v)->get(i));
  return s;
}

// The multiprecision kinds need the started kernel: its context (MPFR mode,
// 64 digits) and its scheduler, with the processors of ZELK_CPUS.
void start_kernel() {
  static bool done = [] {
    static char home[] = "/tmp/zelk_vecbench.XXXXXX";
    if (!mkdtemp(home)) abort();
    setenv("HOME", home, 1);
    zlk_findzelkdir(nullptr);
    zelk_init(1, 0);
    const char* cpus = getenv("ZELK_CPUS");
    const std::string text = std::string("_modenum = NUMFPMP$ _modenum_prec = 64$ _cpu = ") +
                             (cpus ? cpus : std::to_string(zlk_get_gcpu())) + "$";
    zelk(text.c_str());
    return true;
  }();
  (void)done;
}
int cpus() {
  const char* c = getenv("ZELK_CPUS");
  return c ? atoi(c) : (int)std::thread::hardware_concurrency();
}
// The inputs as MPFR numbers and as the rationals round(x * 2^20) / 3, once.
t_vecnumfpmp* mpfr_inputs(const t_vecnumdbl* v) {
  static t_vecnumfpmp* m = [v] {
    start_kernel();
    auto* m = new t_vecnumfpmp(nullptr, v->getSize());
    for (uint32_t i = 0; i < v->getSize(); ++i) mpfr_set_d(&m->get(i), v->get(i), MPFR_RNDN);
    return m;
  }();
  return m;
}
t_vecnumratmp* rat_inputs(const t_vecnumdbl* v) {
  static t_vecnumratmp* q = [v] {
    start_kernel();
    auto* q = new t_vecnumratmp(nullptr, v->getSize());
    for (uint32_t i = 0; i < v->getSize(); ++i) {
      mpq_set_si(&q->get(i), (long)(v->get(i) * 1048576.0), 3);
      mpq_canonicalize(&q->get(i));
    }
    return q;
  }();
  return q;
}
// The same loops written directly on the libraries: arrays made, computed and
// released, the MPFR one split over the processors in equal blocks.
double direct_mpfr_sin(t_clock& clk, const t_vecnumfpmp* x) {
  const uint32_t n = x->getSize();
  clk.start();
  auto* r = static_cast<__mpfr_struct*>(malloc(n * sizeof(__mpfr_struct)));
  const mpfr_prec_t prec = mpfr_get_prec(&x->get(0));
  const int t = cpus();
  std::vector<std::thread> threads;
  for (int k = 0; k < t; ++k)
    threads.emplace_back([=] {
      for (uint64_t i = (uint64_t)n * k / t; i < (uint64_t)n * (k + 1) / t; ++i) {
        mpfr_init2(&r[i], prec);
        mpfr_sin(&r[i], &x->get(i), MPFR_RNDN);
      }
    });
  for (auto& th : threads) th.join();
  clk.stop();
  double c = 0;
  for (uint32_t i = 0; i < n; ++i) c += mpfr_get_d(&r[i], MPFR_RNDN);
  clk.start();
  for (uint32_t i = 0; i < n; ++i) mpfr_clear(&r[i]);
  free(r);
  clk.stop();
  return c;
}
double direct_rat_mul(t_clock& clk, const t_vecnumratmp* x, const __mpq_struct* k) {
  const uint32_t n = x->getSize();
  clk.start();
  auto* r = static_cast<__mpq_struct*>(malloc(n * sizeof(__mpq_struct)));
  for (uint32_t i = 0; i < n; ++i) {
    mpq_init(&r[i]);
    mpq_mul(&r[i], &x->get(i), k);
  }
  clk.stop();
  double c = 0;
  for (uint32_t i = 0; i < n; ++i) c += mpq_get_d(&r[i]);
  clk.start();
  for (uint32_t i = 0; i < n; ++i) mpq_clear(&r[i]);
  free(r);
  clk.stop();
  return c;
}
coef three_sevenths() {
  t_ratmpcell q;
  allocate(q);
  mpq_set_si(*q, 3, 7);
  return move2coef(q);
}

// The second operand of the operators between vectors: the same sequence on
// [0.5, 2), made once.
t_vecnumdbl* second(uint64_t n) {
  static t_vecnumdbl* w = make(n, 0.5, 2);
  return w;
}
// An operator between two vectors, neither handed over.
template <t_idcommon* (*OP)(t_cctx*, t_idcommon*, int, t_idcommon*, int)>
double vv(t_clock& clk, t_vecnumdbl* v, uint64_t n) {
  t_vecnumdbl* w = second(n);
  return made(clk, [&] { return static_cast<t_vecnum*>(OP(t_cctx::getLocalCctx(), v, 0, w, 0)); }, total);
}
// An element-wise function of the vector, not handed over.
template <t_idcommon* (t_idcommon::*F)(t_cctx*, int)>
double whole(t_clock& clk, t_vecnumdbl* v, uint64_t) {
  return made(clk, [&] { return static_cast<t_vecnum*>((v->*F)(nullptr, 0)); }, total);
}

struct t_kernel {
  const char* name;
  double lo, hi;
  // one run on v, timed by clk; returns the check value of its result
  std::function<double(t_clock& clk, t_vecnumdbl* v, uint64_t n)> run;
};

const t_kernel kernels[] = {
    {"sqrt", 0, 100,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return made(clk, [&] { return static_cast<t_vecnum*>(v->Vsqrt(nullptr, 0)); }, total);
     }},
    {"sqrt_inplace", 0, 100,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       clk.start();
       t_idcommon* r = v->Vsqrt(nullptr, 1);
       clk.stop();
       return total(static_cast<t_vecnum*>(r));
     }},
    {"exp", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return made(clk, [&] { return static_cast<t_vecnum*>(v->Vexp(nullptr, 0)); }, total);
     }},
    {"sin", -10, 10,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return made(clk, [&] { return static_cast<t_vecnum*>(v->Vsin(nullptr, 0)); }, total);
     }},
    {"log", 0.001, 100,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return made(clk, [&] { return static_cast<t_vecnum*>(v->Vlog(nullptr, 0)); }, total);
     }},
    // v*w+3 as a script computes it: the product a new vector, which the sum
    // with the constant then takes over
    {"vw_plus3", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t n) {
       t_vecnumdbl* w = second(n);
       return made(clk, [&] {
         t_idcommon* p = zlk_id_mul(t_cctx::getLocalCctx(), v, 0, w, 0);
         return tabnum_addition_coef(static_cast<t_vecnum*>(p), 1, doublcoef(3.0), 1).vector;
       }, total);
     }},
    {"sum", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return number(clk, [&] {
         double s;
         v->sum(s);
         return s;
       });
     }},
    {"sum_kahan", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return number(clk, [&] {
         double s;
         v->sum_kahan(s);
         return s;
       });
     }},
    {"argsort", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t n) {
       clk.start();
       auto* idx = static_cast<unsigned*>(malloc(n * sizeof(unsigned)));
       v->Vqsort_index(idx);
       clk.stop();
       double c = 0;  // a weighted sum of every (n / 64 + 1)-th position and the last
       for (uint64_t k = 0; k < n; k += n / 64 + 1) c += (double)(k + 1) * idx[k];
       c += idx[n - 1];
       clk.start();
       free(idx);
       clk.stop();
       return c;
     }},
    {"histogram", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       static t_vecnumdbl* b = [] {
         auto* b = new t_vecnumdbl(nullptr, 101);
         for (int i = 0; i <= 100; ++i) b->get(i) = -1 + i * 0.02;
         return b;
       }();
       return made(clk, [&] { return v->Vhisto(b); }, weighted);
     }},
    {"take", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t n) {
       static t_vecnumdbl* p = positions(n);
       return made(clk, [&] { return v->Vextract_indices(p); }, total);
     }},
    // a vector with a constant: a new vector, and a handed-over one in place
    {"add_const", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return made(clk, [&] { return tabnum_addition_coef(v, 0, doublcoef(0.5), 1).vector; }, total);
     }},
    {"pow_base", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return made(clk, [&] { return coef_pow_tabnum(doublcoef(2.0), 1, v, 0).vector; }, total);
     }},
    {"zmul_const", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t n) {
       static t_vecnumzdbl* z = [v, n] {
         auto* z = new t_vecnumzdbl(nullptr, n);
         for (uint64_t i = 0; i < n; ++i) z->get(i) = complexe{v->get(i), 0.5 * v->get(i)};
         return z;
       }();
       return made(clk, [&] { return tabnum_multiplication_coef(z, 0, complcoef(complexe{0.5, 0.25}), 1).vector; },
                   total_re);
     }},
    // the multiprecision and exact kinds beside the same loops on the libraries
    {"mpfr_sin", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       t_vecnumfpmp* x = mpfr_inputs(v);
       return made(clk, [&] { return static_cast<t_vecnum*>(x->Vsin(nullptr, 0)); }, total_mp);
     }},
    {"mpfr_sin_direct", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) { return direct_mpfr_sin(clk, mpfr_inputs(v)); }},
    {"ratmp_mul", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       t_vecnumratmp* x = rat_inputs(v);
       return made(clk, [&] { return tabnum_multiplication_coef(x, 0, three_sevenths(), 1).vector; }, total_mp);
     }},
    {"ratmp_mul_direct", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       coef k = three_sevenths();
       const double c = direct_rat_mul(clk, rat_inputs(v), ratmpof(k));
       annulcoef(&k);
       return c;
     }},
    // the operators between vectors, the whole-vector operations, selection,
    // ranges and the copy to a C array
    {"vv_add", -1, 1, vv<zlk_id_add>},
    {"vv_mul", -1, 1, vv<zlk_id_mul>},
    {"vv_div", -1, 1, vv<zlk_id_div>},
    {"vv_pow", 0, 2, vv<zlk_id_pow>},
    {"vv_mod", -10, 10, vv<zlk_id_mod>},
    {"vv_atan2", -1, 1, vv<zlk_id_atan2>},
    {"neg", -1, 1, whole<&t_idcommon::Vneg>},
    {"accum", -1, 1, whole<&t_idcommon::Vaccum>},
    {"reverse", -1, 1, whole<&t_idcommon::Vreversevnum>},
    {"fac", 0, 20, whole<&t_idcommon::Vfac>},
    {"select", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t n) {
       static t_vecnumdbl* c = [v, n] {
         auto* c = new t_vecnumdbl(nullptr, n);
         for (uint64_t i = 0; i < n; ++i) c->get(i) = v->get(i) > 0 ? 1 : 0;
         return c;
       }();
       t_vecnumdbl* w = second(n);
       return made(clk, [&] { return static_cast<t_vecnum*>(zlk_id_cmpcondternaire(c, v, w)); }, total);
     }},
    {"permute", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t n) {
       // the permutation k -> 1 + (k * 7919 mod n) (n not a multiple of 7919)
       static unsigned* idx = [n] {
         auto* p = static_cast<unsigned*>(malloc(n * sizeof(unsigned)));
         for (uint64_t k = 0; k < n; ++k) p[k] = (unsigned)(1 + (k * 7919) % n);
         return p;
       }();
       t_vecnum* w = static_cast<t_vecnum*>(v->Vcopy());
       return made(clk, [&] {
         w->Vsort(idx);
         return w;
       }, total);
     }},
    {"slice", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t n) {
       return made(clk, [&] { return v->Vextract_borne(tabnum_borne{2, (int32_t)n, 3, 1}); }, total);
     }},
    {"copyto_sint", -1e6, 1e6,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t n) {
       // the array allocated as the vectors' blocks are (and as NumPy's are:
       // advised for huge pages), so that both sides fault the same pages
       clk.start();
       auto* a = static_cast<int*>(zlk_vecnum_allocblock(n, sizeof(int), 0));
       v->Vcopyto_sint(a, n);
       clk.stop();
       double c = 0;
       for (uint64_t k = 0; k < n; ++k) c += a[k];
       clk.start();
       zlk_vecnum_freeblock(a, 0);
       clk.stop();
       return c;
     }},
    {"simpson", -1, 1,
     [](t_clock& clk, t_vecnumdbl* v, uint64_t) {
       return number(clk, [&] {
         double r;
         int m;
         v->integ_newtoncotes(r, 1e-3, m, t_idcommon::esum_plain, 2);
         return r;
       });
     }},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: %s KERNEL N REPETITIONS\n", argv[0]);
    return 2;
  }
  const t_kernel* k = nullptr;
  for (const auto& c : kernels)
    if (!strcmp(c.name, argv[1])) k = &c;
  const uint64_t n = strtoull(argv[2], nullptr, 10);
  const int reps = atoi(argv[3]);
  if (!k || n < 2 || n > ZLK_VECNUM_MAXCOUNT || reps < 1) {
    fprintf(stderr, "unknown kernel or bad count\n");
    return 2;
  }
  // the coefficient tables and the context, before anything is timed
  start_kernel();
  t_vecnumdbl* v = make(n, k->lo, k->hi);
  t_clock first;
  double check = k->run(first, v, n);
  std::string times;
  for (int r = 0; r < reps; ++r) {
    // the in-place kernel starts each run from the same inputs
    if (!strcmp(k->name, "sqrt_inplace"))
      for (uint64_t i = 0; i < n; ++i) v->get(i) = input(i, k->lo, k->hi);
    t_clock clk;
    check = k->run(clk, v, n);
    times += (r ? "," : "") + std::to_string(clk.ms);
  }
  v->Vdelete();
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  const int w = printf("{\"first_ms\": %.4f, \"times_ms\": [%s], \"check\": %.17g, \"peak_kb\": %ld}\n", first.ms,
                       times.c_str(), check, ru.ru_maxrss);
  return w > 0 && fflush(stdout) == 0 ? 0 : 1;
}
