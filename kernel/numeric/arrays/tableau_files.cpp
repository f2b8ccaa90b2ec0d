// Arrays in the series files. The array file holds the shape (per dimension
// its first index, last index and index count), the element count and one
// status per element; every element that is not empty lives in its own file,
// named after the array file and the element's indices (t[1,0], ...).
//
// The shape read back is checked whole before anything is built: a cut or
// hostile record is error 336 and gives no array. The step of a dimension is
// not in the file; it follows from its bounds and count, so arrays with a
// step reload as they were saved.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "numeric/arrays/tableau.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/files/files.h"

list_dim_tab* tableau_dims_fromrecords(const std::vector<t_tableau_dimrecord>& recs, int64_t nelts) {
  if (recs.empty() || recs.size() > TABLEAU_MAXDIM) return nullptr;
  int64_t product = 1;
  for (const t_tableau_dimrecord& r : recs) {
    if (r.first < INT32_MIN || r.last > INT32_MAX || r.last < r.first || r.count < 1) return nullptr;
    if (r.count == 1 && r.first != r.last) return nullptr;
    if (r.count > 1 && ((r.last - r.first) % (r.count - 1) != 0 || r.last == r.first)) return nullptr;
    product *= r.count;
    if (product > INT32_MAX) return nullptr;
  }
  if (product != nelts) return nullptr;
  list_dim_tab* head = nullptr;
  for (size_t k = recs.size(); k-- > 0;) {
    const t_tableau_dimrecord& r = recs[k];
    const int64_t step = r.count > 1 ? (r.last - r.first) / (r.count - 1) : 1;
    head = cree_dim_tab((int32_t)r.first, (int32_t)r.last, (int32_t)step, head);
  }
  return head;
}

namespace {

std::string element_path(const char* path, const list_elt_tab* e) {
  char* idx = buildname_elttabindice("", e->indices);
  std::string p = std::string(path ? path : "") + idx;
  free(idx);
  return p;
}

t_idcommon* refuse(t_cctx* cctx, FILE* f, const char* filename) {
  fclose(f);
  zlk_runerror(cctx, 336, filename ? filename : "");
  return nullptr;
}

// The array record read through ints(n, out) (n whole numbers) and status(saved)
// (one element's status), which end(): the record ends the file, then the
// saved elements through element(path). The
// shape and every status are read and checked before any element is allocated
// or any element file opened: a cut or hostile record loads nothing, and only
// as many statuses as the file holds are kept. The stream is closed in every
// case; an element that cannot be read (its reader said why) fails the array.
template <class I, class S, class N, class E>
t_idcommon* load_array(t_cctx* cctx, FILE* f, const char* filename, I ints, S status, N end, E element) {
  int64_t ndim = 0, nelts = 0;
  if (!ints(1, &ndim) || ndim < 1 || ndim > TABLEAU_MAXDIM) return refuse(cctx, f, filename);
  std::vector<t_tableau_dimrecord> recs((size_t)ndim);
  for (t_tableau_dimrecord& r : recs) {
    int64_t v[3];
    if (!ints(3, v)) return refuse(cctx, f, filename);
    r = {v[0], v[1], v[2]};
  }
  if (!ints(1, &nelts)) return refuse(cctx, f, filename);
  list_dim_tab* dims = tableau_dims_fromrecords(recs, nelts);
  if (!dims) return refuse(cctx, f, filename);
  std::vector<bool> saved;
  for (int64_t k = 0; k < nelts; ++k) {
    bool one = false;
    if (!status(one)) {
      delete_dim_tab(dims);
      return refuse(cctx, f, filename);
    }
    saved.push_back(one);
  }
  if (!end()) {
    delete_dim_tab(dims);
    return refuse(cctx, f, filename);
  }
  fclose(f);
  t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, (int32_t)ndim, dims);
  if (!t) return nullptr;
  size_t k = 0;
  for (list_elt_tab* e = t->getelts(); e; e = e->next, ++k) {
    if (!saved[k]) continue;
    t_idcommon* v = element(element_path(filename, e).c_str());
    if (!v) {
      t->Vdelete();
      return nullptr;
    }
    init_elt_tab_idc(t, v, e);
  }
  return t;
}

bool read32(FILE* f, int64_t& v) {
  int32_t x;
  if (fread(&x, 1, 4, f) != 4) return false;
  v = x;
  return true;
}

// A line of exactly n whole numbers.
bool readints(FILE* f, int n, int64_t* out) {
  std::string line;
  if (textline_read(f, line) != t_textline::line) return false;
  const std::vector<std::string_view> fields = textline_fields(line);
  if ((int)fields.size() != n) return false;
  for (int k = 0; k < n; ++k) {
    long long v;
    if (textline_int(fields[k], INT32_MIN, INT32_MAX, v) != t_textint::ok) return false;
    out[k] = v;
  }
  return true;
}

bool write32(FILE* f, int64_t v) {
  const int32_t x = (int32_t)v;
  return fwrite(&x, 1, 4, f) == 4;
}

// The element's file and name: the array's followed by the element's indices.
template <class S>
bool save_elements(t_tableau* t, const char* path, const char* name, S save) {
  bool ok = true;
  for (list_elt_tab* e = t->getelts(); e && ok; e = e->next) {
    char* ename = buildname_elttab(name, e);
    ok = save(e, element_path(path, e).c_str(), ename);
    free(ename);
  }
  return ok;
}

}  // namespace

// ---- binary ----

bool saveelttab(t_cctx* cctx, list_elt_tab* e, const char* path, const char* name, const char* comment) {
  return e->data->Vsave(cctx, path, name, comment);
}

bool savetab(t_cctx* cctx, t_tableau* t, const char* path, const char* name, const char* comment) {
  t_newfile file(saveopen(path, IDF_TABLEAU, name, comment));
  FILE* f = file.get();
  if (!f) return false;
  bool ok = write32(f, t->getnbdim());
  for (const list_dim_tab* d = t->getdims(); d && ok; d = d->next)
    ok = write32(f, d->first) && write32(f, d->last) && write32(f, (int64_t)d->count);
  ok = ok && write32(f, t->getSize());
  ok = ok && save_elements(t, path, name, [&](list_elt_tab* e, const char* epath, const char* ename) {
    const bool empty = !e->data || e->data->getFlag() == IDF_EMPTY;
    return write32(f, empty ? 0 : saveelttab(cctx, e, epath, ename, comment) ? 1 : 0);
  });
  ok = file.commit(ok);
  if (!ok) zlk_runerror(cctx, 340, name ? name : "");
  return ok;
}

t_idcommon* t_tableau::load(t_cctx* cctx, FILE* f, const char* filename, const char*) {
  auto ints = [f](int n, int64_t* out) {
    for (int k = 0; k < n; ++k)
      if (!read32(f, out[k])) return false;
    return true;
  };
  auto status = [f](bool& saved) {
    int64_t v;
    if (!read32(f, v)) return false;
    saved = v != 0;
    return true;
  };
  // bytes after the record are a damaged file
  auto end = [f] { return fgetc(f) == EOF; };
  return load_array(cctx, f, filename, ints, status, end, [cctx](const char* p) { return loadidc(cctx, p, false); });
}

bool t_tableau::Vsave(t_cctx* cctx, const char* filename, const char* name, const char* comment) {
  return savetab(cctx, this, filename, name, comment);
}

// ---- formatted ----

bool saveelttabF(t_cctx* cctx, list_elt_tab* e, const char* path, const char* name, const char* comment) {
  return e->data->VsaveF(cctx, path, name, comment);
}

bool savetabF(t_cctx* cctx, t_tableau* t, const char* path, const char* name, const char* comment) {
  t_newfile file(saveopenF(path, t->Vgettypename(), name, comment));
  FILE* f = file.get();
  if (!f) return false;
  bool ok = fprintf(f, "%d\n", t->getnbdim()) > 0;
  for (const list_dim_tab* d = t->getdims(); d && ok; d = d->next)
    ok = fprintf(f, "%d %d %d\n", d->first, d->last, (int)d->count) > 0;
  ok = ok && fprintf(f, "%d\n", t->getSize()) > 0;
  ok = ok && save_elements(t, path, name, [&](list_elt_tab* e, const char* epath, const char* ename) {
    const bool empty = !e->data || e->data->getFlag() == IDF_EMPTY;
    const char* status = empty ? "EMPTY" : saveelttabF(cctx, e, epath, ename, comment) ? "SAVE" : "CANTSAVE";
    return fprintf(f, "%s %s\n", ename, status) > 0;
  });
  ok = file.commit(ok);
  if (!ok) zlk_runerror(cctx, 338, path ? path : "");
  return ok;
}


t_idcommon* t_tableau::loadF(t_cctx* cctx, FILE* f, const char* filename) {
  auto ints = [f](int n, int64_t* out) { return readints(f, n, out); };
  // an element line: the element's name (not read back) and its status
  auto status = [f](bool& saved) {
    std::string line;
    if (textline_read(f, line) != t_textline::line) return false;
    const std::vector<std::string_view> fields = textline_fields(line);
    if (fields.size() != 2) return false;
    saved = fields[1] == "SAVE";
    return true;
  };
  // as in the series files, a line after the record is a damaged file
  auto end = [f] {
    std::string line;
    return textline_read(f, line) == t_textline::end;
  };
  return load_array(cctx, f, filename, ints, status, end, [cctx](const char* p) { return loadidcF(cctx, p, false); });
}

bool t_tableau::VsaveF(t_cctx* cctx, const char* filename, const char* name, const char* comment) {
  return savetabF(cctx, this, filename, name, comment);
}
