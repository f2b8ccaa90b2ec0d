// The double FFT (fft_dbl, the kernel of fft and of the frequency analysis)
// beside FFTW on 2^10 ... 2^22 complex points, forward, in place, as a user sees
// them. Every run of a size is a pair of fresh child processes, zelk then
// FFTW, so that both see the same machine load:
//   cold  the first transform of the process: the array allocated, the signal
//         copied in, transformed and freed (FFTW: its plan made with
//         FFTW_ESTIMATE, executed and destroyed);
//   warm  the median of 9 later transforms of a fresh copy of the signal
//         (FFTW keeps its plan, as its users do);
//   peak  each child's peak resident size (both are this program, so the
//         difference is what each side needs).
// The ratios are zelk over FFTW per pair of runs: the median, with the least
// and the greatest in brackets. Before the runs the two results of one signal
// are compared: "err" is the largest difference over sum |x_j|, which bounds
// every value of the transform. Each row is one thread count (-t): FFTW
// plans with that many threads, zelk starts its kernel with as many workers
// (_cpu; on one worker without starting the kernel).
// With -cmd the zelk side is the command fft(re, im, S, F, 1, 0, 1, 0) as a
// script runs it, in process on the started kernel: its vectors of the
// signal's parts in, the spectrum and the frequencies made and freed (the
// window, the phases and the scale beside the transform), against FFTW's
// transform alone; "err" then compares the command's spectrum with FFTW's
// transform.
// With -script the zelk side is the statement fft(x, y, S, F, 1, 0, 2*pi, 0)
// as a user types it, x and y the signal's parts: cold its first run, warm the
// median of 9 loops `for j = 1 to R { fft(...)$ };` per statement (R from
// 2^17 / size), every one through the interpreter; FFTW's side is its
// transform on as many threads, and each row of more workers adds a zelk run
// on one worker to every round, the paired ratio "th/1" of the two zelk runs.
// The values are checked on every row's count of workers.
//
// Usage: fft_vs_fftw [-from 10] [-to 22] [-n runs] [-t 1,6] [-cmd | -script]
#include <fftw3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "bench_clock.h"
#include "language/interp/parse_entry.h"
#include "numbers/machine/machine.h"
#include "numeric/fft/fft.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

struct t_times {
  double cold, warm;
};

std::vector<double> signal(size_t n) {
  std::mt19937_64 g(n);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> x(2 * n);
  for (double& v : x) v = u(g);
  return x;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The kernel with its scheduler and the given workers, from a fresh home.
void start_kernel(int workers) {
  static char home[] = "/tmp/zelk_fftbench.XXXXXX";
  if (!mkdtemp(home)) abort();
  setenv("HOME", home, 1);
  zlk_findzelkdir(nullptr);
  zelk_init(1, 0);
  zelk(("_cpu = " + std::to_string(workers) + "$").c_str());
}

t_times run_zelk(const std::vector<double>& x, size_t n, int threads) {
  if (threads > 1) start_kernel(threads);
  t_times t;
  double t0 = bench_now();
  {
    auto* a = static_cast<double*>(std::malloc(x.size() * sizeof(double)));
    std::memcpy(a, x.data(), x.size() * sizeof(double));
    fft_dbl((int)n, a);
    std::free(a);
  }
  t.cold = bench_now() - t0;
  auto* a = static_cast<double*>(std::malloc(x.size() * sizeof(double)));
  std::vector<double> w;
  for (int r = 0; r < 9; ++r) {
    t0 = bench_now();
    std::memcpy(a, x.data(), x.size() * sizeof(double));
    fft_dbl((int)n, a);
    w.push_back(bench_now() - t0);
  }
  std::free(a);
  t.warm = median(w);
  return t;
}

bool g_command = false;

// The fft command on the kernel: both parts in vectors, once cold, then the
// median of 9 more, each making and freeing the spectrum and frequencies.
t_times run_command(const std::vector<double>& x, size_t n, int threads) {
  start_kernel(threads);
  t_cctx* ctx = t_cctx::getLocalCctx();
  auto* re = new t_vecnumdbl(nullptr, n);
  auto* im = new t_vecnumdbl(nullptr, n);
  for (size_t i = 0; i < n; ++i) {
    re->get(i) = x[2 * i];
    im->get(i) = x[2 * i + 1];
  }
  auto once = [&] {
    const double t0 = bench_now();
    t_vecnum *s = nullptr, *f = nullptr;
    if (!zlk_fft(ctx, re, im, s, f, doublcoef(1.0), doublcoef(0.0), doublcoef(1.0), 0)) abort();
    s->Vdelete();
    f->Vdelete();
    return bench_now() - t0;
  };
  t_times t;
  t.cold = once();
  std::vector<double> w;
  for (int r = 0; r < 9; ++r) w.push_back(once());
  t.warm = median(w);
  re->Vdelete();
  im->Vdelete();
  return t;
}

bool g_script = false;
const char* const STATEMENT = "fft(x, y, S, F, 1, 0, 2*pi, 0)$";

// The signal's parts as the script's x and y.
void script_signal(const std::vector<double>& x, size_t n) {
  auto* re = new t_vecnumdbl(nullptr, n);
  auto* im = new t_vecnumdbl(nullptr, n);
  for (size_t i = 0; i < n; ++i) {
    re->get(i) = x[2 * i];
    im->get(i) = x[2 * i + 1];
  }
  Mzelkpar("x = a$ y = b$", "a", 2, static_cast<t_idcommon*>(re), "b", 2, static_cast<t_idcommon*>(im),
           static_cast<const char*>(nullptr));
}

size_t script_repeats(size_t n) { return std::max<size_t>(1, (size_t(1) << 17) / n); }

// The statement through the interpreter: once cold, then loops of it.
t_times run_script(const std::vector<double>& x, size_t n, int threads) {
  start_kernel(threads);
  script_signal(x, n);
  t_times t;
  double t0 = bench_now();
  zelk(STATEMENT);
  t.cold = bench_now() - t0;
  const size_t reps = script_repeats(n);
  const std::string loop = "for j = 1 to " + std::to_string(reps) + " { " + STATEMENT + " };";
  std::vector<double> w;
  for (int r = 0; r < 9; ++r) {
    t0 = bench_now();
    zelk(loop.c_str());
    w.push_back((bench_now() - t0) / (double)reps);
  }
  t.warm = median(w);
  return t;
}

t_times run_fftw(const std::vector<double>& x, size_t n, int threads) {
  if (threads > 1) {
    fftw_init_threads();
    fftw_plan_with_nthreads(threads);
  }
  t_times t;
  double t0 = bench_now();
  {
    auto* a = static_cast<fftw_complex*>(fftw_malloc(n * sizeof(fftw_complex)));
    fftw_plan p = fftw_plan_dft_1d((int)n, a, a, FFTW_FORWARD, FFTW_ESTIMATE);
    std::memcpy(a, x.data(), x.size() * sizeof(double));
    fftw_execute(p);
    fftw_destroy_plan(p);
    fftw_free(a);
  }
  t.cold = bench_now() - t0;
  auto* a = static_cast<fftw_complex*>(fftw_malloc(n * sizeof(fftw_complex)));
  fftw_plan p = fftw_plan_dft_1d((int)n, a, a, FFTW_FORWARD, FFTW_ESTIMATE);
  std::vector<double> w;
  for (int r = 0; r < 9; ++r) {
    t0 = bench_now();
    std::memcpy(a, x.data(), x.size() * sizeof(double));
    fftw_execute(p);
    w.push_back(bench_now() - t0);
  }
  fftw_destroy_plan(p);
  fftw_free(a);
  t.warm = median(w);
  return t;
}

// One side in a fresh child: its times, and its peak resident size in MiB.
bool child(bool zelk, size_t n, int threads, t_times& t, double& peak) {
  int fd[2];
  if (pipe(fd) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fd[0]);
    const std::vector<double> x = signal(n);
    const t_times r = !zelk      ? run_fftw(x, n, threads)
                      : g_script  ? run_script(x, n, threads)
                      : g_command ? run_command(x, n, threads)
                                  : run_zelk(x, n, threads);
    const bool ok = write(fd[1], &r, sizeof r) == (ssize_t)sizeof r;
    _exit(ok ? 0 : 1);
  }
  close(fd[1]);
  const bool got = read(fd[0], &t, sizeof t) == (ssize_t)sizeof t;
  close(fd[0]);
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid) return false;
  peak = ru.ru_maxrss / 1024.0;
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The largest difference of the two transforms over sum |x_j|, in a child of
// its own: zelk's transforms set FFTW's thread callback, which the FFTW runs
// must not inherit. With -cmd zelk's side is the command's spectrum, put back
// in the transform's order and scale.
double compare_here(size_t n, int threads) {
  const std::vector<double> x = signal(n);
  std::vector<double> a = x;
  if (g_script) {
    // the statement's spectrum, value k the transform's bin k + n/2 over n
    start_kernel(threads);
    script_signal(x, n);
    t_idcommon* got = Mzelkparandreturnid("S", STATEMENT, static_cast<const char*>(nullptr));
    const auto* z = dynamic_cast<const t_vecnumzdbl*>(got);
    if (!z || z->getSize() != n + 1) abort();
    for (size_t k = 0; k < n; ++k) {
      const complexe v = z->get((k + n / 2) % n);
      a[2 * k] = v.re * (double)n;
      a[2 * k + 1] = v.im * (double)n;
    }
    got->Vdelete();
  } else if (g_command) {
    // the command's spectrum, value k the transform's bin k + n/2 over n
    start_kernel(1);
    auto* re = new t_vecnumdbl(nullptr, n);
    auto* im = new t_vecnumdbl(nullptr, n);
    for (size_t i = 0; i < n; ++i) {
      re->get(i) = x[2 * i];
      im->get(i) = x[2 * i + 1];
    }
    t_vecnum *s = nullptr, *f = nullptr;
    if (!zlk_fft(t_cctx::getLocalCctx(), re, im, s, f, doublcoef(1.0), doublcoef(0.0), doublcoef(1.0), 0)) abort();
    const auto* z = static_cast<const t_vecnumzdbl*>(s);
    for (size_t k = 0; k < n; ++k) {
      const complexe v = z->get((k + n / 2) % n);
      a[2 * k] = v.re * (double)n;
      a[2 * k + 1] = v.im * (double)n;
    }
    s->Vdelete();
    f->Vdelete();
    re->Vdelete();
    im->Vdelete();
  } else {
    fft_dbl((int)n, a.data());
  }
  auto* b = static_cast<fftw_complex*>(fftw_malloc(n * sizeof(fftw_complex)));
  fftw_plan p = fftw_plan_dft_1d((int)n, b, b, FFTW_FORWARD, FFTW_ESTIMATE);
  std::memcpy(b, x.data(), x.size() * sizeof(double));
  fftw_execute(p);
  double worst = 0, l1 = 0;
  for (size_t k = 0; k < n; ++k) {
    worst = std::max({worst, std::fabs(a[2 * k] - b[k][0]), std::fabs(a[2 * k + 1] - b[k][1])});
    l1 += std::hypot(x[2 * k], x[2 * k + 1]);
  }
  fftw_destroy_plan(p);
  fftw_free(b);
  return worst / l1;
}

double compare(size_t n, int threads) {
  std::fflush(stdout);  // the child must not print what the parent has buffered
  int fd[2];
  if (pipe(fd) != 0) return INFINITY;
  const pid_t pid = fork();
  if (pid < 0) return INFINITY;
  if (pid == 0) {
    close(fd[0]);
    const double e = compare_here(n, threads);
    _exit(write(fd[1], &e, sizeof e) == (ssize_t)sizeof e ? 0 : 1);
  }
  close(fd[1]);
  double e = INFINITY;
  if (read(fd[0], &e, sizeof e) != (ssize_t)sizeof e) e = INFINITY;
  close(fd[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return e;
}

std::string ratios(const std::vector<double>& r) {
  std::vector<double> s = r;
  std::sort(s.begin(), s.end());
  char buf[64];
  std::snprintf(buf, sizeof buf, "%6.2f [%.2f %.2f]", s[s.size() / 2], s.front(), s.back());
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  int from = 10, to = 22, runs = 5;
  std::vector<int> threads = {1};
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "-cmd")) {
      g_command = true;
      continue;
    }
    if (!std::strcmp(argv[i], "-script")) {
      g_script = true;
      continue;
    }
    if (i + 1 == argc) break;
    if (!std::strcmp(argv[i], "-from")) from = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "-to")) to = std::atoi(argv[i + 1]);
    else if (!std::strcmp(argv[i], "-n")) runs = std::max(1, std::atoi(argv[i + 1]));
    else if (!std::strcmp(argv[i], "-t")) {
      threads.clear();
      for (const char* s = argv[i + 1]; *s;) {
        threads.push_back(std::max(1, std::atoi(s)));
        s = std::strchr(s, ',');
        if (!s) break;
        ++s;
      }
    }
    ++i;
  }
  if (g_command) std::printf("zelk: the fft command, spectrum and frequencies made and freed; FFTW: the transform\n");
  if (g_script)
    std::printf("zelk: the statement %s through the interpreter; FFTW: the transform\n", STATEMENT);
  std::printf("%-6s %-4s %-9s %10s %10s %10s %10s %20s %20s %8s %8s %8s%s\n", "size", "thr", "err", "cold zelk",
              "cold fftw", "warm zelk", "warm fftw", "cold zelk/fftw", "warm zelk/fftw", "MiB zelk", "MiB fftw",
              "load", g_script ? "        cold th/1           warm th/1" : "");
  for (int lg = from; lg <= to; ++lg) {
    const size_t n = (size_t)1 << lg;
    for (int th : threads) {
      const double err = compare(n, g_script ? th : 1);
      if (!(err <= 1e-15 * lg)) {
        std::printf("2^%d: the results differ by %g of sum |x|\n", lg, err);
        return 1;
      }
      std::vector<double> rc, rw, zc, zw, fc, fw, oc, ow;
      double pz = 0, pf = 0, p1 = 0;
      for (int r = 0; r < runs; ++r) {
        t_times a{}, b{}, one{};
        if (!child(true, n, th, a, pz) || !child(false, n, th, b, pf) ||
            (g_script && th > 1 && !child(true, n, 1, one, p1))) {
          std::printf("a child failed\n");
          return 1;
        }
        if (g_script && th > 1) {
          oc.push_back(a.cold / one.cold);
          ow.push_back(a.warm / one.warm);
        }
        zc.push_back(a.cold);
        zw.push_back(a.warm);
        fc.push_back(b.cold);
        fw.push_back(b.warm);
        rc.push_back(a.cold / b.cold);
        rw.push_back(a.warm / b.warm);
      }
      std::printf("2^%-4d %-4d %-9.1e %9.3fms %9.3fms %9.3fms %9.3fms %20s %20s %8.1f %8.1f %8.2f", lg, th, err,
                  1e3 * median(zc), 1e3 * median(fc), 1e3 * median(zw), 1e3 * median(fw), ratios(rc).c_str(),
                  ratios(rw).c_str(), pz, pf, bench_loadavg());
      if (!oc.empty()) std::printf(" %20s %20s", ratios(oc).c_str(), ratios(ow).c_str());
      std::printf("\n");
      std::fflush(stdout);
    }
  }
  return 0;
}
