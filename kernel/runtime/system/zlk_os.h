// Operating-system layer: aligned allocation, temporary files, child
// processes with piped standard streams, process figures and system names.
// pipe, setenv, getrusage and ffs are the C library's own.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

// Aligned block: 0 and the block in *p, or -1 and null. The alignment must be
// a power of two (else errno EINVAL) and is raised to 16; size 0 fails.
// Release with zlk_posix_memalign_free only.
int zlk_posix_memalign(void** p, uint64_t alignment, uint64_t size);
void zlk_posix_memalign_free(void* p);

// Aligned allocator handed to the word-size modular library.
struct t_aligned_staticzlkallocator {
  static void* allocate(uint64_t count, uint64_t size, uint64_t alignment);
  static void deallocate(void* p, uint64_t count, uint64_t size, uint64_t alignment);
};

// Freed heap memory stays with the process for the next computation, up to
// tens of megabytes, instead of going back to the system at every free: the
// working arrays of a product or a power are freed and asked again at once,
// and each new page the system hands over is a fault and a page of zeros.
// Larger blocks still come from and go back to the system. Under a cap on the
// address space, the C library's heaps for the threads (64 MB of address
// space each) are one per GB of the cap. Called once, by the start-up, before
// the kernel allocates.
void zlk_heap_keepfreed();

// For a thread about to take many blocks of the C library's heap one after
// another (the numbers of a file read): its heap grown a few megabytes at a
// time ahead of them, in one call each, with its pages made present. Without
// it, the heap of a thread other than the first grows by just what each
// block past its end needs, a call to the system and a fault a page. The
// read holds one step ahead, the one before it free for the blocks; the
// step held at its end stays until the next read on the thread ends (a step
// a thread), so that freeing what was read keeps the heap for the next read
// as it did before. A step is no larger than the bytes the read still has
// to take (a file's own bytes bound its numbers' blocks, near enough), so
// that a small file makes present the pages it fills, not steps of a
// larger one. A refusal only leaves the heap growing as it would.
class t_zlk_heapahead {
 public:
  t_zlk_heapahead() = default;
  ~t_zlk_heapahead();
  t_zlk_heapahead(const t_zlk_heapahead&) = delete;
  t_zlk_heapahead& operator=(const t_zlk_heapahead&) = delete;
  // A block of n bytes is about to be taken (larger than half a step:
  // nothing), ahead bytes left to read with it.
  void need(size_t n, long long ahead) {
    const size_t taken = (n + 2 * sizeof(size_t) + 15) & ~size_t(15);  // with the C library's header
    if (taken <= m_left) {
      m_left -= taken;
      return;
    }
    if (n >= kStep / 2) return;
    step(ahead > (long long)taken ? ahead : (long long)taken);
    m_left = m_left > taken ? m_left - taken : 0;
  }
  // The bytes made present ahead of the blocks and not taken yet: what is
  // left of the freed step and the step held.
  size_t ahead() const { return m_left + m_heldsize; }
  static constexpr size_t kStep = size_t(4) << 20;
  // the least step: a file's last few numbers take one call, not a call each
  static constexpr size_t kLeast = size_t(256) << 10;
  // The step made for ahead bytes still to take.
  static size_t stepfor(long long ahead) {
    if (ahead <= (long long)kLeast) return kLeast;
    if (ahead >= (long long)kStep) return kStep;
    return ((size_t)ahead + kLeast - 1) & ~(kLeast - 1);
  }

 private:
  void step(long long ahead);
  void* m_held = nullptr;
  size_t m_heldsize = 0;
  size_t m_left = 0;  // bytes of the freed step not yet counted out
};

// The pages that [p, p + n) spans, made present and written in one call
// rather than a fault each as they are first written: for memory that is
// about to be filled. Nothing on a system that cannot.
void zlk_populate(void* p, size_t n);

// The count records of size bytes each from table on (page-aligned, each a
// whole number of pages) become private, copy-on-write views of one record
// (a few copies of it, a few records a view), which fill(record, arg) writes
// first: the records then cost the pages that
// later writes touch, not the whole table. False when that cannot be set up,
// the table untouched.
bool zlk_maprecords(void* table, size_t size, int count, void (*fill)(void* record, void* arg), void* arg);

// Room of bytes (page-aligned, zero) for a table kept for the life of the
// process, in a mapping of its own rather than in the program's data: the
// leak checker reads all of that data at every exit, word by word, and a
// table of megabytes of cells made most of it. The checker reads no such
// mapping, so a table placed there holds no pointer to heap memory that
// nothing else holds (function addresses, literals and other mappings only).
// Called by the initialisers of globals, it reports a refusal by itself and
// ends the program, which has no session yet.
void* zlk_maptable(size_t bytes, const char* what);

// The pages of the C library's free blocks given back to the system: after a
// statement stopped by exhaustion, whose freed work would otherwise stay
// resident.
void zlk_givebackfreed();

// Allocation-failure injection, in the checked build (ZELK_FAILALLOC): with
// ZELK_FAIL_ALLOC=N in the environment, the Nth allocation of the kernel's
// allocators (and so of GMP's, MPFR's and FLINT's, which go through them),
// counted on every thread from the start of the top-level statement
// ZELK_FAIL_ALLOC_STATEMENT (the first when unset), is refused as the system
// would refuse it; every other succeeds. N = 0 only counts. At the end of that
// statement a line on standard error says how many it made and whether the
// Nth was reached. Elsewhere zlk_failalloc is always false.
#ifdef ZELK_FAILALLOC
bool zlk_failalloc();
#else
inline bool zlk_failalloc() { return false; }
#endif
// A top-level statement begins (true) or ends (false).
void zlk_failalloc_statement(bool begin);

// Checked allocation: running out of memory is error 436, which names the
// size and what (the allocator). Release with free. Inside a recoverable
// scope (below) it throws t_zlk_nomemory, which the scope's owner reports as
// a run-time error; outside any, it is fatal.
[[noreturn]] void zlk_nomemory(size_t n, const char* what);
void* zlk_malloc(size_t n, const char* what = "SYSCHECKMALLOCSIZE");
void* zlk_calloc(size_t count, size_t size, const char* what = "SYSCHECKMALLOC");
void* zlk_realloc(void* p, size_t n, const char* what = "SYSCHECKMALLOCSIZE");
// A zeroed block that a script or a file sized, after its size was checked:
// null when it cannot be had, reported by the caller as a run-time error.
void* zlk_trycalloc(size_t count, size_t size);
// Requests that a script or a file sized. The bytes of count elements of size
// bytes, UINT64_MAX when 64 bits cannot hold them; sums of such sizes saturate.
uint64_t zlk_requestbytes(uint64_t count, uint64_t size);
uint64_t zlk_requestsum(uint64_t a, uint64_t b);
// Whether a whole request of that many bytes can be had at once; otherwise
// run-time error 375 with the bytes (-1 when they pass 63 bits). Checked before
// the first allocation, so that a refused request builds nothing.
bool zlk_requestok(uint64_t bytes);
// A block of count elements of size bytes (zeroed with zlk_requestcalloc) of
// such a request: null after run-time error 375, or 436 when the system
// refuses it. Release with free.
void* zlk_requestmalloc(uint64_t count, uint64_t size, const char* what = "SYSCHECKMALLOCSIZE");
void* zlk_requestcalloc(uint64_t count, uint64_t size, const char* what = "SYSCHECKMALLOC");
// One block of a request already checked as a whole (the cells of a list):
// null after run-time error 436 when the system refuses it.
void* zlk_requestpart(size_t n, const char* what = "SYSCHECKMALLOC");
// Run-time error 436 for a block of n bytes that the system refused: the
// statement fails, the session lives on.
void zlk_runnomemory(size_t n, const char* what);
// Whether the system gives a block of n bytes now, else run-time error 436
// naming what: the block is asked for and given back at once, its pages never
// touched. For an array whose size was checked against memory and that is then
// built by an allocator for which running out is fatal: the address space the
// process may have (ulimit -v) can be far below the machine's memory.
bool zlk_blockavailable(size_t n, const char* what);
// What the kernel's own arrays throw when new cannot give their block: a
// std::bad_alloc that knows its bytes. The statement or the worker's task
// that catches any std::bad_alloc reports it with zlk_runnomemory(e): error
// 436 with the bytes when they are known (0 when the C++ library threw).
class t_zlk_nomemory : public std::bad_alloc {
 public:
  explicit t_zlk_nomemory(size_t n, const char* source = "new") : m_bytes(n), m_source(source) {}
  size_t bytes() const { return m_bytes; }
  // The allocator that was refused, for the message.
  const char* source() const { return m_source; }
  const char* what() const noexcept override { return "zlk: not enough memory"; }

 private:
  size_t m_bytes;
  const char* m_source;
};
// While one lives on the calling thread, running out of memory in the kernel's
// allocators (and in GMP's, MPFR's and FLINT's, which go through them) throws
// t_zlk_nomemory instead of ending the kernel. A statement's node and a
// worker's task open one around their work and catch what it throws: whatever
// size a script asks for, the statement fails and the session lives on. Scopes
// nest; start-up and threads the kernel does not run stay fatal.
// Inline, as every interpreted node asks whether one is open (initial-exec:
// read without a call).
extern constinit thread_local int tl_zlk_recoverable __attribute__((tls_model("initial-exec")));
class t_zlk_recoverable {
 public:
  t_zlk_recoverable() { ++tl_zlk_recoverable; }
  ~t_zlk_recoverable() { --tl_zlk_recoverable; }
  t_zlk_recoverable(const t_zlk_recoverable&) = delete;
  t_zlk_recoverable& operator=(const t_zlk_recoverable&) = delete;
};
// Whether the calling thread is inside a recoverable scope.
inline bool zlk_recoverable() { return tl_zlk_recoverable > 0; }
// Nothing more is said when the statement has already failed. Called where
// the unwinding stopped, it first gives back what the numbers' libraries were
// holding for their own work on the calling thread (their scratch, which the
// unwinding skipped the release of), through the hook below.
void zlk_runnomemory(const std::bad_alloc& e);
// The release of that scratch, registered by the numbers' start-up.
void zlk_setscratchrelease(void (*release)());
// A block refused inside a call into a numbers library, which an unwinding
// would leave holding numbers of its own (numbers/common/gmpmem.h): the hook
// the numbers' start-up registers serves one of n bytes from blocks set aside
// (a small block when small), or gives null. Asked only once the system or the
// slabs have refused, so that no other allocation pays for it.
void zlk_setrefusedblock(void* (*serve)(size_t n, bool small));
void* zlk_refusedblock(size_t n, bool small);
// An array of new for the kernel's own containers, whose sizes scripts
// choose: a block the system refuses throws t_zlk_nomemory with its bytes,
// also where the checker's allocator would return null.
template <class T>
T* zlk_new_array_or_throw(size_t n) {
  if (n > SIZE_MAX / sizeof(T)) throw t_zlk_nomemory(SIZE_MAX);
  T* p = zlk_failalloc() ? nullptr : new (std::nothrow) T[n];
  if (!p) throw t_zlk_nomemory(n * sizeof(T));
  return p;
}
// A copy of the text (null for null); running out of memory as zlk_malloc.
char* zlk_strdup(const char* text);
// The formatted text, to release with free; running out of memory as zlk_malloc.
char* zlk_asprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
char* zlk_vasprintf(const char* format, va_list ap) __attribute__((format(printf, 1, 0)));
// Objects and arrays of new for records whose owners release them with delete:
// running out of memory as zlk_malloc.
template <class T, class... A>
T* zlk_new(A&&... args) {
  T* p = new (std::nothrow) T(std::forward<A>(args)...);
  if (!p) zlk_nomemory(sizeof(T), "SYSCHECKMALLOC");
  return p;
}
template <class T>
T* zlk_new_array(size_t n) {
  T* p = new (std::nothrow) T[n];
  if (!p) zlk_nomemory(n * sizeof(T), "SYSCHECKMALLOCSIZE");
  return p;
}

// The user's data directory (XDG_DATA_HOME, else HOME), or null.
const char* zlk_getuserdirectory();
// The name of the operating system.
const char* zlk_getosname();
// Whether n bytes could be held at once in the machine's memory (true when its
// size is unknown): a size that a script or a file chose is checked with it
// before anything is built.
bool zlk_fitsinmemory(unsigned long long n);
// The cap on the process's address space (ulimit -v) in bytes; 0 when none.
// Under a cap, zlk_fitsinmemory also holds a large request below the address
// space the process has left.
uint64_t zlk_addressspacelimit();
// The stack of each of count threads that the kernel starts alike: wanted,
// or under a cap on the address space (cap, 0 for none) a share of it, their
// stacks together an eighth at most and each 8 MB at least: a reserved stack
// counts against the cap even where it is never used.
size_t zlk_threadstacksize(size_t wanted, int count, uint64_t cap);
// Holds zlk_fitsinmemory below the machine's memory (0: the machine's), for a
// process that runs under a tighter budget than the machine's, such as a fuzzer.
void zlk_setmemorylimit(unsigned long long bytes);
// Current and peak resident size of the process in bytes; both 0 when unknown.
void zlk_getmemused(unsigned long long& current, unsigned long long& peak);
void zlk_millisleep(int milliseconds);

// A running child program, owned by the caller until zlk_stopchild.
struct t_zlk_child;

// Starts a command line (a program and its arguments, split on blanks with
// quotes grouping; no shell) with its standard input on *in (for writing) and,
// when out or err is given, its standard output or error on *out or *err (for
// reading); otherwise the child shares the kernel's, except that with
// discarderr (and no err) its standard error goes to /dev/null: a program that
// writes there much and is never read cannot block. Returns 0 or an error
// number; nothing is left open on failure.
int zlk_runchild(const char* cmdline, t_zlk_child** child, FILE** in, FILE** out, FILE** err,
                 bool discarderr = false);
// Runs a command line (split as above, no shell) on the kernel's standard
// streams and waits for it to end. 0, or the error number when it could not start.
int zlk_runcommand(const char* cmdline);
// Starts a command line that keeps the kernel's standard streams and inherits
// the descriptor fd (its number is part of the command line).
int zlk_runsimplechild(const char* cmdline, t_zlk_child** child, int fd);
// Closes the given streams, asks the child to stop, waits a bounded time and
// then kills it, and releases the record.
void zlk_stopchild(t_zlk_child* child, FILE* in, FILE* out, FILE* err);
// True while the child has not ended (it is not reaped: zlk_stopchild still
// releases it).
bool zlk_childisrunning(const t_zlk_child* child);
// Runs a program (searched in PATH) with one argument, without a shell, and
// waits for it. 0 with its exit status (128 + the signal that ended it) in
// *exitstatus, or the error number when it could not start. Quiet: its error
// messages go to /dev/null (its output stays: a text browser draws there).
int zlk_runprogram(const char* program, const char* argument, int* exitstatus, bool quiet = false);
// Starts a program (searched in PATH) with one argument, without a shell and
// without waiting for it; the child is reaped in the background. 0 or an error number.
int zlk_startdetached(const char* program, const char* argument);
// Waits until the descriptor has data (or its writer has gone): 1, or 0 on
// failure; with a time limit in milliseconds (-1: none), also 0 when it runs out.
int zlk_waitfordatapipe(int fd, int milliseconds = -1);

// Creates a new temporary file (mode 0600, never an existing name) in TMPDIR or
// the system's temporary directory, opened with the given mode into *stream
// (null when that fails). Returns its name, to be freed with free, or null.
char* zlk_tmpnam(FILE** stream, const char* mode);

// Opens path for reading in binary mode when it is a regular file (a link to one
// counts). Null when nothing can be opened there; null with *notregular set when
// what is there is a folder, a FIFO, a device or a socket (never waits on it).
FILE* zlk_fopen_regular(const char* path, bool* notregular);
// Bytes between the stream's position and the end of the regular file it
// reads; -1 when unknown (not a regular file, no position).
long long zlk_file_remaining(FILE* f);
// fread(p, 1, n, f) for a stream that only the calling thread uses: without
// the stream's lock where the C library allows it, for readers of many small
// records.
size_t zlk_fread(void* p, size_t n, FILE* f);
// For its lifetime, on the thread that made it: the size of the file f reads
// is the one found at the start, and the C library keeps the position, so
// that zlk_file_remaining(f) makes no system call (a file of a million
// records asks before every record). For the length of one read of a file
// that nothing writes meanwhile; notes nest.
class t_zlk_filesizenote {
 public:
  explicit t_zlk_filesizenote(FILE* f);
  // A stream whose bytes left another reader counts: left(arg) answers for it.
  t_zlk_filesizenote(FILE* f, long long (*left)(const void*), const void* arg);
  ~t_zlk_filesizenote();
  t_zlk_filesizenote(const t_zlk_filesizenote&) = delete;
  t_zlk_filesizenote& operator=(const t_zlk_filesizenote&) = delete;
  // The bytes left when f is the noted stream; false when it is not.
  bool remaining(FILE* f, long long& left) const;
  const t_zlk_filesizenote* outer() const { return m_outer; }

 private:
  FILE* m_file;
  long long m_size = -1;
  long long (*m_left)(const void*) = nullptr;
  const void* m_arg = nullptr;
  t_zlk_filesizenote* m_outer;
};
