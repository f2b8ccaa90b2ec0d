// What the console shows of an array: its one-line summary, its elements one
// by one, the statistics listing and the memory report; its MathML and
// OpenMath forms.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "numeric/arrays/tableau.h"
#include "output/export_ser.h"
#include "scscp/protocol/scscp_omi.h"
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"
#include "runtime/renderers/renderers.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"

namespace {
// Builds the bounds text the summaries share, without brackets: first:last per dimension, with the
// step added when it is not 1. Dimensions 1:3 and 0:4 with step 2 give "1:3, 0:4:2".
std::string dims_text(const t_tableau* a) {
  std::string s;
  char buf[64];
  for (const list_dim_tab* d = a->getdims(); d; d = d->next) {
    if (d != a->getdims()) s += ", ";
    snprintf(buf, sizeof buf, "%d:%d", d->first, d->last);
    s += buf;
    if (d->step != 1) {
      snprintf(buf, sizeof buf, ":%d", d->step);
      s += buf;
    }
  }
  return s;
}
}  // namespace

int t_tableau::Vdisplay_resume(t_cctx*, FILE* f) const {
  fprintf(f, "\n%s [", getName() ? getName() : zlk_getmsginfo(105));
  fputs(dims_text(this).c_str(), f);
  fprintf(f, zlk_getmsginfo(106), m_size);
  return 1;
}

// Leaves in text a newly allocated string that the caller must release with free, as
// Vinarray_display_resume and Vdebug do.
void t_tableau::display_resume(char*& text) const {
  std::string s = "[" + dims_text(this);
  const char* fmt = zlk_getmsginfo(106);
  // The size is an upper bound: the message's format, the digits of the element count, the bounds
  // text already built and its terminator, with 150 characters per dimension on top.
  const size_t n = strlen(fmt) + (size_t)donne_nb_chiffre(m_size) + 150 * (size_t)m_nbdim + s.size() + 1;
  text = static_cast<char*>(zlk_malloc(n));
  int w = snprintf(text, n, "%s", s.c_str());
  // The message itself is the format and takes the element count; w is the length of the bounds
  // text, so it continues right after it.
  snprintf(text + w, n - (size_t)w, fmt, m_size);
  // the message ends the line on the console; the text form has no newline
  const size_t len = strlen(text);
  if (len && text[len - 1] == '\n') text[len - 1] = '\0';
}

int t_tableau::Vinarray_display_resume(t_cctx*, FILE* f) const {
  char* text = nullptr;
  display_resume(text);
  fprintf(f, "%s\n", text);
  free(text);
  return 1;
}

void t_tableau::afftab(t_cctx* cctx, FILE* f, const list_elt_tab& elt) const {
  // The built name belongs to this call, hence the free once it is printed.
  char* name = buildname_elttab(getName(), &elt);
  fprintf(f, "%s = ", name);
  free(name);
  elt.data->Vinarray_display_resume(cctx, f);
}

void t_tableau::Vafftab_std(t_cctx* cctx, FILE* f) const {
  for (const list_elt_tab* e = getelts(); e; e = e->next) afftab(cctx, f, *e);
}

void t_tableau::Vstat(t_cctx* cctx, FILE* f) const { Vstatopt(cctx, f, estat_none); }

void t_tableau::Vstatopt(t_cctx* cctx, FILE* f, t_estatoption opt) const {
  zlk_cctx_getrender(cctx, f)->Vrender_unsafe(zlk_getmsginfo(27));
  statab(cctx, f, opt);
}

void t_tableau::statab(t_cctx* cctx, FILE* f, t_estatoption opt) const {
  // An unnamed array is listed with an empty name here, since the name goes through %s and must
  // not be null; the one-line summary prints message 105 instead.
  const char* name = getName() ? getName() : "";
  t_render* r = zlk_cctx_getrender(cctx, f);
  const int kind = r->getkind();
  // These kinds go entirely through the renderer and return early; any other kind falls through to
  // the plain text below, written straight to f. Both paths list the same bounds and indices, so a
  // change to one usually needs the same in the other.
  if (kind == 1 || kind == 2 || kind == 4) {
    // MathML, TeX and HTML: the renderer lays the brackets and separators out
    r->Vespacesigne_phantom();
    r->Vrender_unsafe(name);
    r->Vespacesigne_phantom();
    r->Vcrochet_begin();
    for (const list_dim_tab* d = m_dims; d; d = d->next) {
      if (d != m_dims) r->Vespacesigne_virgule();
      r->Vformat("%d:%d", d->first, d->last);
      if (d->step != 1) r->Vformat(":%d", d->step);
    }
    r->Vrender_unsafe(zlk_getmsginfo(18));
    for (const list_elt_tab* e = getelts(); e; e = e->next) {
      r->Vespacesigne_phantom();
      r->Vrender_unsafe(name);
      r->Vespacesigne_phantom();
      r->Vcrochet_begin();
      for (const list_indice* i = e->indices; i; i = i->next) {
        if (i != e->indices) r->Vespacesigne_virgule();
        r->Vformat(" %d ", i->indice);
      }
      r->Vcrochet_end();
      r->Vespacesigne_eq();
      r->Vline_break();
      e->data->Vstatopt(cctx, f, opt);
    }
    return;
  }
  fprintf(f, " %s [ ", name);
  for (const list_dim_tab* d = m_dims; d; d = d->next) {
    if (d != m_dims) fputs(" , ", f);
    fprintf(f, "%d:%d", d->first, d->last);
    if (d->step != 1) fprintf(f, ":%d", d->step);
  }
  fputs(zlk_getmsginfo(18), f);
  for (const list_elt_tab* e = getelts(); e; e = e->next) {
    fprintf(f, "\t%s [", name);
    for (const list_indice* i = e->indices; i; i = i->next) {
      if (i != e->indices) fputs(",", f);
      fprintf(f, " %d ", i->indice);
    }
    fputs("] = \n", f);
    e->data->Vstatopt(cctx, f, opt);
  }
}

// Only the elements' rows are counted, so that the total is the sum of the rows.
void t_tableau::Vbilan_mem(FILE* f, const char* title, unsigned long long& bytes, unsigned long& count) const {
  for (const list_elt_tab* e = getelts(); e; e = e->next) {
    // Each row's title extends the caller's with the indices: title "T" and indices 1 and 2 give
    // "T[ 1, 2]". A null title counts as empty.
    std::string t = std::string(title ? title : "") + "[";
    for (const list_indice* i = e->indices; i; i = i->next) {
      if (i != e->indices) t += ",";
      t += " " + std::to_string(i->indice);
    }
    t += "]";
    // bytes and count are passed on by reference, so the elements add to the caller's running
    // totals.
    e->data->Vbilan_mem(f, t.c_str(), bytes, count);
  }
}

void t_tableau::Vdebug(FILE* f) const {
  char* text = nullptr;
  display_resume(text);
  fprintf(f, "TAB %s %s\n", getName() ? getName() : "", text);
  free(text);
}

int t_tableau::Vinspect(const char** name, const char** typname, char** details) const {
  *name = getName();
  *typname = Vgettypename();
  // The details string is allocated for the caller to free, while the name stays the array's own.
  display_resume(*details);
  return 1;
}

// A two-dimensional array is a matrix of its rows; any other array is one flat
// list in storage order (a vector is a numerical vector's). Stops at the first
// element that cannot be written.
int t_tableau::Vexport_mlfile(t_cctx* cctx, FILE* f) const {
  const bool matrix = m_nbdim == 2;
  fputs(matrix ? "<matrix> <matrixrow>" : "<list>", f);
  fputs(export_mlgeteol(), f);
  int r = 1;
  int32_t k = 0;
  for (const list_elt_tab* e = getelts(); e && r; e = e->next) {
    r = e->data->Vexport_mlfile(cctx, f);
    // A row ends after every getdim2() elements. With 2 rows of 3, k = 3 closes the first row and
    // opens the second; at k = 6 there is no next element, so no empty row is opened and the
    // closing tags after the loop end the last one.
    if (matrix && ++k % getdim2() == 0 && e->next) fputs("</matrixrow><matrixrow>", f);
  }
  // Written even when an element failed, so that the opened tags are still closed.
  fputs(matrix ? "</matrixrow></matrix> " : "</list> ", f);
  fputs(export_mlgeteol(), f);
  return r;
}

// Same layout rule as the MathML form, as nested applications: a matrix holds one matrixrow
// application per row, anything else is one flat list.
int t_tableau::Vexport_openmath(t_cctx* cctx, SCSCP_stFileclient** client) const {
  const bool matrix = m_nbdim == 2;
  SCSCP_io_writebeginOMA(client, nullptr, nullptr);
  if (matrix) {
    SCSCP_io_writeOMS(client, "linalg2", "matrix", nullptr, nullptr);
    SCSCP_io_writebeginOMA(client, nullptr, nullptr);
    SCSCP_io_writeOMS(client, "linalg2", "matrixrow", nullptr, nullptr);
  } else {
    SCSCP_io_writeOMS(client, "list1", "list", nullptr, nullptr);
  }
  int r = 1;
  int32_t k = 0;
  for (const list_elt_tab* e = getelts(); e && r; e = e->next) {
    r = e->data->Vexport_openmath(cctx, client);
    if (matrix && ++k % getdim2() == 0 && e->next) {
      SCSCP_io_writeendOMA(client, nullptr);
      SCSCP_io_writebeginOMA(client, nullptr, nullptr);
      SCSCP_io_writeOMS(client, "linalg2", "matrixrow", nullptr, nullptr);
    }
  }
  // Closes the last row; the next call closes the outer application.
  if (matrix) SCSCP_io_writeendOMA(client, nullptr);
  if (!SCSCP_io_writeendOMA(client, nullptr)) r = 0;
  return r;
}

namespace {
constexpr const char* kShapeCD = "zelk_kernel";
constexpr const char* kShapeSymbol = "array";

// A null node matches no name, so running out of siblings is refused like a node of the wrong
// kind.
bool shape_is(const SCSCP_omnode_t* n, const char* name) {
  const char* m = n ? SCSCP_omnode_getname(n) : nullptr;
  return m && strcmp(m, name) == 0;
}
// Reading moves the cursor on, which lets successive calls take consecutive integers.
bool shape_int(SCSCP_omnode_t*& cursor, int& v) {
  return shape_is(cursor, "OMI") && SCSCP_xmlnode_readOMIint(&cursor, &v);
}
}  // namespace

// Writes the number of dimensions, then first, last and count for each, then for each element its
// flag followed by its value. A dimension 1:3 with step 1 gives 1, 3, 3. The step itself is not
// sent. The order must stay that of tableau_import_openmath_shape.
int tableau_export_openmath_shape(t_cctx* cctx, SCSCP_stFileclient** stream, const t_tableau* array,
                                  t_tableau_omwriter write) {
  if (!SCSCP_io_writebeginOMA(stream, nullptr, nullptr) ||
      !SCSCP_io_writeOMS(stream, kShapeCD, kShapeSymbol, nullptr, nullptr) ||
      !SCSCP_io_writeOMIint(stream, array->getnbdim(), nullptr, nullptr))
    return 0;
  for (const list_dim_tab* d = array->getdims(); d; d = d->next)
    if (!SCSCP_io_writeOMIint(stream, d->first, nullptr, nullptr) ||
        !SCSCP_io_writeOMIint(stream, d->last, nullptr, nullptr) ||
        !SCSCP_io_writeOMIint(stream, int(d->count), nullptr, nullptr))
      return 0;
  for (const list_elt_tab* e = array->getelts(); e; e = e->next) {
    const t_idcommon* v = e->data;
    // A missing object is sent as IDF_EMPTY, a flag with no value after it.
    const int flag = v ? v->getFlag() : IDF_EMPTY;
    if (!SCSCP_io_writeOMIint(stream, flag, nullptr, nullptr) || (flag != IDF_EMPTY && !write(cctx, stream, v)))
      return 0;
  }
  return SCSCP_io_writeendOMA(stream, nullptr);
}

t_tableau* tableau_import_openmath_shape(t_cctx* cctx, SCSCP_stFileclient** stream, SCSCP_omnode_t*& cursor,
                                         t_tableau_omreader read) {
  SCSCP_omnode_t* at = cursor;
  auto refuse = [&] {
    zlk_runerror(cctx, 516, "import_openmath", zlk_kindword("TAB"));
    return nullptr;
  };
  if (!shape_is(at, "OMA")) return refuse();
  // The caller's cursor passes the whole array before its content is examined, so it stands after
  // the array even if that content is refused. A node that is not an application leaves it
  // unmoved.
  cursor = SCSCP_xmlnode_getnext(at);
  SCSCP_omnode_t* in = SCSCP_xmlnode_getchild(at);
  const char* cd = nullptr;
  const char* symbol = nullptr;
  int ndim = 0;
  if (!shape_is(in, "OMS") || !SCSCP_xmlnode_readOMS(&in, &cd, &symbol) || !cd || !symbol ||
      strcmp(cd, kShapeCD) != 0 || strcmp(symbol, kShapeSymbol) != 0 || !shape_int(in, ndim) || ndim < 1 ||
      ndim > TABLEAU_MAXDIM)
    return refuse();
  std::vector<t_tableau_dimrecord> recs(size_t(ndim), t_tableau_dimrecord{0, 0, 0});
  int64_t nelts = 1;
  for (t_tableau_dimrecord& r : recs) {
    int first, last, count;
    if (!shape_int(in, first) || !shape_int(in, last) || !shape_int(in, count) || count < 1) return refuse();
    r = {first, last, count};
    nelts *= count;
    // Checked after each factor, so the 64-bit product cannot overflow: 65536 by 65536 gives
    // 4294967296 and is refused.
    if (nelts > INT32_MAX) return refuse();
  }
  // every element is at least its flag: a count the message cannot hold is
  // refused before anything is allocated
  int64_t nodes = 0;
  // Counting stops at nelts. It gives a lower bound, since a non-empty element also has a value
  // node.
  for (const SCSCP_omnode_t* n = in; n && nodes < nelts; n = SCSCP_xmlnode_getnext(n)) ++nodes;
  if (nodes < nelts) return refuse();
  list_dim_tab* dims = tableau_dims_fromrecords(recs, nelts);
  if (!dims) return refuse();
  t_tableau* t = creeinit_tab(IDF_TABLEAU, nullptr, ndim, dims);
  if (!t) return nullptr;
  for (list_elt_tab* e = t->getelts(); e; e = e->next) {
    int flag = 0;
    if (!shape_int(in, flag) || flag < INT16_MIN || flag > INT16_MAX) {
      t->Vdelete();
      return refuse();
    }
    if (flag == IDF_EMPTY) continue;
    // The reader must leave in just after the value, because the next turn reads the following
    // flag from there.
    t_idcommon* v = read(cctx, flag, stream, in);
    // Deleting the array releases the elements stored so far. Error 516 is not raised here, unlike
    // for a malformed flag.
    if (!v) {
      t->Vdelete();
      return nullptr;
    }
    init_elt_tab_idc(t, v, e);
  }
  // Nodes left over mean the content does not match the announced shape, so the finished array is
  // dropped.
  if (in) {
    t->Vdelete();
    return refuse();
  }
  return t;
}
