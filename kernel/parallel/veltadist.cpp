// The distributed thread manager: its thread answers the other nodes'
// requests, idle local workers steal from the nodes that announced tasks.
#include "parallel/veltadist.h"
#include <cstddef>
#include <new>

// Shares loop tasks between nodes through one manager object, reached by its static instance
// pointer. Its thread blocks on the communicator and answers requests: it hands out portions of
// listed tasks and records their end. In the other direction, an announcement marks the sending
// node and wakes the local workers, whose idle function then asks that node for portions and runs
// them. A join count on each task ties the two together: listing a task takes a join, which is
// dropped once it has no more portions to give.
std::atomic<VELTA_DistributedThreadManager*> VELTA_DistributedThreadManager::m_instance{nullptr};

bool VELTA_dist_issupported() { return VELTA_DistributedThreadManager::getinstance() != nullptr; }

// Without a manager the answer is 0, the same as for the first node.
int32_t VELTA_dist_getnode() {
  VELTA_DistributedThreadManager* m = VELTA_DistributedThreadManager::getinstance();
  return m ? m->getnode() : 0;
}

// Goes from a list link back to the task that holds it. The link's distance from the start of the
// task is measured on a probe object, then subtracted: with a link 16 bytes in, the task starts at
// the link's address less 16.
VELTA_dist_task* VELTA_dist_task::setlifo_field(objlist2* link) {
  VELTA_dist_task_empty probe;
  const ptrdiff_t offset = reinterpret_cast<char*>(probe.getlifo_field()) - reinterpret_cast<char*>(
                                                                                static_cast<VELTA_dist_task*>(&probe));
  return reinterpret_cast<VELTA_dist_task*>(reinterpret_cast<char*>(link) - offset);
}

VELTA_DistributedThreadManager::VELTA_DistributedThreadManager(void* userdata, int32_t node, int32_t nodecount,
                                                               VELTA_dist_comm& comm)
    : m_nodecount(nodecount), m_localcpu(0), m_thread(), m_previdle(nullptr), m_userdata(userdata), m_comm(&comm),
      m_current(nullptr), m_avail(nullptr), m_lost(nullptr), m_node(node) {
  m_instance.store(this, std::memory_order_release);
  // The manager's thread takes the index m_localcpu, the count of available processors. With 8
  // processors it is 8, and the list is set up for 9 indexes, 0 to 8.
  m_localcpu = VELTA_getmaxavailablecpu();
  m_avail = new std::atomic<int32_t>[nodecount > 0 ? nodecount : 1];
  m_lost = new std::atomic<int32_t>[nodecount > 0 ? nodecount : 1];
  for (int32_t i = 0; i < nodecount; ++i) {
    m_avail[i].store(0, std::memory_order_relaxed);
    m_lost[i].store(0, std::memory_order_relaxed);
  }
  pthread_mutex_init(&m_stealmutex, nullptr);
  tlifo_init2(m_localcpu + 1, &m_tasks);
}

bool VELTA_dist_init(void* userdata, int32_t node, int32_t nodecount, VELTA_dist_comm& comm) {
  auto* m = new VELTA_DistributedThreadManager(userdata, node, nodecount, comm);
  return pthread_create(m->getpthread(), nullptr, &VELTA_DistributedThreadManager::threadfunc, m) == 0;
}

void* VELTA_DistributedThreadManager::threadfunc(void* manager) {
  static_cast<VELTA_DistributedThreadManager*>(manager)->run_master();
  return nullptr;
}

void VELTA_DistributedThreadManager::run_master() {
  if (VELTA_LocalThreadManager* local = VELTA_LocalThreadManager::getlocalmanager()) {
    // The idle function already in place is saved before it is replaced, so that idlesteal can
    // pass control on to it.
    m_previdle.store(local->getidlefunc(), std::memory_order_release);
    local->setidlefunc(&idlesteal);
  }
  // tlifo_pop is called under this index, and idlesteal returns at once for it, so the thread that
  // answers requests doesn't send steals itself.
  VELTA_setindexcpu(m_localcpu);
  for (;;) {
    int32_t value = -1;
    VELTA_dist_task* task = nullptr;
    void* source = nullptr;
    switch (m_comm->wait_request(value, task, source)) {
      case 1: process_request_task_steal(source); break;
      case 2: process_request_task_finish(source, task); break;
      case 3: process_request_task_failure(source, task); break;
      case 4: process_request_task_avail(source, value); break;
      case 5: process_request_task_exit(source); break;
      default: break;
    }
  }
}

bool VELTA_DistributedThreadManager::listempty() { return tlifo_isempty(m_localcpu, &m_tasks); }

// Gives the asking node a portion of m_current, the task being handed out, or of a newly popped
// one when there is none. A task with portions left stays in m_current for the next request; one
// that is done loses the join add() took. With nothing listed, the reply is still sent, with a
// null task.
void VELTA_DistributedThreadManager::process_request_task_steal(void* source) {
  if (VELTA_dist_task* t = m_current) {
    bool done = m_comm->reply_task_steal(source, t);
    // A task in error is retired even if it has portions left.
    if (!done) done = t->HaveError();
    if (done) {
      m_current = nullptr;
      t->removejoin();
    }
    return;
  }
  objlist2* link = tlifo_pop(m_localcpu, &m_tasks);
  VELTA_dist_task* t = link ? VELTA_dist_task::setlifo_field(link) : nullptr;
  const bool done = m_comm->reply_task_steal(source, t);
  if (!done)
    m_current = t;
  else if (t)
    t->removejoin();
}

void VELTA_DistributedThreadManager::process_request_task_finish(void* source, VELTA_dist_task* task) {
  task->removejoin();
  m_comm->reply_task_end(source, listempty());
}

// The failure is recorded before the join is dropped, so it is already set for whoever waits on
// the joins.
void VELTA_DistributedThreadManager::process_request_task_failure(void* source, VELTA_dist_task* task) {
  task->setfailure();
  task->removejoin();
  // A failed task still being handed out gives no more portions, so its listing join goes too,
  // after the one dropped for the failed portion.
  if (task == m_current) {
    m_current = nullptr;
    task->removejoin();
  }
  m_comm->reply_task_end(source, listempty());
}

void VELTA_DistributedThreadManager::process_request_task_avail(void* source, int32_t node) {
  // The host checks the node number; one outside the table is still never stored.
  if (node >= 0 && node < m_nodecount) m_avail[node].store(1, std::memory_order_release);
  // The flag is set before the workers are woken, so that a woken worker finds the node in
  // idlesteal.
  if (VELTA_LocalThreadManager* local = VELTA_LocalThreadManager::getlocalmanager()) local->notifytaskavail(local->getmaxthread());
  m_comm->reply_task_avail(source);
}

void VELTA_DistributedThreadManager::process_request_task_exit(void* source) { m_comm->reply_task_exit(source); }

void VELTA_DistributedThreadManager::add(VELTA_dist_task* task) {
  // The join is taken before the push: once listed, the task can be popped by the manager's
  // thread, which may drop that join at once.
  task->addjoin();
  tlifo_push(VELTA_getindexcpu(), &m_tasks, task->getlifo_field());
}

void VELTA_DistributedThreadManager::setlost(int32_t node) {
  if (node >= 0 && node < m_nodecount) m_lost[node].store(1, std::memory_order_release);
}

// Fills nodes, which needs room for m_nodecount entries, with those worth telling: not this node,
// not lost, and not marked as having tasks of their own. With 4 nodes, this one being 0 and node 2
// marked, it writes 1 and 3 and returns 2.
int32_t VELTA_DistributedThreadManager::nodes_to_tell(int32_t* nodes) {
  int32_t count = 0;
  for (int32_t i = 0; i < m_nodecount; ++i)
    if (m_avail[i].load(std::memory_order_acquire) == 0 && i != m_node && !islost(i)) nodes[count++] = i;
  return count;
}

void VELTA_DistributedThreadManager::notify_task_avail(void* userdata, const int32_t* nodes, int32_t count) {
  for (int32_t k = 0; k < count; ++k) m_comm->send_task_avail(userdata, m_node, nodes[k], 1);
}

void VELTA_DistributedThreadManager::notify_task_avail(void* userdata) {
  int32_t* nodes = new int32_t[m_nodecount > 0 ? m_nodecount : 1];
  notify_task_avail(userdata, nodes, nodes_to_tell(nodes));
  delete[] nodes;
}

// Runs on a worker with nothing to do. It steals from the first marked node in index order, one
// node per call, then calls the saved idle function, which a parked worker reaches too.
void VELTA_DistributedThreadManager::idlesteal(int index) {
  VELTA_DistributedThreadManager* m = getinstance();
  if (!m || index == m->m_localcpu) return;
  // A worker the processor count leaves out runs no portion of another node:
  // woken for an announcement before it was parked, it would run one beside
  // the workers the count allows.
  VELTA_LocalThreadManager* local = VELTA_LocalThreadManager::getlocalmanager();
  const bool parked =
      local && index >= 0 && index < local->getmaxthread() && !local->getworkerthreaddata(index)->isavailable();
  for (int32_t i = 0; !parked && i < m->m_nodecount; ++i)
    if (i != m->m_node && m->m_avail[i].load(std::memory_order_acquire) != 0 && !m->islost(i)) {
      m->request_task_steal(i);
      break;
    }
  if (VELTA_LocalThreadManager::t_idlefunc prev = m->m_previdle.load(std::memory_order_acquire)) prev(index);
}

namespace {
// The steal lock is held for one message: released also when the message's
// work runs out of memory and the failure unwinds to the statement.
class t_stealhold {
 public:
  explicit t_stealhold(pthread_mutex_t& m) : m_mutex(m) { pthread_mutex_lock(&m_mutex); }
  ~t_stealhold() { pthread_mutex_unlock(&m_mutex); }
  // A copy would unlock the same mutex a second time.
  t_stealhold(const t_stealhold&) = delete;
  t_stealhold& operator=(const t_stealhold&) = delete;

 private:
  pthread_mutex_t& m_mutex;
};
}  // namespace

// Asks the target for portions and runs them until a reply says there are no more. The lock covers
// each exchange but not run_remote, so other workers can send messages while a portion runs. When
// a portion was run, the answer to its finish or failure message decides whether to ask again.
void VELTA_DistributedThreadManager::request_task_steal(int32_t target) {
  bool more;
  do {
    VELTA_dist_task* portion = nullptr;
    bool targetempty = false;
    {
      t_stealhold hold(m_stealmutex);
      more = m_comm->send_request_task_steal(m_userdata, m_node, target, portion, targetempty);
      // The mark goes only when the target has also reported its list empty; otherwise a later
      // idle call asks it again.
      if (!more && targetempty) m_avail[target].store(0, std::memory_order_release);
    }
    if (portion) {
      const bool ok = portion->run_remote(m_userdata);
      t_stealhold hold(m_stealmutex);
      more = ok ? m_comm->send_task_finish(m_userdata, m_node, target, portion)
                : m_comm->send_task_failure(m_userdata, m_node, target, portion);
    }
  } while (more);
}

// Runs a loop task on the local workers and on the nodes told of it, and returns after both the
// local group and the task are finished. The manager must exist already, since m is used
// unchecked.
void VELTA_dist_loop_for(void* userdata, VELTA_dist_task* task) {
  VELTA_DistributedThreadManager* m = VELTA_DistributedThreadManager::getinstance();
  // The nodes are chosen before the task is listed and exactly those are
  // told: a listed task that nobody was told of would never be dropped.
  int32_t* nodes = new int32_t[m->getnodecount() > 0 ? m->getnodecount() : 1];
  const int32_t count = m->nodes_to_tell(nodes);
  if (count > 0) {
    m->add(task);
    m->notify_task_avail(userdata, nodes, count);
  }
  delete[] nodes;
  t_localtask_loop_for job(task);
  VELTA_independant_task<VELTADispatcherLocal> group;
  // One job fewer than the processors, the calling thread being the remaining one: with 8
  // processors, 7 jobs are added.
  for (int i = 0; i < VELTA_getmaxavailablecpu() - 1; ++i) group.add(job);
  // Unlisted, the work has no other runner: the calling thread takes a share.
  if (count == 0) task->run_local();
  group.finish();
  task->finish();
}
