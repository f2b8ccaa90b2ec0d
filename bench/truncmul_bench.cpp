// Truncated products beside the whole product of the same operands, as a user
// sees them: the statement "r = a*b" of the console with no truncation, then
// under a truncation per variable, of a total degree or of the angles.
// Cases (the operands of issue rows; X, Y the exponentials of two angles):
//   var12    p*(p+1), p = (1 + x/3 + y/5 + z/2 + w/7)^12, under ({x, 6}, {y, 6})
//   total12  the same under ({(x, y, z, w), 12}): drops most of the product
//   ang6     p*(p+1), p = (1 + x/3 + y/5 + (X + 1/X)/2 + (Y + 1/Y)/7)^6 (532
//            terms), under ({X, 6}, {Y, 6})
//   ang10    the same with p^10 (2,926 terms): keeps 77 % of the pairs of terms
//   tot6     ang6 under ({(x, y), 6}): keeps 85 % of the pairs, 76 % of the
//            terms (ang6 97 % and 93 %), so it cannot take half the time
//   leafw    p*(p+1), p as in var12, under ({w, 6}): w is the last variable,
//            the leaves' in the modes POLYV and POLPV
//   both24   the same under ({(x, y, z, w), 24}, {w, 6}): w in two groups
//   both12   under ({(x, y, z, w), 12}, {w, 3}): drops most of the product
//   fate10   p*(p+1), p = (1 + x + y + z + w)^10, under ({w, 5})
// Every run of a row is a fresh child process per side, the whole product,
// the truncated one and the truncated kernel alone (the road the truncated
// products took before they were made whole and cut), in turn so that all see
// the same load: "cold" is the first product of the process, "warm" the
// median of the repeats, each assignment freeing the product before it. The
// ratios are truncated over whole per run: the median with the least and the
// greatest in brackets. The truncated sides check their products against the
// whole product cut (outside the timing): "check" says whether they were equal,
// bit for bit in the rounded kinds (not for intervals, whose difference is no
// zero), and "peak" is each side's peak resident size.
// Kinds: ratmp (exact fractions), dbl, cdbl (complex doubles: a times 1 + I/3),
// dblint (intervals of doubles), fpmp (the default MPFR precision).
//
// -t leaves the truncated kernel out (its columns then read 0 and "check" is
// the truncated product's alone): it takes 20-90 times as long as the others.
//
// Modes: poly, polp, polyv, polpv (the last two: leaves of numeric polynomials
// in the last variable).
//
// Usage: truncmul_bench [case ...] [-w 1,8] [-k ratmp,dbl] [-m poly,polp] [-r repeats] [-n runs] [-t]
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "bench_child.h"
#include "bench_clock.h"
#include "bench_console.h"
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "series/values/values.h"
#include "series/flat/flat.h"
#include "startup/zlk_startup.h"

namespace {

struct t_case {
  const char* name;
  const char* p;      // the operands p and p + 1
  const char* tronc;  // the truncation
};
const char* const kP12 = "(1 + x/3 + y/5 + z/2 + w/7)^12";
const t_case kCases[] = {
    {"var12", kP12, "({x, 6}, {y, 6})"},
    {"total12", kP12, "({(x, y, z, w), 12})"},
    {"ang6", "(1 + x/3 + y/5 + (X + 1/X)/2 + (Y + 1/Y)/7)^6", "({X, 6}, {Y, 6})"},
    {"ang10", "(1 + x/3 + y/5 + (X + 1/X)/2 + (Y + 1/Y)/7)^10", "({X, 6}, {Y, 6})"},
    {"tot6", "(1 + x/3 + y/5 + (X + 1/X)/2 + (Y + 1/Y)/7)^6", "({(x, y), 6})"},
    {"leafw", kP12, "({w, 6})"},
    {"both24", kP12, "({(x, y, z, w), 24}, {w, 6})"},
    {"both12", kP12, "({(x, y, z, w), 12}, {w, 3})"},
    {"fate10", "(1 + x + y + z + w)^10", "({w, 5})"},
};

enum { kWhole = 0, kTrunc = 1, kKernel = 2 };

struct t_kind {
  const char* name;
  const char* modenum;
  const char* factor;  // a's factor, or nullptr
  bool checked;        // whether a zero difference tells equal bits
};
const t_kind kKinds[] = {
    {"ratmp", "NUMRATMP", nullptr, true}, {"dbl", "NUMDBL", nullptr, true},     {"cdbl", "NUMDBL", "(1 + I/3)", true},
    {"dblint", "NUMDBLINT", nullptr, false}, {"fpmp", "NUMFPMP", nullptr, true},
};

const t_kind* findkind(const char* name) {
  for (const t_kind& k : kKinds)
    if (!strcmp(k.name, name)) return &k;
  return nullptr;
}

struct t_row {
  bool ok = false, checked = false;
  double cold = 0, warm = 0, peak = 0;
};

double peak_mb() {
  unsigned long long current = 0, peak = 0;
  zlk_getmemused(current, peak);
  return peak / 1048576.0;
}

t_row side(const t_case& k, int how, const char* mode, const t_kind& kind, int workers, int repeats) {
  t_row row;
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return row;
  FILE* sink = fopen("/dev/null", "w");
  zlk_setstdout(sink);
  g_zlk_polymul_cut = how != kKernel;
  std::string setup = std::string("_info off$ _mode = ") + mode + "$ _cpu = " + std::to_string(workers) +
                      "$ _modenum = " + kind.modenum + "$ X = expi(u, 1, 0)$ Y = expi(v, 1, 0)$ a = " + k.p +
                      (kind.factor ? std::string("$ a = a*") + kind.factor : std::string()) + "$ b = a + 1$ T = " +
                      k.tronc + "$";
  if (how != kWhole) setup += " usetronc(T)$";
  if (!bench_run(setup)) return row;
  double t0 = bench_now();
  if (!bench_run("r = a*b$")) return row;
  row.cold = bench_now() - t0;
  std::vector<double> warm;
  for (int i = 0; i < repeats; ++i) {
    t0 = bench_now();
    bench_run("r = a*b$");
    warm.push_back(bench_now() - t0);
  }
  row.warm = warm.empty() ? row.cold : bench_median(warm);
  row.peak = peak_mb();
  if (how != kWhole && kind.checked)
    row.checked = bench_run("usetronc$ q = a*b$ usetronc(T)$ d = r - q*1$") && bench_is_zero("d");
  row.ok = true;
  return row;
}

bool in_child(const t_case& k, int how, const char* mode, const t_kind& kind, int workers, int repeats, t_row& out) {
  return bench_in_child({"truncmul_bench", "--child", k.name, std::to_string(how), mode, kind.name,
                         std::to_string(workers), std::to_string(repeats)},
                        8, out) &&
         out.ok;
}

// truncmul_bench --child case how mode kind workers repeats fd
int child(char** argv) {
  const t_kind* kind = findkind(argv[5]);
  for (const t_case& k : kCases)
    if (kind && !strcmp(argv[2], k.name)) {
      t_row r = side(k, atoi(argv[3]), argv[4], *kind, atoi(argv[6]), atoi(argv[7]));
      return write(atoi(argv[8]), &r, sizeof r) == (ssize_t)sizeof r ? 0 : 1;
    }
  return 2;
}

std::vector<std::string> split(const char* s) {
  std::vector<std::string> v;
  std::string cur;
  for (const char* p = s;; ++p) {
    if (*p == ',' || !*p) {
      if (!cur.empty()) v.push_back(cur);
      cur.clear();
      if (!*p) break;
    } else {
      cur += *p;
    }
  }
  return v;
}

std::string spread(std::vector<double> v) {
  char buf[64];
  std::sort(v.begin(), v.end());
  snprintf(buf, sizeof buf, "%.2f [%.2f %.2f]", bench_median(v), v.front(), v.back());
  return buf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && !strcmp(argv[1], "--child")) return child(argv);
  std::vector<std::string> cases, workers = {"1", "8"}, kinds = {"ratmp", "dbl"}, modes = {"poly", "polp"};
  int repeats = 10, runs = 5;
  bool kernel = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-w" && i + 1 < argc) workers = split(argv[++i]);
    else if (a == "-k" && i + 1 < argc) kinds = split(argv[++i]);
    else if (a == "-m" && i + 1 < argc) modes = split(argv[++i]);
    else if (a == "-r" && i + 1 < argc) repeats = atoi(argv[++i]);
    else if (a == "-n" && i + 1 < argc) runs = atoi(argv[++i]);
    else if (a == "-t") kernel = false;
    else cases.push_back(a);
  }
  printf("# load %.2f; %d runs a row, %d warm repeats; ms; ratios truncated/whole per run: median [least greatest]\n",
         bench_loadavg(), runs, repeats);
  printf("%-8s %-6s %-4s %2s | %8s %8s %8s | %8s %8s %8s | %-18s %-18s | %-18s %-18s | %6s %6s | %s\n", "case", "kind",
         "mode", "w", "whole c", "trunc c", "kernel c", "whole w", "trunc w", "kernel w", "cold trunc/whole",
         "warm trunc/whole", "cold kernel/whole", "warm kernel/whole", "peakW", "peakT", "check");
  int failed = 0;
  for (const t_case& k : kCases) {
    if (!cases.empty() && std::find(cases.begin(), cases.end(), k.name) == cases.end()) continue;
    for (const std::string& kind : kinds)
      for (const std::string& m : modes)
        for (const std::string& w : workers) {
          const t_kind* K = findkind(kind.c_str());
          if (!K) {
            printf("%-8s %-5s | no such kind\n", k.name, kind.c_str());
            ++failed;
            continue;
          }
          const bool checks = K->checked;
          std::string mode;
          for (char ch : m) mode += (char)toupper((unsigned char)ch);
          if (mode != "POLY" && mode != "POLP" && mode != "POLYV" && mode != "POLPV") {
            printf("%-8s %-5s | no such mode\n", k.name, m.c_str());
            ++failed;
            continue;
          }
          std::vector<t_row> rows[3];
          bool ok = true;
          for (int r = 0; r < runs && ok; ++r)
            for (int how : {kWhole, kTrunc, kKernel}) {
              t_row x;
              if (how == kKernel && !kernel) x.ok = x.checked = true;
              else ok = ok && in_child(k, how, mode.c_str(), *K, atoi(w.c_str()), repeats, x);
              rows[how].push_back(x);
            }
          if (!ok) {
            printf("%-8s %-6s %-4s %2s | a run failed\n", k.name, kind.c_str(), m.c_str(), w.c_str());
            ++failed;
            continue;
          }
          std::vector<double> cw, ww, ck, wk, c[3], wm[3], pk[3];
          bool checkt = true, checkk = true;
          for (int r = 0; r < runs; ++r) {
            cw.push_back(rows[kTrunc][r].cold / rows[kWhole][r].cold);
            ww.push_back(rows[kTrunc][r].warm / rows[kWhole][r].warm);
            ck.push_back(rows[kKernel][r].cold / rows[kWhole][r].cold);
            wk.push_back(rows[kKernel][r].warm / rows[kWhole][r].warm);
            for (int h = 0; h < 3; ++h) {
              c[h].push_back(1e3 * rows[h][r].cold);
              wm[h].push_back(1e3 * rows[h][r].warm);
              pk[h].push_back(rows[h][r].peak);
            }
            checkt = checkt && rows[kTrunc][r].checked;
            checkk = checkk && rows[kKernel][r].checked;
          }
          failed += checks && !(checkt && checkk);
          printf("%-8s %-6s %-4s %2s | %8.2f %8.2f %8.2f | %8.3f %8.3f %8.3f | %-18s %-18s | %-18s %-18s | %6.1f %6.1f | %s\n",
                 k.name, kind.c_str(), m.c_str(), w.c_str(), bench_median(c[0]), bench_median(c[1]),
                 bench_median(c[2]), bench_median(wm[0]), bench_median(wm[1]), bench_median(wm[2]),
                 spread(cw).c_str(), spread(ww).c_str(), spread(ck).c_str(), spread(wk).c_str(),
                 bench_median(pk[0]), bench_median(pk[1]), !checks ? "-" : checkt && checkk ? "equal" : checkt ? "kernel DIFFERENT" : "DIFFERENT");
          fflush(stdout);
        }
  }
  printf("# load at end %.2f\n", bench_loadavg());
  return failed ? 1 : 0;
}
