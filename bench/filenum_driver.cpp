// Writing and reading a column file of n doubles with zelk, for the
// side-by-side comparison with NumPy's savetxt and loadtxt
// (bench/filenum_vs_numpy.py). Usage: filenum_driver write|read N REPETITIONS PATH
//
// The column holds k / 7 for k = 1 .. n, which NumPy makes bit for bit; both
// sides write the same text ("%+.16E" and a tab per line), so the files are
// the same bytes. "write" writes the file once (the first run), then
// REPETITIONS times; "read" writes it once untimed, then reads it into a
// vector once and REPETITIONS times, each read releasing the previous values
// as a script's read does. One JSON line reports the times in milliseconds,
// the sum of the values read (or written) and the peak resident memory.
#include <sys/resource.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "language/interp/arbreid.h"
#include "language/interp/parse_entry.h"
#include "numeric/datafiles/datafiles.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

namespace {

double sum(const t_vecnum* v) {
  const auto* d = static_cast<const double*>(v->getData());
  double s = 0;
  for (uint32_t i = 0; i < v->getSize(); ++i) s += d[i];
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    fprintf(stderr, "usage: filenum_driver write|read N REPETITIONS PATH\n");
    return 2;
  }
  const std::string what = argv[1], path = argv[4];
  const long n = atol(argv[2]), reps = atol(argv[3]);
  setenv("HOME", "/tmp", 1);
  zlk_findzelkdir(nullptr);
  if (!zelk_init(1, 0)) return 1;
  t_cctx* ctx = t_cctx::getLocalCctx();
  auto* v = new t_vecnumdbl(nullptr, (uint64_t)n);
  for (long k = 0; k < n; ++k) v->set((uint64_t)k, (double)(k + 1) / 7.0);
  t_filenum_columns columns(0);
  columns.increasesize(1);
  columns[0] = new t_detidcommon(v, true);
  const tabnum_borne all{1, -1, 1, 1};
  auto write = [&] { return filenum_write(path.c_str(), all, &columns, nullptr); };
  const std::string read = "vnumR a$ read(\"" + path + "\", a)$";
  // the vector a script's read filled, or null
  auto target = [&]() -> const t_vecnum* {
    t_identificateur_syntaxe ids = recherche_id(ctx, "a");
    const t_idcommon* a = zlk_ids2idc(ids);
    return a && a->getFlag() == v->getFlag() ? static_cast<const t_vecnum*>(a) : nullptr;
  };
  auto run = [&]() -> double {
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = what == "write" ? write() : (zelk(read.c_str()), true);
    const auto t1 = std::chrono::steady_clock::now();
    if (what == "read") ok = target() && target()->getSize() == (uint64_t)n;
    if (!ok) {
      fprintf(stderr, "filenum_driver: %s failed\n", what.c_str());
      exit(1);
    }
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
  };
  if (what == "read" && !write()) return 1;
  const double first = run();
  std::vector<double> times;
  for (long r = 0; r < reps; ++r) times.push_back(run());
  double check = sum(v);
  if (what == "read") check = sum(target());
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  printf("{\"first_ms\": %.3f, \"times_ms\": [", first);
  for (size_t i = 0; i < times.size(); ++i) printf("%s%.3f", i ? ", " : "", times[i]);
  printf("], \"check\": %.17g, \"peak_kb\": %ld}\n", check, ru.ru_maxrss);
  return 0;
}
