// Numerical text files, reading: columns of numbers into vectors of the
// numeric mode, plain (fields between blanks) or formatted (each conversion
// of a user format gives its column a kind, number or text, and a width).
// One pass: planning (targets brought to the mode's kinds, columns assigned),
// the line loop (values collected in blocks of 500), then the targets served.
// A failed loop leaves the targets as planning left them.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <type_traits>
#include "numbers/modes/modes.h"
#include "numeric/datafiles/filenum.h"
#include "numeric/datafiles/filenum_text.h"
#include "numeric/arrays/tableau.h"
#include "numeric/arrays/tableau_literal.h"
#include "numeric/vectors/vecnumdbl.h"
#include "numeric/vectors/vecnummp.h"
#include "runtime/objects/objects.h"
#include "runtime/messages/messages.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {

constexpr int32_t BLOCK = 500;
// More columns than this is a plan no line can feed: refused before anything
// is allocated.
constexpr int64_t MAXCOLUMNS = (int64_t)1 << 20;
enum { SKIPBROKEN = 1, SKIPEMPTY = 2 };
enum { KIND_NONE = -1, KIND_NUMBER = 0, KIND_STRING = 1 };

struct t_numtarget {
  t_vecnum* v;
  int32_t col, colim;  // 0-based; colim for complex targets
};
struct t_strtarget {
  t_tableau* a;
  int32_t col;
};

// The columns and targets of one read; tables owned here.
struct t_readplan {
  int32_t ncol = 0;
  int32_t* use = nullptr;
  int32_t* kind = nullptr;
  int32_t* width = nullptr;
  t_numtarget* real = nullptr;
  int32_t nreal = 0;
  t_numtarget* cplx = nullptr;
  int32_t ncplx = 0;
  t_strtarget* str = nullptr;
  int32_t nstr = 0;
  int32_t maxwidth = 0;
  ~t_readplan() {
    free(use);
    free(kind);
    free(width);
    free(real);
    free(cplx);
    free(str);
  }
  void allocate(int32_t nr, int32_t nz, int32_t ns) {
    use = static_cast<int32_t*>(zlk_calloc((size_t)ncol + 1, sizeof(int32_t)));
    kind = static_cast<int32_t*>(zlk_calloc((size_t)ncol + 1, sizeof(int32_t)));
    width = static_cast<int32_t*>(zlk_calloc((size_t)ncol + 1, sizeof(int32_t)));
    for (int32_t c = 0; c < ncol; ++c) kind[c] = width[c] = -1;
    real = static_cast<t_numtarget*>(zlk_calloc((size_t)nr + 1, sizeof(t_numtarget)));
    cplx = static_cast<t_numtarget*>(zlk_calloc((size_t)nz + 1, sizeof(t_numtarget)));
    str = static_cast<t_strtarget*>(zlk_calloc((size_t)ns + 1, sizeof(t_strtarget)));
  }
};

bool isvec6(short f) { return idflag_isrealvec(f) || idflag_iscplxvec(f); }

const char* refname(t_id_elt* ref) {
  const char* n = ref->buildnameinternal();
  return n ? n : "";
}

// Extends the column count; false after error 375.
bool growcols(int32_t& ncol, int64_t to) {
  if (to > MAXCOLUMNS) {
    zlk_runerror(375, (long long)to);
    return false;
  }
  if (to > ncol) ncol = (int32_t)to;
  return true;
}
// One column of a target: -1 takes the next free one.
bool takecol(int32_t& ncol, int32_t& c) {
  if (c == -1) {
    c = ncol + 1;
    return growcols(ncol, c);
  }
  if (c < 1) {
    zlk_runerror(360, c);
    return false;
  }
  return growcols(ncol, c);
}
// An array occupies width consecutive columns from col.
bool takecols(int32_t& ncol, int32_t& col, int64_t width) {
  if (col == -1) {
    col = ncol + 1;
    return growcols(ncol, (int64_t)ncol + width);
  }
  if (col < 1) {
    zlk_runerror(360, col);
    return false;
  }
  return growcols(ncol, (int64_t)col + width - 1);
}

// A vector of the six kinds but not the reader's: converted with its values
// (append) or replaced by an empty one. False after an error.
bool bring_kind(t_cctx* cctx, t_id_elt* ref, short R, short Z, int append) {
  t_idcommon* o = ref->getidc();
  const short f = o->getFlag();
  if (!isvec6(f)) return true;
  const short to = idflag_isrealvec(f) ? R : Z;
  if (f == to) return true;
  t_vecnum* v;
  if (append) {
    if (!zlk_vecnum_canconvert(to, f)) {
      zlk_runerror(26, refname(ref));
      return false;
    }
    v = g_zlk_vecnum_vtable[to].modenum_convertcopy[f](static_cast<const t_vecnum*>(o));
  } else {
    v = g_zlk_vecnum_vtable[to].new_vecnum(nullptr, 0);
  }
  if (!v) return false;
  return affect_elt_idcommon_dispose(cctx, ref, v) && !zlk_errorflag();
}

// The elements of an array made of kind k (converted or replaced); false
// after an error.
bool bring_elements(t_tableau* a, short k, int append) {
  for (int32_t i = 0; i < a->getSize(); ++i) {
    const t_idcommon* e = a->getid(i);
    if (e->getFlag() == k) continue;
    t_vecnum* v = nullptr;
    if (append && zlk_vecnum_canconvert(k, e->getFlag()))
      v = g_zlk_vecnum_vtable[k].modenum_convertcopy[e->getFlag()](static_cast<const t_vecnum*>(e));
    else
      v = g_zlk_vecnum_vtable[k].new_vecnum(nullptr, 0);
    if (!v) return false;
    init_elt_tab_idc(a, v, a->getelt(i));
  }
  return !zlk_errorflag();
}

// An array target of vectors: its element kind, or 0 with error 25.
short array_kind(t_id_elt* ref, t_tableau* a, short R, short Z) {
  if (a->getSize() == 0 || !tableau_havetabnum(a)) {
    zlk_runerror(25, refname(ref));
    return 0;
  }
  return idflag_isrealvec(a->getid(0)->getFlag()) ? R : Z;
}

// Columns of a number target (vector or array) in the first pass; counts
// grow. False after an error.
bool plan_number(t_cctx* cctx, list_filenum_action* a, short R, short Z, int append, t_readplan& p, int32_t& nr,
                 int32_t& nz) {
  if (!a->ref->getidc()) {
    zlk_runerror(625, refname(a->ref));
    return false;
  }
  if (!bring_kind(cctx, a->ref, R, Z, append)) return false;
  t_idcommon* o = a->ref->getidc();
  const short f = o->getFlag();
  if (f == IDF_TABLEAU) {
    auto* t = static_cast<t_tableau*>(o);
    const short k = array_kind(a->ref, t, R, Z);
    if (!k || !bring_elements(t, k, append)) return false;
    const int64_t n = t->getSize();
    if (!takecols(p.ncol, a->column, k == Z ? 2 * n : n)) return false;
    (k == Z ? nz : nr) += (int32_t)n;
    return true;
  }
  if (f == R) {
    if (!takecol(p.ncol, a->column)) return false;
    ++nr;
    return true;
  }
  if (f == Z) {
    // both parts' columns given, or none
    if ((a->column == -1) != (a->column2 == -1)) {
      zlk_runerror(360, a->column2);
      return false;
    }
    if (!takecol(p.ncol, a->column) || !takecol(p.ncol, a->column2)) return false;
    ++nz;
    return true;
  }
  // a rational or interval vector, a series ...: nothing can be stored there
  zlk_runerror(26, refname(a->ref));
  return false;
}

// Second pass: the number target's columns counted and its tables filled;
// false when a column is already text (error 745).
bool bind_column(t_readplan& p, int32_t c, int32_t kind, int32_t width) {
  if (p.kind[c] != KIND_NONE && p.kind[c] != kind) {
    zlk_runerror(745, c + 1);
    return false;
  }
  ++p.use[c];
  p.kind[c] = kind;
  p.width[c] = width;
  if (width > p.maxwidth) p.maxwidth = width;
  return true;
}
bool bind_number(list_filenum_action* a, short R, short Z, int32_t width, t_readplan& p) {
  t_idcommon* o = a->ref->getidc();
  if (o->getFlag() == IDF_TABLEAU) {
    auto* t = static_cast<t_tableau*>(o);
    int32_t col = a->column - 1;
    for (int32_t i = 0; i < t->getSize(); ++i) {
      auto* v = static_cast<t_vecnum*>(t->getid(i));
      if (v->getFlag() == R) {
        if (!bind_column(p, col, KIND_NUMBER, width)) return false;
        p.real[p.nreal++] = {v, col, -1};
        col += 1;
      } else {
        if (!bind_column(p, col, KIND_NUMBER, width) || !bind_column(p, col + 1, KIND_NUMBER, width)) return false;
        p.cplx[p.ncplx++] = {v, col, col + 1};
        col += 2;
      }
    }
    return true;
  }
  auto* v = static_cast<t_vecnum*>(o);
  if (o->getFlag() == Z) {
    if (!bind_column(p, a->column - 1, KIND_NUMBER, width) || !bind_column(p, a->column2 - 1, KIND_NUMBER, width))
      return false;
    p.cplx[p.ncplx++] = {v, a->column - 1, a->column2 - 1};
  } else {
    if (!bind_column(p, a->column - 1, KIND_NUMBER, width)) return false;
    p.real[p.nreal++] = {v, a->column - 1, -1};
  }
  return true;
}

// The plain read's plan: every column is a free-width number column, also
// those no target takes.
bool plan_plain(t_cctx* cctx, list_filenum_action* actions, short R, short Z, int append, t_readplan& p) {
  if (!actions) {
    zlk_runerror(314);
    return false;
  }
  int32_t nr = 0, nz = 0;
  for (list_filenum_action* a = actions; a; a = a->next)
    if (!plan_number(cctx, a, R, Z, append, p, nr, nz)) return false;
  p.allocate(nr, nz, 0);
  for (int32_t c = 0; c < p.ncol; ++c) p.kind[c] = KIND_NUMBER;
  for (list_filenum_action* a = actions; a; a = a->next)
    if (!bind_number(a, R, Z, -1, p)) return false;
  return !zlk_errorflag();
}

// The conversion of a format piece: its kind (number, string, or -1 after
// error 580) and width (-1 free).
int piece_kind(const char* piece, const char* format, int32_t& width) {
  int flags = 0, w = -1, precision = -1;
  char letter = 0;
  const char* rest = nullptr;
  msgfmt_extractfmt(piece, flags, w, precision, letter, rest);
  width = w > 0 ? w : -1;
  if (letter == 'E' || letter == 'F' || letter == 'G') return KIND_NUMBER;
  if (letter == 's') return KIND_STRING;
  zlk_runerror(580, letter ? letter : '?', format);
  return KIND_NONE;
}

// The string target: an array, declared without dimension when the reference
// holds none.
bool plan_string(t_cctx* cctx, list_filenum_action* a, t_readplan& p) {
  if (a->ref->getcountaccessor() != 0) {
    zlk_runerror(16);
    return false;
  }
  if (!takecol(p.ncol, a->column)) return false;
  const t_idcommon* o = a->ref->getidc();
  if (!o || o->getFlag() != IDF_TABLEAU)
    return affect_elt_idcommon_dispose(cctx, a->ref, new t_tableau(nullptr, IDF_TABLEAU)) && !zlk_errorflag();
  return true;
}

// The formatted read's plan: actions and the pieces after the first walked
// together, one piece per action and per array element.
bool plan_formatted(t_cctx* cctx, list_filenum_action* actions, const char* format, short R, short Z, int append,
                    t_readplan& p) {
  if (!actions) {
    zlk_runerror(314);
    return false;
  }
  filenum_write_format* pieces = filenum_extract_format(format);
  struct t_free {
    filenum_write_format* l;
    ~t_free() { filenum_write_format_free(l); }
  } guard{pieces};
  int32_t nr = 0, nz = 0, ns = 0, width = -1;
  filenum_write_format* piece = pieces->next;
  list_filenum_action* a = actions;
  for (; a && piece; a = a->next, piece = piece->next) {
    const int kind = piece_kind(piece->str, format, width);
    if (kind == KIND_NONE) return false;
    if (kind == KIND_STRING) {
      if (!plan_string(cctx, a, p)) return false;
      ++ns;
      continue;
    }
    if (!a->ref->getidc()) {
      zlk_runerror(26, refname(a->ref));
      return false;
    }
    if (!plan_number(cctx, a, R, Z, append, p, nr, nz)) return false;
    const t_idcommon* o = a->ref->getidc();
    if (o->getFlag() != IDF_TABLEAU) continue;
    for (int32_t i = 1; i < static_cast<const t_tableau*>(o)->getSize(); ++i) {
      piece = piece->next;
      if (!piece) {
        zlk_runerror(368);
        return false;
      }
    }
  }
  if (a) {
    zlk_runerror(368);
    return false;
  }
  if (piece) {
    zlk_runerror(369);
    return false;
  }
  p.allocate(nr, nz, ns);
  piece = pieces->next;
  for (a = actions; a; a = a->next, piece = piece->next) {
    const int kind = piece_kind(piece->str, format, width);
    if (kind == KIND_STRING) {
      auto* t = static_cast<t_tableau*>(a->ref->getidc());
      if (!bind_column(p, a->column - 1, KIND_STRING, width)) return false;
      p.str[p.nstr++] = {t, a->column - 1};
      continue;
    }
    if (!bind_number(a, R, Z, width, p)) return false;
    const t_idcommon* o = a->ref->getidc();
    if (o->getFlag() == IDF_TABLEAU)
      for (int32_t i = 1; i < static_cast<const t_tableau*>(o)->getSize(); ++i) piece = piece->next;
  }
  return !zlk_errorflag();
}

// ---- the line loop ----

template <class D>
void to_number(const char* text, char** end, D& v) {
  if constexpr (std::is_same_v<D, double>)
    t_machinerealtype::strtodata(text, end, 0, v);
  else
    t_fpmptype::strtodata(text, end, 0, v);
}

bool isblank_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The values of the lines read, per column, in blocks of 500.
template <class V>
class t_readstore {
 public:
  typedef typename V::datatype D;
  explicit t_readstore(const t_readplan& p) : m_plan(p) {
    m_num = static_cast<V***>(zlk_calloc((size_t)p.ncol + 1, sizeof(V**)));
    m_str = static_cast<t_idcommon****>(zlk_calloc((size_t)p.ncol + 1, sizeof(t_idcommon***)));
  }
  ~t_readstore() {
    for (int32_t c = 0; c < m_plan.ncol; ++c) {
      for (int64_t b = 0; b < m_nblocks; ++b) {
        if (m_num[c]) delete m_num[c][b];
        if (m_str[c] && m_str[c][b]) {
          for (int32_t j = 0; j < BLOCK; ++j) delete m_str[c][b][j];
          free(m_str[c][b]);
        }
      }
      free(m_num[c]);
      free(m_str[c]);
    }
    free(m_num);
    free(m_str);
  }
  t_readstore(const t_readstore&) = delete;
  t_readstore& operator=(const t_readstore&) = delete;

  // Room for line n in every used column.
  void prepare(int64_t n) {
    const int64_t b = n / BLOCK;
    if (b < m_nblocks) return;
    for (int32_t c = 0; c < m_plan.ncol; ++c) {
      if (m_plan.use[c] <= 0) continue;
      if (m_plan.kind[c] == KIND_STRING) {
        m_str[c] = static_cast<t_idcommon***>(zlk_realloc(m_str[c], (size_t)(b + 1) * sizeof(t_idcommon**)));
        m_str[c][b] = static_cast<t_idcommon**>(zlk_calloc(BLOCK, sizeof(t_idcommon*)));
      } else {
        m_num[c] = static_cast<V**>(zlk_realloc(m_num[c], (size_t)(b + 1) * sizeof(V*)));
        m_num[c][b] = new V(nullptr, BLOCK);
      }
    }
    m_nblocks = b + 1;
  }
  void setnum(int32_t c, int64_t n, const D& x) {
    if (m_plan.use[c] > 0) vnelt::assign(m_num[c][n / BLOCK]->get(n % BLOCK), x);
  }
  void setstr(int32_t c, int64_t n, t_idcommon* s) {
    if (m_plan.use[c] <= 0) return delete s;
    t_idcommon*& slot = m_str[c][n / BLOCK][n % BLOCK];
    delete slot;
    slot = s;
  }
  // Column c of the first n lines, as one vector of exactly n elements.
  V* column(int32_t c, int64_t n) const {
    V* v = new V(nullptr, 0);
    v->reset((uint64_t)n, 0, 0);
    for (int64_t b = 0; b * BLOCK < n; ++b) {
      const int64_t k = std::min<int64_t>(BLOCK, n - b * BLOCK);
      v->VcopyFrom((uint64_t)(b * BLOCK), m_num[c][b], 0, (uint64_t)k - 1);
    }
    return v;
  }
  const t_idcommon* peekstr(int32_t c, int64_t k) const { return m_str[c][k / BLOCK][k % BLOCK]; }
  // String k of column c, taken out of the store.
  t_idcommon* takestr(int32_t c, int64_t k) {
    t_idcommon*& slot = m_str[c][k / BLOCK][k % BLOCK];
    t_idcommon* s = slot;
    slot = nullptr;
    return s;
  }

 private:
  const t_readplan& m_plan;
  V*** m_num;
  t_idcommon**** m_str;
  int64_t m_nblocks = 0;
};

enum { LINE_OK = 0, LINE_BLANK = 1, FAIL_FIELD = -1, FAIL_MISSING = -2, FAIL_BLANK = -3, FAIL_READ = -4 };

// One line [start, end) into the store at index n; failcol from 1.
template <class V>
int parse_line(char* start, char* end, const t_readplan& p, bool formatted, t_readstore<V>& st, int64_t n,
               char* scratch, int32_t& failcol) {
  typedef typename V::datatype D;
  vnelt::scratch<D> x;
  char* cur = start;
  const char save = *end;
  for (int32_t c = 0; c < p.ncol; ++c) {
    failcol = c + 1;
    const int32_t w = p.width[c];
    if (formatted && w > 0) {
      if (end - cur < w) return FAIL_MISSING;
      if (p.kind[c] == KIND_STRING) {
        char* s = static_cast<char*>(zlk_malloc((size_t)w + 1));
        std::memcpy(s, cur, (size_t)w);
        s[w] = 0;
        st.setstr(c, n, new t_chaine(nullptr, 0, s));
        cur += w;
        continue;
      }
      std::memcpy(scratch, cur, (size_t)w);
      scratch[w] = 0;
      cur += w;
      const char* e = nullptr;
      if (filetext_special(scratch, w, x.v, &e)) {
        st.setnum(c, n, x.v);
        continue;
      }
      char* stop = nullptr;
      to_number(scratch, &stop, x.v);
      if (stop == scratch) {
        const char* q = scratch;
        while (*q && isblank_byte(*q)) ++q;
        if (*q) return FAIL_FIELD;
        if (c == 0) return LINE_BLANK;
        return FAIL_MISSING;
      }
      while (*stop && isblank_byte(*stop)) ++stop;
      if (*stop) return FAIL_FIELD;
      st.setnum(c, n, x.v);
      continue;
    }
    if (formatted && p.kind[c] != KIND_NUMBER) {
      // a free field: a word between blanks
      while (cur < end && isblank_byte(*cur)) ++cur;
      char* f = cur;
      while (cur < end && !isblank_byte(*cur)) ++cur;
      if (p.kind[c] == KIND_STRING) {
        if (cur == f) return FAIL_MISSING;
        char* s = static_cast<char*>(zlk_malloc((size_t)(cur - f) + 1));
        std::memcpy(s, f, (size_t)(cur - f));
        s[cur - f] = 0;
        st.setstr(c, n, new t_chaine(nullptr, 0, s));
      }
      while (cur < end && isblank_byte(*cur)) ++cur;
      continue;
    }
    if (formatted) {
      // the exponent letter D only inside a free number field
      char* q = cur;
      while (q < end && isblank_byte(*q)) ++q;
      for (; q < end && !isblank_byte(*q); ++q)
        if (*q == 'D' || *q == 'd') *q = 'E';
    }
    *end = 0;
    char* stop = nullptr;
    to_number(cur, &stop, x.v);
    int r = LINE_OK;
    if (stop != cur && (*stop == 0 || isblank_byte(*stop))) {
      cur = stop;
    } else {
      if (stop == cur) {
        while (*cur && isblank_byte(*cur)) ++cur;
        if (!*cur) r = c == 0 ? LINE_BLANK : FAIL_MISSING;
      }
      const char* e = nullptr;
      if (r == LINE_OK) {
        if (filetext_special(cur, end - cur, x.v, &e))
          cur = const_cast<char*>(e);
        else
          r = FAIL_FIELD;
      }
    }
    *end = save;
    if (r != LINE_OK) return r;
    st.setnum(c, n, x.v);
    if (formatted)
      while (cur < end && isblank_byte(*cur)) ++cur;
  }
  return LINE_OK;
}

bool blank_line(const char* start, const char* end) {
  for (const char* q = start; q < end; ++q)
    if (!isblank_byte(*q)) return false;
  return true;
}

// A comment line, as numpy's savetxt writes its header: "#" first after blanks.
bool comment_line(const char* start, const char* end) {
  const char* q = start;
  while (q < end && isblank_byte(*q)) ++q;
  return q < end && *q == '#';
}

// Consumes n lines of data from the start of a line, the comment lines among
// them not counted but added to comments: 1, 0 when the data ended first, -1
// after a read error.
int skip_datalines(t_fileread& b, int64_t n, int64_t& comments) {
  while (n > 0) {
    char* end = nullptr;
    const int e = filetext_fastfindeol(b, end, false);
    if (e <= 0) return e;
    if (comment_line(b.buffer + b.pos, end)) ++comments;
    else --n;
    b.pos = std::min<int64_t>(end - b.buffer, b.len);
    if (!filetext_fastignoreline(b, 1)) return 0;
  }
  return 1;
}

struct t_loopresult {
  int64_t nlines = 0;
  int code = 0;  // 0 or a failure code
  int32_t col = 0;
  int64_t line = 0;
};

void skipped(FILE* hist, int msg, int64_t line, const char* file) {
  zlk_runinfoid(0, msg, (long long)line);
  if (hist) fprintf(hist, "%lld %s\n", (long long)line, file);
}

// The lines of the range into the store; false with the failure in res.
template <class V>
bool read_lines(t_fileread& b, const char* file, FILE* hist, int32_t opts, tabnum_borne r, const t_readplan& p,
                bool formatted, t_readstore<V>& st, t_loopresult& res) {
  const int64_t step = r.step;
  int64_t line = r.first;
  // the range counts the lines of data, not the comments; the messages name
  // the lines of the file
  int64_t comments = 0;
  if (const int k = skip_datalines(b, (int64_t)r.first - 1, comments); k <= 0)
    return k == 0 ? true : (res.code = FAIL_READ, res.line = line + comments, false);
  // A field is copied out of its line, which holds it whole: the scratch grows
  // with the lines up to the widest field, never to a width the format names
  // that no line reaches.
  struct t_scratch {
    char* s = nullptr;
    size_t cap = 0;
    ~t_scratch() { free(s); }
  } scratch;
  char* end = nullptr;
  for (;;) {
    const int e = filetext_fastfindeol(b, end, !formatted);
    if (e == 0) return true;
    if (e < 0) return res.code = FAIL_READ, res.line = line + comments, false;
    if (comment_line(b.buffer + b.pos, end)) {
      ++comments;
      b.pos = std::min<int64_t>(end - b.buffer, b.len);
      if (!filetext_fastignoreline(b, 1)) return true;
      continue;
    }
  process:
    if (const size_t need = (size_t)std::min<int64_t>(p.maxwidth, end - (b.buffer + b.pos)) + 2; need > scratch.cap) {
      scratch.s = static_cast<char*>(zlk_realloc(scratch.s, need));
      scratch.cap = need;
    }
    st.prepare(res.nlines);
    int32_t col = 0;
    int code = parse_line(b.buffer + b.pos, end, p, formatted, st, res.nlines, scratch.s, col);
    int64_t blanks = 0;
    if (code == LINE_OK) {
      ++res.nlines;
    } else if (code == LINE_BLANK) {
      // a blank line is allowed only at the end of the data
      for (code = LINE_OK; code == LINE_OK;) {
        ++blanks;
        b.pos = std::min<int64_t>(end - b.buffer, b.len);
        if (!filetext_fastignoreline(b, 1)) return true;
        const int g = filetext_fastfindeol(b, end, !formatted);
        if (g == 0) return true;
        if (g < 0) return res.code = FAIL_READ, res.line = line + comments, false;
        if (!blank_line(b.buffer + b.pos, end)) code = FAIL_BLANK;
      }
    }
    if (code != LINE_OK) {
      if (formatted) {
        // strings of the failed line are not kept
        for (int32_t c = 0; c < p.ncol; ++c)
          if (p.kind[c] == KIND_STRING && p.use[c] > 0) st.setstr(c, res.nlines, nullptr);
      }
      const bool brokenskip = (opts & SKIPBROKEN) && (code != FAIL_MISSING || formatted);
      if (brokenskip) {
        skipped(hist, 184, line + comments, file);
      } else if ((opts & SKIPEMPTY) && code == FAIL_BLANK) {
        // each blank line of the run on the range's steps, then on from there
        const int64_t m = (blanks + step - 1) / step;
        for (int64_t i = 0; i < m; ++i) {
          if (r.last != -1 && line > r.last) return true;
          skipped(hist, 185, line + comments, file);
          line += step;
        }
        if (r.last != -1 && line > r.last) return true;
        const int64_t more = m * step - blanks;
        if (more == 0) goto process;
        if (!filetext_fastignoreline(b, more)) return true;
        continue;
      } else {
        res.code = code;
        res.col = col;
        res.line = line + comments;
        return false;
      }
    }
    line += step;
    b.pos = std::min<int64_t>(end - b.buffer, b.len);
    if (!filetext_fastignoreline(b, 1)) return true;
    if (const int k = skip_datalines(b, step - 1, comments); k <= 0)
      return k == 0 ? true : (res.code = FAIL_READ, res.line = line + comments, false);
    if (r.last != -1 && line > r.last) return true;
  }
}

// ---- serving the targets ----

template <class V, class Z>
void serve_numbers(const t_readplan& p, t_readstore<V>& st, int64_t n, int append) {
  V** cols = static_cast<V**>(zlk_calloc((size_t)p.ncol + 1, sizeof(V*)));
  if (n > 0)
    for (int32_t c = 0; c < p.ncol; ++c)
      if (p.use[c] > 0 && p.kind[c] == KIND_NUMBER) cols[c] = st.column(c, n);
  auto release = [&](int32_t c) {
    if (--p.use[c] == 0 && cols[c]) {
      delete cols[c];
      cols[c] = nullptr;
    }
  };
  for (int32_t i = 0; i < p.nreal; ++i) {
    auto* v = static_cast<V*>(p.real[i].v);
    const int32_t c = p.real[i].col;
    if (n == 0) {
      if (!append) v->empty();
    } else if (append) {
      const uint64_t n0 = v->getSize();
      if (v->increasesize((uint64_t)n)) v->VcopyFrom(n0, cols[c], 0, (uint64_t)n - 1);
    } else if (p.use[c] > 1) {
      v->reset((uint64_t)n, 0, 0);
      v->VcopyFrom(0, cols[c], 0, (uint64_t)n - 1);
    } else {
      v->movedata(*cols[c]);
    }
    release(c);
  }
  for (int32_t i = 0; i < p.ncplx; ++i) {
    auto* v = static_cast<Z*>(p.cplx[i].v);
    const int32_t cr = p.cplx[i].col, ci = p.cplx[i].colim;
    if (n == 0) {
      if (!append) v->empty();
    } else {
      const uint64_t n0 = append ? v->getSize() : 0;
      const bool ok = append ? v->increasesize((uint64_t)n) : v->reset((uint64_t)n, 0, 0);
      if (ok)
        for (int64_t k = 0; k < n; ++k) v->setri(n0 + (uint64_t)k, cols[cr]->get((uint64_t)k), cols[ci]->get((uint64_t)k));
    }
    release(cr);
    release(ci);
  }
  for (int32_t c = 0; c < p.ncol; ++c) delete cols[c];
  free(cols);
}

template <class V>
void serve_strings(const t_readplan& p, t_readstore<V>& st, int64_t n, int append) {
  for (int32_t i = 0; i < p.nstr; ++i) {
    t_tableau* a = p.str[i].a;
    const int32_t c = p.str[i].col;
    const bool last = --p.use[c] == 0;
    int32_t n0 = 0;
    if (!append) {
      annultab(a);
      a->init(n > 0 ? (int32_t)n : 1);
      if (n == 0) continue;
    } else {
      if (n == 0) continue;
      if (a->getndim() != 1) {
        zlk_runerror(257);
        return;
      }
      n0 = a->getSize();
      a->increasesize((int32_t)n);
    }
    for (int64_t k = 0; k < n; ++k) {
      // the column's last user takes the strings, earlier ones copies
      t_idcommon* s = last ? st.takestr(c, k) : st.peekstr(c, k) ? st.peekstr(c, k)->Vcopy() : nullptr;
      if (!s) s = new t_chaine(nullptr, 0, nullptr);
      init_elt_tab_idc(a, s, a->getelt(n0 + (int32_t)k));
    }
  }
}

// The history stream of the context, or null.
FILE* open_history(t_cctx* cctx) {
  const char* h = cctx->getReadOptionsHistory();
  return h && *h ? zlk_open(h, "at") : nullptr;
}

void report(const t_loopresult& res, const char* file) {
  switch (res.code) {
    case FAIL_FIELD: return zlk_runerror(294, (long long)res.line, file, res.col);
    case FAIL_MISSING: return zlk_runerror(295, res.col, (long long)res.line, file);
    case FAIL_BLANK: return zlk_runerror(296, file);
    default: return zlk_runerror(301, file, std::strerror(errno ? errno : EIO));
  }
}

// Both readers once planned: the loop, then the targets served or the failure
// reported. The stream stands after the last line end consumed on success.
template <class V, class Z>
int read_planned(t_cctx* cctx, FILE* f, const char* file, tabnum_borne r, const t_readplan& p, bool formatted,
                 int append) {
  if (!filenum_rangeok(r)) return 0;
  FILE* hist = open_history(cctx);
  errno = 0;
  t_readstore<V> st(p);
  t_loopresult res;
  bool ok;
  {
    t_fileread b(f);
    ok = read_lines(b, file, hist, cctx->getReadOptions(), r, p, formatted, st, res);
    if (ok && b.buffer && b.pos < b.len) fseeko(f, (off_t)(b.pos - b.len), SEEK_CUR);
  }
  if (hist && fclose(hist) != 0) zlk_runerror(290, cctx->getReadOptionsHistory());
  if (!ok) {
    report(res, file);
    return 0;
  }
  serve_numbers<V, Z>(p, st, res.nlines, append);
  serve_strings(p, st, res.nlines, append);
  return 1;
}

template <class V, class Z>
int readfile_type(t_cctx* cctx, FILE* f, const char* file, tabnum_borne r, list_filenum_action* actions, int append) {
  const short R = V(nullptr, 0).getFlag(), C = Z(nullptr, 0).getFlag();
  t_readplan p;
  if (!plan_plain(cctx, actions, R, C, append, p)) return 0;
  return read_planned<V, Z>(cctx, f, file, r, p, false, append);
}

template <class V, class Z>
int readfmtfile_type(t_cctx* cctx, FILE* f, const char* file, const char* format, tabnum_borne r,
                     list_filenum_action* actions, int append) {
  const short R = V(nullptr, 0).getFlag(), C = Z(nullptr, 0).getFlag();
  t_readplan p;
  if (!plan_formatted(cctx, actions, format, R, C, append, p)) return 0;
  return read_planned<V, Z>(cctx, f, file, r, p, true, append);
}

// A plain read's targets before anything is done: arrays of vectors (25
// otherwise) or vectors (26 otherwise, and for a missing one).
bool check_targets(list_filenum_action* actions) {
  for (list_filenum_action* a = actions; a; a = a->next) {
    const t_idcommon* o = a->ref->getidc();
    if (o && o->getFlag() == IDF_TABLEAU) {
      if (!tableau_havetabnum(static_cast<const t_tableau*>(o))) {
        zlk_runerror(25, refname(a->ref));
        return false;
      }
      continue;
    }
    if (!o || !isvec6(o->getFlag())) {
      zlk_runerror(26, refname(a->ref));
      return false;
    }
  }
  return true;
}

}  // namespace

bool filenum_readfile(t_cctx* cctx, FILE* f, const char* file, tabnum_borne r, list_filenum_action* actions,
                      int append) {
  const t_idcommon* first = actions ? actions->ref->getidc() : nullptr;
  const t_vecnum_vtable& rec = g_zlk_vecnum_vtable[modenum_gettabnumreel(cctx)];
  if (t_chaine::issametype(first)) {
    const char* format = static_cast<const t_chaine*>(first)->getBuffer();
    return rec.readfmtfile(cctx, f, file, format ? format : "", r, actions->next, append) == 1;
  }
  if (!actions) {
    zlk_runerror(314);
    return false;
  }
  if (!check_targets(actions)) return false;
  return rec.readfile(cctx, f, file, r, actions, append) == 1;
}

bool filenum_read(t_cctx* cctx, const char* file, tabnum_borne r, list_filenum_action* actions, int append) {
  if (!filenum_rangeok(r)) return false;
  FILE* f = zlk_open(file, "rt");
  if (!f) return false;
  const bool ok = filenum_readfile(cctx, f, file, r, actions, append);
  zlk_close(f);
  return ok;
}

void filenum_read_register_machine() {
  t_vecnum_vtable* t = g_zlk_vecnum_vtable;
  t[IDF_VECDBL].readfile = readfile_type<t_vecnumdbl, t_vecnumzdbl>;
  t[IDF_VECDBL].readfmtfile = readfmtfile_type<t_vecnumdbl, t_vecnumzdbl>;
  t[IDF_VECQUAD].readfile = readfile_type<t_vecnumquad, t_vecnumzquad>;
  t[IDF_VECQUAD].readfmtfile = readfmtfile_type<t_vecnumquad, t_vecnumzquad>;
}

void filenum_read_register_fpmp() {
  t_vecnum_vtable* t = g_zlk_vecnum_vtable;
  t[IDF_VECFPMP].readfile = readfile_type<t_vecnumfpmp, t_vecnumzfpmp>;
  t[IDF_VECFPMP].readfmtfile = readfmtfile_type<t_vecnumfpmp, t_vecnumzfpmp>;
}
