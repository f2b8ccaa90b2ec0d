// The distributed parallel loop: local workers and the answers to other nodes
// take iteration values from one counter; a value sent away travels as an
// OpenMath application with the settings, the body and the read globals, or
// as a run of values alone to a node that holds those already.
#include "language/interp/omp_distribute.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include "language/frontend/treeabs.h"
#include "language/frontend/treeabs_openmath.h"
#include "language/interp/arbreid.h"
#include "language/interp/idlist.h"
#include "language/interp/macroarg.h"
#include "language/interp/omp_parallel_for.h"
#include "parallel/velta_grain.h"
#include "parallel/veltadist.h"
#include "parallel/zlk_parallel.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "scscp/protocol/scscp_io.h"
#include "scscp/protocol/scscp_msg.h"
#include "scscp/protocol/scscp_omnode.h"
#include "scscp/protocol/scscp_server.h"

namespace {

constexpr const char* kCD = "zelk_kernel";
constexpr const char* kSymbol = "loop_for1";
// The short form: the handle of a loop the node holds, then the first value,
// the count of values and the step.
constexpr const char* kSymbolValue = "loop_for1_value";
// Read globals of one message, at most: the count comes from another process.
constexpr int kMaxGlobals = 1 << 16;

// Shown once per task, by whichever runner sees the failure first. The
// others stop on the task's mark, not on the error flag: a flag raised while
// the first one is still writing would hide its message.
void report_failure(t_cctx* cctx, std::atomic<bool>& reported) {
  if (!reported.exchange(true)) zlk_runerror(cctx, 505, "");
}

bool is(const SCSCP_omnode_t* n, const char* name) {
  const char* m = n ? SCSCP_omnode_getname(n) : nullptr;
  return m && strcmp(m, name) == 0;
}

bool read_int(SCSCP_omnode_t*& cursor, int& v) { return is(cursor, "OMI") && SCSCP_xmlnode_readOMIint(&cursor, &v); }

bool read_u32(SCSCP_omnode_t*& cursor, uint64_t& v) {
  const char* text = nullptr;
  if (!is(cursor, "OMI")) return false;
  SCSCP_omnode_t* at = cursor;
  int small;
  // binary form gives a 32-bit node, text form the digits
  if (SCSCP_xmlnode_readOMIstr(&cursor, &text) && text) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long u = strtoull(text, &end, 10);
    if (errno || !end || *end || text[0] == '-' || u > 0xffffffffull) return false;
    v = u;
    return true;
  }
  cursor = at;
  if (!SCSCP_xmlnode_readOMIint(&cursor, &small)) return false;
  v = uint32_t(small);
  return true;
}

bool read_str(SCSCP_omnode_t*& cursor, const char*& text) {
  return is(cursor, "OMSTR") && SCSCP_xmlnode_readOMSTR(&cursor, &text) && text;
}

// A variable travels by name: this kernel's variable of that name serves
// (made in the parent before the iteration's context was copied).
bool own_variable(t_cctx* cctx, SCSCP_omnode_t*& cursor, const char* name) {
  const char* sent = nullptr;
  if (!is(cursor, "OMV") || !SCSCP_xmlnode_readOMV(&cursor, &sent) || !sent || strcmp(sent, name) != 0) return false;
  return adrvar(cctx, name, 0) != nullptr;
}

// The names of every OpenMath variable below node.
void variable_names(const SCSCP_omnode_t* node, std::set<std::string>& names) {
  for (const SCSCP_omnode_t* n = node; n; n = SCSCP_xmlnode_getnext(n)) {
    const char* kind = SCSCP_omnode_getname(n);
    if (kind && strcmp(kind, "OMV") == 0) {
      const char* name = SCSCP_xmlnode_findattr(n, "name");
      if (name && *name) names.insert(name);
    }
    // the depth is the reader's, which bounds it
    variable_names(SCSCP_xmlnode_getchild(n), names);
  }
}

// A variable belongs to the context it is made in: the variables a message
// names are made in the parent, never in an iteration's private copy, and
// never while an iteration runs on a copy made before them.
std::shared_mutex s_variables;

bool known(t_cctx* parent, const std::set<std::string>& names) {
  for (const std::string& n : names)
    if (!recherche_id(parent, n.c_str()).getNode()) return false;
  return true;
}

void make_variables(t_cctx* parent, const std::set<std::string>& names) {
  std::unique_lock<std::shared_mutex> g(s_variables);
  t_cctx* was = t_cctx::getLocalCctx();
  t_cctx::setLocalCctx(parent);
  for (const std::string& n : names)
    if (!recherche_id(parent, n.c_str()).getNode() && !adrvar(parent, n.c_str(), 1)) break;
  t_cctx::setLocalCctx(was);
}

// The loops' handles: a loop made where an ended one was is another loop.
std::atomic<uint64_t> s_handles{0};

// What a full message brings, kept to run the later values of its loop.
struct t_loopform {
  struct t_global {
    std::string name;
    short flag;
    t_idcommon* value;  // null for a variable: this kernel's own serves
  };
  t_cctx_sent settings;
  std::string name;
  paraabs* body = nullptr;
  std::vector<t_global> globals;
  t_loopform() = default;
  t_loopform(const t_loopform&) = delete;
  t_loopform& operator=(const t_loopform&) = delete;
  ~t_loopform() {
    para_delete(body);
    for (t_global& g : globals)
      if (g.value) g.value->Vdelete();
  }
};

// The forms held, oldest first, at most tree_omp_distribute_heldmost per
// sending node; a runner keeps its form alive while another replaces it.
struct t_heldform {
  int32_t from;
  uint64_t handle;
  std::shared_ptr<const t_loopform> form;
};
std::mutex s_heldlock;
std::deque<t_heldform> s_held;

void hold(int32_t from, uint64_t handle, std::shared_ptr<const t_loopform> form) {
  std::lock_guard<std::mutex> g(s_heldlock);
  s_held.erase(std::remove_if(s_held.begin(), s_held.end(),
                              [&](const t_heldform& h) { return h.from == from && h.handle == handle; }),
               s_held.end());
  s_held.push_back({from, handle, std::move(form)});
  int count = 0;
  for (const t_heldform& h : s_held) count += h.from == from;
  if (count > tree_omp_distribute_heldmost)
    s_held.erase(std::find_if(s_held.begin(), s_held.end(), [&](const t_heldform& h) { return h.from == from; }));
}

std::shared_ptr<const t_loopform> held(int32_t from, uint64_t handle) {
  std::lock_guard<std::mutex> g(s_heldlock);
  for (const t_heldform& h : s_held)
    if (h.from == from && h.handle == handle) return h.form;
  return nullptr;
}

}  // namespace

t_partask_omp_parallel_for_distribute::t_partask_omp_parallel_for_distribute(t_cctx* cctx, const char* name,
                                                                             std::atomic<int64_t>* counter,
                                                                             int64_t end, int64_t step, paraabs* body,
                                                                             const t_idlist* readglobals)
    : m_cctx(cctx), m_name(name), m_counter(counter), m_end(end), m_step(step), m_body(body),
      m_readglobals(readglobals), m_handle(s_handles.fetch_add(1) + 1) {}

void t_partask_omp_parallel_for_distribute::run_local() {
  addjoin();
  {
    t_parallelcctx priv(m_cctx);
    t_cctx* c = &priv.get();
    int64_t d = m_counter->load(std::memory_order_acquire);
    if (omp_iteration_left(d, m_end, m_step)) {
      t_omp_loopframe frame(c, m_name);
      while (!zlk_errorflag() && !HaveError() && omp_iteration_left(d, m_end, m_step)) {
        if (!m_counter->compare_exchange_weak(d, d + m_step, std::memory_order_acq_rel, std::memory_order_acquire))
          continue;
        // the pace that sizes the portions other nodes are sent
        const int64_t began = VELTA_grainclock();
        frame.run(d, m_body);
        m_timedns.fetch_add(VELTA_grainclock() - began, std::memory_order_relaxed);
        m_timed.fetch_add(1, std::memory_order_release);
        d = m_counter->load(std::memory_order_acquire);
        if (HaveError()) report_failure(c, m_reported);
      }
    }
  }
  removejoin();
}

int64_t t_partask_omp_parallel_for_distribute::portioncount(int64_t left) const {
  const int64_t timed = m_timed.load(std::memory_order_acquire);
  if (timed <= 0 || left <= 1) return 1;
  const int64_t pace = std::max<int64_t>(1, m_timedns.load(std::memory_order_relaxed) / timed);
  int64_t workers = 1;
  if (VELTA_DistributedThreadManager* m = VELTA_DistributedThreadManager::getinstance()) workers = m->getnodecount();
  if (VELTA_LocalThreadManager* local = VELTA_LocalThreadManager::getlocalmanager())
    workers *= std::max(1, local->availablecount());
  workers = std::max<int64_t>(1, workers);
  const int64_t share = (left + 2 * workers - 1) / (2 * workers);
  const int64_t bytime = std::max<int64_t>(1, tree_omp_distribute_portionns / pace);
  return std::max<int64_t>(1, std::min({share, bytime, left, int64_t(tree_omp_distribute_portionmost)}));
}

bool t_partask_omp_parallel_for_distribute::run_dist(void* channel, bool& done) {
  addjoin();
  bool sent = false;
  {
    t_parallelcctx priv(m_cctx);
    t_cctx* c = &priv.get();
    if (HaveError()) report_failure(c, m_reported);
    auto* to = static_cast<t_omp_channel*>(channel);
    // a node that holds the loop is sent a run of values, any other one value whole
    const bool full = !to->held || std::find(to->held->begin(), to->held->end(), m_handle) == to->held->end();
    int64_t d = m_counter->load(std::memory_order_acquire);
    while (!zlk_errorflag() && !HaveError() && omp_iteration_left(d, m_end, m_step)) {
      // values left from d on: the bounds and step lie in the 32-bit range
      const int64_t count = full ? 1 : portioncount((m_end - d) / m_step + 1);
      if (!m_counter->compare_exchange_weak(d, d + count * m_step, std::memory_order_acq_rel,
                                            std::memory_order_acquire))
        continue;
      SCSCP_stFileclient* stream = to->stream;
      SCSCP_status status = SCSCP_status_getinitializer();
      SCSCP_returnoptions* options = nullptr;
      t_omp_iteration_args args{c, this, d, to->writevalue};
      args.full = full;
      args.count = count;
      args.step = m_step;
      // an answer carries a call id, and a reader refuses an empty one
      if (SCSCP_ro_init(&options, &status) && SCSCP_ro_set_callid(&options, kSymbol, &status) &&
          SCSCP_ss_sendcompletedhook(&stream, &options, &write_callback_args, &args, &status)) {
        addjoin();  // outstanding until the node reports
        sent = true;
        to->values = count;
      } else {
        // the values are taken and cannot be run elsewhere: the loop fails
        char why[256];
        snprintf(why, sizeof why, ": %s", SCSCP_status_strerror(&status));
        zlk_runerror(c, 505, why);
      }
      SCSCP_ro_clear(&options, nullptr);
      SCSCP_status_clear(&status);
      d = m_counter->load(std::memory_order_acquire);
      break;
    }
    done = zlk_errorflag() || HaveError() || !omp_iteration_left(d, m_end, m_step);
  }
  removejoin();
  return sent;
}

void t_partask_omp_parallel_for_distribute::checkfailure() {
  if (HaveError()) report_failure(m_cctx, m_reported);
}

int t_partask_omp_parallel_for_distribute::write_callback_args(SCSCP_stFileclient** stream, void* data,
                                                               SCSCP_status* status) {
  const auto* a = static_cast<const t_omp_iteration_args*>(data);
  const t_partask_omp_parallel_for_distribute* t = a->task;
  const uint64_t handle = t->m_handle;
  if (!SCSCP_io_writebeginOMA(stream, nullptr, status) ||
      !SCSCP_io_writeOMS(stream, kCD, a->full ? kSymbol : kSymbolValue, nullptr, status) ||
      !SCSCP_io_writeOMIlonglong(stream, (long long)(handle & 0xffffffffu), nullptr, status) ||
      !SCSCP_io_writeOMIlonglong(stream, (long long)(handle >> 32), nullptr, status))
    return 0;
  if (!a->full)
    return SCSCP_io_writeOMIint(stream, int(a->value), nullptr, status) &&
           SCSCP_io_writeOMIint(stream, int(a->count), nullptr, status) &&
           SCSCP_io_writeOMIint(stream, int(a->step), nullptr, status) && SCSCP_io_writeendOMA(stream, status);
  if (!zlk_cctx_export_openmath(stream, a->cctx, status) || !SCSCP_io_writeOMSTR(stream, t->m_name, nullptr, status) ||
      !SCSCP_io_writeOMIint(stream, int(a->value), nullptr, status) ||
      !paraabs_export_openmath(a->cctx, stream, t->m_body))
    return 0;
  const int count = t->m_readglobals ? t->m_readglobals->getcount() : 0;
  if (!SCSCP_io_writeOMIint(stream, count, nullptr, status)) return 0;
  if (t->m_readglobals)
    for (auto it = t->m_readglobals->begin(); it.end(); it.next()) {
      const char* name = (*it.get())->getName();
      t_identificateur_syntaxe ids = recherche_id(a->cctx, name);
      const t_idcommon* obj = zlk_ids2idc(ids);
      // a procedure's argument travels as the value it stands for: the
      // receiving side has no caller to refer to
      for (int hops = 0; obj && obj->getFlag() == IDF_MACROARG && hops < 64; ++hops)
        obj = static_cast<const t_macroarg*>(obj)->getidc();
      if (!obj || !SCSCP_io_writeOMIint(stream, int(obj->getFlag()), nullptr, status) ||
          !SCSCP_io_writeOMSTR(stream, name, nullptr, status) ||
          !(a->writevalue ? a->writevalue(a->cctx, stream, obj) : obj->Vexport_openmath(a->cctx, stream)))
        return 0;
    }
  return SCSCP_io_writeendOMA(stream, status);
}

bool tree_omp_distribute_readheader(SCSCP_omnode_t* content, uint64_t& handle, t_omp_values& values, bool& full) {
  if (!is(content, "OMA")) return false;
  SCSCP_omnode_t* cursor = SCSCP_xmlnode_getchild(content);
  const char* cd = nullptr;
  const char* symbol = nullptr;
  uint64_t low, high;
  int v, count, step;
  if (!is(cursor, "OMS") || !SCSCP_xmlnode_readOMS(&cursor, &cd, &symbol) || !cd || !symbol ||
      strcmp(cd, kCD) != 0 || (strcmp(symbol, kSymbol) != 0 && strcmp(symbol, kSymbolValue) != 0) ||
      !read_u32(cursor, low) || !read_u32(cursor, high))
    return false;
  full = strcmp(symbol, kSymbol) == 0;
  if (!full) {
    // the values, and nothing after them; the last one in range
    if (!read_int(cursor, v) || !read_int(cursor, count) || !read_int(cursor, step) || cursor || count < 1 ||
        count > tree_omp_distribute_portionmost || step == 0)
      return false;
    const int64_t last = int64_t(v) + int64_t(count - 1) * int64_t(step);
    if (last < INT32_MIN || last > INT32_MAX) return false;
    handle = low | (high << 32);
    values = {v, step, count};
    return true;
  }
  // the settings come next: nineteen objects
  for (int k = 0; k < 19; ++k) {
    if (!cursor) return false;
    cursor = SCSCP_xmlnode_getnext(cursor);
  }
  const char* name;
  if (!read_str(cursor, name) || !read_int(cursor, v)) return false;
  handle = low | (high << 32);
  values = {v, 1, 1};
  return true;
}

namespace {

// The settings, body and read globals of a full message into form, read in a
// private copy of parent (the values are made under the loop's settings).
bool read_form(t_cctx* parent, SCSCP_stFileclient** stream, SCSCP_omnode_t* content, t_omp_valuereader readvalue,
               t_loopform& form) {
  SCSCP_omnode_t* cursor = SCSCP_xmlnode_getchild(content);
  for (int k = 0; k < 3; ++k) cursor = SCSCP_xmlnode_getnext(cursor);  // symbol and handle
  t_parallelcctx priv(parent);
  t_cctx* c = &priv.get();
  const char* name = nullptr;
  int v;
  if (!zlk_cctx_read_openmath(cursor, form.settings)) return false;
  zlk_cctx_apply(form.settings, c);
  if (!read_str(cursor, name) || !read_int(cursor, v)) return false;
  form.name = name;
  int error = 0;
  form.body = paraabs_import_openmath(c, stream, cursor, &error);
  int count;
  if (error || !form.body || !read_int(cursor, count) || count < 0 || count > kMaxGlobals) return false;
  form.globals.reserve(size_t(count));
  for (int k = 0; k < count; ++k) {
    int flag;
    const char* global = nullptr;
    if (!read_int(cursor, flag) || flag < INT16_MIN || flag > INT16_MAX || !read_str(cursor, global)) return false;
    t_loopform::t_global g{global, short(flag), nullptr};
    if (flag == IDF_VARIABLE) {
      if (!own_variable(c, cursor, global)) return false;
    } else if (!(g.value = readvalue(c, flag, stream, cursor))) {
      return false;
    }
    form.globals.push_back(std::move(g));
  }
  return cursor == nullptr && !zlk_errorflag();
}

// One iteration of a held loop, in a private copy of parent with the loop's
// settings, the globals bound as copies of the form's.
bool run_form(t_cctx* parent, const t_loopform& form, int32_t value) {
  t_parallelcctx priv(parent);
  t_cctx* c = &priv.get();
  zlk_cctx_apply(form.settings, c);
  t_omp_loopframe frame(c, form.name.c_str());
  for (const t_loopform::t_global& g : form.globals) {
    if (!g.value) continue;
    t_idcommon* copy = g.value->Vcopy();
    if (!copy || !frame.bind(g.name.c_str(), g.flag, copy)) return false;
  }
  if (zlk_errorflag()) return false;
  frame.run(value, form.body);
  return !zlk_errorflag();
}

}  // namespace

bool tree_omp_distribute_runmessage(t_cctx* parent, SCSCP_stFileclient** stream, SCSCP_omnode_t* content,
                                    t_omp_valuereader readvalue, int32_t from,
                                    const std::function<bool(int32_t value)>& before) {
  uint64_t handle;
  t_omp_values values;
  bool full;
  if (!tree_omp_distribute_readheader(content, handle, values, full)) return false;
  std::shared_lock<std::shared_mutex> running(s_variables, std::defer_lock);
  std::shared_ptr<const t_loopform> form;
  if (full) {
    std::set<std::string> names;
    variable_names(SCSCP_xmlnode_getchild(content), names);
    running.lock();
    if (!known(parent, names)) {
      running.unlock();
      make_variables(parent, names);
      running.lock();
    }
    auto read = std::make_shared<t_loopform>();
    if (!read_form(parent, stream, content, readvalue, *read)) return false;
    hold(from, handle, read);
    form = std::move(read);
  } else {
    form = held(from, handle);
    // a value of a loop this node was never sent, or no longer holds
    if (!form) return false;
    running.lock();
  }
  for (int32_t k = 0; k < values.count; ++k) {
    const int32_t value = int32_t(values.first + int64_t(k) * values.step);
    if ((before && !before(value)) || !run_form(parent, *form, value)) return false;
  }
  return true;
}

std::vector<uint64_t> tree_omp_distribute_held(int32_t from) {
  std::lock_guard<std::mutex> g(s_heldlock);
  std::vector<uint64_t> handles;
  for (const t_heldform& h : s_held)
    if (h.from == from) handles.push_back(h.handle);
  return handles;
}
