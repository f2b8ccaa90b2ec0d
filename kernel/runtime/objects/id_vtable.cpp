// The identifier type table: creation, growth by one flag, reset, and the
// default cells that report a numbered error for a pair no class supports.
#include "runtime/objects/id_vtable.h"
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <vector>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_os.h"

// The table is an array of rows indexed by type flag; each row's columns are arrays indexed by the
// other operand's flag. Growth replaces the whole array, so its address must not be kept across
// zlk_id_getnewtypeflag.
t_id_vtable* g_zlk_id_vtable = nullptr;
static int16_t s_id_vtable_kernelnbtype = 0;

namespace {


// The operation's message with the kinds of both operands.
t_idcommon* fail2(int err, t_idcommon* a, int at, t_idcommon* b, int bt) {
  // The message reads the operands' kinds, so it must come before the drops, which may free them.
  // A null operand shows as an empty word.
  zlk_runerror(err, a ? a->getkindword() : "", b ? b->getkindword() : "");
  zlk_id_drop(a, at);
  zlk_id_drop(b, bt);
  return nullptr;
}

}  // namespace

// ---- default cells ----

t_idcommon* id_vtable_default_mul(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt) {
  // Also the default of the multrmon column, so an unsupported pair there reports 206 too.
  return fail2(206, a, at, b, bt);
}
t_idcommon* id_vtable_default_add(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt) {
  return fail2(205, a, at, b, bt);
}
t_idcommon* id_vtable_default_sub(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt) {
  return fail2(204, a, at, b, bt);
}
t_idcommon* id_vtable_default_div(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt) {
  return fail2(207, a, at, b, bt);
}
static t_idcommon* id_vtable_default_pow(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt) {
  return fail2(208, a, at, b, bt);
}
static t_idcommon* id_vtable_default_mod(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt) {
  return fail2(33, a, at, b, bt);
}
static t_idcommon* id_vtable_default_atan2(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt) {
  return fail2(32, a, at, b, bt);
}

// Errors that name both types.
template <int N>
static t_idcommon* id_vtable_default_2opcctx(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt) {
  // N is the error number: an unsupported dotmul pair reports 553, a gcd pair 662. Unlike fail2,
  // this needs both operands to be non-null.
  zlk_runerror(N, a->getkindword(), b->getkindword());
  zlk_id_drop(a, at);
  zlk_id_drop(b, bt);
  return nullptr;
}

static void id_vtable_default_gcdext(t_cctx*, const t_idcommon* a, const t_idcommon* b, t_idcommon*& r1,
                                     t_idcommon*& r2, t_idcommon*& r3) {
  // The operands are const and stay with the caller. With no return value, the three null results
  // are what mark the failure besides the error.
  zlk_runerror(663, a->getkindword(), b->getkindword());
  r1 = r2 = r3 = nullptr;
}

template <bool R>
static bool id_vtable_default_cmp_default(const t_idcommon*, const t_idcommon*) {
  // R is false in the cmpeq_bool column and true in cmpne_bool, so comparing unrelated types for
  // equality gives an answer without raising an error. The ordering and logical columns report 485
  // instead.
  return R;  // values of unrelated types are never equal
}
static bool id_vtable_default_cmp(const t_idcommon*, const t_idcommon*) {
  // The false returned here is no comparison result; the raised error is what distinguishes it
  // from one.
  zlk_runerror(485);
  return false;
}
static t_idcommon* id_vtable_default_cmp_vecnum(const t_idcommon*, const t_idcommon*) {
  zlk_runerror(485);
  return nullptr;
}
static t_idcommon* id_vtable_default_cmpcondternaire(const t_idcommon*, const t_idcommon*, const t_idcommon*) {
  zlk_runerror(485);
  return nullptr;
}
static bool id_vtable_default_div_euclid(t_cctx* cctx, const t_idcommon* a, const t_idcommon* b, t_variable*,
                                         t_idcommon*& q, t_idcommon*& r) {
  zlk_runerror(cctx, 517, a->getkindword(), b->getkindword());
  q = r = nullptr;
  return false;
}
static t_idcommon* id_vtable_crochet_poisson(const t_idcommon* a, const t_idcommon* b, int) {
  zlk_runerror(540, a->getkindword(), b->getkindword());
  return nullptr;
}
static t_idcommon* id_vtable_default_subst(t_cctx* cctx, t_idcommon* o, const t_idcommon* oldv,
                                           const t_idcommon* newv) {
  // Not an error cell: without a specific entry, the substitution falls back on the object's own
  // virtual method.
  return o->Vsubst(cctx, oldv, newv);
}
static t_idcommon* id_vtable_default_substpow(t_cctx* cctx, t_idcommon* o, const t_idcommon* oldv, int n,
                                              const t_idcommon* newv, int m) {
  return o->Vsubstpow(cctx, oldv, n, newv, m);
}
t_idcommon* id_vtable_default_convert(t_cctx*, t_idcommon* src, bool srctemp) {
  zlk_runerror(582, src->getkindword());
  zlk_id_drop(src, srctemp);
  return nullptr;
}
static t_idcommon* id_vtable_default_resultant(t_cctx*, t_idcommon* a, int at, t_idcommon* b, int bt, t_variable*,
                                               const long long*) {
  zlk_runerror(599, a->getkindword(), b->getkindword());
  zlk_id_drop(a, at);
  zlk_id_drop(b, bt);
  return nullptr;
}

static t_idcommon* id_vtable_default_create(char*, short flag) {
  // There is no return after this, so the code relies on zlk_iceerror not coming back.
  // zlk_id_vtable_cancreate tells beforehand whether a flag would end here.
  zlk_iceerror(1010, "id_vtable_default_create", (int)flag);
}
// To be asked before the flags are used as indices, since rows at or past the count have no
// columns. With 16 types, flag 15 passes and flag 16 gives error 209.
bool zlk_id_vtable_hasrows(const t_idcommon* a, const t_idcommon* b) {
  const int n = zlk_id_vtable_count();
  if (a && b && a->getFlag() >= 0 && a->getFlag() < n && b->getFlag() >= 0 && b->getFlag() < n) return true;
  zlk_runerror(209);
  return false;
}
// A row whose class registered no creator still holds a non-null pointer, the default one, hence
// the comparison with it. Also answers false while the table does not exist.
bool zlk_id_vtable_cancreate(int flag) {
  return g_zlk_id_vtable && flag >= 0 && flag < zlk_id_vtable_count() && g_zlk_id_vtable[flag].create &&
         g_zlk_id_vtable[flag].create != id_vtable_default_create;
}
static t_idcommon* id_vtable_default_createdim(char*, short flag, int, list_dim_tab*) {
  zlk_iceerror(1010, "id_vtable_default_createdim", (int)flag);
}
bool zlk_id_vtable_cancreatedim(int flag, t_eModeNum mode) {
  return g_zlk_id_vtable && flag >= 0 && flag < zlk_id_vtable_count() && (int)mode >= 0 && (int)mode < (int)ZLK_NBMODENUM &&
         g_zlk_id_vtable[flag].createdim[mode] && g_zlk_id_vtable[flag].createdim[mode] != id_vtable_default_createdim;
}
static t_idcommon* id_vtable_default_createsetfromdim(short, t_cctx*, t_idcommon* src, bool srctemp) {
  zlk_runerror(685);
  zlk_id_drop(src, srctemp);
  return nullptr;
}
static t_idcommon* id_vtable_load(t_cctx* cctx, FILE* f, const char* filename, const char*) {
  zlk_runerror(cctx, 330, filename);
  // The loader owns the stream it is given, so it is closed on this failure path as well.
  fclose(f);
  return nullptr;
}
static t_idcommon* id_vtable_loadF(t_cctx* cctx, FILE* f, const char* filename) {
  zlk_runerror(cctx, 330, filename);
  fclose(f);
  return nullptr;
}

// Every column with its default cell.
#define ZLK_ID_COLUMNS(X)                                  \
  X(mul, id_vtable_default_mul)                            \
  X(matrixmul, id_vtable_default_2opcctx<573>)             \
  X(dotmul, id_vtable_default_2opcctx<553>)                \
  X(extmul, id_vtable_default_2opcctx<554>)                \
  X(liemul, id_vtable_default_2opcctx<557>)                \
  X(gcd, id_vtable_default_2opcctx<662>)                   \
  X(gcdext, id_vtable_default_gcdext)                      \
  X(multrmon, id_vtable_default_mul)                       \
  X(add, id_vtable_default_add)                            \
  X(div, id_vtable_default_div)                            \
  X(sub, id_vtable_default_sub)                            \
  X(pow, id_vtable_default_pow)                            \
  X(mod, id_vtable_default_mod)                            \
  X(modp, id_vtable_default_mod)                           \
  X(atan2, id_vtable_default_atan2)                        \
  X(cmpeq_bool, id_vtable_default_cmp_default<false>)      \
  X(cmpne_bool, id_vtable_default_cmp_default<true>)       \
  X(cmpgt_bool, id_vtable_default_cmp)                     \
  X(cmpge_bool, id_vtable_default_cmp)                     \
  X(cmplt_bool, id_vtable_default_cmp)                     \
  X(cmple_bool, id_vtable_default_cmp)                     \
  X(cmpand_bool, id_vtable_default_cmp)                    \
  X(cmpor_bool, id_vtable_default_cmp)                     \
  X(cmpeq, id_vtable_default_cmp_vecnum)                   \
  X(cmpne, id_vtable_default_cmp_vecnum)                   \
  X(cmpgt, id_vtable_default_cmp_vecnum)                   \
  X(cmpge, id_vtable_default_cmp_vecnum)                   \
  X(cmplt, id_vtable_default_cmp_vecnum)                   \
  X(cmple, id_vtable_default_cmp_vecnum)                   \
  X(cmpand, id_vtable_default_cmp_vecnum)                  \
  X(cmpor, id_vtable_default_cmp_vecnum)                   \
  X(cmpcondternaire, id_vtable_default_cmpcondternaire)    \
  X(div_euclid, id_vtable_default_div_euclid)              \
  X(crochet_poisson, id_vtable_crochet_poisson)            \
  X(subst, id_vtable_default_subst)                        \
  X(substpow, id_vtable_default_substpow)                  \
  X(convert, id_vtable_default_convert)                    \
  X(resultant, id_vtable_default_resultant)

// ---- table storage ----

static void* id_vtable_alloc(long long count, size_t elt) {
  // Dividing the limit avoids the overflow that multiplying first could cause. A negative count is
  // how a flag number wrapped past 32767 arrives here. A zero size asks for one byte, so that the
  // request is never empty.
  if (count < 0 || (unsigned long long)count > std::numeric_limits<size_t>::max() / elt)
    zlk_fatalerror(375, -1LL);
  size_t bytes = (size_t)count * elt;
  void* p = zlk_malloc(bytes ? bytes : 1, "SYSCHECKMALLOCSIZE");
  return p;
}

// A row's columns, each with room for cap flags, in one block that the first
// column begins: every cell of the row is written next, so its pages come at
// once.
static void id_vtable_allocrow(t_id_vtable& row, short cap) {
  // The column list is expanded twice: first to add up the size of one cell of each column, then
  // to cut the block into consecutive arrays. With cap 16 and 8-byte pointers, the second column
  // starts 128 bytes after the first.
  size_t cell = 0;
#define X(col, def) cell += sizeof(*row.col);
  ZLK_ID_COLUMNS(X)
#undef X
  auto* at = static_cast<char*>(id_vtable_alloc(cap, cell));
  zlk_populate(at, size_t(cap) * cell);
#define X(col, def)                                 \
  row.col = reinterpret_cast<decltype(row.col)>(at); \
  at += size_t(cap) * sizeof(*row.col);
  ZLK_ID_COLUMNS(X)
#undef X
}

// Room for cap rows and columns; rows 0 to n - 1 get their columns, the others
// get theirs as their flag is given out.
static t_id_vtable* id_vtable_allocate(short n, short cap) {
  auto* t = static_cast<t_id_vtable*>(id_vtable_alloc(cap, sizeof(t_id_vtable)));
  // Zeroing leaves rows without a flag with null columns. The count and the capacity of the whole
  // table are kept in row 0.
  memset(static_cast<void*>(t), 0, (size_t)cap * sizeof(t_id_vtable));
  for (short r = 0; r < n; ++r) id_vtable_allocrow(t[r], cap);
  t[0].count = n;
  t[0].capacity = cap;
  return t;
}

// Copies cell contents, not column pointers, so the old table can be freed afterwards. Both tables
// need columns for the first n rows; count and capacity are left to id_vtable_allocate. Cells past
// n are not copied, as no type uses them yet.
static void id_vtable_copy(t_id_vtable* dst, const t_id_vtable* src) {
  const short n = src[0].count;
  for (short r = 0; r < n; ++r) {
    dst[r].create = src[r].create;
    memcpy(dst[r].createdim, src[r].createdim, sizeof(dst[r].createdim));
    memcpy(dst[r].createsetfromdim, src[r].createsetfromdim, sizeof(dst[r].createsetfromdim));
    dst[r].addtype = src[r].addtype;
    dst[r].load = src[r].load;
    dst[r].loadF = src[r].loadF;
    dst[r].delete_elt = src[r].delete_elt;
    dst[r].reset_elt = src[r].reset_elt;
#define X(col, def) memcpy(dst[r].col, src[r].col, (size_t)n * sizeof(*dst[r].col));
    ZLK_ID_COLUMNS(X)
#undef X
    dst[r].stat_heading = src[r].stat_heading;
    dst[r].stat_catalogue = src[r].stat_catalogue;
    dst[r].type_name = src[r].type_name;
  }
}

// Just the first column's pointer came from the allocator; the others point inside the same block
// and must not be freed. All are nulled, so a second call on the row frees nothing.
static void id_vtable_free(t_id_vtable* t, int r) {
  // the block of the row's columns begins with the first of them
  void* block = nullptr;
#define X(col, def)                 \
  if (!block) block = t[r].col;     \
  t[r].col = nullptr;
  ZLK_ID_COLUMNS(X)
#undef X
  free(block);
}

void id_vtable_free(t_id_vtable* t) {
  for (int r = 0; r < t[0].count; ++r) id_vtable_free(t, r);
  free(t);
}

// Sets one pair of types to its default in every column. The row must have its columns and col
// must be below the capacity.
void id_vtable_default_addtype2(short row, short col) {
  t_id_vtable& t = g_zlk_id_vtable[row];
#define X(c, def) t.c[col] = def;
  ZLK_ID_COLUMNS(X)
#undef X
}

// The callback a row holds when its class installed none. The new type's row
// and column already hold their defaults, so it writes nothing: it must not
// undo the cells that container and string rows set for the newcomer.
static void id_vtable_addtype_none(short, short) {}

// Fills both the row and the column of f, so that f has a default on either side of every existing
// type. The count must already include f, or the cell pairing f with itself would be missed.
void id_vtable_default_addtype(short, short f) {
  const short n = g_zlk_id_vtable[0].count;
  for (short i = 0; i < n; ++i) {
    id_vtable_default_addtype2(f, i);
    id_vtable_default_addtype2(i, f);
  }
  t_id_vtable& row = g_zlk_id_vtable[f];
  for (int m = 0; m < ZLK_NBMODENUM; ++m) {
    row.createdim[m] = id_vtable_default_createdim;
    row.createsetfromdim[m] = id_vtable_default_createsetfromdim;
  }
  row.create = id_vtable_default_create;
  row.addtype = id_vtable_addtype_none;
  row.load = id_vtable_load;
  row.loadF = id_vtable_loadF;
}

// ---- public operations ----

void id_vtable_init() {
  // Must come before any registration, since those functions index the table without testing it.
  // Each of the 16 rounds fills one row and one column, which together cover every pair.
  g_zlk_id_vtable = id_vtable_allocate(16, ZLK_ID_STARTCAPACITY);
  for (short r = 0; r < 16; ++r) id_vtable_default_addtype(r, r);
}

// Gives out the next flag and leaves its row ready for the class to install its own functions. The
// table may move here, which invalidates pointers to it and to its rows.
int zlk_id_getnewtypeflag() {
  const short n = g_zlk_id_vtable[0].count;
  const short n1 = (short)(n + 1);  // wraps negative past 32767: fatal in the allocation
  if (n1 <= 0 || n1 > g_zlk_id_vtable[0].capacity) {
    // Room for half as many flags again: a start-up registers its types one
    // by one, and each move copies every cell.
    const short cap = n1 <= 0 ? n1 : (short)std::min<int>(INT16_MAX, n + std::max<int>(1, n / 2));
    t_id_vtable* t = id_vtable_allocate(n, cap);
    id_vtable_copy(t, g_zlk_id_vtable);
    id_vtable_free(g_zlk_id_vtable);
    g_zlk_id_vtable = t;
  }
  // Taken after the possible move, as an earlier reference would point into the freed table.
  t_id_vtable& row = g_zlk_id_vtable[n];
  memset(static_cast<void*>(&row), 0, sizeof row);
  id_vtable_allocrow(row, g_zlk_id_vtable[0].capacity);
  // Raised before the defaults are written, because id_vtable_default_addtype runs up to this
  // count.
  g_zlk_id_vtable[0].count = n1;
  id_vtable_default_addtype(n, n);
  id_vtable_default_addtype2(n, n);
  // The older types get to fill their cells for the newcomer last, after the defaults, which would
  // otherwise overwrite them. The new row is not called for itself.
  for (short i = 0; i < n; ++i) g_zlk_id_vtable[i].addtype(i, n);
  return n;
}

void zlk_id_register_create(short flag, t_id_fcreate f, int stat_heading, int stat_catalogue) {
  // The flag is not checked: it must have been given out already, and later than that, since
  // giving it out resets the row to its defaults.
  g_zlk_id_vtable[flag].create = f;
  g_zlk_id_vtable[flag].stat_heading = stat_heading;
  g_zlk_id_vtable[flag].stat_catalogue = stat_catalogue;
}

void zlk_id_register_createdim(short flag, t_eModeNum mode, t_id_fcreatedim f) {
  g_zlk_id_vtable[flag].createdim[mode] = f;
}

void zlk_id_register_createsetfromdim(short flag, t_eModeNum mode, t_id_fcreatesetfromdim f) {
  g_zlk_id_vtable[flag].createsetfromdim[mode] = f;
}

t_id_vtable* zlk_id_getvtable() { return g_zlk_id_vtable; }

// Must run once the kernel's types are registered and before any reset: the saved count starts at
// 0, and a reset to 0 would drop every row.
void zlk_id_vtable_memorize_nbflag() { s_id_vtable_kernelnbtype = g_zlk_id_vtable[0].count; }

void t_id_typeinits::run() const {
  // The check comes before the first initializer runs. They are then called in the order of their
  // positions, whatever the order in which they were registered.
  m_init.check();
  for (int p = 0; p < ZLK_IDINIT_NPOSITION; ++p) m_init.at(p)();
}

namespace {
// Written only by the start-up functions, read once by the start-up.
t_id_typeinits& typeinits() {
  // A local static is built on the first call, so registration works even from a static
  // constructor that runs before this file's own.
  static t_id_typeinits inits;
  return inits;
}
}  // namespace

void zlk_id_register_typeinit(t_id_typeinit_pos pos, void (*init)()) { typeinits().set(pos, init); }

void zlk_id_vtable_runtypeinits() { typeinits().run(); }

namespace {
// Vector kinds registered beyond the fixed flags; written only at start-up.
std::vector<short>& vecnum_flags() {
  static std::vector<short> flags;
  return flags;
}

std::vector<short>& realvecnum_flags() {
  static std::vector<short> flags;
  return flags;
}

bool is_vecnum_flag(short flag) {
  // The fixed vector flags are recognised without the list, so registering one of them adds
  // nothing, and neither does registering a flag twice.
  if (idflag_isrealvec(flag) || idflag_iscplxvec(flag)) return true;
  return std::find(vecnum_flags().begin(), vecnum_flags().end(), flag) != vecnum_flags().end();
}
bool is_realvecnum_flag(short flag) {
  if (idflag_isrealvec(flag)) return true;
  return std::find(realvecnum_flags().begin(), realvecnum_flags().end(), flag) != realvecnum_flags().end();
}
}  // namespace

void zlk_id_register_vecnum(short flag) {
  if (!is_vecnum_flag(flag)) vecnum_flags().push_back(flag);
}
void zlk_id_register_realvecnum(short flag) {
  // A real vector kind is a vector kind as well, so one registration answers both questions.
  zlk_id_register_vecnum(flag);
  if (!is_realvecnum_flag(flag)) realvecnum_flags().push_back(flag);
}

bool zlk_id_isvecnum(const t_idcommon* v) { return is_vecnum_flag(v->getFlag()); }
bool zlk_id_isrealvecnum(const t_idcommon* v) { return is_realvecnum_flag(v->getFlag()); }

void zlk_id_vtable_reset() {
  const short s = s_id_vtable_kernelnbtype;
  std::erase_if(vecnum_flags(), [s](short f) { return f >= s; });
  if (g_zlk_id_vtable[0].count == s) return;
  // Must precede the lowering of the count, which bounds this loop. With 40 saved and 43 present,
  // rows 40 to 42 lose their columns and the next flag is 40 again. The table keeps its capacity,
  // and old cells in the remaining rows are overwritten with defaults when the flag is given out
  // anew.
  for (int r = s; r < g_zlk_id_vtable[0].count; ++r) id_vtable_free(g_zlk_id_vtable, r);
  g_zlk_id_vtable[0].count = s;
}
