// The variable section of series files, and the file entries of series and
// constants, which read and write through the series-file layer.
// Everything read is checked against the bytes the file still holds: a
// corrupt or hostile file is refused with a run-time error, never trusted
// for a size.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <exception>
#include <string>
#include <unordered_set>
#include <vector>
#include "coef/coefvtable.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/hooks/hooks.h"
#include "series/recpoly/descript.h"
#include "series/recpoly/ordoncoef.h"
#include "numbers/modes/modes.h"
#include "series/values/constante.h"
#include "series/values/serie.h"
#include "runtime/system/system.h"
#include "runtime/files/files.h"
#include "series/files/serie_fileops.h"
#include "series/files/serie_textline.h"
#include "series/angles/varang.h"

namespace {

t_serie_fileops s_fileops = {};
ZLK_HOOKSLOT("serie_setfileops", s_fileops.saveser);
t_serie_homogsetting s_homogsetting = {};
ZLK_HOOKSLOT("zlk_serie_sethomogsetting", s_homogsetting.get);


bool write_i32(FILE* f, int32_t v) {
  const unsigned char b[4] = {(unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                              (unsigned char)(v >> 24)};
  return fwrite(b, 1, 4, f) == 4;
}
bool write_u64(FILE* f, uint64_t v) {
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = (unsigned char)(v >> (8 * i));
  return fwrite(b, 1, 8, f) == 8;
}
bool read_i32(FILE* f, int32_t& v) {
  unsigned char b[4];
  if (fread(b, 1, 4, f) != 4) return false;
  v = (int32_t)((uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24);
  return true;
}
bool read_u64(FILE* f, uint64_t& v) {
  unsigned char b[8];
  if (fread(b, 1, 8, f) != 8) return false;
  v = 0;
  for (int i = 7; i >= 0; --i) v = v << 8 | b[i];
  return true;
}
bool write_text(FILE* f, const std::string& t) {
  const uint64_t len = t.size() + 1;
  return write_u64(f, len) && fwrite(t.c_str(), 1, len, f) == len;
}
bool read_text(FILE* f, std::string& t) {
  uint64_t len;
  if (!read_u64(f, len)) return false;
  const long long room = zlk_file_remaining(f);
  if (len == 0 || len > (1u << 16) || (room >= 0 && len > (uint64_t)room)) return false;
  t.assign(len, '\0');
  if (fread(t.data(), 1, len, f) != len || t.back() != '\0') return false;
  t.pop_back();
  return t.find('\0') == std::string::npos;
}
bool read_i8(FILE* f, int32_t& v) {
  signed char c;
  if (fread(&c, 1, 1, f) != 1) return false;
  v = c;
  return true;
}

int version_number(const char* version) { return version && *version ? atoi(version + 1) : 0; }

}  // namespace

int descript_save(const t_descript& d, FILE* f, int32_t declared, int32_t maxdegree, bool angles_kept) {
  descript_numbervars(d);
  if (!write_i32(f, d.getcountvar())) return 0;
  for (const list_variable* l = d.getlistvar_const(); l; l = l->next) {
    const char* n = l->variable->getName();
    const uint64_t len = strlen(n) + 1;
    if (!write_u64(f, len) || fwrite(n, 1, len, f) != len) return 0;
  }
  if (!write_i32(f, d.getcountvarhomog()) || !write_i32(f, declared) || !write_i32(f, maxdegree)) return 0;
  if (!angles_kept) return 1;
  // from version 7: the exponentials among them, by position, with their angle
  // and their frequency and phase as texts
  const std::vector<t_angle_record> angles = angle_records(d);
  if (!write_i32(f, (int32_t)angles.size())) return 0;
  for (const t_angle_record& r : angles)
    if (!write_i32(f, r.index) || !write_text(f, r.base) || !write_text(f, r.argument) || !write_text(f, r.phase))
      return 0;
  return 1;
}

std::vector<t_angle_record> angle_records(const t_descript& d) {
  std::vector<t_angle_record> r;
  t_cctx* ctx = t_cctx::getLocalCctx();
  int32_t i = 0;
  for (const list_variable* l = d.getlistvar_const(); l; l = l->next, ++i) {
    const t_vardepang* a = l->variable->getdepang();
    if (!a) continue;
    std::string f = varang_numeric_frequency(l->variable) ? varang_number_text(a->argument)
                                                          : varang_frequency_text(ctx, l->variable);
    f.erase(std::remove(f.begin(), f.end(), ' '), f.end());
    r.push_back({i, a->angle->getName(), f.empty() ? "?" : f, varang_number_text(a->phase)});
  }
  return r;
}

t_serie* angle_restore(t_cctx* c, t_variable** table, int32_t count, const std::vector<t_angle_record>& angles,
                       t_serie* s) {
  std::string names, missed;
  for (const t_angle_record& r : angles) {
    if (!s || r.index < 0 || r.index >= count || r.base.empty()) continue;
    t_variable* base = zlk_variable_byname(c, r.base.c_str(), 1);
    if (!base) continue;
    const size_t before = missed.size();
    coef value;
    if (varang_restore(c, table[r.index], base, r.argument, r.phase, missed, value)) {
      // the file's exponential in the session's: a power of the one the angle has
      t_serie v(nullptr, value, 0, 1);
      t_idcommon* got = s->Vsubst(c, table[r.index], &v);
      s->Vdelete();
      s = got && got->getFlag() == IDF_SERIE ? static_cast<t_serie*>(got) : nullptr;
      if (got && !s) got->Vdelete();
      if (!s) return nullptr;
    }
    if (missed.size() != before) names += std::string(names.empty() ? "" : ", ") + table[r.index]->getName();
  }
  if (!missed.empty()) zlk_runwarning(c, 1580, names.c_str(), missed.c_str());
  return s;
}

void descript_numbervars(const t_descript& d) {
  int32_t i = 0;
  for (const list_variable* l = d.getlistvar_const(); l; l = l->next) l->variable->setrelativeindex(i++);
}

int descript_load(t_cctx* c, FILE* f, const char* version, t_variable**& table, int32_t& count,
                  std::vector<t_angle_record>* angles) {
  table = nullptr;
  count = 0;
  int32_t n;
  if (!read_i32(f, n)) return 0;
  // Each name takes at least its length field and its terminator.
  const long long left = zlk_file_remaining(f);
  if (n < 0 || (left >= 0 && (long long)n * 9 > left) || (left < 0 && n > (1 << 20))) return 0;
  table = static_cast<t_variable**>(calloc((size_t)n + 1, sizeof(t_variable*)));
  if (!table) return 0;
  count = n;
  std::unordered_set<const t_variable*> seen;
  for (int32_t i = 0; i < n; ++i) {
    uint64_t len;
    if (!read_u64(f, len)) return 0;
    const long long room = zlk_file_remaining(f);
    if (len == 0 || len > (1u << 20) || (room >= 0 && len > (uint64_t)room)) return 0;
    char* name = static_cast<char*>(malloc(len));
    if (!name) {
      zlk_runerror(375, (long long)len);
      return 0;
    }
    const bool ok = fread(name, 1, len, f) == len && name[len - 1] == '\0' && strlen(name) == len - 1 && *name;
    t_variable* v = ok ? zlk_variable_byname(c, name, 1) : nullptr;
    if (ok && !v) zlk_runerror(332, name);
    free(name);
    if (!v) return 0;
    // A variable listed twice would let a polynomial nest inside its own variable.
    if (!seen.insert(v).second) return 0;
    table[i] = v;
  }
  int32_t h, declared, maxdegree;
  const bool wide = version_number(version) > 5;
  if (!read_i32(f, h)) return 0;
  if (!(wide ? read_i32(f, declared) && read_i32(f, maxdegree) : read_i8(f, declared) && read_i8(f, maxdegree)))
    return 0;
  // The file's setting is declared when none is; one that does not fit is
  // error 231, and the caller refuses the file once the error is out.
  if (h && declared && maxdegree) {
    if (s_homogsetting.declare)
      s_homogsetting.declare(c, declared, maxdegree);
    else
      zlk_runerror(231);
  }
  if (version_number(version) < 7) return 1;
  int32_t m;
  if (!read_i32(f, m) || m < 0 || m > n) return 0;
  std::vector<t_angle_record> got((size_t)m);
  for (t_angle_record& r : got)
    if (!read_i32(f, r.index) || r.index < 0 || r.index >= n || !read_text(f, r.base) || !read_text(f, r.argument) ||
        !read_text(f, r.phase))
      return 0;
  if (angles) *angles = std::move(got);
  return 1;
}

void zlk_serie_sethomogsetting(const t_serie_homogsetting& s) { s_homogsetting = s; }
const t_serie_homogsetting& zlk_serie_gethomogsetting() { return s_homogsetting; }

int descript_loadF(t_cctx* c, FILE* f, t_variable**& table, int32_t& count, std::vector<t_angle_record>* angles) {
  table = nullptr;
  count = 0;
  std::string line;
  std::string_view word;
  long long n;
  if (textline_read(f, line) != t_textline::line || !textline_word(line, word) ||
      textline_int(word, 0, INT32_MAX, n) != t_textint::ok)
    return 0;
  const long long left = zlk_file_remaining(f);
  // A name and its line end take two bytes at least.
  if ((left >= 0 && n * 2 > left) || (left < 0 && n > (1 << 20))) return 0;
  table = static_cast<t_variable**>(calloc((size_t)n + 1, sizeof(t_variable*)));
  if (!table) return 0;
  count = (int32_t)n;
  std::unordered_set<const t_variable*> seen;
  for (int32_t i = 0; i < count; ++i) {
    if (textline_read(f, line) != t_textline::line || !textline_word(line, word) || word.size() > 263) return 0;
    const std::string name(word);
    t_variable* v = zlk_variable_byname(c, name.c_str(), 1);
    if (!v) {
      zlk_runerror(c, 332, name.c_str());
      return 0;
    }
    // A writer names each variable once: two columns of one variable would
    // add their exponents beyond what either line says.
    if (!seen.insert(v).second) return 0;
    table[i] = v;
  }
  // then, from version 4, one line "expi position angle frequency phase" per
  // exponential; the terms' lines start with a number
  for (;;) {
    const long at = ftell(f);
    if (at < 0) return 1;
    const t_textline got = textline_read(f, line);
    const std::vector<std::string_view> w = got == t_textline::line ? textline_fields(line) : std::vector<std::string_view>{};
    if (w.empty() || w[0] != "expi") return fseek(f, at, SEEK_SET) == 0;
    long long k;
    if (w.size() != 5 || textline_int(w[1], 0, count - 1, k) != t_textint::ok) return 0;
    if (angles) angles->push_back({(int32_t)k, std::string(w[2]), std::string(w[3]), std::string(w[4])});
  }
}

void serie_setfileops(const t_serie_fileops& ops) { s_fileops = ops; }

// Registered at start-up: a missing one is a build fault.
const t_serie_fileops& serie_fileops() { return zlk_hooked(s_fileops, &t_serie_fileops::saveser, "serie_fileops"); }

namespace {
// What a load holds while it reads: if memory runs out (error 436), the file
// still open, the table of the file's variables and the value read go with
// the unwinding. The load hands the value on through handcoef.
class t_loadhold {
 public:
  t_loadhold(FILE*& f, t_variable**& table, coef& c) : m_f(f), m_table(table), m_c(c) {}
  t_loadhold(const t_loadhold&) = delete;
  t_loadhold& operator=(const t_loadhold&) = delete;
  ~t_loadhold() {
    if (std::uncaught_exceptions() <= m_unwinding) return;
    if (m_f) fclose(m_f);
    free(m_table);
    annulcoef(&m_c);
  }

 private:
  FILE*& m_f;
  t_variable**& m_table;
  coef& m_c;
  int m_unwinding = std::uncaught_exceptions();
};
}  // namespace

t_idcommon* t_serie::loadF(t_cctx* ctx, FILE* f, const char* filename) {
  t_variable** table = nullptr;
  int32_t count = 0;
  std::vector<t_angle_record> angles;
  coef c = coef_zero();
  t_loadhold hold(f, table, c);
  int ok = descript_loadF(ctx, f, table, count, &angles);
  if (ok) {
    int* work = static_cast<int*>(calloc((size_t)count + 1, sizeof(int)));
    ok = work != nullptr;
    try {
      if (ok) c = serie_fileops().loadFcoef(ctx, f, ok, count, table, work);
    } catch (...) {
      free(work);
      throw;
    }
    free(work);
  }
  fclose(f);
  f = nullptr;
  if (!ok || zlk_errorflag()) {
    free(table);
    table = nullptr;
    annulcoef(&c);
    zlk_runerror(ctx, 330, filename ? filename : "");
    return nullptr;
  }
  t_serie* s = angle_restore(ctx, table, count, angles, new t_serie(nullptr, handcoef(&c, 1), 1, 1));
  free(table);
  table = nullptr;
  return s;
}

t_idcommon* t_serie::load(t_cctx* ctx, FILE* f, const char* filename, const char* version) {
  t_loadcoef_vars vars{nullptr, 0};
  coef c = coef_zero();
  t_loadhold hold(f, vars.table, c);
  std::vector<t_angle_record> angles;
  bool ok = descript_load(ctx, f, version, vars.table, vars.count, &angles) && !zlk_errorflag();
  t_cctx* cctx = t_cctx::getLocalCctx();
  // A regular file is read in one buffered pass that also converts and
  // checks the order as it goes; another stream record by record.
  const long long left = ok ? zlk_file_remaining(f) : -1;
  t_loadcoef_walk walk{cctx, cctx->getModenum(), false, 0, {}};
  if (ok && left >= 0) {
    t_zlk_filebuf b(f, left);
    ok = serie_fileops().loadcoefbuf(c, b, vars, walk);
    // The file ends with the value: bytes after it are a damaged file.
    if (ok && !b.atend()) {
      annulcoef(&c);
      ok = false;
    }
  } else if (ok) {
    ok = serie_fileops().loadcell(c, f, vars);
    if (ok) ok = version && !strcmp(version, ":004") ? serie_fileops().loadcoef004(c, f, vars)
                                                           : serie_fileops().loadcoef(c, f, vars);
    if (ok && fgetc(f) != EOF) {
      annulcoef(&c);
      ok = false;
    }
    if (ok) {
      modenum_convert(cctx, &c);
      walk.ordered = false;
    }
  }
  std::vector<t_variable*> used;
  for (size_t i = 0; ok && walk.ordered && i < walk.used.size(); ++i)
    if (walk.used[i]) used.push_back(vars.table[i]);
  fclose(f);
  f = nullptr;
  if (!ok) {
    free(vars.table);
    vars.table = nullptr;
    zlk_runerror(330, filename ? filename : "");
    return nullptr;
  }
  // A file holds its series in the order of the session that wrote it: when
  // this session ranks the variables alike, the rebuild in its order would
  // give back what was read, and is not run.
  t_serie* s;
  if (walk.ordered && mode_getcoefflag(cctx) == BH_POLY) {
    s = new t_serie(nullptr, handcoef(&c, 1), used, (long)walk.terms);
  } else {
    const int ordered = ordoncoef_isordered(cctx, c) ? 1 : 0;
    s = new t_serie(nullptr, handcoef(&c, 1), ordered, 1);
  }
  s = angle_restore(ctx, vars.table, vars.count, angles, s);
  free(vars.table);
  vars.table = nullptr;
  return s;
}

t_idcommon* t_constante::load(t_cctx* ctx, FILE* f, const char* filename, const char*) {
  const t_loadcoef_vars none{nullptr, 0};
  coef c = coef_zero();
  bool ok = serie_fileops().loadcell(c, f, none) && serie_fileops().loadcoef(c, f, none);
  if (ok && (fgetc(f) != EOF || coef_idflag(c) != IDF_CONSTANTE)) {
    annulcoef(&c);
    ok = false;
  }
  fclose(f);
  if (!ok) {
    zlk_runerror(334, filename ? filename : "");
    return nullptr;
  }
  t_constante* k = new t_constante(nullptr);
  k->set(ctx, c);
  return k;
}

bool t_serie::Vsave(t_cctx* ctx, const char* filename, const char* name, const char* comment) {
  return serie_fileops().saveser(ctx, this, filename, name, comment);
}
bool t_constante::Vsave(t_cctx* ctx, const char* filename, const char* name, const char* comment) {
  return serie_fileops().saveconst(ctx, this, filename, name, comment);
}

t_idcommon* t_constante::loadF(t_cctx* ctx, FILE* f, const char*) {
  int ok = 1;
  coef c = serie_fileops().loadFcoef(ctx, f, ok, 0, nullptr, nullptr);
  fclose(f);
  if (!ok) return nullptr;
  t_constante* k = new t_constante(nullptr);
  k->set(ctx, c);
  return k;
}

bool t_serie::VsaveF(t_cctx* ctx, const char* filename, const char* name, const char* comment) {
  return serie_fileops().saveserF(ctx, this, filename, name, comment);
}
bool t_constante::VsaveF(t_cctx* ctx, const char* filename, const char* name, const char* comment) {
  return serie_fileops().saveconstF(ctx, this, filename, name, comment);
}
