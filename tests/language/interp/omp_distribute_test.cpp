// Distributed parallel loops of scripts, with another node played in this
// process: each portion the loop hands out travels as the iteration message
// and is read back and run here, as the other node would run it. The node
// either holds nothing (every message is whole, one value) or says which
// loops it holds (their later values travel alone, several a message).
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numeric>
#include <set>
#include <string>
#include <thread>
#include "clock_wait.h"
#include "parallel/veltadist.h"
#include "startup/child_kernel.h"
#include "startup/child_start.h"
#include "startup/zelk.h"

namespace {

// Node 1: asks node 0 for work every little while; every portion it receives
// is run at once through the iteration message and reported.
class t_loopback_comm : public VELTA_dist_comm {
 public:
  t_loopback_comm(t_cctx* cctx, bool holds) : m_cctx(cctx), m_holds(holds) {
    m_asker = std::thread([this] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        enqueue(1, nullptr);
      }
    });
    m_asker.detach();
  }
  std::atomic<bool> m_failnext{false};  // the next remote run fails
  // the node claims every loop: a value it is then sent alone finds no form
  std::atomic<bool> m_claimsall{false};
  std::mutex m_seenmutex;
  std::multiset<int> m_seen;  // values run here for node 0
  std::atomic<int> m_whole{0}, m_alone{0};  // messages of each form
  std::atomic<int> m_most{0};  // the most values one message carried
  std::atomic<int> m_uneven{0};  // messages run whole with other than the values handed

  void send_task_avail(void*, int32_t, int32_t, int32_t) override {}
  void reply_task_avail(void*) override {}
  int wait_request(int32_t& value, VELTA_dist_task*& task, void*&) override {
    std::unique_lock<std::mutex> g(m_mutex);
    m_cond.wait(g, [&] { return !m_requests.empty(); });
    auto r = m_requests.front();
    m_requests.pop_front();
    task = r.second;
    value = 1;
    return r.first;
  }
  bool send_request_task_steal(void*, int32_t, int32_t, VELTA_dist_task*&, bool& empty) override {
    empty = true;
    return false;
  }
  bool reply_task_steal(void*, VELTA_dist_task* task) override {
    if (!task) return true;
    bool sent = false, done = false;
    std::vector<char> message;
    std::vector<uint64_t> held;
    if (m_claimsall) {
      held.resize(100000);
      std::iota(held.begin(), held.end(), 1);
    } else if (m_holds) {
      held = zelk_dist_held(0);
    }
    int64_t handed = 0;
    if (!zelk_dist_writeportion(task, sent, done, message, &held, &handed)) return false;
    if (sent) {
      const std::string text(message.begin(), message.end());
      ++(text.find("loop_for1_value") != std::string::npos ? m_alone : m_whole);
      int values = 0;
      const bool ok = zelk_dist_runmessage(
          message, m_cctx,
          [&](int32_t value) {
            std::lock_guard<std::mutex> g(m_seenmutex);
            m_seen.insert(value);
            ++values;
            return !m_failnext.exchange(false);
          },
          0);
      for (int most = m_most.load(); values > most && !m_most.compare_exchange_weak(most, values);) {
      }
      if (ok && values != handed) ++m_uneven;
      enqueue(ok ? 2 : 3, task);
    }
    return done;
  }
  bool send_task_finish(void*, int32_t, int32_t, VELTA_dist_task*) override { return false; }
  bool send_task_failure(void*, int32_t, int32_t, VELTA_dist_task*) override { return false; }
  void reply_task_end(void*, bool) override {}
  void reply_task_exit(void*) override {}

 private:
  void enqueue(int kind, VELTA_dist_task* task) {
    std::lock_guard<std::mutex> g(m_mutex);
    if (kind == 1 && !m_requests.empty()) return;  // one request waiting is enough
    m_requests.push_back({kind, task});
    m_cond.notify_one();
  }
  t_cctx* m_cctx;
  bool m_holds;
  std::thread m_asker;
  std::mutex m_mutex;
  std::condition_variable m_cond;
  std::deque<std::pair<int, VELTA_dist_task*>> m_requests;
};

t_loopback_comm* s_comm = nullptr;

std::string output(const std::string& text) {
  zlk_seterrorflag(0);
  // errors are written on the error stream, results on the output stream
  return capture_kernel({{zlk_getstdout, zlk_setstdout}, {zlk_getstderr, zlk_setstderr}},
                        [&] { zelk(text.c_str()); });
}

void distributed_loops(const char* home, bool holds) {
  t_cctx* cctx = child_started_cctx(home);
  s_comm = new t_loopback_comm(cctx, holds);
  child_check(VELTA_dist_init(cctx, 0, 2, *s_comm), 2);
  child_check(VELTA_dist_issupported(), 3);
  // Every iteration computes a product two ways from globals read by the
  // loop (so they travel with each message); a wrong one divides by zero.
  child_run(
      "_cpu = 2$ R = (1+x+y+z+t)^3$ S = R*R$"
      "macro work[n, c] { for m = 1 to 1 {"
      "  /*!zelk omp parallel for distribute */"
      "  for j = 1 to n { private s; s = R*R*(1+j*x)$"
      "    if (s - S - j*x*S + c != 0) then { s = 1/0$ }; }; }; return n; };",
      4);
  const std::string failed = "remote computation failed", failedfr = "calcul à distance a échoué";
  auto has = [](const std::string& out, const std::string& a, const std::string& b) {
    return out.find(a) != std::string::npos || out.find(b) != std::string::npos;
  };
  // Whether a portion goes to the other node depends on when its request
  // comes: on a loaded machine a loop may end before. A statement is run
  // again, for two minutes of the clock at most (a count of runs would shrink
  // where each run takes long), until some of its iterations ran there.
  auto shared = [&](const std::string& statement) {
    std::string out;
    wait_by_clock(120, [&] {
      s_comm->m_seen.clear();
      out = output(statement);
      return zlk_errorflag() || !s_comm->m_seen.empty();
    }, std::chrono::milliseconds(0));
    return out;
  };
  // Every loop runs all its iterations, some of them on the other node, each
  // value once there; the results are checked inside each iteration.
  for (int round = 0; round < 2; ++round) {
    const std::string out = shared("%work[300, 0];");
    if (zlk_errorflag() || out.find("300") == std::string::npos) child_fail(10 + round, out);
    if (s_comm->m_seen.empty()) child_fail(20, "no iteration ran on the other node");
    for (int v : s_comm->m_seen)
      if (v < 1 || v > 300 || s_comm->m_seen.count(v) != 1) child_fail(21, "value " + std::to_string(v));
  }
  // A node that holds the loop is sent its values alone, after the first;
  // one that holds nothing is sent every message whole, one value each.
  if (holds ? s_comm->m_alone == 0 : s_comm->m_alone != 0)
    child_fail(22, std::to_string(s_comm->m_whole) + " whole, " + std::to_string(s_comm->m_alone) + " alone");
  if (!holds && s_comm->m_most != 1) child_fail(23, std::to_string(s_comm->m_most) + " values in one message");
  // Every kind of value that travels: a series in one variable, a rational,
  // a machine number, a text (an empty one too), a procedure's argument;
  // each is read back on the other node and checked against its own value
  // there.
  child_run(
      "U = (1+x)^5$ K = 3/7$ F = 2.5$ T = \"abc\"$ E = \"\"$"
      "macro kinds[n, c] { for m = 1 to 1 {"
      "  /*!zelk omp parallel for distribute */"
      "  for j = 1 to n { private s; s = U*K*F*c$"
      "    if (s - (1+x)^5*(3/7)*2.5*c != 0 || T != \"abc\" || E != \"\") then { s = 1/0$ }; }; }; return n; };",
      5);
  std::string out = shared("%kinds[200, 3];");
  if (zlk_errorflag() || out.find("200") == std::string::npos) child_fail(25, out);
  if (s_comm->m_seen.empty()) child_fail(26, "no iteration ran on the other node");
  // Arrays travel with their bounds and every element (numbers, series,
  // texts, vectors, empty ones), machine vectors with their values, and the
  // body's indexing with them: each iteration reads global arrays and
  // vectors, fills an array of its own and checks them all.
  child_run(
      "dim A[0:2]$ A[0] = 4$ A[1] = 5$ A[2] = 6$"
      "vnumR G([1:4])$ G = 1,4,1$ G = G/4$ vnumC H([1:2])$ H = 1,2,1$ H = H*(1+2*i)/8$"
      "dim M[1:2, 0:1]$ M[1, 0] = (1+x)^2$ M[2, 1] = \"t\"$ M[1, 1] = 1/3$ M[2, 0] = H$"
      "macro arr[n] { for m = 1 to 1 {"
      "  /*!zelk omp parallel for distribute */"
      "  for j = 1 to n { private s, k, B; dim B[1:3]$"
      "    for k = 0 to 2 { B[k+1] = A[k]*j$ };"
      "    s = B[1] + B[2] + B[3]$"
      "    if (s != 15*j || M[1, 0] - (1+x)^2 != 0 || M[2, 1] != \"t\" || M[1, 1] != 1/3) then { s = 1/0$ };"
      "    if (sum(G) != 2.5 || G[3]*j != 0.75*j || H[2] != (1+2*i)/4 || M[2, 0][1] != (1+2*i)/8) then { s = 1/0$ };"
      "  }; }; return n; };",
      6);
  out = shared("%arr[300];");
  if (zlk_errorflag() || out.find("300") == std::string::npos) child_fail(27, out);
  if (s_comm->m_seen.empty()) child_fail(28, "no iteration ran on the other node");
  // A wrong constant fails the iterations, local (division by zero) or
  // remote (the failed portion: 505); the statement fails.
  out = output("%work[300, 1];");
  if (!zlk_errorflag()) child_fail(30, out);
  if (!has(out, "division by zero", "division par zéro") && !has(out, failed, failedfr)) child_fail(31, out);
  // A portion failing on the other node fails the loop with 505.
  s_comm->m_failnext = true;
  out = shared("%work[3000, 0];");
  // The failure is the error flag of the statement; its text is written by
  // the thread that took the failed portion back, which in this one process
  // may come after the capture of the statement's output has ended.
  if (!zlk_errorflag()) child_fail(40, out);
  if (s_comm->m_seen.empty()) child_fail(41, "no portion reached the other node: " + out);
  if (!out.empty() && !has(out, failed, failedfr) && out.find("ZELK[") == std::string::npos) child_fail(42, out);
  if (holds) {
    // A later loop is a loop of its own even where the last one lived: each
    // value checks the bounds of its own call, which travel with it.
    child_run(
        "macro span[a, b] { for m = 1 to 1 {"
        "  /*!zelk omp parallel for distribute */"
        "  for j = a to b { private s; s = R*R$ if (j < a || j > b) then { s = 1/0$ }; }; }; return b; };",
        7);
    for (const char* call : {"%span[1001, 1300];", "%span[1, 300];", "%span[2001, 2300];"}) {
      out = shared(call);
      if (zlk_errorflag() || s_comm->m_seen.empty()) child_fail(43, std::string(call) + " " + out);
    }
    // Runs of values, up and down, in steps: each value the other node ran
    // lies on its loop's progression, once, and some message carried several
    // (once the local iterations have been timed, which a loaded machine may
    // delay: the loop is run again, for two minutes of the clock at most).
    child_run(
        "macro stride[a, b, h] { for m = 1 to 1 {"
        "  /*!zelk omp parallel for distribute */"
        "  for j = a to b step h { private s; s = R*R$"
        "    if ((h > 0 && (j < a || j > b)) || (h < 0 && (j > a || j < b))) then { s = 1/0$ }; }; }; return b; };",
        8);
    const struct {
      int a, b, h;
    } strides[] = {{1, 600, 1}, {-7, 1793, 3}, {600, -600, -2}, {2147480000, 2147483647, 7}};
    for (const auto& k : strides) {
      const std::string call = "%stride[" + std::to_string(k.a) + ", " + std::to_string(k.b) + ", " +
                               std::to_string(k.h) + "];";
      s_comm->m_most = 0;
      wait_by_clock(120, [&] {
        out = shared(call);
        if (zlk_errorflag() || out.find(std::to_string(k.b)) == std::string::npos) child_fail(47, call + " " + out);
        for (int v : s_comm->m_seen)
          if ((v - int64_t(k.a)) % k.h != 0 || (int64_t(v) - k.a) / k.h < 0 || (int64_t(k.b) - v) / k.h < 0 ||
              s_comm->m_seen.count(v) != 1)
            child_fail(48, call + " value " + std::to_string(v));
        return s_comm->m_most >= 2;
      }, std::chrono::milliseconds(0));
      if (s_comm->m_most < 2) child_fail(49, call + ": every message carried one value");
    }
    if (s_comm->m_uneven != 0) child_fail(44, std::to_string(s_comm->m_uneven) + " messages ran other values");
    // A value sent alone for a loop the node does not hold fails there, and
    // the loop with it.
    // (nothing runs there: the values are not seen)
    const int alone = s_comm->m_alone;
    s_comm->m_claimsall = true;
    out = shared("%work[3000, 0];");
    s_comm->m_claimsall = false;
    if (!zlk_errorflag()) child_fail(45, out);
    if (s_comm->m_alone == alone) child_fail(46, "no portion reached the other node: " + out);
  }
  // The session lives on.
  out = output("1+1;");
  if (zlk_errorflag() || out.find("2") == std::string::npos) child_fail(50, out);
  exit(0);
}

}  // namespace

TEST(OmpDistributeDeathTest, LoopsShareTheirIterationsWithAnotherNode) {
  expect_child_passes([](const char* home) { distributed_loops(home, false); });
}

// The same loops with a node that keeps each loop it was sent: every later
// call is a new loop, whose values must not run with an earlier loop's
// globals (the wrong constant of %work[300, 1] fails only if its own travels).
TEST(OmpDistributeDeathTest, NodeHoldingLoopsIsSentValuesAlone) {
  expect_child_passes([](const char* home) { distributed_loops(home, true); });
}
