#include <gtest/gtest.h>
#include "runtime/standin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "coef/coefkind.h"
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

// What disagrees between rows of the table of kinds and the records the
// owners' initialisers filled at start-up, a line a fault naming the kind.
static std::string kinds_faults(const t_coefkind_row* rows, int nrows) {
  std::string faults;
  auto fault = [&](const t_coefkind_row& r, const std::string& what) {
    faults += std::string("kind BH_") + r.tag + " (" + std::to_string(r.kind) + ", owner " + r.owner + "): " + what +
              "\n";
  };
  bool inrow[ZLK_COEF_NKIND] = {};
  for (const t_coefkind_row* p = rows; p < rows + nrows; ++p) {
    const t_coefkind_row& r = *p;
    inrow[r.kind] = true;
    const t_coef_vtable& rec = coef_kindrec(r.kind);
    if (r.family == t_coefkind_family::unused) {
      if (coef_kind_isbuilt(r.kind)) fault(r, "an unused number has a record");
      continue;
    }
    // the zero kind's record is the zero value's: it copies nothing
    if (r.family != t_coefkind_family::zero && !coef_kind_isbuilt(r.kind))
      fault(r, "no initialiser filled its record");
    if (strcmp(rec.name, r.record) != 0)
      fault(r, std::string("its record is named \"") + rec.name + "\", the table says \"" + r.record + "\"");
    const bool number = r.family == t_coefkind_family::number;
    if (r.family != t_coefkind_family::zero && number != (rec.idflag == IDF_CONSTANTE))
      fault(r, number ? "its record is not marked a number" : "its record is marked a number");
    if (!number) continue;
    if (g_BHSize[r.kind] != (uint64_t)r.width)
      fault(r, "its elements are " + std::to_string(g_BHSize[r.kind]) + " bytes, the table says " +
                   std::to_string(r.width));
    if (gc_BHReel[r.kind] != r.real || gc_BHCplx[r.kind] != r.complex)
      fault(r, "its record pairs the real kind " + std::to_string(gc_BHReel[r.kind]) + " and the complex kind " +
                   std::to_string(gc_BHCplx[r.kind]) + ", the table " + std::to_string(r.real) + " and " +
                   std::to_string(r.complex));
  }
  // every record an owner fills below the kinds handed out at start-up has its row
  for (int k = 0; k < 64; ++k)
    if (!inrow[k] && coef_kind_isbuilt(k))
      faults += "kind " + std::to_string(k) + " (record \"" + coef_kindrec(k).name + "\"): no row of kinds.txt\n";
  return faults;
}

// The table agrees with the records; a row changed or left out is caught, and
// the fault names its kind. Each fault is printed; the child then fails with
// the code of the check.
static void startup_and_compare_kinds(const char* home) {
  child_start_kernel(home, false);
  const std::string faults = kinds_faults(zlk_coefkind_rows, zlk_coefkind_nrows);
  if (!faults.empty()) child_fail(1, faults);
  // every number kind marked at start-up below the handed-out ones is a number row
  const int* numbers;
  const int n = coef_vtable_numberkinds(&numbers);
  for (int i = 0; i < n; ++i)
    if (numbers[i] != BH_ZERO && numbers[i] < 64 && !coefkind_isnumber(numbers[i]))
      child_fail(2, "kind " + std::to_string(numbers[i]) + ": marked a number, no number row of kinds.txt");
  // rows changed one fact at a time, each caught by the kind's name
  struct t_case {
    int kind;
    void (*change)(t_coefkind_row&);
    const char* says;
  };
  const t_case cases[] = {
      {BH_ZDBL, [](t_coefkind_row& r) { r.record = "ZDBL"; }, "kind BH_ZDBL (3, owner numbers): its record is named"},
      {BH_RATMP, [](t_coefkind_row& r) { r.width = 16; }, "kind BH_RATMP (18, owner numbers): its elements are 32 bytes"},
      {BH_ZQUAD, [](t_coefkind_row& r) { r.real = BH_DBL; }, "kind BH_ZQUAD (10, owner numbers): its record pairs"},
      {BH_POLRDDBL, [](t_coefkind_row& r) { r.family = t_coefkind_family::number; },
       "kind BH_POLRDDBL (25, owner polynomials): its record is not marked a number"},
      {BH_POLRDINTMODT8, [](t_coefkind_row& r) { r.kind = 63; }, "kind 62 (record \"POLRDINTMODT\"): no row"},
      {BH_INTQUAD, [](t_coefkind_row& r) { r.kind = 63; }, "kind 13 (record \"INTQUAD\"): no row"},
      {BH_FOURIER, [](t_coefkind_row& r) { r.family = t_coefkind_family::unused; },
       "kind BH_FOURIER (16, owner blocks): an unused number has a record"},
  };
  t_coefkind_row rows[sizeof zlk_coefkind_rows / sizeof *zlk_coefkind_rows];
  int code = 10;
  for (const t_case& c : cases) {
    memcpy(rows, zlk_coefkind_rows, sizeof rows);
    for (t_coefkind_row& r : rows)
      if (r.kind == c.kind) c.change(r);
    const std::string found = kinds_faults(rows, zlk_coefkind_nrows);
    if (found.find(c.says) == std::string::npos) child_fail(code, std::string("not caught: ") + c.says + "\n" + found);
    ++code;
  }
  exit(0);
}

TEST(KindsDeathTest, TableAgreesWithTheRecords) {
  expect_child_passes(startup_and_compare_kinds);
}

// The lookups made from the table answer for its rows and for no number
// outside them (the kinds handed out at start-up, numbers out of range).
TEST(Kinds, LookupsFollowTheRows) {
  for (const t_coefkind_row& r : zlk_coefkind_rows) {
    SCOPED_TRACE(r.tag);
    EXPECT_EQ(coefkind_row(r.kind), &r);
    EXPECT_EQ(coefkind_isnumber(r.kind), r.family == t_coefkind_family::number);
    EXPECT_EQ(coefkind_isnumpoly(r.kind), r.family == t_coefkind_family::numpoly);
    EXPECT_EQ(coefkind_iscomplexnumber(r.kind), r.form == t_coefkind_form::cplx);
    EXPECT_EQ(coefkind_isinterval(r.kind), r.sort == t_coefkind_sort::interval);
  }
  for (int k : {-1, 64, 66, ZLK_COEF_NKIND - 1, ZLK_COEF_NKIND}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(coefkind_row(k), nullptr);
    EXPECT_FALSE(coefkind_isnumber(k) || coefkind_isnumpoly(k) || coefkind_iscomplexnumber(k) || coefkind_isinterval(k));
  }
  EXPECT_EQ(ZLK_COEF_NNUMBERS, ZLK_COEF_NREALNUMBERS + ZLK_COEF_NCOMPLEXNUMBERS);
}
