// Binary series files: header, string records, and the writers and readers of
// series and constants.
#include <cstdlib>
#include <cstring>
#include <string>
#include "output/serfile.h"
#include "runtime/system/system.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"

namespace {

constexpr size_t MAXPATH = 521;


// prefix + path + ext into out; false (error 248) when it does not fit.
bool fullpath(char (&out)[MAXPATH], const char* prefix, const char* path, const char* ext) {
  const size_t n = strlen(prefix) + strlen(path) + strlen(ext);
  if (n >= MAXPATH) {
    zlk_runerror(248, path, ext);
    return false;
  }
  snprintf(out, MAXPATH, "%s%s%s", prefix, path, ext);
  return true;
}

}  // namespace

bool strsave(const char* text, FILE* f) {
  const uint64_t n = strlen(text) + 1;
  return fwrite(&n, 1, 8, f) == 8 && fwrite(text, 1, n, f) == n;
}

bool strload(char*& text, FILE* f) {
  text = nullptr;
  uint64_t n;
  if (fread(&n, 1, 8, f) != 8 || n == 0) return false;
  const long long left = zlk_file_remaining(f);
  if ((left >= 0 && n > (uint64_t)left) || (left < 0 && n > (1u << 20))) return false;
  text = static_cast<char*>(malloc(n));
  if (!text) {
    zlk_runerror(375, (long long)n);
    return false;
  }
  if (fread(text, 1, n, f) != n || text[n - 1] != '\0') {
    free(text);
    text = nullptr;
    return false;
  }
  return true;
}

FILE* saveopen(const char* path, signed char type, const char* name, const char* comment, const char* version) {
  char full[MAXPATH];
  if (!fullpath(full, "", path, ".zlk")) return nullptr;
  FILE* f = zlk_newfile_open(full, "wb", ZLK_NEWFILE_LARGEBLOCK);
  if (!f) return nullptr;
  if (strsave(version, f) && fwrite(&type, 1, 1, f) == 1 && strsave(name ? name : "", f) &&
      strsave(comment ? comment : "", f))
    return f;
  zlk_runerror(249, path);
  zlk_newfile_commit(f, false);
  return nullptr;
}

FILE* loadopen(t_cctx* ctx, const char* path, signed char& type, char*& comment, const char*& version,
               bool usepath, char* buffer, size_t size) {
  comment = nullptr;
  version = nullptr;
  char full[MAXPATH];
  if (!fullpath(full, usepath && ctx && ctx->getPath() ? ctx->getPath() : "", path, ".zlk")) return nullptr;
  FILE* f = zlk_open(full, "rb");
  if (!f) return nullptr;
  if (buffer) setvbuf(f, buffer, _IOFBF, size);
  char* first = nullptr;
  char* name = nullptr;
  int error = 250;
  if (strload(first, f)) {
    if (first[0] == ':') {
      if (fread(&type, 1, 1, f) == 1 && strload(name, f) && strload(comment, f)) {
        static const char* const accepted[] = {":004", ":005", ":006", ":007"};
        error = 252;
        for (const char* v : accepted)
          if (!strcmp(first, v)) version = v;
        if (version) error = 0;
        if (!strcmp(first, ":002") || !strcmp(first, ":003") || !strcmp(first, ":R02")) error = 251;
        // The type byte indexes the identifier type table.
        if (!error && (type < 0 || type >= zlk_id_vtable_count())) error = 253;
      }
    } else {
      error = 251;
    }
  }
  free(first);
  free(name);
  if (!error) return f;
  zlk_runerror(ctx, error, full);
  fclose(f);
  free(comment);
  comment = nullptr;
  version = nullptr;
  return nullptr;
}

t_idcommon* loadidc(t_cctx* ctx, const char* path, bool usepath) { return loadidc_comment(ctx, path, usepath, nullptr); }

t_idcommon* loadidc_comment(t_cctx* ctx, const char* path, bool usepath, char** kept) {
  signed char type = 0;
  char* comment = nullptr;
  const char* version = nullptr;
  if (kept) *kept = nullptr;
  // the stream keeps its own small buffer: a series body is read a block at
  // a time past it (t_zlk_filebuf), straight into the reader's block
  FILE* f = loadopen(ctx, path, type, comment, version, usepath);
  if (!f) return nullptr;
  if (kept)
    *kept = comment;
  else
    free(comment);
  const t_zlk_filesizenote note(f);
  return g_zlk_id_vtable[type].load(ctx, f, path, version);
}

bool saveser(t_cctx* ctx, t_serie* s, const char* path, const char* name, const char* comment) {
  if (!s->isordonner(ctx)) s->ordonner(ctx);
  // version 7 only when exponentials are to be kept: other files stay readable
  // by the readers of version 6
  const bool angles = !angle_records(*s->getdescripteur()).empty();
  t_newfile file(saveopen(path, 1, name, comment, angles ? ":007" : ":006"));
  FILE* f = file.get();
  if (!f) return false;
  int32_t nvar = 0, degmax = 0;
  if (zlk_serie_gethomogsetting().get) zlk_serie_gethomogsetting().get(&nvar, &degmax);
  bool ok = descript_save(*s->getdescripteur(), f, nvar, degmax, angles) && savecell(s->getcoef(), f) &&
            savecoef(s->getcoef(), f);
  ok = file.commit(ok);
  if (!ok) zlk_runerror(338, path);
  return ok;
}

bool saveconst(t_cctx*, const t_constante* c, const char* path, const char* name, const char* comment) {
  t_newfile file(saveopen(path, 3, name, comment));
  FILE* f = file.get();
  if (!f) return false;
  const bool ok = file.commit(savecell(c->getcoef(), f) && savecoef(c->getcoef(), f));
  if (!ok) zlk_runerror(340, c->getName() ? c->getName() : "");
  return ok;
}


namespace {
const char* search_path(t_cctx* ctx) { return ctx && ctx->getPath() ? ctx->getPath() : ""; }
}  // namespace

// Shared by both file forms: the path is _path followed by the name given or,
// without one, the reference's printed name (a name from the root is taken as
// it is); error 248 names the extension of the form.
bool serfile_refpath(t_cctx* ctx, t_id_elt* ref, const char* filename, const char* ext, std::string& path) {
  const char* name = ref->buildnameinternal();
  // a name given is looked for along _path by the loads: it is written there
  // (the working folder, _path's start, is the name's own folder already)
  char pwd[ZLK_PATH_BUFSIZE + 1];
  zlk_pwd(pwd);
  const bool here = strcmp(search_path(ctx), pwd) == 0;
  path = filename && (here || zlk_IsAbsolutePath(filename))
             ? std::string(filename)
             : std::string(search_path(ctx)) + (filename ? filename : name);
  if (path.size() + strlen(ext) >= MAXPATH) {
    zlk_runerror(248, filename ? filename : name, ext);
    return false;
  }
  return true;
}

void saveidentificateur(t_cctx* ctx, t_id_elt* ref, const char* filename, const char* comment) {
  t_idcommon* v = ref->getidc();
  std::string path;
  if (!v || !serfile_refpath(ctx, ref, filename, ".zlk", path)) return;
  v->Vsave(ctx, path.c_str(), ref->buildnameinternal(), comment);
}

int loadidentificateur(t_cctx* ctx, t_id_elt* ref) {
  const std::string path = std::string(search_path(ctx)) + ref->buildnameinternal();
  // A file that cannot be read leaves the name as it was.
  if (t_idcommon* v = loadidc(ctx, path.c_str(), false)) return affect_elt_idcommon_dispose(ctx, ref, v);
  return 0;
}
