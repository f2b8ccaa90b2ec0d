// Stand-ins of the numerical-file readers and the binary writer until they
// land: the commands gather and check their arguments, then report error 701.
#include "runtime/zlk_placeholder.h"
#include "numeric/filenum.h"
#include "runtime/zlk_error.h"

ZLK_PLACEHOLDER bool filenum_read(t_cctx* cctx, const char*, tabnum_borne, list_filenum_action*, int) {
  zlk_runerror(cctx, 701);
  return false;
}
ZLK_PLACEHOLDER bool filenumbin_read(t_cctx* cctx, const char*, const char*, tabnum_borne, list_filenum_action*) {
  zlk_runerror(cctx, 701);
  return false;
}
ZLK_PLACEHOLDER bool filenumbin_write(t_cctx* cctx, const char*, const char*, tabnum_borne, t_filenum_columns*) {
  zlk_runerror(cctx, 701);
  return false;
}
