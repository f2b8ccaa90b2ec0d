// Numerical binary files: headerless fixed-size records, one per line index,
// one field per column (a real vector one column, a complex vector two, an
// array its elements' columns), each field a machine integer or IEEE number
// named by a format token, in the byte order of the setting _endian.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <sys/types.h>
#include "numbers/modes/modes.h"
#include "numeric/datafiles/filenum.h"
#include "numeric/arrays/tableau.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "runtime/objects/objects.h"
#include "runtime/messages/messages.h"
#include "runtime/files/files.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

struct t_binformattype {
  const char* format;
  uint64_t size;
  int32_t type;
};

const t_binformattype s_binformattype[16] = {
    {"%2u", 2, 1}, {"%4u", 4, 2},  {"%8u", 8, 3},  {"%u", 4, 4},  {"%2d", 2, 5}, {"%4d", 4, 6},
    {"%8d", 8, 7}, {"%d", 4, 8},   {"%4g", 4, 9},  {"%hg", 4, 9}, {"%he", 4, 9}, {"%hE", 4, 9},
    {"%e", 8, 10}, {"%E", 8, 10}, {"%g", 8, 10}, {"%8g", 8, 10},
};

const t_binformattype* findtoken(const char* piece) {
  for (const auto& t : s_binformattype)
    if (std::strcmp(t.format, piece) == 0) return &t;
  return nullptr;
}

// The largest record and read chunk.
constexpr uint64_t CHUNK = 64000;

bool isvec6(short f) { return idflag_isrealvec(f) || idflag_iscplxvec(f); }

// The cut format; the conversions start at conv(), null when there are none.
struct t_pieces {
  filenum_write_format* list;
  explicit t_pieces(const char* format) : list(filenum_extract_format(format)) {}
  ~t_pieces() { filenum_write_format_free(list); }
  t_pieces(const t_pieces&) = delete;
  t_pieces& operator=(const t_pieces&) = delete;
  // False after error 367: text before the first conversion.
  bool startsok() const {
    if (list && !list->str[0]) return true;
    zlk_runerror(367);
    return false;
  }
  filenum_write_format* conv() const { return list->next; }
};

// One column to write: the vector and its part (0 real, 1 imaginary).
struct t_bincol {
  const t_vecnum* v;
  int part;
  const t_binformattype* token;
};

// Field i of the column, converted by the vector's own copy into the C type
// of the token; zero beyond the vector's count.
template <class X>
void put(const t_bincol& k, uint64_t i, int (t_idcommon::*copy)(X*, unsigned long long, int) const,
         unsigned char* out) {
  X x = 0;
  if (i < k.v->getSize()) (k.v->*copy)(&x, i, k.part);
  std::memcpy(out, &x, sizeof x);
}

// The field of line i of the column into out (the token's width in bytes).
void encode(const t_bincol& k, uint64_t i, unsigned char* out) {
  switch (k.token->type) {
    case 1: return put(k, i, &t_idcommon::Vcopytosinglecol_uint16, out);
    case 2: return put(k, i, &t_idcommon::Vcopytosinglecol_uint32, out);
    case 3: return put(k, i, &t_idcommon::Vcopytosinglecol_uint64, out);
    case 4: return put(k, i, &t_idcommon::Vcopytosinglecol_uint, out);
    case 5: return put(k, i, &t_idcommon::Vcopytosinglecol_sint16, out);
    case 6: return put(k, i, &t_idcommon::Vcopytosinglecol_sint32, out);
    case 7: return put(k, i, &t_idcommon::Vcopytosinglecol_sint64, out);
    case 8: return put(k, i, &t_idcommon::Vcopytosinglecol_sint, out);
    case 9: return put(k, i, &t_idcommon::Vcopytosinglecol_float, out);
    default: return put(k, i, &t_idcommon::Vcopytosinglecol_double, out);
  }
}

void reverse(unsigned char* p, uint64_t n) {
  for (uint64_t a = 0, b = n - 1; a < b; ++a, --b) std::swap(p[a], p[b]);
}

// Whether the value is a floating vector or an array of them; 581 otherwise.
bool writable(const t_idcommon* v, uint64_t position) {
  bool ok = isvec6(v->getFlag());
  if (v->getFlag() == IDF_TABLEAU) {
    const auto* t = static_cast<const t_tableau*>(v);
    ok = true;
    for (int32_t i = 0; ok && i < t->getSize(); ++i) ok = t->getid(i) && isvec6(t->getid(i)->getFlag());
  }
  if (!ok) zlk_runerror(581, (int)position, v->getName() ? v->getName() : "", v->getkindword());
  return ok;
}

// Appends the columns of a vector.
void addcols(t_bincol* cols, int64_t& n, const t_idcommon* v) {
  const auto* x = static_cast<const t_vecnum*>(v);
  cols[n++] = {x, 0, nullptr};
  if (idflag_iscplxvec(v->getFlag())) cols[n++] = {x, 1, nullptr};
}

bool writerecords(FILE* f, const char* file, tabnum_borne r, int64_t last, const t_bincol* cols, int64_t ncol,
                  bool native) {
  unsigned char field[8];
  for (int64_t line = (int64_t)r.first - 1; line <= last - 1; line += r.step) {
    for (int64_t c = 0; c < ncol; ++c) {
      const t_bincol& k = cols[c];
      encode(k, (uint64_t)line, field);
      if (!native) reverse(field, k.token->size);
      if (std::fwrite(field, 1, k.token->size, f) != k.token->size) {
        zlk_runerror(290, file);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

bool filenumbin_writefile(t_cctx* cctx, FILE* f, const char* file, tabnum_borne r, t_filenum_columns* columns,
                          const char* format) {
  if (!filenum_rangeok(r)) return false;
  const bool native = cctx->isEndian_byteordernative();
  int64_t last = r.last, ncol = 0;
  for (uint64_t k = 0; k < columns->getsize(); ++k) {
    const t_idcommon* v = (*columns)[k]->getIdc();
    if (!writable(v, k + 1)) return false;
    if (r.last == -1) last = std::max<int64_t>(last, v->Vwritefile_getlinemax());
    ncol += v->Vwritefile_getcolmax();
  }
  if (last < 0) last = 0;
  t_pieces pieces(format);
  if (!pieces.startsok()) return false;
  filenum_write_format* piece = pieces.conv();
  auto* cols = static_cast<t_bincol*>(zlk_calloc((size_t)ncol + 1, sizeof(t_bincol)));
  struct t_free {
    void* p;
    ~t_free() { free(p); }
  } guard{cols};
  int64_t n = 0;
  for (uint64_t k = 0; k < columns->getsize(); ++k) {
    const t_idcommon* v = (*columns)[k]->getIdc();
    if (v->getFlag() == IDF_TABLEAU) {
      const auto* t = static_cast<const t_tableau*>(v);
      for (int32_t i = 0; i < t->getSize(); ++i) addcols(cols, n, t->getid(i));
    } else {
      addcols(cols, n, v);
    }
  }
  for (int64_t c = 0; c < n; ++c) {
    if (!piece) {
      zlk_runerror(368);
      return false;
    }
    cols[c].token = findtoken(piece->str);
    if (!cols[c].token) {
      zlk_runerror(370, piece->str);
      return false;
    }
    piece = piece->next;
  }
  if (piece) {
    zlk_runerror(369);
    return false;
  }
  if (last == 0) {
    zlk_runinfoid(0, 130);
    return true;
  }
  return writerecords(f, file, r, last, cols, n, native);
}

bool filenumbin_write(t_cctx* cctx, const char* file, const char* format, tabnum_borne r,
                      t_filenum_columns* columns) {
  if (!filenum_rangeok(r)) return false;
  FILE* f = zlk_newfile_open(file, "wb");
  if (!f) return false;
  bool ok = filenumbin_writefile(cctx, f, file, r, columns, format);
  // A file that is not whole never replaces the older one.
  const bool done = zlk_newfile_commit(f, ok);
  if (ok && !done) zlk_runerror(290, file);
  ok = done;
  return ok;
}

// ---- reading ----

namespace {

struct t_readcol {
  t_id_elt* ref;  // a vector target, or null for an array element
  t_tableau* array;
  int32_t elt;
  const t_binformattype* token;
  uint64_t offset;  // of the field in the record
  int part;         // 0 a real vector; 1, 2 the real and imaginary parts of a complex one
};

// The columns of one vector target: a complex one takes two, its real part
// then its imaginary part, as writebin writes them.
void addtarget(t_readcol* cols, int64_t& n, t_id_elt* ref, t_tableau* t, int32_t i, bool complex) {
  if (cols) cols[n] = {ref, t, i, nullptr, 0, complex ? 1 : 0};
  ++n;
  if (!complex) return;
  if (cols) cols[n] = {ref, t, i, nullptr, 0, 2};
  ++n;
}

// A target brought to the reading kinds, k for a real vector and kz for a
// complex one: a vector of another floating kind is declared anew, an array's
// other elements are replaced. The columns it takes are added. False after an
// error.
bool plan_target(t_cctx* cctx, list_filenum_action* a, short k, short kz, t_readcol* cols, int64_t& n,
                 bool count) {
  if (a->column != -1) {
    zlk_runerror(362);
    return false;
  }
  t_idcommon* o = a->ref->getidc();
  if (!o) {
    const char* name = a->ref->buildnameinternal();
    zlk_runerror(625, name ? name : "");
    return false;
  }
  if (o->getFlag() == IDF_TABLEAU) {
    auto* t = static_cast<t_tableau*>(o);
    for (int32_t i = 0; i < t->getSize(); ++i) {
      const bool complex = t->getid(i) && idflag_iscplxvec(t->getid(i)->getFlag());
      const short to = complex ? kz : k;
      if (!count && (!t->getid(i) || t->getid(i)->getFlag() != to))
        init_elt_tab_idc(t, g_zlk_vecnum_vtable[to].new_vecnum(nullptr, 0), t->getelt(i));
      addtarget(cols, n, nullptr, t, i, complex);
    }
    return true;
  }
  if (!isvec6(o->getFlag())) {
    // a series, a string, an exact vector ...: no column is stored there
    const char* name = a->ref->buildnameinternal();
    zlk_runerror(26, name ? name : "");
    return false;
  }
  const bool complex = idflag_iscplxvec(o->getFlag());
  const short to = complex ? kz : k;
  if (!count && o->getFlag() != to &&
      (!affect_elt_idcommon_dispose(cctx, a->ref, g_zlk_vecnum_vtable[to].new_vecnum(nullptr, 0)) ||
       zlk_errorflag()))
    return false;
  addtarget(cols, n, a->ref, nullptr, 0, complex);
  return true;
}

template <class V>
void decode(typename V::datatype& d, int32_t type, const unsigned char* p) {
  auto set = [&](auto x) {
    if constexpr (std::is_same_v<typename V::datatype, double>)
      d = (double)x;
    else if constexpr (std::is_floating_point_v<decltype(x)>)
      mpfr_set_d(&d, (double)x, MPFR_RNDN);
    else if constexpr (std::is_signed_v<decltype(x)>)
      mpfr_set_sj(&d, (intmax_t)x, MPFR_RNDN);
    else
      mpfr_set_uj(&d, (uintmax_t)x, MPFR_RNDN);
  };
  switch (type) {
    case 1: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return set(v);
    }
    case 2:
    case 4: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return set(v);
    }
    case 3: {
      uint64_t v;
      std::memcpy(&v, p, 8);
      return set(v);
    }
    case 5: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return set(v);
    }
    case 6:
    case 8: {
      int32_t v;
      std::memcpy(&v, p, 4);
      return set(v);
    }
    case 7: {
      int64_t v;
      std::memcpy(&v, p, 8);
      return set(v);
    }
    case 9: {
      float v;
      std::memcpy(&v, p, 4);
      return set(v);
    }
    default: {
      double v;
      std::memcpy(&v, p, 8);
      return set(v);
    }
  }
}

enum { BIN_SHORTLAST = -7, BIN_FEW = -6, BIN_IO = -5, BIN_PARTIAL = -3 };

// The records of the range, one new vector per column; false with the code
// and its detail.
template <class V>
bool readrecords(FILE* f, tabnum_borne r, const t_readcol* cols, int64_t ncol, uint64_t rec, bool native, V** out,
                 int& code, long long& detail) {
  if (fseeko(f, 0, SEEK_END) != 0) return code = BIN_IO, false;
  const off_t size = ftello(f);
  if (size < 0) return code = BIN_IO, false;
  const int64_t nrec = (int64_t)((uint64_t)size / rec);
  if (nrec == 0) return code = BIN_FEW, detail = 0, false;
  int64_t last = r.last;
  if (last == -1) {
    if ((uint64_t)size % rec != 0) return code = BIN_PARTIAL, false;
    last = nrec;
  } else if (last > nrec) {
    return code = BIN_FEW, detail = nrec, false;
  }
  if (r.first > last) return code = BIN_SHORTLAST, detail = last, false;
  if (fseeko(f, (off_t)(rec * (uint64_t)(r.first - 1)), SEEK_SET) != 0) return code = BIN_IO, false;
  const int64_t step = r.step;
  const int64_t nval = (last - r.first + step) / step;
  if (!zlk_vecnum_countok((uint64_t)nval)) return code = 0, false;
  // every column's vector is asked for at once
  const uint64_t bytes = zlk_requestbytes((uint64_t)ncol, zlk_requestbytes((uint64_t)nval, sizeof(typename V::datatype)));
  if (!zlk_requestok(bytes)) return code = 0, false;
  int64_t chunk = step * (int64_t)(CHUNK / ((uint64_t)step * rec));
  if (chunk > last - r.first + step) chunk = last - r.first + step;
  if (chunk == 0) chunk = step;
  for (int64_t c = 0; c < ncol; ++c) {
    out[c] = zlk_vecnum_new<V>(nullptr, (uint64_t)nval, 0);
    if (!out[c]) {
      for (int64_t k = 0; k < c; ++k) {
        delete out[k];
        out[k] = nullptr;
      }
      return code = 0, false;
    }
  }
  auto* buf = static_cast<unsigned char*>(zlk_malloc((size_t)(chunk * (int64_t)rec)));
  int64_t stored = 0;
  bool ok = true;
  while (stored < nval) {
    const int64_t want = std::min<int64_t>(chunk, (nval - stored) * step);
    const size_t got = std::fread(buf, rec, (size_t)want, f);
    if (got < (size_t)want && std::ferror(f)) {
      ok = false;
      code = BIN_IO;
      break;
    }
    if (got == 0) break;
    for (int64_t c = 0; c < ncol; ++c) {
      const t_readcol& k = cols[c];
      int64_t s = stored;
      for (int64_t i = 0; i < (int64_t)got && s < nval; i += step, ++s) {
        unsigned char* p = buf + (uint64_t)i * rec + k.offset;
        if (!native) reverse(p, k.token->size);
        decode<V>(out[c]->get((uint64_t)s), k.token->type, p);
      }
    }
    stored += ((int64_t)got + step - 1) / step;
  }
  free(buf);
  if (ok && stored < nval) {
    // the file shrank under the read
    ok = false;
    code = BIN_FEW;
    detail = stored;
  }
  if (!ok)
    for (int64_t c = 0; c < ncol; ++c) {
      delete out[c];
      out[c] = nullptr;
    }
  return ok;
}

template <class V, class Z>
bool read_kind(t_cctx* cctx, const char* file, const char* format, tabnum_borne r, list_filenum_action* actions,
               short k, short kz) {
  if (!actions) {
    zlk_runerror(314);
    return false;
  }
  t_pieces pieces(format);
  if (!pieces.startsok()) return false;
  filenum_write_format* piece = pieces.conv();
  // the columns first counted, then the targets brought to the kind
  int64_t ncol = 0;
  for (list_filenum_action* a = actions; a; a = a->next)
    if (!plan_target(cctx, a, k, kz, nullptr, ncol, true)) return false;
  int64_t npieces = 0;
  for (filenum_write_format* p = piece; p; p = p->next) ++npieces;
  if (npieces < ncol) {
    zlk_runerror(368);
    return false;
  }
  if (npieces > ncol) {
    zlk_runerror(369);
    return false;
  }
  auto* cols = static_cast<t_readcol*>(zlk_calloc((size_t)ncol + 1, sizeof(t_readcol)));
  auto* out = static_cast<V**>(zlk_calloc((size_t)ncol + 1, sizeof(V*)));
  struct t_free {
    void* a;
    void* b;
    ~t_free() {
      free(a);
      free(b);
    }
  } guard{cols, out};
  int64_t n = 0;
  for (list_filenum_action* a = actions; a; a = a->next)
    if (!plan_target(cctx, a, k, kz, cols, n, false)) return false;
  uint64_t rec = 0;
  for (int64_t c = 0; c < ncol; ++c, piece = piece->next) {
    cols[c].token = findtoken(piece->str);
    if (!cols[c].token) {
      zlk_runerror(370, piece->str);
      return false;
    }
    cols[c].offset = rec;
    rec += cols[c].token->size;
  }
  errno = 0;
  FILE* f = zlk_open(file, "rb");
  if (!f) return false;
  int code = 0;
  long long detail = 0;
  const bool ok = readrecords<V>(f, r, cols, ncol, rec, t_cctx::getLocalCctx()->isEndian_byteordernative(), out,
                                 code, detail);
  const int err = errno;
  zlk_close(f);
  if (!ok) {
    switch (code) {
      case BIN_SHORTLAST: zlk_runerror(366, file, detail); break;
      case BIN_FEW: zlk_runerror(365, file, detail); break;
      case BIN_PARTIAL: zlk_runerror(364, file); break;
      case BIN_IO: zlk_runerror(301, file, std::strerror(err ? err : EIO)); break;
      default: break;  // the count was refused
    }
    return false;
  }
  for (int64_t c = 0; c < ncol; ++c) {
    t_idcommon* o = cols[c].ref ? cols[c].ref->getidc() : cols[c].array->getid(cols[c].elt);
    if (cols[c].part == 0) {
      static_cast<V*>(o)->movedata(*out[c]);
    } else if (cols[c].part == 1) {
      // the imaginary part is the next column
      auto* z = static_cast<Z*>(o);
      const uint64_t m = out[c]->getSize();
      if (z->reset(m, 0, 0))
        for (uint64_t i = 0; i < m; ++i) z->setri(i, out[c]->get(i), out[c + 1]->get(i));
    }
    delete out[c];
  }
  return true;
}

}  // namespace

bool filenumbin_read(t_cctx* cctx, const char* file, const char* format, tabnum_borne r,
                     list_filenum_action* actions) {
  if (!filenum_rangeok(r)) return false;
  const short k = modenum_gettabnumreel(cctx);
  const short kz = modenum_gettabnumcompl(cctx);
  switch (k) {
    case IDF_VECDBL: return read_kind<t_vecnumdbl, t_vecnumzdbl>(cctx, file, format, r, actions, k, kz);
    case IDF_VECQUAD: return read_kind<t_vecnumquad, t_vecnumzquad>(cctx, file, format, r, actions, k, kz);
    case IDF_VECFPMP: return read_kind<t_vecnumfpmp, t_vecnumzfpmp>(cctx, file, format, r, actions, k, kz);
    default: zlk_iceerror(1012, "filenumbin_read", (int)k);
  }
}
