/*
 * Drives the zero kind through row 0 of g_zlk_coef_vtable, and through column 0 of other rows,
 * from arithmetic and printing to roots, gcd and block kernels. Each test calls coef_test_tables
 * first and only then replaces the cells it wants to control. Several results start with a value
 * that is not the expected one, so a kernel that writes nothing is caught. The error flag and the
 * counters s_deleted and s_emitted outlive a single case, so they are reset before a case that
 * relies on them.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "runtime/containers/containers.h"
#include "coef/coef_cctxsettings.h"
#include "coef/coefutil.h"
#include "coef/coefvtable_default.h"
#include "coef_testing.h"
#include "numeric/arrays/arrays.h"
#include "runtime/renderers/renderers.h"
#include "runtime/objects/objects.h"
#include "runtime/standin.h"
#include "runtime/errors/errors.h"
#include "scscp/om_capture.h"

// Euclidean division by zero is run-time error 302 with the flag set, through
// whichever row reaches column 0; zero by a number is quietly zero.
TEST(ZeroKind, EuclideanDivisionByZeroIsAnError) {
  coef_test_tables();
  // The double enters through row 2 and the zero through row 0; both must end in the same error.
  for (coef a : {coef_test_dbl(5), coef_zero()}) {
    // Quotient and remainder start as 9, so the zero flags below show that both were written even
    // though the division failed.
    coef b = coef_zero(), r = coef_test_dbl(9), q = r;
    EXPECT_TRUE(raises(302, [&] { q = g_zlk_coef_vtable[(unsigned char)a.flag].division_euclid[0](nullptr, &a, &b, &r); }))
        << "dividend kind " << (int)a.flag;
    EXPECT_EQ(q.flag, BH_ZERO);
    EXPECT_EQ(r.flag, BH_ZERO);
  }
  // The failed divisions above may leave the flag set; without this reset the last check could not
  // tell whether zero by five raised anything.
  zlk_seterrorflag(0);
  coef z = coef_zero(), five = coef_test_dbl(5), r = coef_test_dbl(9);
  coef q = g_zlk_coef_vtable[0].division_euclid[2](nullptr, &z, &five, &r);
  EXPECT_EQ(q.flag, BH_ZERO);
  EXPECT_EQ(r.flag, BH_ZERO);
  EXPECT_EQ(zlk_errorflag(), 0);
}

TEST(ZeroKind, FunctionsAndComparisonsOfZero) {
  coef_test_tables();
  t_slot_override cp(g_zlk_coef_vtable[2].copycoef, coef_test_copydbl);
  const t_coef_vtable& z = g_zlk_coef_vtable[0];
  coef c = coef_zero();
  coef e = z.exp(nullptr, &c, 1);
  ASSERT_EQ(e.flag, BH_DBL);
  EXPECT_EQ(coef_test_getdbl(e), 1.0);
  // acosh is defined from 1 upwards, so zero gives a NaN held as a double, not an error and not
  // the zero kind.
  coef h = z.acosh(nullptr, &c, 1);
  ASSERT_EQ(h.flag, BH_DBL);
  EXPECT_TRUE(std::isnan(coef_test_getdbl(h)));
  EXPECT_EQ(z.sqrt(nullptr, &c, 1).flag, BH_ZERO);
  EXPECT_EQ(z.abs(nullptr, &c, 0).flag, BH_ZERO);
  EXPECT_EQ(z.arg(nullptr, &c, 1).flag, BH_ZERO);
  coef a = coef_zero(), b = coef_zero();
  // Two zeros are equal, so the comparisons that admit equality give 1 and the strict ones give 0.
  EXPECT_EQ(z.cmpeq[0](&a, &b), 1);
  EXPECT_EQ(z.cmple[0](&a, &b), 1);
  EXPECT_EQ(z.cmpge[0](&a, &b), 1);
  EXPECT_EQ(z.cmplt[0](&a, &b), 0);
  EXPECT_EQ(z.cmpgt[0](&a, &b), 0);
  EXPECT_EQ(z.coef2ll(&a), 0);
  EXPECT_TRUE(z.isentierlong(&a));
  EXPECT_EQ(coeffs_count(&a), 0u);
}

static std::string print_zero(int renderkind) {
  t_render render(renderkind);
  t_cctx ctx;
  ctx.setRender(&render);
  char* buf = nullptr;
  size_t len = 0;
  // The stream sets buf and len for good only when it is flushed or closed, so fclose must come
  // before the string is built. The buffer then belongs to the caller, hence the free.
  FILE* f = open_memstream(&buf, &len);
  coef c = coef_zero();
  bool written = false;
  g_zlk_coef_vtable[0].aff_fact_coef(&ctx, f, &c, false, true, false, 0, written);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}
TEST(ZeroKind, PrintsZeroForEachRenderer) {
  coef_test_tables();
  EXPECT_EQ(print_zero(1), "<mn>0</mn>");
  EXPECT_EQ(print_zero(2), "0");
  EXPECT_EQ(print_zero(4), "0");
  // For kind 0 only the presence of some output is required, not its exact text.
  EXPECT_FALSE(print_zero(0).empty());
}

// Zero travels to an OpenMath client as the integer 0, and the write status is
// passed back.
TEST(ZeroKind, ExportsTheOpenMathIntegerZero) {
  coef_test_tables();
  coef c = coef_zero();
  EXPECT_EQ(om_written([&](SCSCP_stFileclient** s) {
              EXPECT_NE(g_zlk_coef_vtable[0].export_openmath(nullptr, &c, s, false), 0);
            }),
            "<OMI>0</OMI>");
  // With no client to write to, the write fails and the cell must return 0, where the successful
  // export above returned nonzero.
  SCSCP_stFileclient* none = nullptr;
  EXPECT_EQ(g_zlk_coef_vtable[0].export_openmath(nullptr, &c, &none, false), 0);
}

// Zero's roots are arrays of zero constants; without an array the entries fail
// rather than report success with no output.
static void expect_zero_elements(t_idcommon* a, int n) {
  // A failed ASSERT leaves only this helper, so the caller still goes on to delete the array.
  ASSERT_NE(a, nullptr);
  int seen = 0;
  for (const list_elt_tab* e = static_cast<t_tableau*>(a)->getelts(); e; e = e->next, ++seen) {
    ASSERT_NE(e->getData(), nullptr);
    EXPECT_EQ(e->getData()->getFlag(), 3);
    EXPECT_TRUE(e->getData()->zero_p());
  }
  EXPECT_EQ(seen, n);
}
TEST(ZeroKind, RootsOfZero) {
  coef_test_tables();
  coef z = coef_zero();
  // The pointer starts as a non-null dummy. A call that returned 0 without clearing it would fail
  // the comparison of ok with r != nullptr.
  t_idcommon* r = reinterpret_cast<t_idcommon*>(1);
  int ok = g_zlk_coef_vtable[0].roots_interval_coef(nullptr, &z, false, r, 1e-10);
  EXPECT_EQ(ok, r != nullptr);
  if (r) {
    expect_zero_elements(r, 2);
    r->Vdelete();
  }
  t_idcommon* r1 = reinterpret_cast<t_idcommon*>(1);
  // All three start equal, so two results left unwritten would also fail the check for separate
  // arrays.
  t_idcommon *r2 = r1, *r3 = r1;
  ok = g_zlk_coef_vtable[0].roots_num_coef(nullptr, &z, false, 0, r1, r2, r3);
  EXPECT_EQ(ok, r1 != nullptr);
  if (r1) {
    EXPECT_TRUE(r1 != r2 && r2 != r3 && r1 != r3) << "three separate arrays";
    for (t_idcommon* a : {r1, r2, r3}) {
      expect_zero_elements(a, 1);
      // Each array is deleted on its own; if two results shared one, it would be deleted twice.
      a->Vdelete();
    }
  } else {
    EXPECT_EQ(r2, nullptr);
    EXPECT_EQ(r3, nullptr);
  }
}

// Counts deletions in place of the real release, and is reset for each combination of order and
// keep.
static int s_deleted;
static void count_delete(coef*) { ++s_deleted; }

// A zero factor leaves the destination alone and frees the other factor when
// it was handed over.
TEST(ZeroKind, FusedProductWithZeroFactor) {
  coef_test_tables();
  t_slot_override del(g_zlk_coef_vtable[17].deletecoef, count_delete);
  for (int zero_first = 0; zero_first <= 1; ++zero_first)
    for (int keep = 0; keep <= 1; ++keep) {
      s_deleted = 0;
      coef dest = coef_test_dbl(4), z = coef_zero(), o = coef_zero();
      // Kind 17 holds no value here; its flag only selects the row or column and leads a release
      // to count_delete.
      o.flag = BH_UNUSED17;
      if (zero_first)
        g_zlk_coef_vtable[0].fmaccnotr[17][2](nullptr, &dest, z, 1, o, keep, 0);
      else
        g_zlk_coef_vtable[17].fmacctr[0][2](nullptr, &dest, o, keep, z, 1, nullptr, 0);
      // The destination is 4 before and after: adding a product with a zero factor changes
      // nothing.
      EXPECT_EQ(coef_test_getdbl(dest), 4.0);
      EXPECT_EQ(s_deleted, keep ? 0 : 1) << "zero first " << zero_first << " keep " << keep;
    }
}

// gcd with zero takes abs of the number, which a kind without abs refuses
// with a run-time error rather than ending the kernel.
TEST(ZeroKind, GcdWithZeroGoesThroughAbs) {
  coef_test_tables();
  t_slot_override num(g_zlk_coef_vtable[2].idflag, (signed char)3);
  t_slot_override noabs(g_zlk_coef_vtable[2].abs, coefvtable_default_abs);
  coef z = coef_zero(), m3 = coef_test_dbl(-3), g, u, v;
  // The result of abs(-3) would be the gcd, but the abs cell now refuses with error 138, and g
  // must still come back as zero.
  EXPECT_TRUE(raises(138, [&] { g_zlk_coef_vtable[0].gcdext[2](nullptr, &z, &m3, &g, &u, &v); }));
  EXPECT_EQ(g.flag, BH_ZERO);
}

// With an abs for doubles, the cofactor of the number is x/|x| and belongs to the
// operand that was not zero.
static coef test_dblabs(t_cctx*, coef* c, int keep) {
  coef r = coef_test_dbl(std::fabs(coef_test_getdbl(*c)));
  // An operand that is handed over is left zero, so the caller has nothing more to release.
  if (!keep) c->flag = BH_ZERO;
  return r;
}
TEST(ZeroKind, ExtendedGcdWithZero) {
  coef_test_tables();
  t_slot_override num(g_zlk_coef_vtable[2].idflag, (signed char)3);
  t_slot_override abs(g_zlk_coef_vtable[2].abs, test_dblabs);
  struct {
    double a, b;  // 0 stands for the zero kind
    // Each row satisfies g = u*a + v*b. For 0 and -3, g is 3 and v is -3/3 = -1, so 0*0 +
    // (-1)*(-3) = 3; the cofactor of the zero operand is 0.
    double g, u, v;
  } cases[] = {{0, -3, 3, 0, -1}, {-3, 0, 3, -1, 0}, {0, 2.5, 2.5, 0, 1}};
  // The zero kind is tested first because it holds no double to read.
  auto val = [](const coef& c) { return zlk_iszero(c) ? 0.0 : coef_test_getdbl(c); };
  for (auto& cs : cases) {
    zlk_seterrorflag(0);
    coef a = cs.a ? coef_test_dbl(cs.a) : coef_zero(), b = cs.b ? coef_test_dbl(cs.b) : coef_zero();
    coef g, u, v;
    // The kinds of the operands choose row and column, so the cases cover zero on the left and
    // zero on the right.
    g_zlk_coef_vtable[(unsigned char)a.flag].gcdext[(unsigned char)b.flag](nullptr, &a, &b, &g, &u, &v);
    EXPECT_EQ(zlk_errorflag(), 0);
    EXPECT_EQ(val(g), cs.g) << cs.a << "," << cs.b;
    EXPECT_EQ(val(u), cs.u) << cs.a << "," << cs.b;
    EXPECT_EQ(val(v), cs.v) << cs.a << "," << cs.b;
    // One operand is zero, so the sum is the other one's value, and a single comparison shows that
    // it was not consumed.
    EXPECT_EQ(val(a) + val(b), cs.a + cs.b) << "operands kept";
  }
}

// Stands in for the export callback: it counts the call and returns 0, the value after the comma.
static int s_emitted;
static int count_emit(t_cctx*, void*, t_output_info*) { return ++s_emitted, 0; }

// The zero kind is the element kind of an empty block: in the six cells of each
// compaction and exponent width its kernels find nothing, export and save no term
// and expand to zero; the other widths keep the guard that names the slot.
TEST(ZeroKind, EmptyBlockInEveryBlockCell) {
  coef_test_tables();
  t_coef_vtable& z = g_zlk_coef_vtable[0];
  for (int c = 0; c < 3; ++c)
    for (int w = 0; w < 5; ++w) {
      // No data, no indices and a count of 0: a kernel that read an element would go through a
      // null pointer.
      Hcoef b{nullptr, nullptr, 0, BH_ZERO, (eBHTypeCompact)c};
      const Hcoef before = b;
      auto same = [&] { return memcmp(&b, &before, sizeof b) == 0; };
      int lo = 3, hi = 7;
      // This slot is checked ahead of the width test because it answers for all five widths,
      // unlike the export and the two-mode extraction below.
      EXPECT_EQ(z.Hcoef_Min_Max_Polynome[c][w](&lo, &hi, 0, nullptr, &b), 0);
      // One number checks both bounds: 3 * 10 + 7 = 37.
      EXPECT_EQ(lo * 10 + hi, 37) << "bounds untouched";
      // Widths 0, 3 and 4 have no kernel in these two slots; calling one must report 1108, and the
      // export's message must name its default function.
      if (w != 1 && w != 2) {
        t_test_ice e = coef_test_ice([&] { z.Hcoef_export[c][w](nullptr, &b, 0, nullptr, nullptr, nullptr, nullptr, count_emit); });
        EXPECT_EQ(e.n, 1108) << c << "," << w;
        EXPECT_NE(e.text.find("coefvtable_default_Hcoef_export"), std::string::npos) << e.text;
        e = coef_test_ice([&] { z.Hcoef_2modes[c][w](BH_POLY, 0, &b, nullptr, nullptr); });
        EXPECT_EQ(e.n, 1108) << c << "," << w;
        continue;
      }
      EXPECT_EQ(z.Hcoef_cherchecoef_ext[c][w](&b, 0, nullptr, nullptr, nullptr).flag, BH_ZERO);
      EXPECT_EQ(z.Hcoef_2modes[c][w](BH_POLY, 0, &b, nullptr, nullptr).flag, BH_ZERO);
      z.Hcoef_cherchecoef_ang[c][w](&b, 0, 0, nullptr, nullptr, nullptr, nullptr);
      z.Hcoef_cherchecoef_ang_dal[c][w](&b, 0, nullptr, nullptr, nullptr);
      z.Hcoef_Hbcderdep[c][w](nullptr, &b, nullptr, coef_zero(), 0, nullptr, nullptr);
      // The three calls above return nothing that is checked, so the unchanged block record is the
      // evidence that they did no harm.
      EXPECT_TRUE(same()) << c << "," << w;
      s_emitted = 0;
      // Exporting nothing counts as success: the result is 1 although the callback never ran.
      EXPECT_EQ(z.Hcoef_export[c][w](nullptr, &b, 0, nullptr, nullptr, nullptr, nullptr, count_emit), 1);
      EXPECT_EQ(s_emitted, 0);
      char* buf = nullptr;
      size_t len = 0;
      FILE* f = open_memstream(&buf, &len);
      EXPECT_EQ(z.Hcoef_saveF[c][w](&b, nullptr, 0, nullptr, 0, nullptr, f), 1);
      // Closing comes before the length check, because len is not final while output may still be
      // buffered.
      fclose(f);
      EXPECT_EQ(len, 0u) << "an empty block writes no term";
      free(buf);
    }
  Hcoef b{nullptr, nullptr, 0, BH_ZERO, eBHTypeCompact_NO};
  const Hcoef before = b;
  // The value 6 must survive the denominator pass, since an empty block has no element to
  // contribute.
  coef lcm = coef_test_dbl(6);
  // These slots are not indexed by compaction or width, so one block outside the loops is enough.
  z.Hcoef_compress(1, &b);
  z.Hcoef_uncompress(&b);
  z.Hcoef_ppcm_denominateur(nullptr, &lcm, &b);
  z.Hcoef_setall_1(&b);
  z.Hcoef_affect0(&b, 0);
  EXPECT_EQ(memcmp(&b, &before, sizeof b), 0);
  EXPECT_EQ(coef_test_getdbl(lcm), 6.0);
  t_statcount n1 = 0, n2 = 0, bytes = 0;
  z.Hcoef_stat(&b, &n1, &n2, &bytes);
  EXPECT_EQ(bytes, 32) << "the block record alone";
  EXPECT_EQ(n1 + n2, 0);
}

// Extraction through linked series finds nothing in zero, in both passes.
TEST(ZeroKind, LinkedExtractionOfZeroIsZero) {
  coef_test_tables();
  // One entry in each container describes a single link, and both powers are set to 0 before
  // either cell reads them.
  t_basicvector<int> powers(1), linkpowers(1);
  t_basicmatrix<int> lo(1, 1), hi(1, 1);
  t_basicvector<t_variable const*> vars(1);
  powers[0] = 0;
  linkpowers[0] = 0;
  coef z = coef_zero();
  const t_coef_vtable& r = g_zlk_coef_vtable[0];
  EXPECT_EQ(r.cherchecoeflien_ext2_ser(nullptr, z, nullptr, powers, lo, hi, vars, linkpowers).flag, BH_ZERO);
  EXPECT_EQ(r.cherchecoeflien_ext2_varser(nullptr, z, nullptr, powers, lo, hi, vars, linkpowers).flag, BH_ZERO);
}
