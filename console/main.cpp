// The console program: starts the kernel on the terminal's streams and runs one
// script file, or the read-eval loop until end of input.
#include "runtime/zlk_error.h"
#include "runtime/zlk_path.h"
#include "runtime/zlk_startup.h"

int main(int argc, char** argv) {
  // ZELKDIR when set, else the directory of the running executable (null program
  // path), never the working directory.
  zlk_findzelkdir(nullptr);
  t_cctx* cctx = inizelk();
  if (argc > 1) {
    // A script stopped by an error leaves the error flag set: no statement clears
    // it inside a file.
    int status = ZLK_EXIT_SUCCESS;
    if (zlk_include(cctx, argv[1], true) < 0)
      status = ZLK_EXIT_NOSCRIPT;
    else if (zlk_errorflag())
      status = ZLK_EXIT_FAILED;
    zlk_seterrorflag(0);
    return status;
  }
  return yy_startparse();
}
