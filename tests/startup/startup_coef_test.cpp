#include <gtest/gtest.h>
#include "runtime/standin.h"
#include "treeabs_kinds.h"

#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "coef/intmodcoef.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefzero.h"
#include "language/interp/tree_int.h"
#include "numeric/vectors/vectors.h"
#include "runtime/objects/objects.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"
#include "../coef/coef_testing.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"

// Runs in the child; the exit code names the failed check.
static void startup_and_check_zero_kind(const char* home) {
  child_start_kernel(home, false);
  const t_coef_vtable& z = g_zlk_coef_vtable[0];
  static t_coef_vtable dflt_row;  // too big for the stack
  t_coef_vtable* dflt = &dflt_row;
  coef_vtable_init_default(*dflt);
  if (z.copycoef == dflt->copycoef || z.add[0] == dflt->add[0] || z.idflag != 3) exit(3);
  for (int k : {0, 17, ZLK_COEF_NKIND - 1})
    if (g_zlk_coef_vtable[k].division_euclid[0] != zero_division_euclid_zero) exit(4);
  coef c = z.copycoef(coef_zero());
  if (c.flag != BH_ZERO) exit(5);
  coef a = coef_zero(), b = coef_zero();
  if (z.add[0](t_cctx::getLocalCctx(), &a, 0, &b, 0, 0).flag != BH_ZERO) exit(6);
  if (zlk_addcoef(coef_zero(), 1, coef_zero(), 0).flag != BH_ZERO) exit(7);
  if (power_ui(coef_zero(), 3).flag != BH_ZERO) exit(8);
  // a missing cell names the kind by the name its initialiser stored
  coef f = coef_zero();
  f.flag = BH_DIVISOR;
  if (!raises(516, [&] { g_zlk_coef_vtable[BH_DIVISOR].coef2dbl(&f); }) ||
      last_error_text().find(zlk_operationword("coef2dbl")) == std::string::npos ||
      last_error_text().find(coef_kindword(BH_DIVISOR)) == std::string::npos)
    exit(9);
  // no later initialiser takes the empty block's cells from the zero kind
  Hcoef empty{nullptr, nullptr, 0, BH_ZERO, eBHTypeCompact_INDICE};
  if (z.Hcoef_export[2][2](nullptr, &empty, 0, nullptr, nullptr, nullptr, nullptr, nullptr) != 1) exit(10);
  // the residue kinds take 64, 65, 66 in the order 8, 16, 32 bits, as numbers
  const int kinds[3] = {t_intmodcoef<unsigned char>::s_type, t_intmodcoef<unsigned short>::s_type,
                        t_intmodcoef<unsigned int>::s_type};
  for (int i = 0; i < 3; ++i)
    if (kinds[i] != 64 + i || g_BHSize[kinds[i]] != (1u << i) || g_zlk_coef_vtable[kinds[i]].idflag != 3) exit(11);
  exit(0);
}

// After start-up the zero kind's row and column answer through the table: zero
// copies, adds and divides by the zero kind's entries, not the defaults. Run in a
// child: start-up is once per process. The exit code names the failed check.
TEST(StartupDeathTest, ZeroKindAnswersAfterStartup) {
  expect_child_passes(startup_and_check_zero_kind);
}

// Start-up binds the commands of every layer that owns some: the command
// bindings, the printing layer and the numerical vectors. Any it forgot would
// answer error 701. The exit code names the first kind left unbound.
static void startup_and_check_bindings(const char* home) {
  child_start_kernel(home, false);
  const etreeabs kinds[] = {et_liste_entier, et_sleep,     et_shell, et_vecnum_indexmin, et_tabnum_coef_min,
                            et_liste_var_tabnum, et_liste_fenetre_naf, et_list_sort_tabnum};
  for (int i = 0; i < int(sizeof kinds / sizeof *kinds); ++i)
    if (!tree_int_gethandler(kinds[i])) exit(10 + i);
  exit(0);
}

TEST(StartupDeathTest, EveryLayerBindsItsCommands) {
  expect_child_passes(startup_and_check_bindings);
}

// Start-up binds the kinds the table of words gives a handler, and no other
// kind but those whose setting row makes theirs: any other was bound by hand.
// The exit code names the failed check, the kind goes to the error output.
static constexpr etreeabs s_handlerrows[] = {
#define ZLK_KIND_HANDLER(kind) kind,
#include "words_rows.inc"
};
// Kinds the table says have no handler: a word not built yet, a kind no tree
// holds at run time. Binding one by hand would hide it from the table.
static constexpr etreeabs s_unbound[] = {
#define ZLK_KIND_UNBUILT(kind) kind,
#define ZLK_KIND_NEVER(kind) kind,
#include "words_rows.inc"
};
static constexpr etreeabs s_settinghandlers[] = {
#define ZLK_SETTING_GET(kind, form, get) kind,
#define ZLK_SETTING_WRITE_INT(kind, row, word, set) kind,
#define ZLK_SETTING_WRITE_DOUBLE(kind, set) kind,
#define ZLK_SETTING_WRITE_BOOL(kind, set) kind,
#define ZLK_SETTING_WRITE_SIZE(kind, row, word, get, set) kind,
#include "words_rows.inc"
};

static void startup_and_check_table_bindings(const char* home) {
  child_start_kernel(home, false);
  std::set<int32_t> bound(std::begin(s_handlerrows), std::end(s_handlerrows));
  if (bound.size() != std::size(s_handlerrows)) exit(2);
  for (etreeabs k : s_handlerrows)
    if (!tree_int_gethandler(k)) {
      fprintf(stderr, "kind %#x has a handler row but no handler\n", unsigned(k));
      exit(3);
    }
  for (etreeabs k : s_settinghandlers)
    if (!bound.insert(k).second || !tree_int_gethandler(k)) {
      fprintf(stderr, "kind %#x: its setting's handler is not its only one\n", unsigned(k));
      exit(4);
    }
  for (etreeabs k : s_unbound)
    if (tree_int_gethandler(k)) {
      fprintf(stderr, "kind %#x is bound, but its row says it has no handler\n", unsigned(k));
      exit(6);
    }
  for (int32_t k = et_lpara_int; k <= et_last_kind; ++k)
    if (tree_int_gethandler(etreeabs(k)) && !bound.count(k)) {
      fprintf(stderr, "kind %#x is bound by no row of the table\n", unsigned(k));
      exit(5);
    }
  exit(0);
}

TEST(StartupDeathTest, EveryKindIsBoundFromItsRowOfTheTable) {
  expect_child_passes(startup_and_check_table_bindings);
}

// Start-up reads no record that no kind wrote: each such record is a view of
// the one default record, and a read maps the pages around it into the
// process (a loop over all 128 records made 8 MB of them resident). The list
// of number kinds walks them instead, and it names exactly the records that
// say they are numbers. The exit code names the failed check.
static void startup_and_check_records(const char* home) {
  child_start_kernel(home, false);
  // pages present and still the shared file's (not a copy of a written one)
  if (FILE* f = coef_vtable_shareddefaults() ? fopen("/proc/self/pagemap", "rb") : nullptr) {
    int records = 0;
    for (const t_coef_vtable& r : std::span(g_zlk_coef_vtable, ZLK_COEF_NKIND)) {
      const size_t pages = sizeof r / 4096;
      std::vector<uint64_t> entry(pages);
      if (fseek(f, (long)((uintptr_t)&r / 4096 * 8), SEEK_SET) != 0 ||
          fread(entry.data(), 8, pages, f) != pages)
        exit(3);
      records += std::any_of(entry.begin(), entry.end(), [](uint64_t v) { return (v >> 63) & (v >> 61) & 1; });
    }
    fclose(f);
    if (records > 8) exit(4);
  }
  const int* kinds;
  const int n = coef_vtable_numberkinds(&kinds);
  const std::set<int> listed(kinds, kinds + n);
  if ((int)listed.size() != n) exit(5);
  for (int k = 0; k < ZLK_COEF_NKIND; ++k)
    if ((g_zlk_coef_vtable[k].idflag == IDF_CONSTANTE) != (listed.count(k) == 1)) exit(6);
  if (!listed.count(BH_ZERO) || !listed.count(BH_INTMP) || !listed.count(BH_DBL)) exit(7);
  exit(0);
}

TEST(StartupDeathTest, StartUpReadsNoUnwrittenRecord) {
  expect_child_passes(startup_and_check_records);
}

// After start-up the fused multiply-add rows that no kind wrote are still
// rows shared by every record, not copies: two records that no kind fills hold
// the same rows, and so does the double kind for a kind it never meets, while
// the rows it writes are its own. The exit code names the failed check.
static void startup_and_check_fused_rows(const char* home) {
  child_start_kernel(home, false);
  const t_coef_vtable* t = g_zlk_coef_vtable;
  constexpr int last = ZLK_COEF_NKIND - 1;
  for (int b = 0; b < ZLK_COEF_NKIND; ++b)
    if (t[56].fmaccnotr[b] != t[last].fmaccnotr[b] || t[56].fmacctr[b] != t[last].fmacctr[b] ||
        t[56].fmacctrmon[b] != t[last].fmacctrmon[b])
      exit(3);
  if (t[BH_DBL].fmaccnotr[56] != t[last].fmaccnotr[56] || t[BH_DBL].fmacctr[56] != t[last].fmacctr[56]) exit(4);
  if (t[BH_DBL].fmaccnotr[BH_DBL] == t[last].fmaccnotr[BH_DBL]) exit(5);
  exit(0);
}

TEST(StartupDeathTest, UnwrittenFusedRowsStayShared) {
  expect_child_passes(startup_and_check_fused_rows);
}

// A record that is no number's copies only the head of the record at start-up:
// its single entries and its cells by second operand (the polynomial kinds'
// gcd cells the last of them) come before the cells that number kinds alone
// write. A member placed after them that every kind writes would copy one more
// page in each record. The exit code names the failed check.
static void startup_and_check_record_heads(const char* home) {
  child_start_kernel(home, false);
  FILE* f = coef_vtable_shareddefaults() ? fopen("/proc/self/pagemap", "rb") : nullptr;
  if (!f) exit(0);
  const size_t head = (offsetof(t_coef_vtable, atan2) + 4095) / 4096;
  const size_t pages = sizeof(t_coef_vtable) / 4096;
  int series = 0;
  for (const t_coef_vtable& r : std::span(g_zlk_coef_vtable, ZLK_COEF_NKIND)) {
    std::vector<uint64_t> entry(pages);
    if (fseek(f, (long)((uintptr_t)&r / 4096 * 8), SEEK_SET) != 0 || fread(entry.data(), 8, pages, f) != pages)
      exit(3);
    const auto copied = [&](size_t p) { return ((entry[p] >> 63) & 1) && !((entry[p] >> 61) & 1); };
    if (r.idflag == IDF_CONSTANTE || !copied(0)) continue;
    ++series;
    for (size_t p = head; p < pages; ++p)
      if (copied(p)) exit(4);
  }
  fclose(f);
  // the series kinds' records were looked at, not skipped
  if (series < 8) exit(5);
  exit(0);
}

TEST(StartupDeathTest, SeriesRecordsCopyOnlyTheirHead) {
  expect_child_passes(startup_and_check_record_heads);
}

// The identifier table holds every flag a start-up gives out in the room it
// was made with: a type more registered at start-up moves the table (a copy
// of every cell) unless that room grows with it. The exit code names the check.
static void startup_and_check_id_table(const char* home) {
  child_start_kernel(home, false);
  if (g_zlk_id_vtable[0].capacity != ZLK_ID_STARTCAPACITY) exit(3);
  // the room is not much larger than what start-up needs either
  if (zlk_id_vtable_count() + 2 < ZLK_ID_STARTCAPACITY) exit(4);
  exit(0);
}

TEST(StartupDeathTest, IdentifierTableDoesNotMoveAtStart) {
  expect_child_passes(startup_and_check_id_table);
}

// The vector table after start-up: its whole pages map one file of defaults,
// and the records of its last, partial page are set by hand; both ways give
// the same bytes, so every record of a flag that is no vector kind equals the
// last record. Only the pages the vector kinds wrote are private copies (all
// of the table's megabyte was before). The exit code names the failed check.
static void startup_and_check_vector_records(const char* home) {
  child_start_kernel(home, false);
  const t_vecnum_vtable& last = g_zlk_vecnum_vtable[ZLK_VECNUM_NBKIND - 1];
  if (zlk_vecnum_cancreate(ZLK_VECNUM_NBKIND - 1)) exit(3);
  int same = 0;
  for (const t_vecnum_vtable& r : std::span(g_zlk_vecnum_vtable, ZLK_VECNUM_NBKIND)) same += std::memcmp(&r, &last, sizeof r) == 0;
  if (same < ZLK_VECNUM_NBKIND / 2) exit(4);
  for (short f : {IDF_VECDBL, IDF_VECZDBL, IDF_VECQUAD, IDF_VECZQUAD})
    if (!zlk_vecnum_cancreate(f) || std::memcmp(&g_zlk_vecnum_vtable[f], &last, sizeof last) == 0) exit(5);
  FILE* f = fopen("/proc/self/pagemap", "rb");
  if (!f) exit(0);
  const size_t pages = sizeof(t_vecnum_vtable) * ZLK_VECNUM_NBKIND / 4096;
  std::vector<uint64_t> entry(pages);
  if (fseek(f, (long)((uintptr_t)g_zlk_vecnum_vtable / 4096 * 8), SEEK_SET) != 0 ||
      fread(entry.data(), 8, pages, f) != pages)
    exit(6);
  fclose(f);
  const auto copies =
      std::count_if(entry.begin(), entry.end(), [](uint64_t v) { return ((v >> 63) & 1) && !((v >> 61) & 1); });
  if (copies > (long)pages / 4) exit(7);
  exit(0);
}

TEST(StartupDeathTest, VectorTableCostsTheWrittenPages) {
  expect_child_passes(startup_and_check_vector_records);
}

// The operation tables lie in no writable segment of a loaded object: the
// leak checker reads every word of those segments at each exit, and the
// tables' megabytes of cells made a third of what it read. Each table is
// looked up by its first and its last byte.
namespace {
struct t_table_span {
  const char* name;
  uintptr_t from, to;
  bool inside;
};

int find_in_writable_segments(dl_phdr_info* info, size_t, void* arg) {
  auto* t = static_cast<t_table_span*>(arg);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& h = info->dlpi_phdr[i];
    if (h.p_type != PT_LOAD || !(h.p_flags & PF_W)) continue;
    const uintptr_t from = info->dlpi_addr + h.p_vaddr, to = from + h.p_memsz;
    if (t->from < to && from < t->to) t->inside = true;
  }
  return 0;
}
}  // namespace

TEST(StartupTables, OperationTablesAreOutsideTheScannedData) {
  const auto span = [](const char* name, const void* p, size_t bytes) {
    return t_table_span{name, reinterpret_cast<uintptr_t>(p), reinterpret_cast<uintptr_t>(p) + bytes, false};
  };
  for (t_table_span t : {span("coefficients", g_zlk_coef_vtable, sizeof(t_coef_vtable) * ZLK_COEF_NKIND),
                         span("vectors", g_zlk_vecnum_vtable, sizeof(t_vecnum_vtable) * ZLK_VECNUM_NBKIND)}) {
    ASSERT_NE(t.from, 0u) << t.name;
    dl_iterate_phdr(find_in_writable_segments, &t);
    EXPECT_FALSE(t.inside) << "the " << t.name << "' table lies in a writable segment";
  }
}
