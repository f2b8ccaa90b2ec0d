// An embedding program that serves procedures of its start files over SCSCP.
// zelkscscp serves the arithmetic dictionary, stored values and global values
// read by name, but maps no procedure to a symbol: a program that embeds the
// kernel does, after the start files have defined the procedures.
//   scscp_mapped [PORT]
// With a start file zelk.ini in the working folder holding
//   _modenum = NUMRATMP$
//   macro square[x] { return x*x; };
// a GAP client calls it by its symbol of scscp_transient_1:
//   EvaluateBySCSCP("Square", [12], "localhost", PORT).object;   # 144
// The server runs until a client calls SCSCP_QUIT; status 1 when it cannot
// listen or when the kernel does not start.
#include <cstdlib>
#include "kernel_stack.h"
#include "runtime/system/system.h"
#include "scscp/om_procmap.h"
#include "scscp/om_server.h"
#include "startup/zelk.h"

namespace {

struct t_run {
  int port;
  int status;
};

void* serve(void* p) {
  t_run* run = static_cast<t_run*>(p);
  zlk_findzelkdir(nullptr);
  // mode 1: the start files run, no banner
  t_cctx* cctx = zelk_init(1, 0);
  if (!cctx) return nullptr;
  // square[x] takes its argument by value; a kind "address" after it would
  // pass the next one by reference
  zlk_omlcds_map_macro("square", "scscp_transient_1", "Square", "value", nullptr);
  run->status = zlk_scscp_runserver_address(cctx, run->port, nullptr) ? 0 : 1;
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  t_run run{argc > 1 ? atoi(argv[1]) : 0, 1};
  zlk_run_on_kernel_stack(serve, &run);
  return run.status;
}
