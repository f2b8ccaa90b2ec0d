// Calls of outside functions in a started kernel: the extension library's
// functions in the system tree, the call buffer's pointer chains aligned for
// their elements, and structure values that own or borrow their bytes.
#include <gtest/gtest.h>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <random>
#include <cstring>
#include <string>
#include <vector>
#include "extern/extern_ffitype.h"
#include "extern/extern_type.h"
#include "extern/extern_value.h"
#include "extern/externfunc.h"
#include "extern/externfunc_call.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "test_folders.h"

namespace {

const std::string LIB = std::string(test_build_dir()) + "/tests/extern/libzelkexterntest.so";

// The system tree holds the three functions that coefbridge registers, and
// none of its forwarding exports.
void check_system_tree(const char* home) {
  t_cctx* cctx = child_started_cctx(home);
  std::vector<std::string> names;
  auto collect = [&](t_externfunc_polymorphic_base* b) { names.emplace_back(b->getName()); };
  zlk_genarbre_forall(*cctx->getExternFuncSTL(), collect);
  child_check(names == std::vector<std::string>({"coef_tabvar", "lapack_getinstalldir", "nameof"}), 10);
  // the hidden context is not a script argument
  child_check(zlk_externfunc_find_minarg(*cctx->getExternFuncSTL(), "nameof") == 1, 11);
  child_check(zlk_externfunc_find_minarg(*cctx->getExternFuncSTL(), "lapack_getinstalldir") == 0, 12);
  child_check(child_printed("gcd(1, 2);") == "error", 13);
  exit(0);
}

TEST(ExternCall, TheExtensionLibraryRegistersExactlyItsThreeFunctions) { expect_child_passes(check_system_tree); }

// A variadic kernel function receives the context, the objects of the call
// and a trailing null, whatever their number.
void check_variadic(const char* home) {
  t_cctx* cctx = child_started_cctx(home);
  zlk_seterrorflag(0);
  child_check(zlk_externfunc_registerfunc(cctx->getExternLibSession(), LIB.c_str(), cctx->getExternFuncSession(),
                                          "void vcount(t_cctx *c, t_idcommon *a, ...);", nullptr, true) == 1,
              40);
  child_check(zlk_externfunc_registerfunc(cctx->getExternLibSession(), LIB.c_str(), cctx->getExternFuncSession(),
                                          "int vlast(void);", nullptr, false) == 1,
              41);
  const struct {
    const char* call;
    const char* printed;
  } cases[] = {{"vcount(1, x, 3)$ vlast();", "3"},
               {"vcount(x)$ vlast();", "1"},
               {"vcount(1, 2, 3, 4, 5, 6)$ vlast();", "6"},
               {"vcount();", "error"}};  // the declared argument is needed
  for (const auto& c : cases) {
    std::string printed = child_printed(c.call);
    printed.erase(0, printed.find_first_not_of(" \t"));
    if (printed != c.printed) child_fail(42, std::string(c.call) + " printed " + printed);
  }
  exit(0);
}

TEST(ExternCall, VariadicKernelFunctionsGetATrailingNull) { expect_child_passes(check_variadic); }

// Random vectors through the test library against the same sums in C: the
// elements cross in order both ways (an allocated array for x[], the write-back
// of inout), and integers by the declared size.
void check_random_arrays(const char* home) {
  t_cctx* cctx = child_started_cctx(home);
  zlk_seterrorflag(0);
  for (const char* proto : {"double sumn(double x[], int n);", "int isum(int v[4]);"})
    child_check(zlk_externfunc_registerfunc(cctx->getExternLibSession(), LIB.c_str(), cctx->getExternFuncSession(),
                                            proto, nullptr, false) == 1,
                50);
  child_check(zlk_externfunc_registerfunc(cctx->getExternLibSession(), LIB.c_str(), cctx->getExternFuncSession(),
                                          "void twicen(double x[], int n);", "inout,in", false) == 1,
              51);
  std::mt19937_64 rng(20261230);
  std::uniform_real_distribution<double> real(-1e3, 1e3);
  std::uniform_int_distribution<int> integer(-100000, 100000);
  for (int round = 0; round < 20; ++round) {
    const int n = 1 + int(rng() % 40);
    std::vector<double> x(static_cast<size_t>(n));
    std::string v = "v = vnumR[";
    for (int k = 0; k < n; ++k) {
      x[size_t(k)] = real(rng);
      char text[40];
      snprintf(text, sizeof text, "%s%.17g", k ? " : " : "", x[size_t(k)]);
      v += text;
    }
    v += "]$";
    child_run(v.c_str(), 52);
    double sum = 0;
    for (double e : x) sum += e;
    const std::string n_text = std::to_string(n);
    const double got = atof(child_printed("sumn(v, " + n_text + ");").c_str());
    if (std::fabs(got - sum) > 1e-12 * (1 + std::fabs(sum)))
      child_fail(53, "sumn " + std::to_string(got) + " against " + std::to_string(sum));
    // doubled in place and read back: the sum of the new elements
    child_run(("twicen(v, " + n_text + ")$").c_str(), 54);
    const double twice = atof(child_printed("sumn(v, " + n_text + ");").c_str());
    if (std::fabs(twice - 2 * sum) > 2e-12 * (1 + std::fabs(sum)))
      child_fail(55, "twicen " + std::to_string(twice) + " against " + std::to_string(2 * sum));
    int a[4], total = 0;
    std::string w = "w = vnumR[";
    for (int k = 0; k < 4; ++k) {
      a[k] = integer(rng);
      total += a[k];
      w += (k ? " : " : "") + std::to_string(a[k]);
    }
    w += "]$";
    child_run(w.c_str(), 56);
    if (atoi(child_printed("isum(w);").c_str()) != total) child_fail(57, "isum");
  }
  exit(0);
}

TEST(ExternCall, RandomVectorsCrossInOrder) { expect_child_passes(check_random_arrays); }

// Every reference argument's chain ends at room aligned for its elements,
// whatever the arguments before it, and the buffer holds every area.
void check_chains(const char* home) {
  t_cctx* cctx = child_started_cctx(home);
  zlk_seterrorflag(0);
  child_check(zlk_externfunc_registerfunc(cctx->getExternLibSession(), LIB.c_str(), cctx->getExternFuncSession(),
                                          "void probe(char c, long double *a, char d, __float128 q[2], short s, "
                                          "double _Complex z[3], char **pp, long double v[]);",
                                          nullptr, false) == 1,
              20);
  t_externfunc* f = zlk_externfunc_find(*cctx->getExternFuncSession(), "probe");
  child_check(f != nullptr, 21);
  t_externfunc_run* run = zlk_externfunc_run_duplicate(cctx, f, f->getnbargs_user());
  child_check(run->f->getnbargs_kernel() == 8, 22);
  uint64_t total = run->f->getreturn().size;
  for (const t_externfunc_argtype& a : run->f->getargs()) total += a.size;
  child_check(total == run->f->getbuffersize(), 23);
  zlk_externfunc_run_clear(cctx, run);
  // the same layout computed for each reference record at every base
  for (const t_externfunc_argtype& a : f->getargs()) {
    if (!a.isref()) continue;
    for (uint64_t base = 0; base < 48; ++base) {
      uint64_t size = 0, gap = 0;
      t_extern_type* t = nullptr;
      child_check(zlk_externfunc_ffigettype(a, size, false, base, gap, t) == &ffi_type_pointer, 24);
      const uint64_t align = zlk_externfunc_refalign(a);
      const uint64_t room = base + gap + zlk_externfunc_chainbytes(a);
      child_check((base + gap) % 8 == 0 && room % align == 0, 25);
      child_check(room - (base + gap) >= 8 * uint64_t(a.depth), 26);
      const int64_t e = zlk_externfunc_elementsize(a);
      child_check(base + size >= room + uint64_t(e) * uint64_t(a.count > 0 ? a.count : 1), 27);
    }
  }
  exit(0);
}

TEST(ExternCall, PointerChainsEndAtAlignedRoom) { expect_child_passes(check_chains); }

// A structure value over outside memory borrows it; one made with a copy owns
// its bytes, and so does its copy, which changes independently.
void check_struct_values(const char* home) {
  child_start_kernel(home, true);
  zlk_seterrorflag(0);
  zlk_extern_type_declare("struct cq { double d; char c; };");
  t_extern_type* type = zlk_extern_type_find("cq");
  child_check(type && type->getStruct_type()->getSize() == 16, 31);
  struct {
    double d;
    char c;
  } raw = {1.25, 5};
  auto* borrowed = new t_extern_idstruct(nullptr, type->copy(), &raw, false);
  child_check(borrowed->getValue() == &raw, 32);
  auto* owned = new t_extern_idstruct(nullptr, type->copy(), &raw, true);
  child_check(owned->getValue() != &raw && memcmp(owned->getValue(), &raw, 9) == 0, 33);
  t_idcommon* copy = owned->Vcopy();
  auto* c = t_extern_idstruct::cast(copy);
  child_check(c->getValue() != owned->getValue(), 34);
  static_cast<char*>(c->getValue())[8] = 9;
  child_check(static_cast<char*>(owned->getValue())[8] == 5, 35);
  t_idcommon* bcopy = borrowed->Vcopy();
  child_check(t_extern_idstruct::cast(bcopy)->getValue() == &raw, 36);
  // the type names: one text for every structure, the declared name for opaque values
  t_extern_type* h = zlk_extern_type_declare("CHANDLE");
  auto* o = new t_idopac(nullptr, h->copy(), &raw);
  child_check(strcmp(o->Vgettypename(), "CHANDLE") == 0, 37);
  child_check(strcmp(owned->Vgettypename(), zlk_getmsginfo(100)) == 0, 38);
  for (t_idcommon* v : {static_cast<t_idcommon*>(borrowed), static_cast<t_idcommon*>(owned), copy, bcopy,
                        static_cast<t_idcommon*>(o)})
    v->Vdelete();
  exit(0);
}

TEST(ExternCall, StructureValuesOwnOrBorrowTheirBytes) { expect_child_passes(check_struct_values); }

}  // namespace
