// Placeholder front-end entries until the scanner and the interpreter land: input is
// read to its end and nothing is run.
#include <cstdio>

#include "language/parse_entry.h"
#include "runtime/zlk_placeholder.h"
#include "runtime/zlk_state.h"

ZLK_PLACEHOLDER int yy_startparse() {
  while (getchar() != EOF) {
  }
  return 0;
}

ZLK_PLACEHOLDER int yy_startparsefile(t_cctx*, FILE* f, const char*) {
  while (fgetc(f) != EOF) {
  }
  fclose(f);
  fflush(g_stdout);
  fflush(g_stderr);
  fflush(g_stdwarn);
  return 0;
}

ZLK_PLACEHOLDER int zlk_include(const char* filename) {
  FILE* f = fopen(filename, "rb");
  if (f) yy_startparsefile(nullptr, f, filename);
  return 0;
}
