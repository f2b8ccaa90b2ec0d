// The numerical file readers on arbitrary files: the plain, formatted and
// binary readers, in the double and MPFR modes, with or without read options
// and line ranges. A read ends with its targets filled or with a run-time
// error, never a crash, a leak or an internal or fatal error; and it is held
// to two rules: a failed read leaves its targets as they were (they already
// have the mode's kind, so planning changes nothing), and what a successful
// plain read gives, written and read back, writes the very same file again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "kernel_harness.h"
#include "language/interp/parse_entry.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "startup/zlk_startup.h"

extern "C" const char* __asan_default_options() {
  return "allow_user_segv_handler=0:handle_abort=1:detect_leaks=1:allocator_may_return_null=1";
}

namespace {

std::string s_home;

std::string path(const char* name) { return s_home + "/" + name; }

bool slurp(const std::string& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// The format line as a script string: quotes, backslashes and control bytes
// become 'x'.
std::string quoted(const std::string& format) {
  std::string q = "\"";
  for (char c : format) q += (c == '"' || c == '\\' || (unsigned char)c < 32 || (unsigned char)c > 126) ? 'x' : c;
  return q + "\"";
}

// Read targets, the written columns of the same layout, and the re-read list.
struct t_layout {
  const char* read;
  const char* write;
  const char* reread;
};
const t_layout kLayouts[] = {
    {"a", "a", "a2"},
    {"a, b", "a, b", "a2, b2"},
    {"a, (z, 2, 3)", "a, z", "a2, z2"},
    {"(a, 2), (b, 1), (z, 3, 4)", "b, a, z", "b2, a2, z2"},
};
const char* const kRanges[] = {"", "[2:], ", "[1:10:2], ", "[3:3], "};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (s_home = zelk_fuzz::start_kernel("filenum_fuzz"), true);
  (void)once;
  if (size < 1 || size > 4096) return -1;
  const uint8_t sel = data[0];
  const int kind = sel & 3;  // 0, 1 plain, 2 formatted, 3 binary
  const bool mpfr = sel & 4;
  const t_layout& layout = kLayouts[(sel >> 3) & 3];
  const char* range = kRanges[(sel >> 5) & 3];
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1), format;
  if (kind >= 2) {
    const size_t eol = rest.find('\n');
    format = rest.substr(0, eol == std::string::npos ? rest.size() : eol);
    rest = eol == std::string::npos ? "" : rest.substr(eol + 1);
    if (format.size() > 64) return -1;
  }
  for (const char* n : {"f.dat", "before", "after", "back1", "back2", "hist"}) unlink(path(n).c_str());
  {
    FILE* f = fopen(path("f.dat").c_str(), "wb");
    if (!f) abort();
    fwrite(rest.data(), 1, rest.size(), f);
    if (fclose(f) != 0) abort();
  }
  const std::string file = "\"" + path("f.dat") + "\"";
  std::string s = mpfr ? "_modenum = NUMFPMP$ _modenum_prec = 40$\n" : "_modenum = NUMDBL$\n";
  s += (sel & 0x80) ? "_read = (\"skipbrokenlines\", \"skipemptylines\")$ _read_history = \"" + path("hist") + "\"$\n"
                    : "_read = ()$\n";
  s += "vnumR a, b, a2, b2$ vnumC z, z2$ a = vnumR[7 : 8]$ b = vnumR[9]$ z = vnumC[1 + 2*i]$\n";
  s += "write(\"" + path("before") + "\", a, b, z)$\n";
  const std::string after = " catch { write(\"" + path("after") + "\", a, b, z)$ };\n";
  if (kind < 2) {
    s += std::string("try { read(") + file + ", " + range + layout.read + ")$ write(\"" + path("back1") + "\", " +
         layout.write + ")$ read(\"" + path("back1") + "\", " + layout.reread + ")$ write(\"" + path("back2") +
         "\", " + layout.write + ")$ }" + after;
    // the second write is of the re-read values
    const std::string w1 = std::string("\", ") + layout.write + ")$ }";
    const std::string w2 = std::string("\", ") + layout.reread + ")$ }";
    const size_t at = s.rfind(w1);
    s.replace(at, w1.size(), w2);
  } else if (kind == 2) {
    s += "fmt = " + quoted(format) + "$\ntry { read(" + file + ", " + range + "fmt, a, b, z, t)$ } catch { };\n";
  } else {
    s += std::string("_endian = ") + ((sel & 0x40) ? "big" : "little") + "$\n";
    s += "try { readbin(" + file + ", " + range + quoted(format) + ", a, b)$ }" + after;
  }
  zelk(s.c_str());
  zlk_seterrorflag(0);
  t_cctx::getLocalCctx()->setStopLoop(false);
  std::string before, changed, back1, back2;
  if (kind != 2 && slurp(path("after"), changed) && !slurp(path("back1"), back1)) {
    if (!slurp(path("before"), before)) zelk_fuzz::found("the targets were not written", s.c_str());
    if (before != changed) zelk_fuzz::found("a failed read changed its targets", s.c_str());
  }
  if (kind < 2 && !mpfr && slurp(path("back1"), back1)) {
    if (!slurp(path("back2"), back2)) zelk_fuzz::found("the reader refused the writer's file", s.c_str());
    if (back1 != back2) zelk_fuzz::found("a file read and written back differs", s.c_str());
  }
  zlk_reset();
  zlk_seterrorflag(0);
  return 0;
}
