// The two series-file readers on arbitrary bytes: any file must load to a value
// or be refused with a run-time error, never crash, leak, read out of bounds or
// raise an internal or fatal error. The first byte picks the reader (even:
// binary ".zlk", odd: formatted ".zlF") and, by its second bit, the dense
// representation mode POLP, where every degree of a term takes a cell; the rest
// is the file.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "kernel_harness.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

extern "C" const char* __asan_default_options() {
  return "allow_user_segv_handler=0:handle_abort=1:detect_leaks=1:allocator_may_return_null=1";
}

namespace {

std::string s_path;  // the file, without its extension

void start() { s_path = zelk_fuzz::start_kernel("serfile_fuzz") + "/f"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (start(), true);
  (void)once;
  if (size < 1) return -1;
  const bool text = data[0] & 1;
  const std::string file = s_path + (text ? ".zlF" : ".zlk");
  FILE* f = fopen(file.c_str(), "wb");
  if (!f) abort();
  fwrite(data + 1, 1, size - 1, f);
  fclose(f);
  t_cctx* cctx = t_cctx::getLocalCctx();
  const int32_t mode = cctx->getMode();
  if (data[0] & 2) cctx->setMode("POLP");
  t_idcommon* v = text ? loadidcF(cctx, s_path.c_str(), false) : loadidc(cctx, s_path.c_str(), false);
  if (v) v->Vdelete();
  cctx->setMode(mode);
  // the variables the file named go with a fresh session
  zlk_seterrorflag(0);
  zlk_reset();
  zlk_seterrorflag(0);
  return 0;
}
