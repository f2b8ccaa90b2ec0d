// Process signals: a dedicated thread for stop requests, async-signal-safe
// crash handlers on an alternate stack, interrupts ignored.
#include "runtime/system/zlk_signal.h"
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_state.h"
#include "runtime/system/zlk_thread.h"

namespace {

const char s_farewell[] = "\n\tSi vous avez apprecie, vous y reviendrez...\n\n";

sigset_t stopsignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGABRT);
  // the soft limit of processor time (ulimit -S -t) asks the process to end
  sigaddset(&set, SIGXCPU);
  return set;
}

// Texts written by the crash handlers, composed beforehand because a handler
// may only call write and _exit. Two sets: a new one is filled while the
// handlers may still read the other, then published with one atomic store.
constexpr size_t ZLK_CRASHTEXT = 2100;
struct t_crashtexts {
  char segv[ZLK_CRASHTEXT];
  char ill[ZLK_CRASHTEXT];
  char fpe[ZLK_CRASHTEXT];
  char busaln[ZLK_CRASHTEXT];
  char buserr[ZLK_CRASHTEXT];
  char busobj[ZLK_CRASHTEXT];
};
t_crashtexts s_texts[2];
std::atomic<const t_crashtexts*> s_crashtexts{nullptr};
std::mutex s_textmutex;
int s_textnext = 0;

// The fatal and internal error displays, as they appear without a location.
void composefatal(char* out, const char* detail) {
  snprintf(out, ZLK_CRASHTEXT, "ZELK[ 1 ] : Arret immediat de ZELK.\nInformations systeme : %s.\n\n", detail);
}
void composeice(char* out, const char* function, const char* detail) {
  snprintf(out, ZLK_CRASHTEXT,
           "ZELK[ 1 ] : Desole, vous venez de trouver un bug interne.\nContactez les auteurs de zelk.\n"
           "dans la fonction %s\nInformations systeme : %s.\n\n",
           function, detail);
}

void writeall(int fd, const char* text) {
  size_t len = strlen(text);
  while (len > 0) {
    ssize_t w = write(fd, text, len);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += w;
    len -= static_cast<size_t>(w);
  }
}

// What a stream holds unwritten goes out through write alone: a handler may not
// take the stream's lock, which the crashed thread may hold. The C library
// keeps the pending bytes between these two pointers of the stream.
void drain(FILE* f, FILE* const* done, int ndone) {
  if (f == nullptr) return;
  for (int i = 0; i < ndone; ++i)
    if (done[i] == f) return;
#ifdef __GLIBC__
  const char* base = f->_IO_write_base;
  const char* ptr = f->_IO_write_ptr;
  if (base == nullptr || ptr <= base || f->_fileno < 0) return;
  size_t len = static_cast<size_t>(ptr - base);
  while (len > 0) {
    ssize_t w = write(f->_fileno, base, len);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    base += w;
    len -= static_cast<size_t>(w);
  }
#endif
}

// The kernel's output streams, then the process's own, each once.
void drainstreams() {
  FILE* const streams[] = {g_stdout, g_stdwarn, g_stderr, stdout, stderr};
  const int n = static_cast<int>(sizeof streams / sizeof streams[0]);
  for (int i = 0; i < n; ++i) drain(streams[i], streams, i);
}

void crashhandler(int sig, siginfo_t* info, void*) {
  drainstreams();
  const t_crashtexts* t = s_crashtexts.load(std::memory_order_acquire);
  const char* text = nullptr;
  if (t != nullptr) {
    switch (sig) {
      case SIGSEGV: text = t->segv; break;
      case SIGILL: text = t->ill; break;
      case SIGFPE: text = t->fpe; break;
      case SIGBUS:
        text = info->si_code == BUS_ADRALN ? t->busaln : info->si_code == BUS_ADRERR ? t->buserr : t->busobj;
        break;
      default: break;
    }
  }
  if (text != nullptr) writeall(STDERR_FILENO, text);
  _exit(1);
}

// The thread that waits for stop requests; set before the forwarding handler
// is installed, so the handler never sees it unset.
pthread_t s_sigthread;
std::atomic<bool> s_sigthreadset{false};

// A stop signal reaching a thread that does not block it (one started by a
// library before the kernel could block it) is handed on to the waiting
// thread. An abort raised inside the process is left to take its course.
void forwardstop(int sig, siginfo_t* info, void*) {
  if (sig == SIGABRT && info->si_pid == getpid()) {
    // the abort ends the process, which writes no pending output itself
    drainstreams();
    return;
  }
  // The waiter blocks the signal: it stays pending for that thread until its
  // sigwait takes it, even when the thread has not reached it yet.
  if (s_sigthreadset.load()) pthread_kill(s_sigthread, sig);
}

void* stopwaiter(void*) {
  const sigset_t set = stopsignals();
  for (;;) {
    int sig = 0;
    if (sigwait(&set, &sig) == 0) zlk_sigctrlc(sig);
  }
}

void installaction(int sig, void (*action)(int, siginfo_t*, void*), int flags) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_sigaction = action;
  sa.sa_flags = SA_SIGINFO | flags;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

// The alternate stack of a thread, released when the thread ends if it is
// still the one installed.
struct t_altstack {
  void* mem = nullptr;
  size_t size = 0;
  ~t_altstack() {
    if (mem == nullptr) return;
    stack_t cur;
    if (sigaltstack(nullptr, &cur) == 0 && cur.ss_sp == mem && !(cur.ss_flags & SS_ONSTACK)) {
      stack_t off;
      memset(&off, 0, sizeof off);
      off.ss_flags = SS_DISABLE;
      sigaltstack(&off, nullptr);
      munmap(mem, size);
    }
  }
};
thread_local t_altstack t_threadaltstack;

}  // namespace

void zlk_signal(int sig, t_zlk_sighandler handler) {
  struct sigaction sa;
  memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler == reinterpret_cast<t_zlk_sighandler>(1) ? SIG_IGN : handler;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

void zlk_signalthreadinit() {
  const sigset_t set = stopsignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);

  // Keep an alternate stack the thread already has (the sanitizers install one).
  stack_t cur;
  if (sigaltstack(nullptr, &cur) == 0 && !(cur.ss_flags & SS_DISABLE)) return;
  if (t_threadaltstack.mem != nullptr) return;
  const long minsz = sysconf(_SC_MINSIGSTKSZ);
  size_t size = 64 * 1024;
  if (minsz > 0 && static_cast<size_t>(minsz) * 4 > size) size = static_cast<size_t>(minsz) * 4;
  void* mem = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED) return;
  stack_t ss;
  memset(&ss, 0, sizeof ss);
  ss.ss_sp = mem;
  ss.ss_size = size;
  if (sigaltstack(&ss, nullptr) != 0) {
    munmap(mem, size);
    return;
  }
  t_threadaltstack.mem = mem;
  t_threadaltstack.size = size;
}

void zlk_signalpreparetexts() {
  std::lock_guard<std::mutex> lock(s_textmutex);
  t_crashtexts* t = &s_texts[s_textnext];
  s_textnext ^= 1;
  char detail[1024];
  snprintf(detail, sizeof detail, zlk_getmsgerror(431), "");
  composefatal(t->segv, detail);
  snprintf(detail, sizeof detail, "Instruction illegale (%d)", SIGILL);
  composeice(t->ill, "zlk_sigill", detail);
  snprintf(detail, sizeof detail, "Erreur de coprocesseur (%d)", SIGFPE);
  composeice(t->fpe, "zlk_sigfpe", detail);
  composeice(t->busaln, "zlk_sigbus", "Reception du signal SIGBUS (Adresse memoire non alignee)");
  composeice(t->buserr, "zlk_sigbus", "Reception du signal SIGBUS (Adresse memoire physique non existante)");
  composeice(t->busobj, "zlk_sigbus", "Reception du signal SIGBUS (Erreur hardware)");
  s_crashtexts.store(t, std::memory_order_release);
}

void zlk_sigctrlc(int) {
  static std::atomic<int> nbcall{0};
  if (nbcall.fetch_add(1) != 0) return;
  fputs(s_farewell, stdout);
  fflush(stdout);
  zlk_threadexit(1);
}

void zlk_signalinit() {
  static std::once_flag once;
  std::call_once(once, [] {
    zlk_signal(SIGINT, reinterpret_cast<t_zlk_sighandler>(1));
    // A write to a pipe whose reader has gone (an outside program that ended)
    // must fail with EPIPE, not end the kernel.
    zlk_signal(SIGPIPE, reinterpret_cast<t_zlk_sighandler>(1));

    zlk_signalthreadinit();
    zlk_signalpreparetexts();
    for (int sig : {SIGSEGV, SIGILL, SIGFPE, SIGBUS}) installaction(sig, crashhandler, SA_ONSTACK);

    // Created with the stop signals blocked (above); not waited for.
    if (pthread_create(&s_sigthread, nullptr, stopwaiter, nullptr) != 0) {
      // No waiter: this thread takes the stop signals with their default action.
      const sigset_t stop = stopsignals();
      pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
      return;
    }
    pthread_detach(s_sigthread);
    s_sigthreadset.store(true);
    installaction(SIGTERM, forwardstop, SA_RESTART);
    installaction(SIGABRT, forwardstop, SA_RESTART);
    installaction(SIGXCPU, forwardstop, SA_RESTART);
  });
}
