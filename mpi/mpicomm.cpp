// The MPI host's communication object: requests queue for the manager
// thread, a local worker's steal waits for its answer (asked for before the
// last portion ran), and every rank's silence is watched.
#include "mpicomm.h"
#include <cstring>
#include <mutex>

namespace {

// A source is a rank, with or without an answer due: a rank that died and
// the reports of portions, which nobody waits for, are not answered.
void* source_of(int rank, bool unanswered) {
  return reinterpret_cast<void*>(uintptr_t(rank) * 2 + (unanswered ? 3 : 2));
}
int rank_of(void* source) { return int((reinterpret_cast<uintptr_t>(source) - 2) / 2); }
bool isunanswered(void* source) { return (reinterpret_cast<uintptr_t>(source) & 1) != 0; }

void put_i64(std::vector<char>& b, int64_t v) {
  const char* p = reinterpret_cast<const char*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}
void put_i32(std::vector<char>& b, int32_t v) {
  const char* p = reinterpret_cast<const char*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}
bool get_i64(const std::vector<char>& b, size_t at, int64_t& v) {
  if (b.size() < at + sizeof v) return false;
  memcpy(&v, b.data() + at, sizeof v);
  return true;
}
bool get_i32(const std::vector<char>& b, size_t at, int32_t& v) {
  if (b.size() < at + sizeof v) return false;
  memcpy(&v, b.data() + at, sizeof v);
  return true;
}

}  // namespace

t_zelkmpi_comm::t_zelkmpi_comm(int rank, int size, t_zelkmpi_transport& transport, int64_t now_ms)
    : m_rank(rank), m_size(size), m_transport(&transport), m_steals(size), m_held(size), m_lastseen(size, now_ms),
      m_dead(size, 0), m_lastbeat(now_ms - ZELKMPI_HEARTBEAT_MS), m_now(now_ms) {}

void t_zelkmpi_comm::enqueue(int kind, int32_t value, VELTA_dist_task* task, void* source) {
  m_requests.push_back({kind, value, task, source});
  m_requestcond.notify_one();
}

bool t_zelkmpi_comm::post(int rank, int tag, const std::vector<char>& bytes) {
  {
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_stopped || rank < 0 || rank >= m_size || m_dead[rank]) return false;
  }
  return m_transport->send(rank, tag, bytes);
}

void t_zelkmpi_comm::receive(int source, int tag, const std::vector<char>& bytes) {
  if (source < 0 || source >= m_size || source == m_rank) return;
  std::unique_lock<std::mutex> g(m_mutex);
  if (m_dead[source] || m_stopped) return;
  m_lastseen[source] = m_now;
  switch (tag) {
    case ZELKMPI_AVAIL: {
      int32_t node;
      // a node announces itself: any other number is never stored
      if (get_i32(bytes, 0, node) && node == source) enqueue(4, node, nullptr, source_of(source, false));
      break;
    }
    case ZELKMPI_STEAL: {
      // a list that means nothing lists nothing: every portion then travels whole
      std::vector<uint64_t>& held = m_held[source];
      held.clear();
      if (bytes.size() % sizeof(uint64_t) == 0 && bytes.size() <= ZELKMPI_HELDMOST * sizeof(uint64_t)) {
        held.resize(bytes.size() / sizeof(uint64_t));
        if (!held.empty()) memcpy(held.data(), bytes.data(), bytes.size());
      }
      enqueue(1, source, nullptr, source_of(source, false));
      break;
    }
    case ZELKMPI_FINISH:
    case ZELKMPI_FAILURE: {
      int64_t id;
      auto it = get_i64(bytes, 0, id) ? m_portions.find(id) : m_portions.end();
      // no such portion with that rank: the manager never sees it
      if (it != m_portions.end() && it->second.rank == source) {
        enqueue(tag == ZELKMPI_FINISH ? 2 : 3, -1, it->second.task, source_of(source, true));
        if (tag == ZELKMPI_FINISH) m_finished += it->second.values;
        m_portions.erase(it);
      }
      break;
    }
    case ZELKMPI_STEALREPLY: {
      // the answer to the steal sent there, once
      t_steal& s = m_steals[source];
      if (s.asked && !s.answered) {
        s.answered = true;
        s.bytes = bytes;
        m_replycond.notify_all();
      }
      break;
    }
    case ZELKMPI_EXIT:
      if (source == 0) {
        m_exit = true;
        m_replycond.notify_all();
      }
      break;
    default: break;  // heartbeats, and tags of no meaning
  }
}

void t_zelkmpi_comm::tick(int64_t now_ms) {
  std::vector<int> others;
  std::vector<int> silent;
  {
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_stopped) return;
    m_now = now_ms;
    if (now_ms - m_lastbeat >= ZELKMPI_HEARTBEAT_MS) {
      m_lastbeat = now_ms;
      for (int r = 0; r < m_size; ++r)
        if (r != m_rank && !m_dead[r]) others.push_back(r);
    }
    for (int r = 0; r < m_size; ++r)
      if (r != m_rank && !m_dead[r] && now_ms - m_lastseen[r] > ZELKMPI_SILENCE_MS) silent.push_back(r);
  }
  for (int r : others) m_transport->send(r, ZELKMPI_HEARTBEAT, {});
  for (int r : silent) declaredead(r);
}

void t_zelkmpi_comm::declaredead(int rank) {
  bool held = false;
  {
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_dead[rank]) return;
    m_dead[rank] = 1;
    for (auto it = m_portions.begin(); it != m_portions.end();) {
      if (it->second.rank == rank) {
        enqueue(3, -1, it->second.task, source_of(rank, true));
        it = m_portions.erase(it);
        held = true;
      } else {
        ++it;
      }
    }
    // A task the rank was told of and never asked for would wait for it: a
    // request in its name answers done, and the local workers finish it.
    enqueue(1, rank, nullptr, source_of(rank, true));
    m_replycond.notify_all();
  }
  if (onlost) onlost(rank);
  if (held && ondeath) ondeath(rank);
}

void t_zelkmpi_comm::stop() {
  std::lock_guard<std::mutex> g(m_mutex);
  m_stopped = true;
  m_replycond.notify_all();
}

bool t_zelkmpi_comm::exitrequested() {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_exit;
}

bool t_zelkmpi_comm::isdead(int rank) {
  std::lock_guard<std::mutex> g(m_mutex);
  return rank >= 0 && rank < m_size && m_dead[rank];
}

int t_zelkmpi_comm::outstanding() {
  std::lock_guard<std::mutex> g(m_mutex);
  return int(m_portions.size());
}

int64_t t_zelkmpi_comm::finished() {
  std::lock_guard<std::mutex> g(m_mutex);
  return m_finished;
}

bool t_zelkmpi_comm::asksteal(int rank) {
  std::vector<uint64_t> held = zelk_dist_held(rank);
  if (held.size() > size_t(ZELKMPI_HELDMOST)) held.erase(held.begin(), held.end() - ZELKMPI_HELDMOST);
  std::vector<char> request(held.size() * sizeof(uint64_t));
  if (!held.empty()) memcpy(request.data(), held.data(), request.size());
  {
    std::lock_guard<std::mutex> g(m_mutex);
    m_steals[rank] = t_steal();
    m_steals[rank].asked = true;
  }
  if (post(rank, ZELKMPI_STEAL, request)) return true;
  std::lock_guard<std::mutex> g(m_mutex);
  m_steals[rank] = t_steal();
  return false;
}

// ---------------------------------------------------------------- the manager's calls

void t_zelkmpi_comm::send_task_avail(void*, int32_t node, int32_t target, int32_t) {
  std::vector<char> b;
  put_i32(b, node);
  post(target, ZELKMPI_AVAIL, b);
}

void t_zelkmpi_comm::reply_task_avail(void*) {}

int t_zelkmpi_comm::wait_request(int32_t& value, VELTA_dist_task*& task, void*& source) {
  std::unique_lock<std::mutex> g(m_mutex);
  m_requestcond.wait(g, [&] { return !m_requests.empty(); });
  const t_request r = m_requests.front();
  m_requests.pop_front();
  value = r.value;
  task = r.task;
  source = r.source;
  return r.kind;
}

bool t_zelkmpi_comm::send_request_task_steal(void*, int32_t, int32_t target, VELTA_dist_task*& portion,
                                             bool& targetempty) {
  std::vector<char> reply;
  int64_t id;
  int32_t done;
  bool answered = false;
  if (target >= 0 && target < m_size && target != m_rank) {
    bool asked;
    {
      std::lock_guard<std::mutex> g(m_mutex);
      asked = m_steals[target].asked;
    }
    // the steal sent when the last portion came, or a new one
    if (asked || asksteal(target)) {
      std::unique_lock<std::mutex> g(m_mutex);
      t_steal& s = m_steals[target];
      m_replycond.wait(g, [&] { return s.answered || m_dead[target] || m_stopped || m_exit; });
      answered = s.answered;
      reply.swap(s.bytes);
      s = t_steal();
    }
  }
  if (!answered || !get_i64(reply, 0, id) || !get_i32(reply, 8, done)) {
    targetempty = true;  // gone, or an answer that means nothing
    return false;
  }
  if (id >= 0) {
    std::vector<char> message(reply.begin() + 12, reply.end());
    portion = zelk_dist_newportion(id, target, std::move(message), runner);
    // the next portion is asked for now, and travels while this one runs
    if (done == 0) asksteal(target);
    return true;
  }
  targetempty = done != 0;
  return done == 0;
}

bool t_zelkmpi_comm::reply_task_steal(void* source, VELTA_dist_task* task) {
  if (isunanswered(source)) return true;
  const int rank = rank_of(source);
  std::vector<char> reply;
  bool sent = false, done = true;
  std::vector<char> message;
  std::vector<uint64_t> held;
  int64_t values = 0;
  {
    std::lock_guard<std::mutex> g(m_mutex);
    held = m_held[rank];
  }
  if (task && !zelk_dist_writeportion(task, sent, done, message, &held, &values)) {
    if (sent) {
      // the value was taken and cannot travel: its portion fails here
      std::lock_guard<std::mutex> g(m_mutex);
      enqueue(3, -1, task, source_of(rank, true));
    }
    sent = false;
    message.clear();
  }
  int64_t id = -1;
  if (sent) {
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_dead[rank]) {
      enqueue(3, -1, task, source_of(rank, true));  // the portion cannot reach it
    } else {
      id = m_nextportion++;
      m_portions[id] = {task, rank, values};
    }
  }
  put_i64(reply, id);
  put_i32(reply, done ? 1 : 0);
  reply.insert(reply.end(), message.begin(), message.end());
  if (!post(rank, ZELKMPI_STEALREPLY, reply) && id >= 0) {
    // not delivered: a rank that died is counted so by its silence; a stopped
    // object answers nothing more, and the portion is failed here
    std::lock_guard<std::mutex> g(m_mutex);
    if (m_stopped && m_portions.erase(id)) enqueue(3, -1, task, source_of(rank, true));
  }
  return done;
}

// The target goes on with the next request as soon as the report is sent:
// the one after it reaches the target after it, in the order sent.
bool t_zelkmpi_comm::report(int32_t target, VELTA_dist_task* portion, int tag) {
  std::vector<char> b;
  put_i64(b, zelk_dist_portionid(portion));
  zelk_dist_freeportion(portion);
  return post(target, tag, b);
}

bool t_zelkmpi_comm::send_task_finish(void*, int32_t, int32_t target, VELTA_dist_task* portion) {
  return report(target, portion, ZELKMPI_FINISH);
}

bool t_zelkmpi_comm::send_task_failure(void*, int32_t, int32_t target, VELTA_dist_task* portion) {
  return report(target, portion, ZELKMPI_FAILURE);
}

// Every report's source is unanswered: nobody waits for this answer.
void t_zelkmpi_comm::reply_task_end(void*, bool) {}

void t_zelkmpi_comm::reply_task_exit(void*) {}
