// The formatted series-file reader on arbitrary text, held to the rule of the
// binary one: a file loads to a value or is refused with a run-time error,
// never crashes, leaks or raises an internal or fatal error; and since every
// line of such a file ends with a newline, a file that ends inside a line is
// refused (so a cut file never loads as a smaller value). A value that loads
// is written back and must load again.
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

std::string s_path;  // the file read, without its extension
std::string s_back;  // the file a loaded value is written to

void start() {
  const std::string home = zelk_fuzz::start_kernel("serfile_text_fuzz");
  s_path = home + "/f";
  s_back = home + "/back";
}

t_idcommon* load(const std::string& text) {
  FILE* f = fopen((s_path + ".zlF").c_str(), "wb");
  if (!f) abort();
  fwrite(text.data(), 1, text.size(), f);
  if (fclose(f) != 0) abort();
  t_idcommon* v = loadidcF(t_cctx::getLocalCctx(), s_path.c_str(), false);
  zlk_seterrorflag(0);
  return v;
}

bool ends_inside_a_line(const std::string& text) { return !text.empty() && text.back() != '\n'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (start(), true);
  (void)once;
  const std::string text(reinterpret_cast<const char*>(data), size);
  t_idcommon* v = load(text);
  if (v && ends_inside_a_line(text)) zelk_fuzz::found("a file ending inside a line loaded", text.c_str());
  if (v) {
    // the same file cut before its last newline, and cut in the middle
    for (size_t cut : {text.size() - 1, text.size() / 2}) {
      const std::string part = text.substr(0, cut);
      if (!ends_inside_a_line(part)) continue;
      if (t_idcommon* w = load(part)) {
        w->Vdelete();
        zelk_fuzz::found("a cut file loaded", part.c_str());
      }
    }
    t_cctx* cctx = t_cctx::getLocalCctx();
    if (v->VsaveF(cctx, s_back.c_str(), "back", "")) {
      t_idcommon* w = loadidcF(cctx, s_back.c_str(), false);
      if (!w) zelk_fuzz::found("a value written back does not load", text.c_str());
      w->Vdelete();
    }
    zlk_seterrorflag(0);
    v->Vdelete();
  }
  // the variables the file named go with a fresh session
  zlk_reset();
  zlk_seterrorflag(0);
  return 0;
}
