// The SCSCP server program: starts the kernel (its start files first, so
// procedures and settings defined there serve the clients), then serves on the
// loopback address, or on the address named by --listen, until a client sends
// SCSCP_QUIT.
//   zelkscscp [PORT] [--listen ADDRESS]
#include <arpa/inet.h>
#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "kernel_stack.h"
#include "startup/zelk.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The server forks a process for each call while its other threads may
// allocate; this sanitizer takes no lock of its allocator around a fork (later
// ones do), and a child could find one taken for good.
namespace __asan {
void asan_mz_force_lock();
void asan_mz_force_unlock();
}  // namespace __asan
namespace __sanitizer {
void StackDepotLockAll();
void StackDepotUnlockAll();
}  // namespace __sanitizer
#define ZLK_FORK_LOCKS 1
#endif
#endif

namespace {

#ifdef ZLK_FORK_LOCKS
void fork_prepare() {
  __asan::asan_mz_force_lock();
  __sanitizer::StackDepotLockAll();
}
void fork_after() {
  __sanitizer::StackDepotUnlockAll();
  __asan::asan_mz_force_unlock();
}
#endif

struct t_args {
  int argc;
  char** argv;
  int status;
};

// Exit statuses: served until a quit, could not listen, bad arguments.
enum { kServed = 0, kNoListen = 1, kUsage = 2 };

bool parse(int argc, char** argv, int& port, const char*& address) {
  port = 0;
  address = nullptr;
  bool haveport = false;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--listen") == 0) {
      if (i + 1 >= argc) {
        zelk_printerror(stderr, 941, "");
        fputc('\n', stderr);
        return false;
      }
      address = argv[++i];
      in_addr a;
      if (inet_pton(AF_INET, address, &a) != 1) {
        zelk_printerror(stderr, 941, address);
        fputc('\n', stderr);
        return false;
      }
      continue;
    }
    char* end = nullptr;
    const long p = strtol(argv[i], &end, 10);
    if (haveport || !*argv[i] || *end || p < 0 || p > 65535) {
      zelk_printerror(stderr, 940, argv[i]);
      fputc('\n', stderr);
      return false;
    }
    port = int(p);
    haveport = true;
  }
  return true;
}

void* run_kernel(void* p) {
  t_args* a = static_cast<t_args*>(p);
  zelk_finddir(nullptr);
  // a start mode of its own: the start files run, no banner
  t_cctx* cctx = zelk_init(1, 0);
  int port = 0;
  const char* address = nullptr;
  if (!parse(a->argc, a->argv, port, address)) {
    a->status = kUsage;
    return nullptr;
  }
  zelk_seterrorflag(0);
  a->status = zelk_scscp_serve(cctx, port, address) ? kServed : kNoListen;
  fflush(stdout);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  t_args args{argc, argv, 0};
#ifdef ZLK_FORK_LOCKS
  pthread_atfork(fork_prepare, fork_after, fork_after);
#endif
  zlk_run_on_kernel_stack(run_kernel, &args);
  return args.status;
}
