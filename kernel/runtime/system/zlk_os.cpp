// Operating-system layer on Linux.
#include "runtime/system/zlk_os.h"
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <thread>
#include <utility>
#include <vector>
#include "runtime/errors/zlk_error.h"
#include "runtime/hooks/zlk_hook.h"
#include "runtime/system/zlk_hugepages.h"

extern char** environ;

// Linux 5.14; an older system refuses the advice, and the pages come as they
// are touched.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace {
// What the start-up of the kernel allocates, rounded up: about 7 MB.
constexpr size_t k_startheap = size_t(8) << 20;
}  // namespace

void zlk_heap_keepfreed() {
  // The values the C library's own rule reaches after its first large free
  // (blocks of 32 MB and more mapped apart, a free top kept up to twice
  // that), fixed from the start: that rule would otherwise map, fault in and
  // unmap every working array of a product again until then, and the heap
  // gives its top back whenever a power's arrays are freed.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // A heap of its own for every thread (up to eight a processor) reserves
  // 64 MB of address space each, which a cap counts as used.
  if (const uint64_t cap = zlk_addressspacelimit()) {
    const uint64_t heaps = cap >> 30;
    mallopt(M_ARENA_MAX, heaps < 1 ? 1 : heaps > 64 ? 64 : (int)heaps);
  }
  // The heap of the thread that starts the kernel grows once to what the
  // start-up takes: the heap of a thread other than the first grows by just
  // what each allocation past its end needs, with a call to the system each
  // time (over a hundred of them at start). Pages still come as they are
  // touched, and the trim threshold keeps the heap at that size. (Through a
  // volatile, or the compiler drops the pair.)
  void* volatile room = malloc(k_startheap);
  free(room);
}

uint64_t zlk_addressspacelimit() {
  struct rlimit r;
  if (getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_cur == RLIM_INFINITY) return 0;
  return (uint64_t)r.rlim_cur;
}

size_t zlk_threadstacksize(size_t wanted, int count, uint64_t cap) {
  constexpr size_t least = size_t(8) << 20;
  if (cap == 0 || wanted <= least) return wanted;
  const uint64_t share = cap / 8 / (uint64_t)(count < 1 ? 1 : count);
  if (share >= wanted) return wanted;
  // in 64 KB units: whole pages of any size
  return share <= least ? least : (size_t)(share & ~(uint64_t)0xFFFF);
}

int zlk_posix_memalign(void** p, uint64_t alignment, uint64_t size) {
  *p = nullptr;
  if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
    errno = EINVAL;
    return -1;
  }
  if (size == 0) return -1;
  if (alignment < 16) alignment = 16;
  if (size > UINT64_MAX - alignment) {
    errno = ENOMEM;
    return -1;
  }
  void* start = zlk_failalloc() ? nullptr : malloc(size + alignment);
  if (start == nullptr) return -1;
  const uintptr_t block = (reinterpret_cast<uintptr_t>(start) + alignment) & ~(uintptr_t)(alignment - 1);
  reinterpret_cast<void**>(block)[-1] = start;
  *p = reinterpret_cast<void*>(block);
  return 0;
}

void zlk_posix_memalign_free(void* p) {
  if (p != nullptr) free(static_cast<void**>(p)[-1]);
}

void* t_aligned_staticzlkallocator::allocate(uint64_t count, uint64_t size, uint64_t alignment) {
  uint64_t bytes;
  if (__builtin_mul_overflow(count, size, &bytes) || bytes > UINT64_MAX - 2 * alignment) return nullptr;
  const uint64_t total = bytes + 2 * alignment;
  void* start = zlk_failalloc() ? nullptr : malloc(total);
  if (start == nullptr) return nullptr;
  const uintptr_t block =
      (reinterpret_cast<uintptr_t>(start) + 2 * alignment - 1) & ~(uintptr_t)(alignment - 1);
  reinterpret_cast<void**>(block)[-1] = start;
  reinterpret_cast<uint64_t*>(block)[-2] = total;
  return reinterpret_cast<void*>(block);
}

void t_aligned_staticzlkallocator::deallocate(void* p, uint64_t, uint64_t, uint64_t) {
  free(static_cast<void**>(p)[-1]);
}

namespace {
#ifdef ZELK_FAILALLOC
// Read once, at the first statement.
struct t_failalloc_setting {
  long long nth = -1;  // -1: the mode is off
  long long statement = 1;
  t_failalloc_setting() {
    const char* n = getenv("ZELK_FAIL_ALLOC");
    const char* k = getenv("ZELK_FAIL_ALLOC_STATEMENT");
    if (n && *n) nth = atoll(n);
    if (k && *k) statement = atoll(k);
  }
};
const t_failalloc_setting& failsetting() {
  static const t_failalloc_setting setting;
  return setting;
}
std::atomic<bool> g_failarmed{false};
std::atomic<long long> g_failcount{0};
long long g_failstatement = 0;
#endif
}  // namespace

#ifdef ZELK_FAILALLOC
bool zlk_failalloc() {
  if (!g_failarmed.load(std::memory_order_relaxed)) return false;
  return g_failcount.fetch_add(1, std::memory_order_relaxed) + 1 == failsetting().nth;
}
#endif

void zlk_failalloc_statement(bool begin) {
#ifdef ZELK_FAILALLOC
  const t_failalloc_setting& setting = failsetting();
  if (setting.nth < 0) return;
  if (begin) {
    if (++g_failstatement != setting.statement) return;
    g_failcount.store(0);
    g_failarmed.store(true);
    return;
  }
  if (g_failstatement != setting.statement) return;
  g_failarmed.store(false);
  const long long made = g_failcount.load();
  fprintf(stderr, "ZELK_FAIL_ALLOC: statement %lld made %lld allocations, the %lldth %s\n", setting.statement,
          made, setting.nth, setting.nth > 0 && setting.nth <= made ? "refused" : "not reached");
  fflush(stderr);
#else
  (void)begin;
#endif
}

constinit thread_local int tl_zlk_recoverable __attribute__((tls_model("initial-exec"))) = 0;

void zlk_nomemory(size_t n, const char* what) {
  if (tl_zlk_recoverable > 0) throw t_zlk_nomemory(n, what);
  zlk_fatalerror(436, n, what);
}

namespace {
void* (*s_refusedblock)(size_t, bool) = nullptr;
ZLK_HOOKSLOT("zlk_setrefusedblock", s_refusedblock);
}  // namespace

void zlk_setrefusedblock(void* (*serve)(size_t n, bool small)) { s_refusedblock = serve; }
void* zlk_refusedblock(size_t n, bool small) { return s_refusedblock ? s_refusedblock(n, small) : nullptr; }

void* zlk_malloc(size_t n, const char* what) {
  void* r = zlk_failalloc() ? nullptr : malloc(n);
  if (r == nullptr && (r = zlk_refusedblock(n, false)) == nullptr) zlk_nomemory(n, what);
  return r;
}

void* zlk_calloc(size_t count, size_t size, const char* what) {
  void* r = zlk_failalloc() ? nullptr : calloc(count, size);
  if (r == nullptr) zlk_nomemory(count * size, what);
  return r;
}

void* zlk_trycalloc(size_t count, size_t size) { return zlk_failalloc() ? nullptr : calloc(count, size); }

uint64_t zlk_requestbytes(uint64_t count, uint64_t size) {
  uint64_t bytes;
  return __builtin_mul_overflow(count, size, &bytes) ? UINT64_MAX : bytes;
}

uint64_t zlk_requestsum(uint64_t a, uint64_t b) {
  uint64_t bytes;
  return __builtin_add_overflow(a, b, &bytes) ? UINT64_MAX : bytes;
}

bool zlk_requestok(uint64_t bytes) {
  if (bytes <= (uint64_t)SIZE_MAX && zlk_fitsinmemory(bytes)) return true;
  zlk_runerror(375, bytes > (uint64_t)INT64_MAX ? -1LL : (long long)bytes);
  return false;
}

// A statement's refusal names the limit it met, not the routine that asked.
void zlk_runnomemory(size_t n, const char*) { zlk_runerror(436, n, zlk_getmsginfo(268)); }

bool zlk_blockavailable(size_t n, const char* what) {
  // the pointer is kept where the compiler must store it: an optimiser may
  // otherwise drop a malloc whose block is freed unused, and answer yes
  void* volatile p = zlk_failalloc() ? nullptr : malloc(n ? n : 1);
  if (p == nullptr) {
    zlk_runnomemory(n, what);
    return false;
  }
  free(p);
  return true;
}

namespace {
void (*s_scratchrelease)() = nullptr;
ZLK_HOOKSLOT("zlk_setscratchrelease", s_scratchrelease);
}  // namespace

void zlk_setscratchrelease(void (*release)()) { s_scratchrelease = release; }

void zlk_runnomemory(const std::bad_alloc& e) {
  // (before start-up has registered it, no number has any)
  if (s_scratchrelease) s_scratchrelease();
  if (zlk_errorflag()) return;
  const t_zlk_nomemory* known = dynamic_cast<const t_zlk_nomemory*>(&e);
  zlk_runnomemory(known ? known->bytes() : 0, known ? known->source() : "new");
}

void* zlk_requestpart(size_t n, const char* what) {
  void* r = zlk_failalloc() ? nullptr : malloc(n);
  if (r == nullptr) zlk_runnomemory(n, what);
  return r;
}

namespace {
void* request(uint64_t count, uint64_t size, const char* what, bool zero) {
  const uint64_t bytes = zlk_requestbytes(count, size);
  if (!zlk_requestok(bytes)) return nullptr;
  // a request of nothing still gives a block to release
  void* r = zlk_failalloc()  ? nullptr
            : zero           ? calloc(count ? count : 1, size ? size : 1)
                             : malloc(bytes ? bytes : 1);
  if (r == nullptr) zlk_runnomemory(bytes, what);
  return r;
}
}  // namespace

void* zlk_requestmalloc(uint64_t count, uint64_t size, const char* what) { return request(count, size, what, false); }
void* zlk_requestcalloc(uint64_t count, uint64_t size, const char* what) { return request(count, size, what, true); }

void* zlk_realloc(void* p, size_t n, const char* what) {
  void* r = zlk_failalloc() ? nullptr : realloc(p, n);
  if (r == nullptr) zlk_nomemory(n, what);
  return r;
}

char* zlk_strdup(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = strlen(text) + 1;
  char* r = static_cast<char*>(zlk_malloc(n));
  memcpy(r, text, n);
  return r;
}

char* zlk_vasprintf(const char* format, va_list ap) {
  va_list again;
  va_copy(again, ap);
  const int n = vsnprintf(nullptr, 0, format, ap);
  // only a text too long for an int fails to be measured
  if (n < 0) zlk_nomemory(strlen(format), "SYSCHECKMALLOCSIZE");
  char* r = static_cast<char*>(zlk_malloc((size_t)n + 1));
  vsnprintf(r, (size_t)n + 1, format, again);
  va_end(again);
  return r;
}

char* zlk_asprintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  char* r = zlk_vasprintf(format, ap);
  va_end(ap);
  return r;
}

const char* zlk_getuserdirectory() {
  const char* d = getenv("XDG_DATA_HOME");
  if (d != nullptr && d[0] != '\0') return d;
  d = getenv("HOME");
  if (d != nullptr && d[0] != '\0') return d;
  return nullptr;
}

const char* zlk_getosname() {
  static const std::string name = [] {
    struct utsname u;
    if (uname(&u) != 0) return std::string("Linux 64 bits");
    return std::string(u.sysname) + " " + u.release + " 64 bits";
  }();
  return name.c_str();
}

static std::atomic<unsigned long long> s_memorylimit{0};

void zlk_setmemorylimit(unsigned long long bytes) { s_memorylimit.store(bytes, std::memory_order_relaxed); }

// The machine's memory in pages, read once: the check runs for every block or
// dense polynomial sized, and asking the system each time cost a system call.
static unsigned long long zlk_physpages(unsigned long long& pagesize) {
  static const std::pair<unsigned long long, unsigned long long> s_machine = [] {
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || size <= 0) return std::pair<unsigned long long, unsigned long long>(0, 0);
    return std::pair<unsigned long long, unsigned long long>(pages, size);
  }();
  pagesize = s_machine.second;
  return s_machine.first;
}

// Bytes of address space the process has mapped (its VmSize); 0 when unknown.
// The address space mapped, less what the C library's heaps hold free for the
// next blocks: a statement stopped by exhaustion leaves its freed blocks
// mapped there, which new work reuses.
static unsigned long long zlk_addressspaceused() {
  FILE* f = fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  unsigned long long pages = 0;
  const int got = fscanf(f, "%llu", &pages);
  fclose(f);
  if (got != 1) return 0;
  const unsigned long long mapped = pages * (unsigned long long)sysconf(_SC_PAGESIZE);
  const unsigned long long freed = mallinfo2().fordblks;
  return freed < mapped ? mapped - freed : 0;
}

void zlk_givebackfreed() { malloc_trim(0); }

namespace {
// The step the last read on a thread held, kept until the next read ends:
// at the heap's end it keeps the heaps a read grew when the read's numbers
// are all freed (the C library hands back the heaps at an arena's end once
// nothing in them is in use), so that the next read finds its pages there.
// Freed with the thread.
struct t_heldstep {
  void* p = nullptr;
  ~t_heldstep() { free(p); }
};
thread_local t_heldstep t_held;
}  // namespace

t_zlk_heapahead::~t_zlk_heapahead() {
  if (!m_held) return;
  free(t_held.p);
  t_held.p = m_held;
}

void t_zlk_heapahead::step(long long ahead) {
  // plain allocations: a refusal is no error, the heap grows as it would
  if (!m_held) {
    // the first step is held before the blocks start: the one freed below
    // the held one is where they go
    m_heldsize = stepfor(ahead);
    m_held = malloc(m_heldsize);
    if (m_held) zlk_advise_populate(m_held, m_heldsize);
  }
  // the room freed now takes the next m_heldsize bytes; the step held
  // after it, what the read has left past them
  const size_t room = m_heldsize;
  const size_t nextsize = stepfor(ahead - (long long)room);
  void* next = m_held ? malloc(nextsize) : nullptr;
  if (next) zlk_advise_populate(next, nextsize);
  free(m_held);
  m_held = next;
  m_heldsize = nextsize;
  m_left = room;
}

void zlk_populate(void* p, size_t n) {
  if (n == 0) return;
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = reinterpret_cast<uintptr_t>(p) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(p) + n + page - 1) & ~(page - 1);
  madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

namespace {
// The records of one view: the file holds as many copies of the record, so a
// view maps that many records in one call. A view costs about what three
// copied pages cost (measured at start-up: 3.8 us a view, 1.2 us a page
// written into the file), so for count records of p pages the copies c are
// those for which (c - 1) p pages and count / c views cost least: four of the
// 80 KiB coefficient records, eight of the 16 KiB vector records.
int records_a_view(int count, size_t pages) {
  int best = 1;
  double least = 0;
  for (int c = 1; c <= count; ++c) {
    const double cost = double(c - 1) * double(pages) + 3.0 * double((count + c - 1) / c);
    if (c == 1 || cost < least) best = c, least = cost;
  }
  return best;
}

// The image's bytes at offset `at` of the file, whole: the copies are written
// through the file, which maps no page of the process.
bool write_copy(int fd, const void* image, size_t size, off_t at) {
  const auto* p = static_cast<const char*>(image);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(fd, p + done, size - done, at + off_t(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}
}  // namespace

bool zlk_maprecords(void* table, size_t size, int count, void (*fill)(void*, void*), void* arg) {
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0 || count <= 0 || size == 0 || size % size_t(page) != 0 ||
      reinterpret_cast<uintptr_t>(table) % size_t(page) != 0)
    return false;
  const int copies = records_a_view(count, size / size_t(page));
  const int fd = memfd_create("zelk-records", MFD_CLOEXEC);
  if (fd < 0) return false;
  void* image = ftruncate(fd, off_t(size) * copies) == 0
                    ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                    : MAP_FAILED;
  if (image == MAP_FAILED) {
    close(fd);
    return false;
  }
  zlk_populate(image, size);
  fill(image, arg);
  bool copied = true;
  for (int k = 1; k < copies && copied; ++k) copied = write_copy(fd, image, size, off_t(size) * k);
  munmap(image, size);
  if (!copied) {
    close(fd);
    return false;
  }
  // Each view replaces its records' range in place: the range is never left
  // unmapped, where another thread's mapping could land.
  auto* at = static_cast<char*>(table);
  for (int i = 0; i < count; i += copies) {
    const size_t bytes = size * size_t(count - i < copies ? count - i : copies);
    if (mmap(at + size * size_t(i), bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED)
      zlk_nomemory(bytes, "zlk_maprecords");
  }
  close(fd);
  return true;
}

void* zlk_maptable(size_t bytes, const char* what) {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p != MAP_FAILED) return p;
  // Reserved while the program's globals are set up, before the streams and
  // messages of the kernel's own errors exist: the program cannot start, and
  // says so on the error stream alone.
  const char* const parts[] = {"zelk: no memory for the table ", what, "\n"};
  for (const char* text : parts)
    for (size_t n = strlen(text); n > 0;) {
      const ssize_t w = write(STDERR_FILENO, text, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      text += w, n -= size_t(w);
    }
  _exit(1);
}

bool zlk_fitsinmemory(unsigned long long n) {
  const unsigned long long limit = s_memorylimit.load(std::memory_order_relaxed);
  if (limit != 0 && n >= limit) return false;
  // Under a cap on the address space, a large request must fit in what is
  // left of it, beside the workers' stacks and heaps: the system would refuse
  // it, or a later small block, halfway through the work. Small requests skip
  // the look, which reads a file.
  if (n >= (16ull << 20)) {
    if (const uint64_t cap = zlk_addressspacelimit()) {
      const unsigned long long used = zlk_addressspaceused();
      if (used >= cap || n >= cap - used) return false;
    }
  }
  unsigned long long pagesize = 0;
  const unsigned long long pages = zlk_physpages(pagesize);
  if (pages == 0) return true;
  return n / pagesize < pages;
}

void zlk_getmemused(unsigned long long& current, unsigned long long& peak) {
  current = peak = 0;
  FILE* f = fopen("/proc/self/status", "r");
  if (f == nullptr) return;
  char line[256];
  unsigned long long kb;
  while (fgets(line, sizeof line, f) != nullptr) {
    if (sscanf(line, "VmRSS: %llu kB", &kb) == 1) current = kb * 1024;
    else if (sscanf(line, "VmHWM: %llu kB", &kb) == 1) peak = kb * 1024;
  }
  fclose(f);
}

void zlk_millisleep(int milliseconds) {
  struct timespec ts = {milliseconds / 1000, (long)(milliseconds % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// ---------------------------------------------------------------------------
// Child processes

struct t_zlk_child {
  pid_t pid;
};

namespace {

// Splits a command line into words: blanks separate, "..." groups (with \" and
// \\ inside), '...' groups literally, a backslash elsewhere takes the next
// character as it is. No shell is involved.
std::vector<std::string> splitcommand(const char* s) {
  std::vector<std::string> words;
  std::string cur;
  bool inword = false;
  while (*s) {
    const char c = *s;
    if (c == ' ' || c == '\t' || c == '\n') {
      if (inword) words.push_back(cur);
      cur.clear();
      inword = false;
      ++s;
    } else if (c == '"') {
      inword = true;
      ++s;
      while (*s && *s != '"') {
        if (*s == '\\' && (s[1] == '"' || s[1] == '\\')) ++s;
        cur += *s++;
      }
      if (*s) ++s;
    } else if (c == '\'') {
      inword = true;
      ++s;
      while (*s && *s != '\'') cur += *s++;
      if (*s) ++s;
    } else if (c == '\\' && s[1] != '\0') {
      inword = true;
      cur += s[1];
      s += 2;
    } else {
      inword = true;
      cur += c;
      ++s;
    }
  }
  if (inword) words.push_back(cur);
  return words;
}

int errorcode() { return errno != 0 ? errno : EAGAIN; }

// Starts argv[0] (searched in PATH) with the given file actions. The child
// starts with no signal blocked and default actions for the signals the kernel
// takes over or ignores for itself.
int spawnargv(char* const* argv, posix_spawn_file_actions_t* fa, pid_t* pid) {
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, reset;
  sigemptyset(&none);
  sigemptyset(&reset);
  for (int sig : {SIGTERM, SIGABRT, SIGXCPU, SIGFPE, SIGPIPE}) sigaddset(&reset, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &reset);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const int rc = posix_spawnp(pid, argv[0], fa, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  return rc;
}

int spawn(const char* cmdline, posix_spawn_file_actions_t* fa, pid_t* pid) {
  std::vector<std::string> words = splitcommand(cmdline);
  if (words.empty()) return EINVAL;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return spawnargv(argv.data(), fa, pid);
}

void closefd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// How long a child may take to end after the termination request before it
// is killed.
constexpr int ZLK_CHILDSTOP_MS = 3000;

void endchild(pid_t pid) {
  kill(pid, SIGTERM);
  int waited = 0, step = 1;
  for (;;) {
    const pid_t r = waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno != EINTR)) return;
    if (waited >= ZLK_CHILDSTOP_MS) break;
    zlk_millisleep(step);
    waited += step;
    if (step < 50) step *= 2;
  }
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int zlk_runchild(const char* cmdline, t_zlk_child** child, FILE** in, FILE** out, FILE** err, bool discarderr) {
  errno = 0;
  *child = nullptr;
  // [0] read end, [1] write end; the kernel's ends never reach the child
  // (close-on-exec), the child's are duplicated onto its standard streams.
  int pin[2] = {-1, -1}, pout[2] = {-1, -1}, perr[2] = {-1, -1};
  int rc = 0;
  if (pipe2(pin, O_CLOEXEC) != 0) rc = errorcode();
  if (out != nullptr && pipe2(pout, O_CLOEXEC) != 0) rc = errorcode();
  if (err != nullptr && pipe2(perr, O_CLOEXEC) != 0) rc = errorcode();
  auto closeall = [&] {
    for (int* p : {pin, pout, perr}) {
      closefd(p[0]);
      closefd(p[1]);
    }
  };
  if (rc != 0) {
    closeall();
    return rc;
  }
  t_zlk_child* c = static_cast<t_zlk_child*>(malloc(sizeof(t_zlk_child)));
  if (c == nullptr) {
    rc = errorcode();
    closeall();
    return rc;
  }

  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pin[0], STDIN_FILENO);
  if (out != nullptr) posix_spawn_file_actions_adddup2(&fa, pout[1], STDOUT_FILENO);
  if (err != nullptr)
    posix_spawn_file_actions_adddup2(&fa, perr[1], STDERR_FILENO);
  else if (discarderr)
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  rc = spawn(cmdline, &fa, &pid);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    closeall();
    free(c);
    return rc;
  }
  c->pid = pid;
  closefd(pin[0]);
  closefd(pout[1]);
  closefd(perr[1]);

  FILE* fout = nullptr;
  FILE* ferr = nullptr;
  FILE* fin = nullptr;
  errno = 0;
  if (out != nullptr && (fout = fdopen(pout[0], "r")) == nullptr) rc = errorcode();
  if (rc == 0 && err != nullptr && (ferr = fdopen(perr[0], "r")) == nullptr) rc = errorcode();
  if (rc == 0 && (fin = fdopen(pin[1], "w")) == nullptr) rc = errorcode();
  if (rc != 0) {
    // The child is already running: stop it rather than leave it behind.
    if (fout) fclose(fout); else closefd(pout[0]);
    if (ferr) fclose(ferr); else closefd(perr[0]);
    closefd(pin[1]);
    endchild(pid);
    free(c);
    return rc;
  }
  if (out != nullptr) *out = fout;
  if (err != nullptr) *err = ferr;
  *in = fin;
  *child = c;
  return 0;
}

int zlk_runcommand(const char* cmdline) {
  errno = 0;
  pid_t pid;
  const int rc = spawn(cmdline, nullptr, &pid);
  if (rc != 0) return rc;
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

int zlk_runsimplechild(const char* cmdline, t_zlk_child** child, int fd) {
  errno = 0;
  *child = nullptr;
  t_zlk_child* c = static_cast<t_zlk_child*>(malloc(sizeof(t_zlk_child)));
  if (c == nullptr) return errorcode();
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Duplicating the descriptor onto itself makes the child inherit it even if
  // it was created close-on-exec.
  if (fd >= 0) posix_spawn_file_actions_adddup2(&fa, fd, fd);
  pid_t pid;
  const int rc = spawn(cmdline, &fa, &pid);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    free(c);
    return rc;
  }
  c->pid = pid;
  *child = c;
  return 0;
}

void zlk_stopchild(t_zlk_child* child, FILE* in, FILE* out, FILE* err) {
  if (in != nullptr) fclose(in);
  if (out != nullptr) fclose(out);
  if (err != nullptr) fclose(err);
  if (child == nullptr) return;
  endchild(child->pid);
  free(child);
}

bool zlk_childisrunning(const t_zlk_child* child) {
  if (child == nullptr) return false;
  siginfo_t info;
  memset(&info, 0, sizeof info);
  if (waitid(P_PID, (id_t)child->pid, &info, WEXITED | WNOHANG | WNOWAIT) != 0) return false;
  return info.si_pid == 0;
}

int zlk_waitfordatapipe(int fd, int milliseconds) {
  if (fd < 0) return 0;
  struct pollfd p = {fd, POLLIN, 0};
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    int left = -1;
    if (milliseconds >= 0) {
      const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      left = spent.count() >= milliseconds ? 0 : int(milliseconds - spent.count());
    }
    const int r = poll(&p, 1, left);
    if (r > 0) return (p.revents & POLLNVAL) ? 0 : 1;
    if (r == 0 && milliseconds >= 0) return 0;
    if (r < 0 && errno != EINTR) return 0;
  }
}

// ---------------------------------------------------------------------------
// Temporary files

char* zlk_tmpnam(FILE** stream, const char* mode) {
  *stream = nullptr;
  const char* dir = getenv("TMPDIR");
  if (dir == nullptr || dir[0] == '\0') dir = P_tmpdir;
  const size_t len = strlen(dir);
  const bool slash = len > 0 && dir[len - 1] == '/';
  constexpr size_t ZLK_TMPNAMESIZE = 1042;
  char* name = static_cast<char*>(zlk_malloc(ZLK_TMPNAMESIZE));
  // A directory too long for the name is refused rather than cut.
  const int n = snprintf(name, ZLK_TMPNAMESIZE, "%s%szelkXXXXXX", dir, slash ? "" : "/");
  if (n < 0 || static_cast<size_t>(n) >= ZLK_TMPNAMESIZE) {
    free(name);
    return nullptr;
  }
  // mkstemp creates the file itself (O_EXCL, 0600): no window in which another
  // user could plant a file or link under the name.
  const int fd = mkstemp(name);
  if (fd < 0) {
    free(name);
    return nullptr;
  }
  *stream = fdopen(fd, mode);
  if (*stream == nullptr) close(fd);
  return name;
}

FILE* zlk_fopen_regular(const char* path, bool* notregular) {
  if (notregular) *notregular = false;
  // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (notregular) *notregular = true;
    close(fd);
    return nullptr;
  }
  // Reads of a regular file never wait; the flag goes so the stream behaves as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

size_t zlk_fread(void* p, size_t n, FILE* f) {
#ifdef __GLIBC__
  return fread_unlocked(p, 1, n, f);
#else
  return fread(p, 1, n, f);
#endif
}

namespace {
thread_local t_zlk_filesizenote* s_filesizenotes = nullptr;
}  // namespace

t_zlk_filesizenote::t_zlk_filesizenote(FILE* f) : m_file(f), m_outer(s_filesizenotes) {
  struct stat st;
  const off_t pos = f ? ftello(f) : -1;
  if (pos >= 0 && fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode)) {
    m_size = (long long)st.st_size;
    // a seek to where the stream is tells the library its position, which
    // it then keeps as it reads instead of asking the system for it
    if (fseeko(f, pos, SEEK_SET) != 0) m_size = -1;
  }
  s_filesizenotes = this;
}

t_zlk_filesizenote::t_zlk_filesizenote(FILE* f, long long (*left)(const void*), const void* arg)
    : m_file(f), m_left(left), m_arg(arg), m_outer(s_filesizenotes) {
  s_filesizenotes = this;
}

t_zlk_filesizenote::~t_zlk_filesizenote() { s_filesizenotes = m_outer; }

bool t_zlk_filesizenote::remaining(FILE* f, long long& left) const {
  if (f != m_file) return false;
  if (m_left) {
    left = m_left(m_arg);
    return true;
  }
  const off_t pos = m_size >= 0 ? ftello(f) : -1;
  left = pos < 0 ? -1 : m_size - (long long)pos;
  return true;
}

long long zlk_file_remaining(FILE* f) {
  for (const t_zlk_filesizenote* n = s_filesizenotes; n; n = n->outer()) {
    long long left;
    if (n->remaining(f, left)) return left;
  }
  struct stat st;
  const long pos = ftell(f);
  if (pos < 0 || fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return (long long)st.st_size - pos;
}

int zlk_runprogram(const char* program, const char* argument, int* exitstatus, bool quiet) {
  std::string p = program, a = argument ? argument : "";
  char* argv[] = {p.data(), a.data(), nullptr};
  pid_t pid;
  posix_spawn_file_actions_t fa;
  if (quiet) {
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  const int rc = spawnargv(argv, quiet ? &fa : nullptr, &pid);
  if (quiet) posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return rc;
  int st = 0;
  while (waitpid(pid, &st, 0) < 0)
    if (errno != EINTR) return errno;
  if (exitstatus) *exitstatus = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return 0;
}

int zlk_startdetached(const char* program, const char* argument) {
  std::string p = program, a = argument ? argument : "";
  char* argv[] = {p.data(), a.data(), nullptr};
  pid_t pid;
  const int rc = spawnargv(argv, nullptr, &pid);
  if (rc != 0) return rc;
  std::thread([pid] { while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {} }).detach();
  return 0;
}
