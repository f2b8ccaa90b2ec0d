// Binary coefficient records: a stored cell of 32 bytes, then its payload.
// The reader trusts nothing it reads: every kind byte, variable index, link
// word and degree is checked before it is used, and a failed read frees what
// was built and leaves the zero kind behind.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "output/serfile.h"
#include "coef/hcoef.h"
#include "runtime/hooks/hooks.h"
#include "runtime/system/system.h"
#include "runtime/objects/objects.h"
#include "series/recpoly/recpoly.h"
#include "series/fractions/fractions.h"
#include <vector>
#include <algorithm>
#include "coef/coefnum_shared.h"
#include "numbers/modes/modes.h"
#include "runtime/files/files.h"
#include "numbers/mp/mp.h"

namespace {

t_serfile_blocks s_blocks = {};
ZLK_HOOKSLOT("serfile_setblocks", s_blocks.save);
t_serfile_blocks s_fourier = {};
ZLK_HOOKSLOT("serfile_setfourier", s_fourier.save);

// A series nests one level per variable, and no context holds more variables
// than the stacks are sized for: deeper files are refused before the reader's
// own recursion could exhaust the stack.
constexpr int MAXDEPTH = ZLK_MAXVARIABLES;


int64_t stored_word(const coef& c, int offset) {
  int64_t w;
  memcpy(&w, c.data + offset, 8);
  return w;
}

// The image written for a cell: its variable reference numbered, pointer words
// reduced to the zero / non-zero they stand for or cleared (the number kinds
// kept in a heap cell clear theirs in their chgcoef), padding cleared.
coef cell_image(const coef& c) {
  coef r = c;
  if (c.flag == BH_ZERO) {
    memset(r.data, 0, sizeof r.data);  // zero is the kind byte alone: the rest is what the cell held before
  } else if (c.flag == BH_POLY) {
    const int64_t link = coef2poly(c).getrootterm() ? 1 : 0;
    memcpy(r.data + 8, &link, 8);
  } else if (c.flag == BH_POLP) {
    memset(r.data + 8, 0, 8);  // the cell array: rebuilt by the reader
  } else if (c.flag == BH_HOMOG || c.flag == BH_HDAL || c.flag == BH_DIVISOR || c.flag == BH_FOURIER) {
    memset(r.data, 0, 16);  // the variables and blocks, both parts, or the box and block follow the cell
  } else if (coefkind_isnumpoly(c.flag)) {
    memset(r.data + 8, 0, 8);  // the numbers or the nodes: rebuilt by the reader
  }
  coef_kindrec(c.flag).chgcoef(&r);
  memset(r.pad, 0, sizeof r.pad);
  return r;
}

// A kind whose cell holds its whole value, or whose record reads its payload:
// a number, or a kind past the blocks, fractions and Fourier blocks.
bool readable_kind(const coef& c) {
  const int k = c.flag;
  if (k < 0) return false;  // no kind has a negative number
  const t_coef_vtable& r = coef_kindrec(k);
  if (k == BH_ZERO || k == BH_DBL || k == BH_ZDBL) return r.isrealorcplx(&c);
  if (k == BH_HOMOG || k == BH_HDAL) return s_blocks.load != nullptr;
  if (k == BH_DIVISOR) return true;
  if (k == BH_FOURIER) return s_fourier.load != nullptr;
  if (r.idflag == IDF_CONSTANTE || k > BH_FOURIER) return r.load != coefvtable_default_load;
  return false;
}

// Where records come from: a stream, or the buffered reader of a whole
// series file, which also does on its way what would otherwise walk the tree
// after the read (walk, null inside a fraction and for a stream).
struct t_streamsrc {
  FILE* f;
  t_loadcoef_walk* walk = nullptr;
  unsigned char rec[sizeof(terme)];
  bool read(void* p, size_t n) { return zlk_fread(p, n, f) == n; }
  // n bytes (at most a record's) in a row, valid until the next call
  const unsigned char* take(size_t n) { return n <= sizeof rec && read(rec, n) ? rec : nullptr; }
  long long remaining() { return zlk_file_remaining(f); }
  bool number(coef& c, int kind) { return coef_kindrec(kind).load(&c, f) != 0; }
  FILE* stream() { return f; }
};
// The term nodes of a whole read, taken from the slab a batch at a time: one
// call a batch, not one a term; those left go back when the read ends.
class t_nodebatch {
 public:
  t_nodebatch() = default;
  t_nodebatch(const t_nodebatch&) = delete;
  t_nodebatch& operator=(const t_nodebatch&) = delete;
  ~t_nodebatch() {
    if (m_next < m_count) zlk_termnode_free_chain(zlk_slabchain(m_node + m_next, (size_t)(m_count - m_next)));
  }
  terme* take() {
    if (m_next == m_count) {
      zlk_termnode_alloc_many(m_node, kBatch);
      m_next = 0, m_count = kBatch;
    }
    return static_cast<terme*>(m_node[m_next++]);
  }

 private:
  static constexpr int kBatch = 64;
  void* m_node[kBatch];
  int m_next = 0, m_count = 0;
};

struct t_bufsrc {
  t_zlk_filebuf& b;
  t_loadcoef_walk* walk;
  t_nodebatch* nodes;
  t_intmpcells* cells;
  t_ratmpcells* fractions;
  // by kind: the walk's mode leaves its numbers as they are (asked once a read)
  const bool* keeps = nullptr;
  // by kind, asked once a read: kPlain, a number whose record reads its cell
  // whatever the cell's bytes (nothing of check_cell to ask); kOrdered, a
  // number at the bottom of a series in the session's form
  const unsigned char* kinds = nullptr;
  static constexpr unsigned char kPlain = 1, kOrdered = 2;
  bool read(void* p, size_t n) { return b.read(p, n); }
  const unsigned char* take(size_t n) { return b.take(n); }
  long long remaining() { return b.remaining(); }
  // GMP integers and fractions, most numbers of an exact series, in cells
  // taken a batch at a time as the nodes are
  bool number(coef& c, int kind) {
    return kind == BH_INTMP   ? cells->load(c, b)
           : kind == BH_RATMP ? fractions->load(c, b)
                              : coef_kindrec(kind).loadbuf(&c, b) != 0;
  }
  FILE* stream() { return b.stream(); }
};

template <class S>
bool read_payload(coef& c, S& src, const t_loadcoef_vars& vars, int depth, int varindex);
template <class S>
bool read_number(coef& c, int kind, S& src);

inline terme* new_node(const t_streamsrc&) { return polynome_allocator_t::malloc(); }
inline terme* new_node(const t_bufsrc& src) { return src.nodes->take(); }
inline bool plain_number(const t_streamsrc&, int) { return false; }
inline bool plain_number(const t_bufsrc& src, int kind) {
  return src.kinds && kind >= 0 && kind < ZLK_COEF_NKIND && (src.kinds[kind] & t_bufsrc::kPlain);
}
inline bool keeps(const t_streamsrc&, int) { return false; }
inline bool keeps(const t_bufsrc& src, int kind) {
  return src.keeps && kind >= 0 && kind < ZLK_COEF_NKIND && src.keeps[kind];
}

int32_t stored_i32(const coef& c, int offset) {
  int32_t w;
  memcpy(&w, c.data + offset, 4);
  return w;
}

// A stored cell; a polynomial must be in a variable listed at minvar or later
// (its file position goes to varindex).
bool check_cell(coef& c, const t_loadcoef_vars& vars, int minvar, int& varindex) {
  if (c.flag == BH_POLP) {
    const int64_t i = stored_word(c, 0);
    const int32_t lo = stored_i32(c, 16), hi = stored_i32(c, 20);
    if (i < minvar || i >= vars.count || !vars.table || hi < lo) return false;
    varindex = (int)i;
    coef_kindrec(BH_POLP).chgcoefinv(&c, vars.table);
    return true;
  }
  // a numeric polynomial names its variable as the series polynomials do
  if (c.flag == BH_POLY || coefkind_isnumpoly(c.flag)) {
    const int64_t i = stored_word(c, 0);
    if (i < minvar || i >= vars.count || !vars.table) return false;
    varindex = (int)i;
    coef_kindrec(c.flag).chgcoefinv(&c, vars.table);
    return c.flag == BH_POLY || readable_kind(c);
  }
  // A fraction is a leaf: its parts may hold any variable of the file, even
  // one that an enclosing polynomial is in.
  if (c.flag == BH_DIVISOR) varindex = -1;
  return readable_kind(c);
}

// A number at the bottom of a series in the session's form (what the check
// of the session's order asks of a leaf).
bool ordered_leaf(const coef& c) { return c.flag != BH_ZERO && coef_kindrec(c.flag).ord == coefvtable_coefnum_ord; }
inline bool ordered_leaf(const t_streamsrc&, const coef& c) { return ordered_leaf(c); }
inline bool ordered_leaf(const t_bufsrc& src, const coef& c) {
  return plain_number(src, c.flag) ? (src.kinds[c.flag] & t_bufsrc::kOrdered) != 0 : ordered_leaf(c);
}

// The kinds of plain_number and ordered_leaf, asked of each kind once.
void leaf_kinds(unsigned char (&kinds)[ZLK_COEF_NKIND]) {
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) {
    coef c = coef_zero();
    c.flag = (eBHTypeCoef)k;
    const bool bytes_matter = k == BH_ZERO || k == BH_DBL || k == BH_ZDBL || k == BH_POLY || k == BH_POLP ||
                              coefkind_isnumpoly(k) || k == BH_HOMOG || k == BH_HDAL || k == BH_DIVISOR ||
                              k == BH_FOURIER;
    kinds[k] = 0;
    if (bytes_matter || c.flag != k || !readable_kind(c)) continue;
    kinds[k] = t_bufsrc::kPlain | (ordered_leaf(c) ? t_bufsrc::kOrdered : 0);
  }
}

// The terms of a sparse polynomial whose cell is c, in ascending degree; zero
// terms are dropped as they come.
template <class S>
bool read_terms(coef& c, S& src, const t_loadcoef_vars& vars, int depth, int varindex) {
  polynome& p = coef2poly(c);
  t_variable* v = p.getvar();
  const bool hasterms = stored_word(c, 8) != 0;
  p.init_set(v, 0, 0);
  if (!hasterms) {
    c = coef_zero();
    return true;
  }
  t_loadcoef_walk* walk = src.walk;
  terme* head = nullptr;
  terme** tail = &head;
  bool more = true, ok = true, first = true;
  int lastdeg = 0, keptdeg = 0;
  long long below = 0;
  // Each term is read into its node, taken before its payload: the payload's
  // reader writes the value where it stays, and nothing is copied after it. A
  // zero term leaves its node for the next one.
  terme* n = nullptr;
  // memory refused (error 436): the terms read and the node in hand go (a
  // payload that throws leaves its cell zero), and c is left zero
  try {
    while (more) {
      // the fields taken from the record where it lies: a copy of the whole
      // record read back in other pieces would wait on its own stores
      const unsigned char* rec = src.take(sizeof(terme));
      if (!rec) {
        ok = false;
        break;
      }
      if (!n) n = new_node(src);
      coef& cell = n->c;
      terme* next;
      int32_t deg;
      memcpy(&next, rec + offsetof(terme, next), sizeof next);
      memcpy(&cell, rec + offsetof(terme, c), sizeof cell);
      memcpy(&deg, rec + offsetof(terme, deg), sizeof deg);
      // the kind from the record too: the node's byte would wait on the
      // store of the cell just made
      const int kind = (signed char)rec[offsetof(terme, c) + offsetof(coef, flag)];
      more = next != nullptr;
      int inner = -1;
      const bool plain = plain_number(src, kind);
      if (!(plain || check_cell(cell, vars, varindex + 1, inner)) || (!first && deg <= lastdeg)) {
        cell = coef_zero();  // the file's bytes: nothing of it is owned
        ok = false;
        break;
      }
      first = false;
      lastdeg = deg;
      // A cell that failed its payload is left as zero: nothing to free.
      if (!(plain ? read_number(cell, kind, src) : read_payload(cell, src, vars, depth + 1, inner))) {
        ok = false;
        break;
      }
      if (zlk_iszero(cell)) continue;
      if (walk) {
        if (cell.flag == BH_POLY) {
          below += coef2poly(cell).gettotalterm();
          if (walk->ctx->compareOrder(v, coef2poly(cell).getvar()) >= 0) walk->ordered = false;
        } else {
          ++below;
          if (!ordered_leaf(src, cell)) walk->ordered = false;
        }
      }
      n->deg = deg;
      *tail = n;
      tail = &n->next;
      n = nullptr;
      keptdeg = deg;
    }
  } catch (...) {
    if (n) polynome_allocator_t::free(n);
    *tail = nullptr;
    polrs_lterm_free(head);
    c = coef_zero();
    throw;
  }
  if (n) polynome_allocator_t::free(n);
  *tail = nullptr;
  p.setrootterm(head);
  if (!ok) {
    polrs_lterm_free(head);
    c = coef_zero();
    return false;
  }
  if (!head) {
    c = coef_zero();
    return true;
  }
  if (!head->next && head->deg == 0) {
    c = head->c;
    polynome_allocator_t::free(head);
    return true;
  }
  p.setdegreemax(keptdeg);
  // The stored term count is a cache the file cannot be trusted with: the
  // numbers below, as counted on the way, or none.
  p.resettotalterm();
  if (walk) {
    p.settotalterm((uint32_t)std::min<long long>(below, UINT32_MAX));
    walk->used[(size_t)varindex] = 1;
  }
  return true;
}

// The cells of a dense polynomial whose cell is c, then their payloads. The
// stored range is checked against the bytes the file still holds.
template <class S>
bool read_cells(coef& c, S& src, const t_loadcoef_vars& vars, int depth, int varindex) {
  t_variable* v = coef2polp(c).getvar();
  const int32_t lo = stored_i32(c, 16), hi = stored_i32(c, 20);
  const long long n = (long long)hi - lo + 1;
  const long long left = src.remaining();
  if ((left >= 0 && n * 32 > left) || (left < 0 && n > (1 << 20))) return false;
  std::vector<coef> raw((size_t)n);
  std::vector<int> inner((size_t)n, -1);
  for (long long k = 0; k < n; ++k)
    if (!src.read(&raw[k], sizeof(coef)) || !check_cell(raw[k], vars, varindex + 1, inner[k])) return false;
  coef* cells = polplein_newcells(lo, hi);
  bool ok = true;
  for (long long k = 0; ok && k < n; ++k) {
    coef x = raw[k];
    // A cell that failed its payload is left as zero: nothing to free.
    ok = read_payload(x, src, vars, depth + 1, inner[k]);
    cells[k] = ok ? x : coef_zero();
  }
  coef r = coef_zero();
  polplein_set(&r, lo, hi, v, cells);
  if (!ok) {
    effpolp(coef2polp(r));
    return false;
  }
  c = polplein_supzero(r, 0);
  if (src.walk) src.walk->ordered = false;
  return true;
}

// The two cells of a fraction whose cell is c, then their payloads. A part
// that is itself a fraction, or a zero denominator, is refused; a zero
// numerator leaves the zero kind. The parts take the mode with the fraction.
template <class S>
bool read_fraction(coef& c, S& src, const t_loadcoef_vars& vars, int depth, int varindex) {
  coef part[2] = {coef_zero(), coef_zero()};
  int inner[2] = {-1, -1};
  for (int k = 0; k < 2; ++k)
    if (!src.read(&part[k], sizeof(coef)) || part[k].flag == BH_DIVISOR ||
        !check_cell(part[k], vars, varindex + 1, inner[k])) {
      part[0] = coef_zero();  // nothing is allocated before the payloads
      return false;
    }
  S parts = src;
  parts.walk = nullptr;
  // A part that failed its payload is left as zero; the denominator's cell
  // holds only stored bytes until its payload is read.
  if (!read_payload(part[0], parts, vars, depth + 1, inner[0])) return false;
  if (!read_payload(part[1], parts, vars, depth + 1, inner[1]) || cdiv_iszero(part[1])) {
    annulcoef(&part[0]);
    annulcoef(&part[1]);
    return false;
  }
  if (cdiv_iszero(part[0])) {
    annulcoef(&part[0]);
    annulcoef(&part[1]);
    c = coef_zero();
    return true;
  }
  c = cdiv_coef(cdiv_creefromnumden(part[0], 0, part[1], 0));
  return true;
}

template <class S>
bool read_payload(coef& c, S& src, const t_loadcoef_vars& vars, int depth, int varindex) {
  bool ok;
  switch (c.flag) {
    case BH_ZERO:
      return true;
    case BH_POLY:
      ok = depth < MAXDEPTH && read_terms(c, src, vars, depth, varindex);
      break;
    case BH_POLP:
      ok = depth < MAXDEPTH && read_cells(c, src, vars, depth, varindex);
      break;
    case BH_DBL:
    case BH_ZDBL:
      ok = true;
      break;
    case BH_HOMOG:
    case BH_HDAL: {
      FILE* f = src.stream();
      ok = f && s_blocks.load && s_blocks.load(c, f, vars);
      break;
    }
    case BH_DIVISOR:
      ok = depth < MAXDEPTH && read_fraction(c, src, vars, depth, varindex);
      break;
    case BH_FOURIER: {
      FILE* f = src.stream();
      ok = f && s_fourier.load && s_fourier.load(c, f, vars);
      break;
    }
    default:
      return read_number(c, c.flag, src);
  }
  if (!ok) {
    c = coef_zero();
    return false;
  }
  // Every value that is not a polynomial takes the session's mode as it
  // comes (a polynomial's conversion is that of its terms and cells).
  if (src.walk && c.flag != BH_POLY && c.flag != BH_POLP && !keeps(src, c.flag)) modenum_convert(src.walk->mode, &c);
  return true;
}

// The payload of a number of the given kind (the kind byte of c), in the
// session's mode.
template <class S>
bool read_number(coef& c, int kind, S& src) {
  bool ok;
  try {
    ok = src.number(c, kind);
  } catch (...) {
    // memory refused (error 436): what the cell held is the file's bytes
    c = coef_zero();
    throw;
  }
  if (!ok) {
    c = coef_zero();
    return false;
  }
  if (src.walk && !keeps(src, c.flag)) modenum_convert(src.walk->mode, &c);
  return true;
}

}  // namespace

bool savecoef(const coef& c, FILE* f) {
  switch (c.flag) {
    case BH_ZERO:
    case BH_DBL:
    case BH_ZDBL:
      return true;
    case BH_POLY:
      for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next) {
        terme image;
        memset(&image, 0, sizeof image);
        image.next = t->next ? reinterpret_cast<terme*>(1) : nullptr;
        image.c = cell_image(t->c);
        image.deg = t->deg;
        if (fwrite(&image, 1, sizeof image, f) != sizeof image || !savecoef(t->c, f)) return false;
      }
      return true;
    case BH_POLP: {
      // every cell first, then the payload of each
      const polplein& p = coef2polp(c);
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax()))
        if (!savecell(*p.getcoef(d), f)) return false;
      for (int d : zlk_degrees(p.getdegreemin(), p.getdegreemax()))
        if (!savecoef(*p.getcoef(d), f)) return false;
      return true;
    }
    case BH_HOMOG:
    case BH_HDAL:
      return s_blocks.save && s_blocks.save(c, f);
    case BH_FOURIER:
      return s_fourier.save && s_fourier.save(c, f);
    case BH_DIVISOR: {
      // both cells, then the payload of each
      const divisor& d = coef2div(c);
      return savecell(cdiv_num(d), f) && savecell(cdiv_den(d), f) && savecoef(cdiv_num(d), f) &&
             savecoef(cdiv_den(d), f);
    }
    default:
      // A kind without a binary record fails the write instead of the kernel.
      if (coef_kindrec(c.flag).save == coefvtable_default_save) return false;
      return coef_kindrec(c.flag).save(&c, f) != 0;
  }
}

bool savecell(const coef& c, FILE* f) {
  const coef image = cell_image(c);
  return fwrite(&image, 1, sizeof image, f) == sizeof image;
}

namespace {
int top_varindex(const coef& c, const t_loadcoef_vars& vars) {
  const t_variable* v = c.flag == BH_POLY ? coef2poly(c).getvar() : c.flag == BH_POLP ? coef2polp(c).getvar() : nullptr;
  if (!v) return -1;
  int i = 0;
  while (i < vars.count && vars.table[i] != v) ++i;
  return i;
}
}  // namespace

void serfile_setblocks(const t_serfile_blocks& b) { s_blocks = b; }
void serfile_setfourier(const t_serfile_blocks& b) { s_fourier = b; }

// The element array of a block of plain values, as raw memory.
int saveHcoef_num(FILE* f, Hcoef const* h) {
  return fwrite(h->data, (size_t)g_BHSize[h->kind], (size_t)h->count, f) == (size_t)h->count;
}
int loadHcoef_num(FILE* f, Hcoef* h) {
  return fread(h->data, (size_t)g_BHSize[h->kind], (size_t)h->count, f) == (size_t)h->count;
}

bool loadcell(coef& c, FILE* f, const t_loadcoef_vars& vars) {
  int i = -1;
  if (fread(&c, 1, sizeof c, f) == sizeof c && check_cell(c, vars, 0, i)) return true;
  c = coef_zero();
  return false;
}

bool loadcoef(coef& c, FILE* f, const t_loadcoef_vars& vars) {
  t_streamsrc src{f};
  return read_payload(c, src, vars, 0, top_varindex(c, vars));
}

bool loadcoefbuf(coef& c, t_zlk_filebuf& b, const t_loadcoef_vars& vars, t_loadcoef_walk& walk) {
  c = coef_zero();
  walk.ordered = true;
  walk.used.assign((size_t)vars.count, 0);
  int i = -1;
  if (!b.read(&c, sizeof c) || !check_cell(c, vars, 0, i)) {
    c = coef_zero();
    return false;
  }
  bool kept[ZLK_COEF_NKIND];
  for (int k = 0; k < ZLK_COEF_NKIND; ++k) kept[k] = modenum_keeps(k, walk.mode);
  unsigned char kinds[ZLK_COEF_NKIND];
  leaf_kinds(kinds);
  t_nodebatch nodes;
  t_intmpcells cells;
  t_ratmpcells fractions;
  t_bufsrc src{b, &walk, &nodes, &cells, &fractions, kept, kinds};
  if (!read_payload(c, src, vars, 0, i)) return false;
  if (c.flag != BH_POLY && c.flag != BH_ZERO && !ordered_leaf(c)) walk.ordered = false;
  walk.terms = c.flag == BH_POLY ? (long long)coef2poly(c).gettotalterm() : c.flag == BH_ZERO ? 0 : 1;
  return true;
}

// The older layouts differ only for block and Fourier cells, which this reader
// refuses at their cell.
bool loadcoef004(coef& c, FILE* f, const t_loadcoef_vars& vars) { return loadcoef(c, f, vars); }
