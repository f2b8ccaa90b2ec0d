// Strings in the series files, alone or as the elements of an array. The
// binary body is a byte (0: no text, 1: a text) and the text as a string
// record; the formatted body a line with the byte count (-1: no text), the
// bytes and a newline, so that any text, newlines included, comes back whole.
#include <cstdlib>
#include <cstring>
#include <string>
#include "output/output_startup.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "series/files/files.h"

namespace {

bool savestring(t_cctx* ctx, const t_chaine* s, const char* path, const char* name, const char* comment) {
  t_newfile file(saveopen(path, (signed char)t_chaine::getregisteredflag(), name, comment));
  FILE* f = file.get();
  if (!f) return false;
  const char* text = s->getBuffer();
  const unsigned char has = text ? 1 : 0;
  bool ok = fwrite(&has, 1, 1, f) == 1 && (!text || strsave(text, f));
  ok = file.commit(ok);
  if (!ok) zlk_runerror(ctx, 338, path);
  return ok;
}

bool savestringF(t_cctx* ctx, const t_chaine* s, const char* path, const char* name, const char* comment) {
  t_newfile file(saveopenF(path, s->Vgettypename(), name, comment));
  FILE* f = file.get();
  if (!f) return false;
  const char* text = s->getBuffer();
  const size_t n = text ? strlen(text) : 0;
  bool ok = text ? fprintf(f, "%zu\n", n) > 0 && fwrite(text, 1, n, f) == n && fputc('\n', f) != EOF
                 : fputs("-1\n", f) >= 0;
  ok = file.commit(ok);
  if (!ok) zlk_runerror(ctx, 338, path);
  return ok;
}

t_idcommon* refused(t_cctx* ctx, FILE* f, const char* filename, char* text) {
  free(text);
  fclose(f);
  zlk_runerror(ctx, 330, filename ? filename : "");
  return nullptr;
}

// The body ends the file: bytes after it are a damaged file.
t_idcommon* loadstring(t_cctx* ctx, FILE* f, const char* filename, const char*) {
  unsigned char has = 0;
  char* text = nullptr;
  if (fread(&has, 1, 1, f) != 1 || has > 1 || (has && !strload(text, f)) || fgetc(f) != EOF)
    return refused(ctx, f, filename, text);
  fclose(f);
  return new t_chaine(nullptr, 0, text);
}

t_idcommon* loadstringF(t_cctx* ctx, FILE* f, const char* filename) {
  std::string line;
  long long n = 0;
  const std::vector<std::string_view> fields =
      textline_read(f, line) == t_textline::line ? textline_fields(line) : std::vector<std::string_view>{};
  const long long left = zlk_file_remaining(f);
  if (fields.size() != 1 || textline_int(fields[0], -1, left < 0 ? 1 << 20 : left, n) != t_textint::ok)
    return refused(ctx, f, filename, nullptr);
  if (n < 0) {
    if (textline_read(f, line) != t_textline::end) return refused(ctx, f, filename, nullptr);
    fclose(f);
    return new t_chaine(nullptr, 0, nullptr);
  }
  char* text = static_cast<char*>(zlk_trycalloc((size_t)n + 1, 1));
  if (!text) {
    zlk_runerror(ctx, 375, n + 1);
    fclose(f);
    return nullptr;
  }
  if (fread(text, 1, (size_t)n, f) != (size_t)n || memchr(text, '\0', (size_t)n) || fgetc(f) != '\n' ||
      fgetc(f) != EOF)
    return refused(ctx, f, filename, text);
  fclose(f);
  return new t_chaine(nullptr, 0, text);
}

}  // namespace

void serfile_string_register() { chaine_setfileops({savestring, savestringF, loadstring, loadstringF}); }
