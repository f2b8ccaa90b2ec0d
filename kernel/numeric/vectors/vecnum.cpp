/*
 * Does the work the numeric vectors share whatever their element kind: block allocation with a
 * small cache, range checks, conversion to the current numeric mode, extraction, assignment and
 * exchange with an OpenMath peer. What depends on the element kind goes through virtual methods or
 * through g_zlk_vecnum_vtable, indexed by the vector's flag. A script's range first passes
 * Vsupport_extract, which fills in its missing bounds and checks it; the extraction and assignment
 * methods then act on it. Script ranges are 1-based and element access is 0-based, so the shift by
 * one is made here. Failures are raised with zlk_runerror, and the caller sees a null, false or
 * zero result.
 */
#include "numeric/vectors/vecnum.h"
#include <cassert>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <vector>
#include "numbers/modes/modes.h"
#include "numeric/vectors/vecnum_traits.h"
#include "numeric/vectors/vecnum_vtable.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/messages/messages.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "scscp/protocol/scscp_omi.h"
#include "series/values/values.h"

bool zlk_vecnum_countok(uint64_t n) {
  if (n <= ZLK_VECNUM_MAXCOUNT) return true;
  zlk_runerror(375, (long long)n);
  return false;
}

namespace {

// Large plain blocks just released, kept for the next vector of about their
// size: a fresh block's pages are cleared by the system on their first touch,
// which for a result of millions of elements costs a good part of computing
// it. At most KEEP_COUNT blocks of up to KEEP_MAX bytes each are kept. A request that none fits releases them all first, so that the kept
// blocks never add to the memory a script needs.
constexpr size_t KEEP_MIN = size_t(4) << 20;
// A larger block goes straight back to free, so the cache holds at most 4 blocks of 256 MiB, 1 GiB
// in all.
constexpr size_t KEEP_MAX = size_t(256) << 20;
constexpr int KEEP_COUNT = 4;
// bytes is the usable size malloc reports, which can be more than was asked for.
struct t_keptblock {
  void* p;
  size_t bytes;
};
// Held for every access to g_kept and g_nkept; the live entries are g_kept[0 .. g_nkept-1].
std::mutex g_keptlock;
t_keptblock g_kept[KEEP_COUNT];
int g_nkept = 0;

// A kept block of at least bytes and at most an eighth more, else none (and
// none kept any more).
void* kept_take(size_t bytes) {
  // Small requests neither search the cache nor empty it.
  if (bytes < KEEP_MIN) return nullptr;
  std::lock_guard<std::mutex> lock(g_keptlock);
  // Best fit: a request of 80 MiB accepts kept blocks of 80 to 90 MiB, and with 84 and 88 MiB both
  // kept it takes the one of 84.
  int best = -1;
  for (int k = 0; k < g_nkept; ++k)
    if (g_kept[k].bytes >= bytes && g_kept[k].bytes - bytes <= bytes / 8 &&
        (best < 0 || g_kept[k].bytes < g_kept[best].bytes))
      best = k;
  if (best >= 0) {
    void* p = g_kept[best].p;
    // The last entry moves into the freed place, so the live entries stay contiguous.
    g_kept[best] = g_kept[--g_nkept];
    return p;
  }
  // These blocks are freed before the caller goes on to its own malloc, so their memory can serve
  // the new request.
  for (int k = 0; k < g_nkept; ++k) free(g_kept[k].p);
  g_nkept = 0;
  return nullptr;
}

// Whether p was kept; the oldest kept block goes when all places are taken.
bool kept_put(void* p) {
  // p must come from malloc and not be null; zlk_vecnum_freeblock sees to both before it calls.
  const size_t bytes = malloc_usable_size(p);
  if (bytes < KEEP_MIN || bytes > KEEP_MAX) return false;
  std::lock_guard<std::mutex> lock(g_keptlock);
  if (g_nkept == KEEP_COUNT) {
    free(g_kept[0].p);
    for (int k = 1; k < KEEP_COUNT; ++k) g_kept[k - 1] = g_kept[k];
    --g_nkept;
  }
  g_kept[g_nkept++] = {p, bytes};
  return true;
}

}  // namespace

// No kept block can have SIZE_MAX bytes, so the search finds nothing and kept_take releases them
// all.
void zlk_vecnum_releasekept() { kept_take(SIZE_MAX); }

// Returns a block with undefined content: a reused one still holds the values of the vector that
// released it. A positive align counts elements, so align 4 with width 8 asks for 32-byte
// alignment; zero or less means a plain block, the only sort the cache serves. The count n is
// taken as given, and a failed aligned allocation ends in zlk_nomemory, whereas
// zlk_vecnum_tryallocblock checks the count and answers null.
void* zlk_vecnum_allocblock(uint64_t n, uint64_t width, int align) {
  const uint64_t bytes = n * width;
  void* p = nullptr;
  if (align <= 0 && (p = kept_take(bytes))) return p;
  if (align > 0) {
    if (zlk_posix_memalign(&p, (uint64_t)align * width, bytes) != 0) zlk_nomemory(bytes, "SYSCHECKPOSIXMEMALIGN");
  } else {
    p = zlk_malloc(bytes);
  }
  zlk_advise_hugepages(p, bytes);
  return p;
}
void* zlk_vecnum_tryallocblock(uint64_t n, uint64_t width, int align) {
  if (!zlk_vecnum_countok(n)) return nullptr;
  const uint64_t bytes = zlk_requestbytes(n, width);
  if (align <= 0) {
    // The comparison only matters where size_t is narrower than 64 bits: there a larger request
    // must not be cut down to a small one that a kept block seems to fit.
    if (void* p = bytes <= SIZE_MAX ? kept_take(bytes) : nullptr) return p;
    void* p = zlk_requestmalloc(n, width);
    if (p) zlk_advise_hugepages(p, bytes);
    return p;
  }
  // The plain path leaves this check to zlk_requestmalloc; the aligned one has to make it itself.
  if (!zlk_requestok(bytes)) return nullptr;
  void* p = nullptr;
  if (zlk_posix_memalign(&p, (uint64_t)align * width, bytes) != 0) {
    zlk_runnomemory(bytes, "SYSCHECKPOSIXMEMALIGN");
    return nullptr;
  }
  zlk_advise_hugepages(p, bytes);
  return p;
}
// align must be of the same sort as at allocation, positive or not. Aligned blocks have their own
// release function and must stay out of the cache, whose blocks are later handed out as plain ones
// and released with free.
void zlk_vecnum_freeblock(void* p, int align) {
  if (!p) return;
  if (align > 0)
    zlk_posix_memalign_free(p);
  else if (!kept_put(p))
    free(p);
}

// Checks that idx holds each of 1..n once: n values in range without a repeat leave none missing.
// {2, 3, 1} passes, while {2, 2, 1} is reported at k = 1.
void zlk_vecnum_checkpermutation(const unsigned* idx, uint32_t n, const char* who) {
  std::vector<bool> seen(n, false);
  for (uint32_t k = 0; k < n; ++k) {
    if (idx[k] < 1 || idx[k] > n || seen[idx[k] - 1]) zlk_iceerror(1010, who, (int)k);
    seen[idx[k] - 1] = true;
  }
}

namespace {

// The record of the current numeric mode for this vector: the real one for the
// real kinds with a mode, the complex one for every other kind. Double
// intervals convert to no mode: they are read as they are.
int16_t mode_record(t_cctx* cctx, short flag) {
  if (flag == t_intdbltype::flag) return flag;
  return idflag_isrealvec(flag) ? modenum_gettabnumreel(cctx) : modenum_gettabnumcompl(cctx);
}

// A base operation a kind does not override: the machine kinds override them
// all, a kind still without its class answers error 516 naming the operation.
void vec_unbuilt(const t_vecnum* v, const char* op) { zlk_runerror(516, op, v->getkindword()); }

// A resolved range: missing bounds become 1 and -1 (up to the end).
tabnum_borne resolved(tabnum_borne r) {
  // INT32_MIN marks a bound that was not given: a missing first with last 5 becomes 1 to 5, first
  // 3 with a missing last becomes 3 to -1.
  if (r.first == INT32_MIN) r.first = 1;
  if (r.last == INT32_MIN) r.last = -1;
  return r;
}

}  // namespace

// Returns 1 for a usable range, else raises an error and returns 0. With 10 elements, {3, -1} and
// {10, 10} pass, {0, 5} gives error 154, {4, 12} gives 155 and {6, 3} gives 156; an empty vector
// refuses every range with 153. The step is not looked at, so callers that use it must test it
// themselves.
int zlk_vecnum_check_borne(const t_vecnum* v, tabnum_borne r) {
  const int64_t n = v->getSize();
  if (n == 0) {
    zlk_runerror(153);
    return 0;
  }
  if (r.first < 1 || r.first > n) {
    zlk_runerror(154, r.first);
    return 0;
  }
  if (r.last != -1 && r.last > n) {
    zlk_runerror(155, r.last);
    return 0;
  }
  if (r.last != -1 && r.first > r.last) {
    zlk_runerror(156, r.first, r.last);
    return 0;
  }
  return 1;
}

// The full range with step 1 returns v itself with isnew 0, so the caller must not delete the
// result as if it were a copy. Any other valid range gives a separate vector from Vextract_borne,
// and v is not released here in either case.
t_vecnum* zlk_vecnum_extract_borne_delete(t_vecnum* v, tabnum_borne r, int& isnew) {
  isnew = 0;
  if (r.first == 1 && r.last == -1 && r.step == 1) return v;
  if (r.step <= 0) {
    zlk_runerror(390, r.step);
    return nullptr;
  }
  if (v->getSize() == 0) {
    zlk_runerror(153);
    return nullptr;
  }
  // A last of -1 becomes the size and one past the end is cut back to it: with 10 elements, 12
  // becomes 10.
  if (r.last == -1 || (uint32_t)r.last > v->getSize()) r.last = (int32_t)v->getSize();
  isnew = 1;
  return v->Vextract_borne(r);
}

// ---- values in the current numeric mode ----

t_idcommon* t_vecnum::Vgetandcopyvalue(t_cctx* cctx) const {
  const int16_t rec = mode_record(cctx, getFlag());
  // The outer index is the kind to convert to, the inner one the kind converted from.
  return g_zlk_vecnum_vtable[rec].modenum_convertcopy[getFlag()](this);
}

// When the kind already matches the mode, the vector itself is returned and tag takes the const
// type, which is how the caller tells a borrowed object from a converted copy. Double intervals
// take this way in every mode.
t_idcommon* t_vecnum::Vgetvalue(t_cctx* cctx, absrun_enum& tag) {
  if (mode_record(cctx, getFlag()) != getFlag()) {
    tag = Vgettypeenum();
    return Vgetandcopyvalue(cctx);
  }
  tag = Vgetconsttypeenum();
  return this;
}

t_idcommon* t_vecnum::Vupdatevalue(t_cctx* cctx, bool) {
  const int16_t rec = mode_record(cctx, getFlag());
  return g_zlk_vecnum_vtable[rec].modenum_convert[getFlag()](this);
}

// ---- queries ----

int t_vecnum::Vsize(int dim, int) const {
  if (dim == 0) return (int)m_size;
  zlk_runerror(22);
  return (int)ZLK_VECNUM_MAXCOUNT;
}
int t_vecnum::Vinf(int dim) const {
  if (dim == 1) return 1;
  zlk_runerror(539, 1);
  return (int)ZLK_VECNUM_MAXCOUNT;
}
int t_vecnum::Vsup(int dim) const {
  // For an empty vector this is 0, below the 1 of Vinf, so a loop from one to the other does not
  // run.
  if (dim == 1) return (int)m_size;
  zlk_runerror(539, 1);
  return (int)ZLK_VECNUM_MAXCOUNT;
}

// Sum as a constant of the current mode: bit 1 compensated, bit 2 by
// increasing magnitude first (on a copy unless the vector is handed over).
t_idcommon* t_vecnum::Vsum(t_cctx* cctx, esum_method method, bool temporary) {
  // work is the vector summed and owned says whether it is deleted at the end. With temporary set
  // that is this object itself, so the caller must not touch it after the call.
  t_vecnum* work = this;
  bool owned = temporary;
  if (method & esum_sort) {
    // The order comes from a separate vector of magnitudes, so the signs survive: {3, -1, 2} has
    // magnitudes {3, 1, 2}, hence the order 2, 3, 1 and the sum -1 + 2 + 3. Adding the small terms
    // first loses fewer of their digits to rounding.
    t_idcommon* mags = Vabs(cctx, 0);
    if (!temporary) work = static_cast<t_vecnum*>(Vcopy());
    if (work && mags) {
      // Room for at least one index, so that an empty vector does not ask for zero bytes.
      auto* idx = static_cast<unsigned*>(zlk_malloc((m_size ? m_size : 1) * sizeof(unsigned), "SYSCHECKMALLOCSIZE"));
      // If the index sort fails, work keeps its order and is still summed.
      if (static_cast<t_vecnum*>(mags)->Vqsort_index(idx)) work->Vsort(idx);
      free(idx);
    }
    if (mags) mags->Vdelete();
    // By now work is either the copy or the vector handed over; both must be deleted here.
    owned = true;
  }
  coef s;
  const t_vecnum_vtable& rec = g_zlk_vecnum_vtable[work->getFlag()];
  s = (method & esum_kahan) ? rec.sum_kahan(work) : rec.sum_normal(work);
  t_idcommon* r = nullptr;
  // An error gives a null result but still runs on to the deletion below. The sum itself is made
  // in the vector's own kind and converted to the mode only afterwards.
  if (!zlk_errorflag()) {
    modenum_convert(cctx, &s);
    r = new t_constante(nullptr, s);
  }
  if (owned) work->Vdelete();
  return r;
}

void t_vecnum::Vresize(unsigned long long n) { Vreset(n, 1, 0, true); }

void t_vecnum::Vafftab_std(t_cctx* cctx, FILE* f) const {
  for (uint32_t i = 0; i < m_size; ++i) {
    fputs("[", f);
    Vwritefile_line_sep(cctx, f, i);
    fputs(" ]\n", f);
  }
}

int t_vecnum::Vexport_texfile(t_cctx* cctx, FILE* f) const {
  t_parallelcctx local(cctx);
  // The display style is set on the local context, which is also the one passed on.
  local.get().setAffdist(eaffdist_factorized);
  return Vexport_texfile_fact(&local.get(), f);
}

void t_vecnum::Vafftab_tex(t_cctx* cctx, FILE* f) const {
  // the display's stream is checked by its caller
  fputs("$$\\left(\n", f);
  Vexport_texfile(cctx, f);
  fputs("\\right)$$\n", f);
}

// One element with the next format of the list (two for a complex element);
// an exhausted list is error 545 and nothing is written.
int t_vecnum::Vwritefmtfile_line(FILE* f, filenum_write_format*& fmt, unsigned long long line) const {
  // fmt is a reference into the caller's list and moves on with each format used, also when error
  // 545 follows. With three formats and complex elements, the first call uses two; the second
  // takes the third, finds no partner and fails.
  const char* first = fmt ? fmt->str : nullptr;
  if (fmt) fmt = fmt->next;
  const char* second = nullptr;
  if (first && Vvecnumiscplx()) {
    second = fmt ? fmt->str : nullptr;
    if (fmt) fmt = fmt->next;
  }
  if (!first || (Vvecnumiscplx() && !second)) {
    zlk_runerror(545);
    return 0;
  }
  return Vwritefmtfile_line_vecnum(f, first, second, line);
}

int t_vecnum::Vdisplay_resume_accessor(t_cctx* cctx, FILE* f, const char* printedname, const t_accessor* acc,
                                       int ndim) const {
  if (ndim == 0) return t_idcommon::Vdisplay_resume_accessor(cctx, f, printedname, acc, ndim);
  if (acc->getkind() == t_accessor::k_borne) {
    const tabnum_borne r = acc->getBorne();
    if (r.flag == 0) {
      fprintf(f, "%s = ", printedname);
      // A flag of 0 prints the single element at r.first, so position 5 reads element 4. For other
      // ranges nothing is printed here and only the step is checked.
      Vwritefile_line_sep(cctx, f, (uint64_t)(r.first - 1));
      fputs("\n", f);
    } else if (r.step <= 0) {
      // as the extraction of the same range says
      zlk_runerror(390, r.step);
      return 0;
    }
    return 1;
  }
  // An index vector prints nothing here, and 1 tells the caller that this is no failure.
  if (acc->getkind() == t_accessor::k_vnum) return 1;
  // the interpreter reaches a vector only with a range or an index vector
  zlk_runerror(cctx, 473, "t_vecnum::Vdisplay_resume_accessor");
  return 0;
}

// ---- extraction (1-based script indices) ----

t_idcommon* t_vecnum::Vextract_singlevalue(t_cctx* cctx, int index, bool& isnew) {
  isnew = true;
  // A single position is checked as a range of length one, so it gives the same errors: index 0
  // raises 154.
  if (!zlk_vecnum_check_borne(this, tabnum_borne{index, index, 1, 0})) return nullptr;
  coef c = zlk_vecnum_data2coef(this, (uint64_t)(index - 1));
  if (zlk_errorflag()) return nullptr;
  modenum_convert(cctx, &c);
  return new t_constante(nullptr, c);
}

t_idcommon* t_vecnum::Vextract_multiplevalues(t_cctx* cctx, tabnum_borne range, bool& isnew) {
  isnew = true;
  const tabnum_borne r = resolved(range);
  if (!zlk_vecnum_check_borne(this, r)) return nullptr;
  int fresh = 0;
  t_vecnum* v = zlk_vecnum_extract_borne_delete(this, r, fresh);
  // False when the range covered the whole vector, since v is then this object.
  isnew = fresh != 0;
  if (!v) return nullptr;
  const short f = v->getFlag();
  const bool real = idflag_isrealvec(f), cplx = idflag_iscplxvec(f);
  // A kind that is neither real nor complex keeps its own flag and so leaves unconverted just
  // below.
  const int16_t rec = real ? modenum_gettabnumreel(cctx) : cplx ? modenum_gettabnumcompl(cctx) : f;
  if (rec == f) return v;
  // Only a fresh extract may go to modenum_convert; when v is this object the script still holds
  // it, so a converted copy is made.
  t_idcommon* c = fresh ? g_zlk_vecnum_vtable[rec].modenum_convert[f](v)
                        : g_zlk_vecnum_vtable[rec].modenum_convertcopy[f](v);
  isnew = true;
  return c;
}

t_idcommon* t_vecnum::Vextract(t_cctx*, const t_idcommon* index, bool& isnew) {
  isnew = true;
  // The cast relies on Vsupport_extract having refused, with error 131, an index that is not a
  // vector of numbers.
  return Vextract_indices(static_cast<const t_vecnum*>(index));
}

t_idcommon* t_vecnum::Vextract_multipledim(t_cctx*, list_tabnum_borne*, bool& isnew) {
  zlk_runerror(593, getkindword());
  isnew = false;
  return nullptr;
}

bool t_vecnum::Vsupport_extract(t_cctx* cctx, t_accessor* acc, int n) const {
  if (n == 1 && acc->getkind() == t_accessor::k_borne) {
    // The range is changed through the pointer, so the accessor itself keeps the filled-in bounds
    // for the extraction or assignment that follows.
    tabnum_borne* r = acc->getBorne();
    *r = resolved(*r);
    return zlk_vecnum_check_borne(this, *r) != 0;
  }
  if (n == 1 && acc->getkind() == t_accessor::k_vnum) {
    const t_idcommon* idx = acc->getVnumIndice();
    // an index that is not a vector of numbers holds no positions
    if (!zlk_id_isvecnum(idx)) {
      zlk_runerror(131);
      return false;
    }
    // Each position is checked against the size of this vector, not of the index vector.
    return static_cast<const t_vecnum*>(idx)->Vcheck_indices(m_size);
  }
  return t_idcommon::Vsupport_extract(cctx, acc, n);
}

// ---- assignment into a range ----

bool t_vecnum::Vassign(t_cctx*, t_accessor* acc, int, t_idcommon* value, bool valuetemporary) {
  // The cast picks the const getBorne, which gives a range instead of a pointer; the end filled in
  // below therefore stays local to this call.
  tabnum_borne r = resolved(static_cast<const t_accessor*>(acc)->getBorne());
  if (r.last == -1) r.last = (int32_t)m_size;
  bool ok = false;
  if (r.first <= 0) {
    zlk_runerror(125);
  } else if (r.step <= 0) {
    zlk_runerror(126, r.step);
  } else {
    // The number of positions written: 2 to 9 by 3 gives (9 - 2 + 3) / 3 = 3, that is 2, 5 and 8.
    // The 64-bit arithmetic keeps a large last plus step from overflowing.
    ok = zlk_vecnum_valuefits(this, value, ((int64_t)r.last - r.first + r.step) / r.step, 130);
  }
  if (ok) {
    // the interpreter checked the target range through Vsupport_extract
    assert(r.first >= 1 && (uint32_t)r.last <= m_size);
    // A constant is written to every position of the range, a vector element by element.
    if (value->getFlag() == IDF_CONSTANTE)
      zlk_vecnum_affect_coef_borne(this, static_cast<t_constante*>(value)->getcoef(), r);
    else
      g_zlk_vecnum_vtable[getFlag()].affect_vecnum_borne[value->getFlag()](this, static_cast<t_vecnum*>(value), r);
    // The writers' results are not looked at, so the error flag is what shows a failure.
    ok = !zlk_errorflag();
  }
  // A temporary value is deleted on refusal as well, so the caller must not use it afterwards.
  if (valuetemporary && value) value->Vdelete();
  return ok;
}

// n is the number of positions to fill. A vector must have exactly n elements, else the caller's
// own sizeerr is raised, while a constant fits any n. Complex values never go into a real target:
// error 129 for a vector, tested before its size, and 127 for a constant.
bool zlk_vecnum_valuefits(const t_vecnum* target, const t_idcommon* value, int64_t n, int sizeerr) {
  const bool realtarget = idflag_isrealvec(target->getFlag());
  if (zlk_id_isvecnum(value)) {
    if (idflag_iscplxvec(value->getFlag()) && realtarget)
      zlk_runerror(129);
    else if ((int64_t)static_cast<const t_vecnum*>(value)->getSize() != n)
      zlk_runerror(sizeerr);
    else
      return true;
  } else if (value->getFlag() == IDF_CONSTANTE) {
    if (realtarget && static_cast<const t_constante*>(value)->iscplx())
      zlk_runerror(127);
    else
      return true;
  } else {
    zlk_runerror(131);
  }
  return false;
}

// ---- the vector operations a kind may lack ----

void t_vecnum::VcopyFrom(uint64_t, const t_vecnum*, uint64_t, uint64_t) { vec_unbuilt(this, "VcopyFrom"); }
void t_vecnum::Vset(uint64_t, int) { vec_unbuilt(this, "Vset"); }
void t_vecnum::Vset0() { vec_unbuilt(this, "Vset0"); }
bool t_vecnum::Viszero(uint64_t) const {
  vec_unbuilt(this, "Viszero");
  return false;
}
int t_vecnum::VgeteBHType() const {
  vec_unbuilt(this, "VgeteBHType");
  return 0;
}
bool t_vecnum::Vreset(uint64_t, int, int, bool) {
  vec_unbuilt(this, "Vreset");
  return false;
}
bool t_vecnum::Vvecnumiscplx() const {
  vec_unbuilt(this, "Vvecnumiscplx");
  return false;
}
int t_vecnum::Vwritefile_line_sep(t_cctx*, FILE*, uint64_t) const {
  vec_unbuilt(this, "Vwritefile_line_sep");
  return 0;
}
int t_vecnum::Vwritefmtfile_line_vecnum(FILE*, const char*, const char*, uint64_t) const {
  zlk_runerror(209);
  return 0;
}
t_vecnum* t_vecnum::Vextract_borne(tabnum_borne) const {
  vec_unbuilt(this, "Vextract_borne");
  return nullptr;
}
t_vecnum* t_vecnum::Vcreate() const {
  vec_unbuilt(this, "Vcreate");
  return nullptr;
}

// What scripts reach on a kind that lacks it: error 209.
int t_vecnum::Vexport_texfile_fact(t_cctx*, FILE*) const {
  zlk_runerror(209);
  return 0;
}
t_idcommon* t_vecnum::Vvnum2dim1() const {
  zlk_runerror(209);
  return nullptr;
}
t_vecnum* t_vecnum::Vhisto(const t_vecnum*) const {
  zlk_runerror(209);
  return nullptr;
}
int t_vecnum::Vimin() const {
  zlk_runerror(209);
  return 0;
}
int t_vecnum::Vimax() const {
  zlk_runerror(209);
  return 0;
}
bool t_vecnum::Vqsort_index(unsigned*) const {
  zlk_runerror(209);
  return false;
}
void t_vecnum::Vsort(const unsigned*) { zlk_runerror(209); }
// The temporary flags are passed on to zlk_id_drop although the operation is refused, so an
// override must deal with handed-over operands on its error paths too.
t_vecnum* t_vecnum::Vcmpand(bool thistemporary, t_vecnum* other, bool othertemporary) {
  zlk_runerror(209);
  zlk_id_drop(this, thistemporary, other, othertemporary);
  return nullptr;
}
// The call is virtual: a kind that overrides Vcmpand must override Vcmpor too, or its "or" would
// run its "and".
t_vecnum* t_vecnum::Vcmpor(bool thistemporary, t_vecnum* other, bool othertemporary) {
  return Vcmpand(thistemporary, other, othertemporary);
}
bool t_vecnum::Vcmpeq2bool(const t_vecnum*) const {
  zlk_runerror(209);
  return false;
}
bool t_vecnum::Vcmpne2bool(const t_vecnum*) const {
  zlk_runerror(209);
  return false;
}
t_vecnum* t_vecnum::Vextract_indices(const t_vecnum*) const {
  zlk_runerror(209);
  return nullptr;
}
bool t_vecnum::Vcheck_indices(unsigned) const {
  zlk_runerror(209);
  return false;
}
bool t_vecnum::Vcheck_indices(const tabnum_borne&) const {
  zlk_runerror(209);
  return false;
}
// Unlike its neighbours this raises no error and leaves the index unset, so the caller must look
// at the result.
bool t_vecnum::Vgetindex(uint64_t, int64_t&) const { return false; }
// Transforms are asked only of the complex kinds, which have them.
void t_vecnum::Vfft(uint64_t) { zlk_iceerror(1090, "t_vecnum::Vfft", (int)getFlag()); }
void t_vecnum::Vifft(uint64_t) { zlk_iceerror(1090, "t_vecnum::Vifft", (int)getFlag()); }
void t_vecnum::Vfftn(int, const int*) { zlk_iceerror(1090, "t_vecnum::Vfftn", (int)getFlag()); }
void t_vecnum::Vifftn(int, const int*) { zlk_iceerror(1090, "t_vecnum::Vifftn", (int)getFlag()); }

// NAME ends both the method name and the text in error 516, and T is the element type of the
// caller's buffer.
#define ZLK_VECNUM_COPY_STUB(NAME, T)                                                                      \
  void t_vecnum::Vcopyto_##NAME(T*, unsigned long long) const { vec_unbuilt(this, "Vcopyto_" #NAME); }     \
  void t_vecnum::Vcopyfrom_##NAME(const T*, unsigned long long) { vec_unbuilt(this, "Vcopyfrom_" #NAME); }
// Adds the single-element copy to the pair above; the two float128 forms are declared without it.
#define ZLK_VECNUM_COPYSINGLE_STUB(NAME, T)                             \
  ZLK_VECNUM_COPY_STUB(NAME, T)                                         \
  void t_vecnum::Vcopytosingle_##NAME(T*, unsigned long long) const { \
    vec_unbuilt(this, "Vcopytosingle_" #NAME);                          \
  }
ZLK_VECNUM_CREAL_TYPES(ZLK_VECNUM_COPYSINGLE_STUB)
ZLK_VECNUM_COPYSINGLE_STUB(doubleComplex, complexe)
ZLK_VECNUM_COPY_STUB(float128, double)
ZLK_VECNUM_COPY_STUB(float128Complex, zquad)
#undef ZLK_VECNUM_COPYSINGLE_STUB
#undef ZLK_VECNUM_COPY_STUB
#define ZLK_VECNUM_COPYCOL_STUB(NAME, T)                                       \
  int t_vecnum::Vcopytosinglecol_##NAME(T*, unsigned long long, int) const { \
    vec_unbuilt(this, "Vcopytosinglecol_" #NAME);                              \
    return 0;                                                                  \
  }
ZLK_VECNUM_CREAL_TYPES(ZLK_VECNUM_COPYCOL_STUB)
#undef ZLK_VECNUM_COPYCOL_STUB

// ---- entries over any kind ----

int zlk_vecnum_indexmin(const t_vecnum* v) { return v->Vimin(); }
int zlk_vecnum_indexmax(const t_vecnum* v) { return v->Vimax(); }
coef zlk_vecnum_prod(const t_vecnum* v) { return g_zlk_vecnum_vtable[v->getFlag()].prod(v); }

// ---------------------------------------------------------------- values for a peer

namespace {
// The export writes this pair of names and the import compares against it, so both ends of a
// connection must agree on them.
constexpr const char* kValuesCD = "zelk_kernel";
constexpr const char* kValuesSymbol = "vector";

// The machine kinds and whether they are complex.
bool values_kind(int flag, bool& complex) {
  complex = flag == IDF_VECZDBL || flag == IDF_VECZQUAD;
  return flag == IDF_VECDBL || flag == IDF_VECQUAD || complex;
}
// A missing node matches no name, so a message that ends early is refused by the same tests as a
// wrong one.
bool values_is(const SCSCP_omnode_t* n, const char* name) {
  const char* m = n ? SCSCP_omnode_getname(n) : nullptr;
  return m && strcmp(m, name) == 0;
}
}  // namespace

// Writes one OMA node holding the symbol, the count n as an integer, then every part as a float.
// The count is of elements, not parts: a complex vector of 3 announces 3 and sends 6 floats.
int vecnum_export_openmath_values(t_cctx* cctx, SCSCP_stFileclient** stream, const t_vecnum* v) {
  bool complex = false;
  if (!values_kind(v->getFlag(), complex)) {
    zlk_runerror(cctx, 516, "export_openmath", v->getkindword());
    return 0;
  }
  const uint64_t n = v->getSize();
  std::vector<double> parts(complex ? 2 * n : n);
  if (n) {
    switch (v->getFlag()) {
      case IDF_VECDBL: v->Vcopyto_double(parts.data(), n); break;
      case IDF_VECQUAD: v->Vcopyto_float128(parts.data(), n); break;
      // The casts here and in the import need complexe and zquad to be laid out as two adjacent
      // doubles.
      case IDF_VECZDBL: v->Vcopyto_doubleComplex(reinterpret_cast<complexe*>(parts.data()), n); break;
      default: v->Vcopyto_float128Complex(reinterpret_cast<zquad*>(parts.data()), n); break;
    }
  }
  // The first failed write ends the export with 0 and leaves what was already written in the
  // stream.
  if (!SCSCP_io_writebeginOMA(stream, nullptr, nullptr) ||
      !SCSCP_io_writeOMS(stream, kValuesCD, kValuesSymbol, nullptr, nullptr) ||
      !SCSCP_io_writeOMIlonglong(stream, (long long)n, nullptr, nullptr))
    return 0;
  for (double x : parts)
    if (!SCSCP_io_writeOMFdouble(stream, x, nullptr, nullptr)) return 0;
  return SCSCP_io_writeendOMA(stream, nullptr);
}

t_vecnum* vecnum_import_openmath_values(t_cctx* cctx, int flag, SCSCP_stFileclient**, SCSCP_omnode_t*& cursor) {
  // Every malformed message gives this same error and a null result.
  auto refuse = [&] {
    zlk_runerror(cctx, 516, "import_openmath", zlk_kindword("VNUM"));
    return nullptr;
  };
  bool complex = false;
  if (!values_kind(flag, complex) || !zlk_id_vtable_cancreate(flag) || !values_is(cursor, "OMA")) return refuse();
  SCSCP_omnode_t* in = SCSCP_xmlnode_getchild(cursor);
  // The cursor moves past the whole OMA before its content is read, so a later refusal leaves it
  // on the next node; a refusal above leaves it where it was.
  cursor = SCSCP_xmlnode_getnext(cursor);
  const char* cd = nullptr;
  const char* symbol = nullptr;
  const char* digits = nullptr;
  // Reading the symbol also moves in to the following node, which is why the last test already
  // looks for the count.
  if (!values_is(in, "OMS") || !SCSCP_xmlnode_readOMS(&in, &cd, &symbol) || !cd || !symbol ||
      strcmp(cd, kValuesCD) != 0 || strcmp(symbol, kValuesSymbol) != 0 || !values_is(in, "OMI"))
    return refuse();
  // the count in either encoding: a 32-bit node or its digits
  SCSCP_omnode_t* at = in;
  uint64_t n = 0;
  int small = 0;
  if (SCSCP_xmlnode_readOMIstr(&in, &digits) && digits) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long u = strtoull(digits, &end, 10);
    // errno catches a count too large for 64 bits and *end trailing characters, as in 12x. The
    // sign needs its own test because strtoull accepts -1 and wraps it to the largest value.
    if (errno || !end || *end || digits[0] == '-') return refuse();
    n = u;
  } else {
    in = at;
    // The attempt to read digits may have moved in, so it was first set back to the count node.
    if (!SCSCP_xmlnode_readOMIint(&in, &small) || small < 0) return refuse();
    n = uint64_t(small);
  }
  // every part is one node: a count the message cannot hold is refused
  // before anything is allocated
  if (n > ZLK_VECNUM_MAXCOUNT) return refuse();
  const uint64_t count = complex ? 2 * n : n;
  // Grows only as parts arrive: a message that announces 1000 reals but holds 2 is refused at k =
  // 2, without room for 1000 having been taken.
  std::vector<double> parts;
  for (uint64_t k = 0; k < count; ++k) {
    double x = 0;
    if (!values_is(in, "OMF") || !SCSCP_xmlnode_readOMFdouble(&in, &x)) return refuse();
    parts.push_back(x);
  }
  // Nodes left over after the last part mean that count and content disagree.
  if (in) return refuse();
  t_idcommon* o = g_zlk_id_vtable[flag].create(nullptr, short(flag));
  auto* v = static_cast<t_vecnum*>(o);
  if (!v) return refuse();
  // The new vector has to get its size before the copy below fills it. If that fails it is
  // deleted, and no further error is added here.
  if (!v->Vreset(n, 0, 0, true)) {
    v->Vdelete();
    return nullptr;
  }
  if (n) {
    // values_kind let only four kinds through, so default stands for IDF_VECZQUAD.
    switch (flag) {
      case IDF_VECDBL: v->Vcopyfrom_double(parts.data(), n); break;
      case IDF_VECQUAD: v->Vcopyfrom_float128(parts.data(), n); break;
      case IDF_VECZDBL: v->Vcopyfrom_doubleComplex(reinterpret_cast<const complexe*>(parts.data()), n); break;
      default: v->Vcopyfrom_float128Complex(reinterpret_cast<const zquad*>(parts.data()), n); break;
    }
  }
  return v;
}
