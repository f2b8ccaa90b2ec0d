// The formatted file of a value modulo a prime: the header of type POLPFF,
// then the prime and the held value's own type on a line each, then that
// value's body with the residues as their symmetric integers. Read back, the
// integers become residues of that prime again, so that a value saved is the
// value loaded.
#include <string>
#include "algebra/polintmod/polintmod.h"
#include "numbers/modes/modes.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "series/values/values.h"
#include "series/files/files.h"

namespace {
// The numbers of the integer value: GMP integers whatever the session's mode.
struct t_exactscope : t_cctx {
  explicit t_exactscope(t_cctx* from) {
    pushandcopyLocalCctx(from ? from : t_cctx::getLocalCctx());
    setModenum(NUMRATMP);
  }
  ~t_exactscope() { popLocalCctx(); }
  t_exactscope(const t_exactscope&) = delete;
  t_exactscope& operator=(const t_exactscope&) = delete;
};
}  // namespace

template <class M>
bool t_idpolintmod<M>::VsaveF(t_cctx* ctx, const char* filename, const char* name, const char* comment) {
  if (!checkheld()) return false;
  t_exactscope exact(ctx);
  t_idcommon* z = convert_to_Z(&exact);
  if (!z) return false;
  t_newfile file(saveopenF(filename, Vgettypename(), name, comment));
  FILE* f = file.get();
  bool ok = f != nullptr;
  if (ok) {
    ok = fprintf(f, "%llu\n%s\n", (unsigned long long)m_modp.getNscalar(), z->Vgettypename()) > 0;
    if (ok) ok = z->getFlag() == IDF_SERIE ? saveserF_body(&exact, static_cast<t_serie*>(z), f)
                                          : saveconstF_body(static_cast<t_constante*>(z), f);
    ok = file.commit(ok);
    if (!ok) zlk_runerror(ctx, 338, filename);
  }
  z->Vdelete();
  return ok;
}

t_idcommon* idpolintmod_loadF(t_cctx* ctx, FILE* f, const char* filename) {
  std::string line;
  std::string_view word;
  long long p = 0;
  const bool prime = textline_read(f, line) == t_textline::line && textline_word(line, word) &&
                     textline_int(word, 3, 1073741823, p) == t_textint::ok;
  short row = 0;
  if (prime && textline_read(f, line) == t_textline::line && textline_word(line, word))
    row = word == "SERIE" ? IDF_SERIE : word == "CONST" ? IDF_CONSTANTE : 0;
  if (!row) {
    fclose(f);
    zlk_runerror(ctx, 330, filename ? filename : "");
    return nullptr;
  }
  t_exactscope exact(ctx);
  // the reader of the held value closes the file
  t_idcommon* z = g_zlk_id_vtable[row].loadF(&exact, f, filename);
  if (!z) return nullptr;
  return idpolintmod_convert_from_Z(&exact, z, true, new t_constante(nullptr, (int)p), true);
}

// Only the member defined here: the class itself is instantiated with its
// other members, and a batch of this folder's sources sees both.
template bool t_idpolintmod<t_modscalar1<unsigned char> >::VsaveF(t_cctx*, const char*, const char*, const char*);
template bool t_idpolintmod<t_modscalar1<unsigned short> >::VsaveF(t_cctx*, const char*, const char*, const char*);
template bool t_idpolintmod<t_modscalar1<unsigned int> >::VsaveF(t_cctx*, const char*, const char*, const char*);
