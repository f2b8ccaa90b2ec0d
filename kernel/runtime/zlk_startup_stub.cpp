// Temporary start-up until the real one lands.
#include "runtime/zlk_startup.h"
#include "runtime/zlk_signal.h"
#include <cstdio>
#include <cstdlib>

// Calls zlk_signalinit, prints the banner in mode 0 and the help hint in every mode, and returns a
// null context; yy_startparse reads standard input to its end and discards it.
t_cctx* zelk_init(int mode, int) {
  zlk_signalinit();
  const char* who = getenv("LOGNAME");
  if (mode == 0) printf("\n              **** BIENVENUE SUR ZELK v%s, %s ****\n\n", ZELK_VERSION_TEXT, who ? who : "");
  printf("Taper 'help;' ou '?;' pour obtenir de l'aide\n\n");
  fflush(stdout);
  return nullptr;
}
void inizelk() { zelk_init(0, 0); }
int yy_startparse() {
  int c;
  while ((c = getchar()) != EOF) {}
  return 0;
}
int zlk_include(const char*) { return 0; }
