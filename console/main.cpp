// The console program: starts the kernel on the terminal's streams and runs one
// script file, or the read-eval loop until end of input (with line editing at
// a terminal).
#include <pthread.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include "forkserver.h"
#include "kernel_stack.h"
#include "lineedit.h"
#include "startup/zelk.h"

namespace {

// More than the script's name on the command line.
constexpr int ZELK_ERR_EXTRA_ARGUMENTS = 1582;

struct t_args {
  int argc;
  char** argv;
  int status;
};

void* run_kernel(void* p) {
  t_args* a = static_cast<t_args*>(p);
  // ZELKDIR when set, else the directory of the running executable (null program
  // path), never the working directory.
  zelk_finddir(nullptr);
  const bool editing = a->argc <= 1 && console_lineedit_start();
  t_cctx* cctx = inizelk();
  if (a->argc > 2) {
    // a script reads no arguments: taken without a word they would change nothing
    zelk_printerror(stderr, ZELK_ERR_EXTRA_ARGUMENTS, a->argv[2]);
    fputc('\n', stderr);
    a->status = ZELK_EXIT_NOSCRIPT;
    if (editing) console_lineedit_end();
    return nullptr;
  }
  a->status = zelk_runprogram(cctx, a->argc > 1 ? a->argv[1] : nullptr);
  if (editing) console_lineedit_end();
  // what print wrote and could not keep is output lost
  if (!zlk_closefiles()) a->status = ZELK_EXIT_OUTPUTLOST;
  return nullptr;
}

// Output that could not be written (a full disk, a closed pipe) is lost: the
// status says so, whatever the statements did.
int finish(int status) {
  errno = 0;
  const bool out = fflush(stdout) == 0 && !ferror(stdout);
  const int why = errno;
  const bool err = fflush(stderr) == 0 && !ferror(stderr);
  if (out && err) return status;
  if (!out) fprintf(stderr, "zelk: the output could not be written%s%s\n", why ? ": " : "", why ? strerror(why) : "");
  return ZELK_EXIT_OUTPUTLOST;
}

}  // namespace

int main(int argc, char** argv) {
  console_forkserver();
  t_args args{argc, argv, 0};
  zlk_run_on_kernel_stack(run_kernel, &args);
  return finish(args.status);
}
