// Formatted series files: header, term lines, and the writers and readers of
// series and constants.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include "coef/coef_reptypes.h"
#include "coef/coefarithm.h"
#include "coef/coefutil.h"
#include "coef/coefvtable.h"
#include "coef/coefvtable_default.h"
#include "numbers/modenum_convert.h"
#include <string>
#include "output/serfile.h"
#include "series/idobject.h"
#include "runtime/affect.h"
#include "runtime/id_elt.h"
#include "runtime/mode.h"
#include "runtime/cctx.h"
#include "runtime/id_vtable.h"
#include "runtime/variable.h"
#include "runtime/zlk_error.h"
#include "runtime/zlk_state.h"
#include "series/constante.h"
#include "series/serie.h"
#include "runtime/zlk_os.h"

namespace {

constexpr size_t MAXPATH = 521;

bool fullpath(char (&out)[MAXPATH], const char* prefix, const char* path) {
  if (strlen(prefix) + strlen(path) + 4 >= MAXPATH) {
    zlk_runerror(248, path, ".zlF");
    return false;
  }
  snprintf(out, MAXPATH, "%s%s.zlF", prefix, path);
  return true;
}


// A line kind whose record reads a number.
bool number_line(int k) {
  if (k < 1 || k > BH_MAXKIND) return false;
  coef probe = coef_zero();
  probe.flag = (eBHTypeCoef)k;
  return coef_kindrec(k).isrealorcplx(&probe) && coef_kindrec(k).loadF != coefvtable_default_loadF;
}

bool iszero_constant(const coef& c) {
  return c.flag == BH_ZERO || (c.flag == BH_DBL && coef2type<double>(c) == 0.0);
}

}  // namespace

FILE* saveopenF(const char* path, const char* type, const char* name, const char* comment) {
  char full[MAXPATH];
  if (!fullpath(full, "", path)) return nullptr;
  FILE* f = serfile_create(full, "w");
  if (!f) return nullptr;
  bool ok = fprintf(f, ":003\n%s\n%s\n", name && *name ? name : "unamed", type) > 0;
  if (ok && (!comment || !*comment)) {
    ok = fputs("emptymessage\n", f) >= 0;
  } else if (ok) {
    // The comment stays on one line: each newline becomes a blank.
    for (const char* p = comment; ok && *p;) {
      const char* nl = strchr(p, '\n');
      const int len = nl ? (int)(nl - p) : (int)strlen(p);
      ok = fprintf(f, nl ? "%.*s " : "%.*s\n", len, p) >= 0;
      p += len + (nl ? 1 : 0);
    }
    if (ok && comment[strlen(comment) - 1] == '\n') ok = fputs("\n", f) >= 0;
  }
  if (ok) return f;
  zlk_runerror(249, path);
  serfile_commit(f, false);
  return nullptr;
}

FILE* loadopenF(t_cctx* ctx, const char* path, int& row, const char*& version, bool usepath) {
  row = 0;
  version = nullptr;
  char full[MAXPATH];
  if (!fullpath(full, usepath && ctx && ctx->getPath() ? ctx->getPath() : "", path)) return nullptr;
  FILE* f = zlk_open(full, "r");
  if (!f) return nullptr;
  int error = 250;
  char first;
  errno = 0;
  if (fscanf(f, "%c", &first) == 1) {
    rewind(f);
    // The name is not kept: it is skipped whatever its length. The version
    // and type words are compared with short known texts only.
    char v[512], type[512];
    if (first == ':') {
      if (fscanf(f, "%511s\n%*s\n%511s\n%*[^\n]", v, type) == 2 && errno == 0) {
        if (strcmp(v, ":002") && strcmp(v, ":003")) {
          error = 252;
        } else {
          error = 253;
          for (int r = 0; r < zlk_id_vtable_count(); ++r)
            if (g_zlk_id_vtable[r].type_name && !strcmp(g_zlk_id_vtable[r].type_name, type)) {
              row = r;
              error = 0;
              break;
            }
        }
      }
    } else if (fscanf(f, "%*s") != EOF && errno == 0) {
      (void)!fscanf(f, "\n%*[^\n]");
      row = 1;
      error = 0;
    }
  }
  if (!error) {
    version = ":002";
    return f;
  }
  zlk_runerror(ctx, error, full);
  fclose(f);
  return nullptr;
}

namespace {
// The value facade of the object model reads formatted files through this reader.
const bool s_registered = (zlk_register_loadidcF(loadidcF), true);
}  // namespace

t_idcommon* loadidcF(t_cctx* ctx, const char* path, bool usepath) {
  int row = 0;
  const char* version = nullptr;
  FILE* f = loadopenF(ctx, path, row, version, usepath);
  if (!f) return nullptr;
  return g_zlk_id_vtable[row].loadF(ctx, f, path);
}

bool saveFcoef(const coef& c, FILE* f, int first, int n, int* exps) {
  if (c.flag == BH_ZERO) return true;
  // A kind without a formatted record fails the write instead of the kernel.
  const t_coef_vtable& rec = coef_kindrec(c.flag);
  if (rec.saveF == coefvtable_default_saveF) return false;
  return rec.saveF(&c, f, first, n, exps) != 0;
}

bool saveserF(t_cctx* ctx, t_serie* s, const char* path, const char* name, const char* comment) {
  FILE* f = saveopenF(path, s->Vgettypename(), name, comment);
  if (!f) return false;
  if (!s->isordonner(ctx)) s->ordonner(ctx);
  const t_descript& d = *s->getdescripteur();
  descript_numbervars(d);
  const int n = d.getcountvar();
  int* exps = static_cast<int*>(zlk_calloc((size_t)n + 1, sizeof(int), "SYSCHECKMALLOCSIZE"));
  bool ok = fprintf(f, "%d\n", n) > 0;
  for (const list_variable* l = d.getlistvar_const(); ok && l; l = l->next)
    ok = fprintf(f, "%s\n", l->variable->getName()) > 0;
  ok = ok && saveFcoef(s->getcoef(), f, 0, n, exps);
  free(exps);
  ok = serfile_commit(f, ok);
  if (!ok) zlk_runerror(338, name && *name ? name : path);
  return ok;
}

bool saveconstF(t_cctx*, const t_constante* c, const char* path, const char* name, const char* comment) {
  FILE* f = saveopenF(path, c->Vgettypename(), name, comment);
  if (!f) return false;
  bool ok = iszero_constant(c->getcoef()) ? fprintf(f, "%2d      %-+23.16E\n", 0, 0.0) > 0
                                          : saveFcoef(c->getcoef(), f, 0, 0, nullptr);
  ok = serfile_commit(f, ok);
  if (!ok) zlk_runerror(338, c->getName() ? c->getName() : "");
  return ok;
}

coef loadFcoef(t_cctx* ctx, FILE* f, int& success, int n, t_variable** table, int* exps) {
  coef sum = coef_zero();
  int line = 1, k = 0, got = 0;
  const char repkind = ctx && ctx->isValidMode(ctx->getMode()) ? (char)ctx->getpMode()->getcoefkind() : (char)BH_POLY;
  while (success == 1 && (got = fscanf(f, "%d", &k)) == 1) {
    errno = 0;
    coef term = coef_zero();
    if (k == 0) {
      double dropped;
      success = fscanf(f, "%le\n", &dropped) == 1;
    } else if (number_line(k)) {
      int status = 0;
      term = coef_kindrec(k).loadF(f, n, exps, &status);
      success = status;
      if (!success) annulcoef(&term);
    } else {
      zlk_runerror(200, line);
      annulcoef(&sum);
      success = 0;
      return coef_zero();
    }
    ++line;
    if (!success) break;
    modenum_convert(ctx, &term);
    for (int i = 0; i < n && !zlk_iszero(term); ++i)
      if (exps[i] != 0) term = zlk_mulcoef(term, 0, coef_kindrec(repkind).crecoef(repkind, table[i], exps[i]), 0);
    sum = zlk_addcoef(sum, 0, term, 0);
  }
  const bool failed = (success == 0 && !t_cctx::haveError()) || got == 0;
  if (failed || success == 0) {
    if (failed) {
      if (errno != 0)
        zlk_runerror(428, strerror(errno));
      else
        zlk_runerror(200, line);
    }
    success = 0;
    annulcoef(&sum);
    return coef_zero();
  }
  return sum;
}

// The file entries of series and constants reach these from the moment the
// library is loaded.
namespace {
const bool s_fileops_registered = (serie_setfileops({saveser, saveserF, saveconst, saveconstF, loadcell,
                                                     loadcoef, loadcoef004, saveFcoef, loadFcoef}),
                                   true);
}  // namespace

void saveidentificateurF(t_cctx* ctx, t_id_elt* ref, const char* filename, const char* comment) {
  t_idcommon* v = ref->getidc();
  std::string path;
  if (!v || !serfile_refpath(ctx, ref, filename, ".zlF", path)) return;
  v->VsaveF(ctx, path.c_str(), ref->buildnameinternal(), comment);
}

int loadidentificateurF(t_cctx* ctx, t_id_elt* ref) {
  const std::string path = std::string(ctx && ctx->getPath() ? ctx->getPath() : "") + ref->buildnameinternal();
  if (t_idcommon* v = loadidcF(ctx, path.c_str(), false)) return affect_elt_idcommon_dispose(ctx, ref, v);
  return 0;
}
