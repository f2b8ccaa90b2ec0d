// The MPI host's communication object over a scripted transport: what another
// rank may send is checked before the manager sees it, a steal conversation
// asks for the next portion at once and ends when its target dies, reports
// wait for nothing, and a silent rank's portions fail.
#include <gtest/gtest.h>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>
#include "../../mpi/mpicomm.h"
#include "clock_wait.h"
#include "language/interp/omp_distribute.h"
#include "parallel/veltadist.h"
#include "scscp/protocol/scscp_io.h"

namespace {

struct t_sent {
  int rank;
  int tag;
  std::vector<char> bytes;
};

class t_scripted_transport : public t_zelkmpi_transport {
 public:
  bool send(int rank, int tag, const std::vector<char>& bytes) override {
    std::lock_guard<std::mutex> g(m_mutex);
    m_sent.push_back({rank, tag, bytes});
    return true;
  }
  std::vector<t_sent> sent() {
    std::lock_guard<std::mutex> g(m_mutex);
    return m_sent;
  }
  // The tags sent to rank, heartbeats left out.
  std::vector<int> tags(int rank) {
    std::vector<int> t;
    for (const auto& s : sent())
      if (s.rank == rank && s.tag != ZELKMPI_HEARTBEAT) t.push_back(s.tag);
    return t;
  }
  int count(int rank, int tag) {
    int n = 0;
    for (const auto& s : sent()) n += s.rank == rank && s.tag == tag;
    return n;
  }
  // Until n messages of that tag went to rank (a bound of the clock: a test
  // that fails ends).
  bool waitfor(int rank, int tag, int n = 1) {
    return wait_by_clock(60, [&] { return count(rank, tag) >= n; }, std::chrono::milliseconds(2));
  }

 private:
  std::mutex m_mutex;
  std::vector<t_sent> m_sent;
};

std::vector<char> i32(int32_t v) {
  std::vector<char> b(sizeof v);
  memcpy(b.data(), &v, sizeof v);
  return b;
}
std::vector<char> i64(int64_t v) {
  std::vector<char> b(sizeof v);
  memcpy(b.data(), &v, sizeof v);
  return b;
}
int64_t read_i64(const std::vector<char>& b) {
  int64_t v = -2;
  if (b.size() >= sizeof v) memcpy(&v, b.data(), sizeof v);
  return v;
}

// Hands out one short message per request, n in all, each said to carry
// `values` iterations.
class t_portions_task : public VELTA_dist_task {
 public:
  explicit t_portions_task(int n, int values = 1) : m_left(n), m_values(values) {}
  bool run_dist(void* channel, bool& done) override {
    bool sent = false;
    const std::vector<uint64_t>* held = static_cast<t_omp_channel*>(channel)->held;
    m_held = held ? *held : std::vector<uint64_t>{99};  // 99: no list given
    if (m_left > 0) {
      // the channel of a distributed loop's portion, as the host writes one
      SCSCP_stFileclient* stream = static_cast<t_omp_channel*>(channel)->stream;
      sent = SCSCP_io_write(&stream, "<OMI>7</OMI>", nullptr) && SCSCP_io_flush(&stream, nullptr);
      if (sent) --m_left;
      static_cast<t_omp_channel*>(channel)->values = m_values;
    }
    done = m_left == 0;
    return sent;
  }
  std::vector<uint64_t> m_held;  // what the last request said its node holds

 private:
  int m_left;
  int m_values;
};

struct t_request {
  int kind;
  int32_t value;
  VELTA_dist_task* task;
};
t_request next(t_zelkmpi_comm& c) {
  t_request r{0, -1, nullptr};
  void* source = nullptr;
  r.kind = c.wait_request(r.value, r.task, source);
  return r;
}

// The manager's answer to a steal from rank, through the object, and the
// portion number it handed (-1: none).
int64_t serve(t_zelkmpi_comm& c, t_scripted_transport& t, int rank, VELTA_dist_task* task) {
  c.receive(rank, ZELKMPI_STEAL, {});
  void* source = nullptr;
  int32_t value = -1;
  VELTA_dist_task* none = nullptr;
  EXPECT_EQ(c.wait_request(value, none, source), 1);
  const size_t before = t.sent().size();
  c.reply_task_steal(source, task);
  const auto s = t.sent();
  EXPECT_EQ(s.size(), before + 1);
  EXPECT_EQ(s.back().tag, ZELKMPI_STEALREPLY);
  EXPECT_EQ(s.back().rank, rank);
  return read_i64(s.back().bytes);
}

// The source the manager is given with rank's finish report of a new portion.
void* source_of_report(t_zelkmpi_comm& c, t_scripted_transport& t, int rank, VELTA_dist_task* task) {
  const int64_t id = serve(c, t, rank, task);
  c.receive(rank, ZELKMPI_FINISH, i64(id));
  void* source = nullptr;
  int32_t value = -1;
  VELTA_dist_task* got = nullptr;
  EXPECT_EQ(c.wait_request(value, got, source), 2);
  return source;
}

std::vector<char> stealreply(int64_t id, int32_t done, const std::string& body) {
  std::vector<char> reply = i64(id);
  const std::vector<char> d = i32(done);
  reply.insert(reply.end(), d.begin(), d.end());
  reply.insert(reply.end(), body.begin(), body.end());
  return reply;
}

}  // namespace

// Avail announcements name their sender; anything else is dropped. A finish or
// failure report is handed over only for a portion outstanding with its sender,
// once; the others are dropped. No report is answered: its sender waits for
// nothing. A finished portion counts its iterations.
TEST(ZelkmpiComm, ChecksWhatOtherRanksSend) {
  t_scripted_transport t;
  t_zelkmpi_comm c(0, 4, t, 0);
  for (int32_t node : {9, -1, 4, 2}) c.receive(1, ZELKMPI_AVAIL, i32(node));
  c.receive(1, ZELKMPI_AVAIL, {});     // too short
  c.receive(7, ZELKMPI_AVAIL, i32(7));  // no such rank
  c.receive(3, ZELKMPI_AVAIL, i32(3));
  t_request r = next(c);
  EXPECT_EQ(r.kind, 4);
  EXPECT_EQ(r.value, 3);

  t_portions_task task(3, 5);
  const int64_t a = serve(c, t, 1, &task);
  const int64_t b = serve(c, t, 2, &task);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  EXPECT_NE(a, b);
  EXPECT_EQ(c.outstanding(), 2);
  const struct {
    int from;
    int tag;
    std::vector<char> bytes;
  } refused[] = {{2, ZELKMPI_FINISH, i64(a)},  // a is rank 1's
                 {1, ZELKMPI_FAILURE, i64(a + b + 5)},
                 {1, ZELKMPI_FINISH, {}}};
  for (const auto& x : refused) c.receive(x.from, x.tag, x.bytes);
  EXPECT_EQ(c.outstanding(), 2);
  c.receive(1, ZELKMPI_FINISH, i64(a));
  c.receive(1, ZELKMPI_FINISH, i64(a));  // twice: once only
  c.receive(2, ZELKMPI_FAILURE, i64(b));
  EXPECT_EQ(c.finished(), 5);  // a's iterations; a failed portion counts none
  r = next(c);
  EXPECT_EQ(r.kind, 2);
  EXPECT_EQ(r.task, &task);
  r = next(c);
  EXPECT_EQ(r.kind, 3);
  EXPECT_EQ(r.task, &task);
  EXPECT_EQ(c.outstanding(), 0);
  // nothing else was queued: the next request is the next one sent
  c.receive(3, ZELKMPI_STEAL, {});
  EXPECT_EQ(next(c).kind, 1);
  // the manager's answers to the reports go nowhere
  void* reported = source_of_report(c, t, 1, &task);
  const size_t before = t.sent().size();
  c.reply_task_end(reported, true);
  EXPECT_EQ(t.sent().size(), before);
  for (int rank : {1, 2, 3})
    for (int tag : t.tags(rank)) EXPECT_EQ(tag, ZELKMPI_STEALREPLY) << rank;
}

// A steal lists the loops its rank holds; the portion is written knowing
// them. A list that is not a whole number of handles, or longer than the
// bound, lists nothing.
TEST(ZelkmpiComm, StealListsTheLoopsItsRankHolds) {
  t_scripted_transport t;
  t_zelkmpi_comm c(0, 3, t, 0);
  t_portions_task task(10);
  auto handles = [](std::vector<uint64_t> h) {
    std::vector<char> b(h.size() * sizeof(uint64_t));
    if (!h.empty()) memcpy(b.data(), h.data(), b.size());
    return b;
  };
  std::vector<char> odd = handles({5});
  odd.pop_back();
  std::vector<uint64_t> many(ZELKMPI_HELDMOST + 1, 3);
  const struct {
    std::vector<char> bytes;
    std::vector<uint64_t> seen;
  } cases[] = {{handles({7, 12}), {7, 12}},
               {{}, {}},
               {odd, {}},
               {handles(many), {}},
               {handles(std::vector<uint64_t>(ZELKMPI_HELDMOST, 4)), std::vector<uint64_t>(ZELKMPI_HELDMOST, 4)}};
  for (const auto& k : cases) {
    c.receive(1, ZELKMPI_STEAL, k.bytes);
    void* source = nullptr;
    int32_t value = -1;
    VELTA_dist_task* none = nullptr;
    ASSERT_EQ(c.wait_request(value, none, source), 1);
    c.reply_task_steal(source, &task);
    EXPECT_EQ(task.m_held, k.seen) << k.bytes.size();
  }
  // another rank's list is its own
  c.receive(2, ZELKMPI_STEAL, handles({8}));
  c.receive(1, ZELKMPI_STEAL, handles({9}));
  for (uint64_t want : {8, 9}) {
    void* source = nullptr;
    int32_t value = -1;
    VELTA_dist_task* none = nullptr;
    ASSERT_EQ(c.wait_request(value, none, source), 1);
    c.reply_task_steal(source, &task);
    EXPECT_EQ(task.m_held, std::vector<uint64_t>{want});
  }
}

// A rank whose heartbeat stops is counted dead after the bound: its
// outstanding portions come back as failures, the host hears of it once, and
// nothing more is sent to it. A rank that keeps beating is not.
TEST(ZelkmpiComm, SilentRankFailsItsPortions) {
  t_scripted_transport t;
  t_zelkmpi_comm c(0, 3, t, 0);
  std::vector<int> deaths, lost;
  c.ondeath = [&](int r) { deaths.push_back(r); };
  c.onlost = [&](int r) { lost.push_back(r); };
  t_portions_task task(5);
  const int64_t p1 = serve(c, t, 1, &task);
  const int64_t p2 = serve(c, t, 2, &task);
  ASSERT_GE(p1, 0);
  ASSERT_GE(p2, 0);
  for (int64_t now = 0; now <= ZELKMPI_SILENCE_MS + 2 * ZELKMPI_HEARTBEAT_MS; now += 250) {
    c.tick(now);
    c.receive(1, ZELKMPI_HEARTBEAT, {});  // rank 1 beats, rank 2 is silent
  }
  EXPECT_TRUE(c.isdead(2));
  EXPECT_FALSE(c.isdead(1));
  EXPECT_EQ(deaths, std::vector<int>{2});
  EXPECT_EQ(lost, std::vector<int>{2});
  EXPECT_EQ(c.outstanding(), 1);
  t_request r = next(c);
  EXPECT_EQ(r.kind, 3);
  EXPECT_EQ(r.task, &task);
  // the request in the dead rank's name is answered done, to nobody
  void* source = nullptr;
  int32_t value;
  VELTA_dist_task* none = nullptr;
  ASSERT_EQ(c.wait_request(value, none, source), 1);
  const size_t before = t.sent().size();
  EXPECT_TRUE(c.reply_task_steal(source, &task));
  EXPECT_EQ(t.sent().size(), before);
  // heartbeats went to both while alive, to rank 1 only afterwards
  int beats = 0;
  for (const auto& s : t.sent())
    if (s.tag == ZELKMPI_HEARTBEAT && s.rank == 2) ++beats;
  EXPECT_GE(beats, 5);
  const size_t n = t.sent().size();
  c.tick(ZELKMPI_SILENCE_MS + 3 * ZELKMPI_HEARTBEAT_MS);  // a heartbeat is due, rank 1 still alive
  c.send_task_avail(nullptr, 0, 2, 1);
  for (size_t k = n; k < t.sent().size(); ++k) EXPECT_NE(t.sent()[k].rank, 2);
  // what the dead rank still sends is ignored
  c.receive(2, ZELKMPI_FINISH, i64(p2));
  c.receive(1, ZELKMPI_FINISH, i64(p1));
  EXPECT_EQ(next(c).kind, 2);
  EXPECT_EQ(c.outstanding(), 0);
}

// A local worker's steal: the target's portion arrives as a task whose
// run_remote runs the message. A portion with more to come has the next one
// asked for before it runs, and the next steal takes that answer without
// asking again; after the last portion nothing is asked ahead. A report is
// sent and waits for nothing. A target that dies while it is awaited ends the
// conversation as "nothing left".
TEST(ZelkmpiComm, StealConversations) {
  t_scripted_transport t;
  t_zelkmpi_comm c(1, 3, t, 0);
  std::vector<char> seen;
  c.runner = [&](const std::vector<char>& m, void*, int32_t) {
    seen = m;
    return true;
  };
  std::thread target([&] {
    ASSERT_TRUE(t.waitfor(0, ZELKMPI_STEAL));
    c.receive(2, ZELKMPI_STEALREPLY, i64(99));  // not the rank asked: ignored
    c.receive(0, ZELKMPI_STEALREPLY, stealreply(42, 0, "msg"));
  });
  VELTA_dist_task* portion = nullptr;
  bool empty = false;
  EXPECT_TRUE(c.send_request_task_steal(nullptr, 1, 0, portion, empty));
  target.join();
  ASSERT_NE(portion, nullptr);
  EXPECT_FALSE(empty);
  EXPECT_EQ(t.count(0, ZELKMPI_STEAL), 2);  // the next one, asked at once
  EXPECT_TRUE(portion->run_remote(nullptr));
  EXPECT_EQ(seen, (std::vector<char>{'m', 's', 'g'}));
  EXPECT_TRUE(c.send_task_finish(nullptr, 1, 0, portion));
  ASSERT_EQ(t.count(0, ZELKMPI_FINISH), 1);
  for (const auto& s : t.sent())
    if (s.tag == ZELKMPI_FINISH) EXPECT_EQ(read_i64(s.bytes), 42);
  // the answer to the steal asked ahead, come while the portion ran: the last
  c.receive(0, ZELKMPI_STEALREPLY, stealreply(43, 1, "end"));
  c.receive(0, ZELKMPI_STEALREPLY, stealreply(7, 0, "again"));  // one answer per steal
  portion = nullptr;
  EXPECT_TRUE(c.send_request_task_steal(nullptr, 1, 0, portion, empty));
  ASSERT_NE(portion, nullptr);
  EXPECT_EQ(t.count(0, ZELKMPI_STEAL), 2);
  EXPECT_TRUE(portion->run_remote(nullptr));
  EXPECT_EQ(seen, (std::vector<char>{'e', 'n', 'd'}));
  EXPECT_TRUE(c.send_task_failure(nullptr, 1, 0, portion));
  EXPECT_EQ(t.count(0, ZELKMPI_FAILURE), 1);
  // a new steal, answered "nothing left"
  std::thread none([&] {
    ASSERT_TRUE(t.waitfor(0, ZELKMPI_STEAL, 3));
    c.receive(0, ZELKMPI_STEALREPLY, stealreply(-1, 1, ""));
  });
  portion = nullptr;
  EXPECT_FALSE(c.send_request_task_steal(nullptr, 1, 0, portion, empty));
  none.join();
  EXPECT_EQ(portion, nullptr);
  EXPECT_TRUE(empty);
  EXPECT_EQ(t.count(0, ZELKMPI_STEAL), 3);

  // rank 2 never answers and stops beating
  std::thread clock([&] {
    ASSERT_TRUE(t.waitfor(2, ZELKMPI_STEAL));
    for (int64_t now = 0; now <= ZELKMPI_SILENCE_MS + ZELKMPI_HEARTBEAT_MS; now += 500) {
      c.tick(now);
      c.receive(0, ZELKMPI_HEARTBEAT, {});
    }
  });
  portion = nullptr;
  EXPECT_FALSE(c.send_request_task_steal(nullptr, 1, 2, portion, empty));
  clock.join();
  EXPECT_EQ(portion, nullptr);
  EXPECT_TRUE(empty);
  EXPECT_TRUE(c.isdead(2));
  EXPECT_FALSE(c.isdead(0));
}
