// The grain of the engine: one decision, for every loop and every range of
// pieces that may go to the workers, of whether the rest of a work is worth
// helpers, made from the time the work is seen to take. The caller runs the
// first pieces alone and times them; it posts helpers only when what is left
// gives each participant at least a grain, so that work too small for a
// worker never wakes one, and work of any size is shared once it shows it.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>

// The least time of work, in nanoseconds, each participant must be expected to
// do for helpers to be posted. 0: helpers for every split from its start,
// whatever the work (for tests of the parallel paths on small work).
extern std::atomic<int64_t> g_velta_grain;
inline int64_t VELTA_getgrain() { return g_velta_grain.load(std::memory_order_relaxed); }
void VELTA_setgrain(int64_t ns);
inline constexpr int64_t VELTA_GRAIN_DEFAULT = 100000;

// A monotonic clock in nanoseconds: the processor's time-stamp counter once
// it has been measured against the system clock (a read costs a few cycles),
// the system clock until then.
struct t_velta_counterclock {
  std::atomic<double> ticksperns{0};  // 0: not measured (or not usable)
  int64_t ns0 = 0;
  unsigned long long tsc0 = 0;
};
extern t_velta_counterclock g_velta_counterclock;
int64_t VELTA_grainclock_system();
inline int64_t VELTA_grainclock() {
#if defined(__x86_64__) || defined(__i386__)
  const double rate = g_velta_counterclock.ticksperns.load(std::memory_order_acquire);
  if (rate > 0)
    return g_velta_counterclock.ns0 + (int64_t)((double)(__builtin_ia32_rdtsc() - g_velta_counterclock.tsc0) / rate);
#endif
  return VELTA_grainclock_system();
}

// Helpers worth posting, at most most, when done units of work took elapsed
// nanoseconds and left units remain: the rest, at the pace seen, shared by the
// caller and the helpers, each with a grain at least.
int VELTA_grain_helpers(int64_t elapsed, double done, double left, int most);

// Processors that run nothing now: the machine's count less the tasks the
// system has running, the caller among them (its load figures, read at most
// every 50 ms). Helpers posted beyond them would wait for processors other
// programs hold, and the join for them: the grain posts no more. With load
// awareness off (tests), no bound.
int VELTA_idleprocessors();
void VELTA_setloadaware(bool on);

// Set on a thread while it runs a prefix of a work alone: the loops nested
// in it run whole on it, unmeasured, since the outer work's measure decides
// for them, until the prefix has run a grain (every 64th ask reads the clock):
// then the nested work measures itself again. A work of many pieces (enough
// for every worker) keeps it for its whole prefix. A task taken by the thread
// meanwhile runs with it cleared.
// (the initial-exec model: read without a call, the library being loaded
// with the program)
extern thread_local constinit int64_t g_velta_grainplainuntil __attribute__((tls_model("initial-exec")));  // 0: cleared
extern thread_local constinit unsigned g_velta_grainplainasks __attribute__((tls_model("initial-exec")));
inline bool VELTA_grain_plain() {
  const int64_t until = g_velta_grainplainuntil;
  if (until == 0) return false;
  if ((++g_velta_grainplainasks & 63) != 0 || VELTA_grainclock() < until) return true;
  g_velta_grainplainuntil = 0;
  return false;
}
class VELTA_grainplainscope {
 public:
  explicit VELTA_grainplainscope(int64_t until) : m_saved(g_velta_grainplainuntil) { g_velta_grainplainuntil = until; }
  ~VELTA_grainplainscope() { g_velta_grainplainuntil = m_saved; }
  VELTA_grainplainscope(const VELTA_grainplainscope&) = delete;
  VELTA_grainplainscope& operator=(const VELTA_grainplainscope&) = delete;

 private:
  int64_t m_saved;
};

// Runs prefixes of the work [0, n) on the caller until it is done (answer n)
// or until the rest is worth helpers (answer: where the rest begins, and
// *helpers how many, at most most). The first prefix weighs about 1/parts of
// the whole, each next one as much as all before it, so that the clock is read
// a few times whatever n. before(k): the weight of [0, k), not decreasing;
// run(k0, k1): [k0, k1) on the caller. leastns: the least time the whole is
// known to take (0: not known); when it gives the caller and every helper two
// grains, the helpers are posted at once, without a prefix timed alone while
// they wait.
template <class W, class R>
int VELTA_grain_prefix(int n, int parts, int most, W before, R run, int* helpers, int64_t leastns = 0) {
  *helpers = 0;
  if (n <= 0) return n;
  if (most <= 0 || n == 1 || VELTA_grain_plain()) {
    run(0, n);
    return n;
  }
  if (VELTA_getgrain() == 0) {
    *helpers = std::min(most, n - 1);
    return 0;
  }
  if (leastns > 0 && leastns / (most + 1) / 2 >= VELTA_getgrain() &&
      (*helpers = std::min({most, n - 1, VELTA_idleprocessors()})) > 0)
    return 0;
  const double total = (double)before(n);
  double target = total / std::max(parts, 1);
  const int64_t t0 = VELTA_grainclock();
  const bool many = n >= 2 * (most + 1);
  int64_t now = t0;
  int k = 0;
  while (k < n) {
    int k1 = k + 1;
    while (k1 < n && (double)before(k1) < target) ++k1;
    {
      const int64_t grain = VELTA_getgrain();
      VELTA_grainplainscope plain(many || grain > INT64_MAX - now ? INT64_MAX : now + grain);
      run(k, k1);
    }
    k = k1;
    if (k == n) break;
    const double done = (double)before(k);
    now = VELTA_grainclock();
    const int64_t elapsed = now - t0;
    // (the common answer, none, without the call)
    if (elapsed * (total - done) < 2 * (double)VELTA_getgrain() * done) {
      target = 2 * std::max(done, 1.0);
      continue;
    }
    if ((*helpers = VELTA_grain_helpers(elapsed, done, total - done, std::min(most, n - k))) > 0 &&
        (*helpers = std::min(*helpers, VELTA_idleprocessors())) > 0)
      return k;
    target = 2 * std::max(done, 1.0);
  }
  return n;
}
