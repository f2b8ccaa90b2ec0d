// A series product typed as script text, large enough to run as jobs on the
// scheduler's workers: the interpreter's thread and the workers share the
// destination terms, the contexts and the error flag. Run under ThreadSanitizer
// in a process of its own, since the kernel starts once per process.
#include <gtest/gtest.h>
#include <string>
#include "parallel/tsan/interp_tsan.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "blocks/core/core.h"
#include "blocks/homog/homog.h"
#include "numbers/rows/rows.h"
#include "series/arith/arith.h"

TEST(InterpProduct, ParallelProductsMatchTheSequentialOne) {
  interp_tsan_start();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_GT(zlk_get_gcpu(), 1) << "the product needs more than one processor to run as jobs";
  interp_tsan_run("a = (1+x+y+z+t)^10$ b = (1-x+y-z+2*t)^12$");

  // the list kernel as jobs, the flat kernel as jobs, then the list kernel on
  // one processor
  g_zlk_polymul_flat = false;
  g_zlk_polymul_paths.reset();
  interp_tsan_run("p = a*b$");
  EXPECT_GT(g_zlk_polymul_paths.par.load(), 0);
  g_zlk_polymul_flat = true;
  g_zlk_polymul_paths.reset();
  interp_tsan_run("f = a*b$");
  EXPECT_GT(g_zlk_polymul_paths.flat.load(), 0);
  const std::string cpus = std::to_string(zlk_get_gcpu());
  g_zlk_polymul_flat = false;
  g_zlk_polymul_paths.reset();
  interp_tsan_run("_cpu = 1$ s = a*b$");
  EXPECT_GT(g_zlk_polymul_paths.seq.load(), 0);
  EXPECT_EQ(g_zlk_polymul_paths.par.load(), 0);
  g_zlk_polymul_flat = true;
  interp_tsan_run(("_cpu = " + cpus + "$").c_str());
  EXPECT_EQ(zlk_errorflag(), 0);

  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("p - s;")), "0");
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("f - s;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);

  // the dense representation: its flat product as jobs, then its cell
  // kernel and its sums as jobs
  g_zlk_polpmul_paths.reset();
  interp_tsan_run("_mode = POLP$ d = a*b$ _mode = POLY$");
  EXPECT_GT(g_zlk_polpmul_paths.flat.load(), 0);
  g_zlk_polymul_flat = false;
  g_zlk_polpmul_paths.reset();
  interp_tsan_run("_mode = POLP$ c = a*b$ e = c + (a + 2*b)*a$ _mode = POLY$");
  EXPECT_GT(g_zlk_polpmul_paths.par.load(), 0);
  g_zlk_polymul_flat = true;
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("d - s;")), "0");
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("c - s;")), "0");
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("e - s - a^2 - 2*a*b;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);

  // fractions: each sum reduced in words on the worker that made it, the
  // same numbers as the list kernel on one processor
  g_zlk_polymul_paths.reset();
  interp_tsan_run("_modenum = NUMRATMP$ qa = (1+x/3+y/5+z/2+t/7)^9$ qb = qa + 1$ qf = qa*qb$");
  EXPECT_GT(g_zlk_polymul_paths.flat.load(), 0);
  g_zlk_polymul_flat = false;
  interp_tsan_run(("_cpu = 1$ qs = qa*qb$ _cpu = " + cpus + "$").c_str());
  g_zlk_polymul_flat = true;
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("qf - qs;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);

  // a truncated product of doubles: the flat kernel as jobs, its pairs past
  // the budget left out, the same bits as on one processor
  g_zlk_polymul_paths.reset();
  interp_tsan_run("_modenum = NUMDBL$ g = (1+x/3+y/5+z/2+t/7)^10$ h = g + 1$ T8 = ({(x, y), 8})$ usetronc(T8)$ u = g*h$");
  EXPECT_GT(g_zlk_polymul_paths.cut.load(), 0);
  interp_tsan_run(("_cpu = 1$ v = g*h$ usetronc$ _cpu = " + cpus + "$").c_str());
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("u - v;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);

  // and of fractions under a total degree: the kernels that make no term
  // past it, pairs of entries left out, as jobs, the same as on one processor
  g_zlk_polymul_paths.reset();
  interp_tsan_run("_modenum = NUMRATMP$ g = (1+x/3+y/5+z/2+t/7)^10$ h = g + 1$ T9 = ({(x, y, z, t), 9})$ "
                  "usetronc(T9)$ u = g*h$");
  EXPECT_GT(g_zlk_polymul_paths.cut.load(), 0);
  interp_tsan_run(("_cpu = 1$ v = g*h$ usetronc$ _cpu = " + cpus + "$").c_str());
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("u - v;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);

  // long fraction leaves of both forms (the kernel's least lowered to their
  // length): the sparse form's sums reduced range by range on the workers,
  // the same numbers as on one processor
  const int64_t least = g_zlk_kron_partsleast;
  g_zlk_kron_partsleast = 256;
  g_zlk_kron_fft = eKronFft::always;  // the ranges come from the transform, planned or not
  const uint64_t splits = g_zlk_kron_split_count.load();
  interp_tsan_run("_modenum = NUMRATMP$ gh = (1+x)*(1+x^2)*(1+x^4)*(1+x^8)*(1+x^16)*(1+x^32)*(1+x^64)*(1+x^128)"
                  "*(1+x^256)*(1+x^512)$");
  for (const char* mode : {"POLYV", "POLPV"}) {
    interp_tsan_run((std::string("_mode = ") + mode + "$ la = gh/3 + x^3*gh/5$ lb = gh/7 - x*gh/2$ lp = la*lb$ _cpu = 1$ "
                     "ls = la*lb$ _cpu = " + cpus + "$").c_str());
    EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("lp - ls;")), "0") << mode;
    interp_tsan_run("_mode = POLY$");
  }
  g_zlk_kron_partsleast = least;
  g_zlk_kron_fft = eKronFft::rule;
  EXPECT_EQ(g_zlk_kron_split_count.load(), splits + 1);
  EXPECT_EQ(zlk_errorflag(), 0);

  // dense homogeneous blocks of long integers and of fractions: their
  // transforms and each result degree and prime as jobs, against the
  // recursive product; the block series freed as jobs too
  const long ntt = g_zlk_hmul_ntt_count.load();
  const uint64_t freed = g_zlk_hfree_parallel.load();
  g_zlk_polyfree_parnodes = 256;
  g_zlk_hmul_ntt = 1;
  interp_tsan_run("_modenum = NUMRATMP$ _mode = POLP$ inithomogene(2, 60)$ varhomogene(x, y)$"
                  "k = (8 + x - 3*y)^30$ l = (1/3 + 4*x + y)^25$ hk = k$ hl = l$ homogene(hk)$ homogene(hl)$"
                  "hp = hk*hl$ hq = hk*hk$ invhomogene(hp)$ invhomogene(hq)$ _mode = POLY$");
  g_zlk_hmul_ntt = 0;
  g_zlk_polyfree_parnodes = ZLK_POLYFREE_PARNODES;
  EXPECT_GE(g_zlk_hmul_ntt_count.load(), ntt + 2);
  EXPECT_GT(g_zlk_hfree_parallel.load(), freed);
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("hp - k*l;")), "0");
  EXPECT_EQ(interp_tsan_trimmed(interp_tsan_run("hq - k^2;")), "0");
  EXPECT_EQ(zlk_errorflag(), 0);
}
