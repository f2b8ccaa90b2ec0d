// The kernel as an SCSCP server.
#include "scscp/om_server.h"
#include <dirent.h>
#include <malloc.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "language/frontend/treeabs.h"
#include "language/interp/arbreid.h"
#include "language/interp/runpile.h"
#include "language/interp/tree_nodes.h"
#include "language/interp/tree_run.h"
#include "numbers/mp/mp.h"
#include "output/serfile.h"
#include "runtime/objects/objects.h"
#include "runtime/errors/errors.h"
#include "runtime/system/system.h"
#include "runtime/console/console.h"
#include "scscp/om_callmemory.h"
#include "scscp/om_procmap.h"
#include "scscp/scscp_startup.h"
#include "scscp/xmllib.h"
#include "scscp/protocol/scscp_io.h"
#include "treeabs_kinds.h"
#if defined(__SANITIZE_ADDRESS__)
#define ZLK_SERVER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZLK_SERVER_ASAN 1
#endif
#endif
#ifdef ZLK_SERVER_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

// The host written in cookies.
constexpr const char* kCookieHost = "localhost";

void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void say(const char* fmt, ...) {
  FILE* out = zlk_getstdout();
  va_list ap;
  va_start(ap, fmt);
  vfprintf(out, fmt, ap);
  va_end(ap);
  fflush(out);
}

struct t_answer_object {
  t_cctx* cctx;
  const t_idcommon* id;
};

int serversendanswerobject(SCSCP_stFileclient** stream, void* data, SCSCP_status*) {
  const t_answer_object* a = static_cast<const t_answer_object*>(data);
  return a->id ? a->id->Vexport_openmath(a->cctx, stream) : 1;
}

int serversendanswercookie(SCSCP_stFileclient** stream, void* data, SCSCP_status* status) {
  return SCSCP_io_writeOMR(stream, static_cast<const char*>(data), status);
}

bool init_options(SCSCP_returnoptions*& ro, const char* callid, double seconds) {
  ro = nullptr;
  if (!SCSCP_ro_init(&ro, nullptr)) return false;
  const double ms = seconds > 0 ? seconds * 1000 : 0;
  SCSCP_ro_set_runtime(&ro, size_t(uint64_t(ms)), nullptr);
  SCSCP_ro_set_callid(&ro, callid ? callid : "", nullptr);
  return true;
}

// False when the value could not be written (the message is then cancelled).
bool sendanswer(t_cctx* cctx, SCSCP_stFileclient** stream, const char* callid, double seconds,
                const t_idcommon* id, bool cookie, int port) {
  SCSCP_returnoptions* ro = nullptr;
  if (!init_options(ro, callid, seconds)) return false;
  SCSCP_status st = SCSCP_status_getinitializer();
  int ok;
  if (cookie && id && id->getName()) {
    // the reference of the standard, which its peers read
    const int n = snprintf(nullptr, 0, "scscp://%s:%d/%s", kCookieHost, port, id->getName());
    char* ref = static_cast<char*>(zlk_malloc(size_t(n) + 1));
    snprintf(ref, size_t(n) + 1, "scscp://%s:%d/%s", kCookieHost, port, id->getName());
    ok = SCSCP_ss_sendcompletedhook(stream, &ro, serversendanswercookie, ref, &st);
    free(ref);
  } else {
    t_answer_object a{cctx, cookie ? nullptr : id};
    ok = SCSCP_ss_sendcompletedhook(stream, &ro, serversendanswerobject, &a, &st);
  }
  // the client discards what was written of it
  if (!ok) SCSCP_io_writeSCSCPCANCEL(stream, nullptr);
  SCSCP_status_clear(&st);
  SCSCP_ro_clear(&ro, nullptr);
  return ok != 0;
}

void senderror(SCSCP_stFileclient** stream, const char* callid, double seconds, const char* cd, const char* symbol,
               const char* text) {
  SCSCP_returnoptions* ro = nullptr;
  if (!init_options(ro, callid, seconds)) return;
  SCSCP_status st = SCSCP_status_getinitializer();
  SCSCP_ss_sendterminatedstr(stream, &ro, cd, symbol, text ? text : "", &st);
  SCSCP_status_clear(&st);
  SCSCP_ro_clear(&ro, nullptr);
}

void senderror(SCSCP_stFileclient** stream, const char* callid, double seconds, const char* text) {
  senderror(stream, callid, seconds, "scscp1", "error_system_specific", text);
}

void senderror(SCSCP_stFileclient** stream, const char* callid, double seconds, const t_scscperror& error) {
  if (error.HaveErrorSCSCP()) {
    senderror(stream, callid, seconds, error.GetErrorCD(), error.GetErrorSymbol(), error.GetErrorString());
    return;
  }
  char* text = error.GetErrorMsg();
  senderror(stream, callid, seconds, text);
  free(text);
}


// The names a call stored for its session move from the context, which every
// connection shares, to the connection's own list.
void keep_session_objects(t_cctx* cctx, std::vector<std::string>& names) {
  const int n = cctx->getCountSessionObject();
  for (int i = 0; i < n; ++i)
    if (const char* name = cctx->getSessionObject(i)) names.emplace_back(name);
  cctx->deleteSessionObjectWholeList();
}

// What follows one message of a connection.
enum class t_after { next_message, connection_ends, server_stops };

// The memory of the calls evaluated at once, in bytes: one call past it, or
// the largest one when together they pass it, is stopped.
constexpr int64_t kCallMemory = int64_t(1) << 30;
// How often the memory of a call evaluated apart is looked at. A look walks the
// process's page tables, so its cost grows with the call's memory: the next
// look waits at least kWatchShare times what the last one took, which keeps
// the watch to a twentieth of a processor whatever the call holds.
constexpr int kWatchMs = 20;
constexpr int kWatchShare = 20;

// A call evaluated in a process of its own, forked from the server's kernel:
// the kernel is not reentrant, so calls run side by side only as processes.
struct t_apart {
  pid_t pid = -1;
  int answer = -1;         // the server's end of the socket the answer comes through
  char* callid = nullptr;  // owned
  int64_t base = 0;        // the process's own memory when it began, bytes
  // A storing call's folder: its process writes the value there as a series
  // file, which the server reads back before the cookie is passed on.
  std::string store;
};

// The folder of the stored values on their way back, made once; each storing
// call has a folder of its own inside it.
const std::string& store_folder() {
  static const std::string folder = [] {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zelkscscp_XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
  }();
  return folder;
}

// The values stored on the server, by name: each is the series file its call
// wrote, kept in that call's folder and read by the calls that use it, so
// that a value is loaded in a call's own process and never holds the server
// or another client while it loads.
struct t_stored {
  std::string folder;
  int64_t bytes = 0;
};
using t_stored_values = std::map<std::string, t_stored>;

// The memory the stored values may take together, in bytes: 1 GiB, or the
// MiB of ZELKSCSCP_STORED_MIB when it lowers it.
int64_t stored_bound() {
  const int64_t most = int64_t(1) << 30;
  const char* text = getenv("ZELKSCSCP_STORED_MIB");
  char* end = nullptr;
  const long long mib = text && *text ? strtoll(text, &end, 10) : 0;
  return end && !*end && mib > 0 && mib < (most >> 20) ? int64_t(mib) << 20 : most;
}

// A storing call's folder and what it holds are removed (nothing when empty).
void forget_store(const std::string& folder) {
  std::error_code ec;
  if (!folder.empty()) std::filesystem::remove_all(folder, ec);
}

// The file a storing call's value travels in (".zlk" is added to it).
std::string store_file(const std::string& folder) { return folder + "/value"; }

// The identifiers stored for the session of a connection that ended, and
// their files.
void delete_session_objects(t_cctx* cctx, t_stored_values& stored, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (recherche_symbole_global(cctx, name.c_str())) zlk_delete(cctx, name.c_str());
    auto it = stored.find(name);
    if (it == stored.end()) continue;
    forget_store(it->second.folder);
    stored.erase(it);
  }
}

// The stored values that the object of a call names, by reference or as a
// variable.
void stored_names_used(const SCSCP_omnode_t* node, const t_stored_values& stored, std::vector<std::string>& used) {
  for (; node; node = SCSCP_xmlnode_getnext(node)) {
    const char* kind = SCSCP_xmlnode_getname(node);
    SCSCP_omnode_t* cursor = const_cast<SCSCP_omnode_t*>(node);
    const char* text = nullptr;
    std::string name;
    if (kind && strcmp(kind, "OMR") == 0 && SCSCP_xmlnode_readOMR(&cursor, &text) && text) {
      char* host = nullptr;
      int port = 0;
      // host points into the name's copy
      if (char* n = zlk_scscp_extract_fieldomr(text, &host, &port)) {
        name = n;
        free(n);
      }
    } else if (kind && strcmp(kind, "OMV") == 0 && SCSCP_xmlnode_readOMV(&cursor, &text) && text) {
      name = text;
    }
    if (!name.empty() && stored.count(name) && std::find(used.begin(), used.end(), name) == used.end())
      used.push_back(name);
    stored_names_used(SCSCP_xmlnode_getchild(node), stored, used);
  }
}

// In a call's process: the stored values the call uses are read from their
// files under their names. False when one cannot be read, the reason (its
// memory among them) left as the call's error.
bool load_stored(t_cctx* cctx, const t_stored_values& stored, const std::vector<std::string>& used) {
  for (const std::string& name : used) {
    char* comment = nullptr;
    t_idcommon* v = nullptr;
    {
      // the call that stored it wrote it from fractions in their lowest terms
      t_ratmp_ownfile own;
      v = loadidc_comment(cctx, store_file(stored.at(name).folder).c_str(), false, &comment);
    }
    free(comment);
    bool kept = false;
    if (v && !zlk_errorflag()) {
      t_identificateur_syntaxe ids = zlk_idtables().lookup(cctx, name.c_str());
      kept = affect_identif_idcommon(cctx, ids, v) && !zlk_errorflag();
    } else if (v) {
      v->Vdelete();
    }
    zlk_seterrorflag(0);
    if (!kept && t_scscp_server::GetErrorMsg()) return false;
    t_scscp_server::ResetErrorMsg();
  }
  return true;
}

// The symbol that the object of a call is, or applies (an OMA headed by it).
bool call_symbol(const SCSCP_omnode_t* node, const char*& cd, const char*& name) {
  cd = name = nullptr;
  const char* kind = node ? SCSCP_xmlnode_getname(node) : nullptr;
  if (!kind) return false;
  SCSCP_omnode_t* head = const_cast<SCSCP_omnode_t*>(node);
  if (strcmp(kind, "OMA") == 0) head = SCSCP_xmlnode_getchild(node);
  const char* hk = SCSCP_xmlnode_getname(head);
  return hk && strcmp(hk, "OMS") == 0 && SCSCP_xmlnode_readOMS(&head, &cd, &name) && cd && name;
}

// Whether the call stops the server: such a call runs in the server itself.
bool stops_server(const SCSCP_omnode_t* node) {
  const char* cd;
  const char* name;
  return call_symbol(node, cd, name) && strcmp(cd, "scscp_transient_1") == 0 && strcmp(name, "SCSCP_QUIT") == 0;
}

// In a call's process: the sockets of the server and of the other clients are
// closed, so that none stays open for as long as the call runs.
void close_other_sockets(int own) {
  DIR* d = opendir("/proc/self/fd");
  if (!d) return;
  std::vector<int> sockets;
  while (dirent* e = readdir(d)) {
    char* end = nullptr;
    const long fd = strtol(e->d_name, &end, 10);
    struct stat st;
    if (end == e->d_name || *end || fd < 3 || fd == own || fd == dirfd(d)) continue;
    if (fstat(int(fd), &st) == 0 && S_ISSOCK(st.st_mode)) sockets.push_back(int(fd));
  }
  closedir(d);
  for (int fd : sockets) close(fd);
}

// The text of a numbered error, for an answer.
std::string error_text(int n, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, n);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  vsnprintf(buf, sizeof buf, zlk_getmsgerror(n), ap);
#pragma GCC diagnostic pop
  va_end(ap);
  return buf;
}

// Runs a call read without error and answers it on client. With a store
// folder, the value stored is also written there under its name, before the
// cookie naming it is answered.
void answer_call(t_cctx* cctx, SCSCP_stFileclient*& client, t_scscpargs& args, SCSCP_option_return type,
                 const char* callid, int port, bool& quit, const std::string& store = std::string()) {
  double user = 0, wall = 0, sys = 0;
  const bool cookie = type == SCSCP_option_return_cookie;
  t_idcommon* id = nullptr;
  time_start();
  bool evaluated = zlk_scscpserver_executecall(cctx, args, type, id, quit);
  if (quit) return;
  if (evaluated && cookie && id && id->getName() && !store.empty() && !t_scscp_server::GetErrorMsg() &&
      !id->Vsave(cctx, store_file(store).c_str(), id->getName(), id->getName()))
    evaluated = false;
  // a stored value is stored silently: the statistics of a constant or a
  // text are the value itself, as long to print as it is
  if (id && evaluated && !cookie) id->Vstat(cctx, zlk_getstdout());
  time_total(&user, &wall, &sys);
  say("Send the answer call_id='%s'\n", callid);
  if (args.HaveError())
    senderror(&client, callid, wall, args.GetError());
  else if (!evaluated || t_scscp_server::GetErrorMsg())
    senderror(&client, callid, wall, t_scscp_server::GetErrorMsg());
  else if (!sendanswer(cctx, &client, callid, wall, id, cookie, port))
    // a value without an OpenMath form
    senderror(&client, callid, wall, t_scscp_server::GetErrorMsg());
  // an object answer is a value of its own; a cookie names a stored one
  if (id && !cookie) id->Vdelete();
  t_scscp_server::ResetErrorMsg();
}

// Freed heap is given back to the system: a process forked from the server
// would inherit it.
void give_back_freed() {
#ifdef ZLK_SERVER_ASAN
  __sanitizer_purge_allocator();
#else
  malloc_trim(0);
#endif
}

// Forks the process of a call (on the kernel's thread, between two jobs, so
// the kernel it copies is at rest). The process runs the call alone, on one
// worker (the others were not copied), writes its answer to the socket that
// apart.answer reads and ends. False, with an error answered, when no process
// can be had.
bool start_apart(t_cctx* cctx, SCSCP_stFileclient*& client, t_scscpargs& args, SCSCP_option_return type,
                 const char* callid, int port, const t_stored_values& stored, const std::vector<std::string>& used,
                 t_apart& apart) {
  std::string store;
  if (type == SCSCP_option_return_cookie) {
    std::string pattern = store_folder().empty() ? std::string() : store_folder() + "/callXXXXXX";
    if (pattern.empty() || !mkdtemp(pattern.data())) {
      lpara_delete(args.MoveArgs());
      senderror(&client, callid, 0, error_text(948, strerror(errno)).c_str());
      return false;
    }
    store = pattern;
  }
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    lpara_delete(args.MoveArgs());
    senderror(&client, callid, 0, error_text(948, strerror(errno)).c_str());
    forget_store(store);
    return false;
  }
  // what the server printed is not printed again by the call's process
  fflush(zlk_getstdout());
  fflush(stderr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    close_other_sockets(ends[1]);
    zlk_set_gcpu(1);
    SCSCP_fileio_setfile(&client->write, ends[1], 1);
    bool quit = false;
    if (load_stored(cctx, stored, used))
      answer_call(cctx, client, args, type, callid, port, quit, store);
    else
      senderror(&client, callid, 0, t_scscp_server::GetErrorMsg());
    fflush(zlk_getstdout());
    fflush(stderr);
    _exit(SCSCP_fileio_flush(&client->write) ? 0 : 1);
  }
  close(ends[1]);
  // the call's trees are the process's now
  lpara_delete(args.MoveArgs());
  if (pid < 0) {
    close(ends[0]);
    senderror(&client, callid, 0, error_text(948, strerror(errno)).c_str());
    forget_store(store);
    return false;
  }
  apart.store = store;
  apart.pid = pid;
  apart.answer = ends[0];
  apart.callid = zlk_strdup(callid);
  apart.base = zlk_private_memory(pid);
  return true;
}

// A call answered with a cookie stores its value: unless it already is a
// store, its tree becomes the assignment to a new name of the session.
void store_in_session(t_scscpargs& args) {
  lparaabs* list = args.GetArgs();
  treeabs* tree = list && list->item && list->item->tag == ep_tree ? list->item->u.tree : nullptr;
  if (tree && tree->kind != et_affect) list->item->u.tree = tree_assignsession_new(kNoLoc, tree);
}

// One message read (received: its header and object were read, else st says
// why not), answered on the kernel's thread, or handed to a process of its own
// (apart) that answers it.
t_after serve_message(t_cctx* cctx, SCSCP_stFileclient*& client, bool received, SCSCP_calloptions*& options,
                      SCSCP_msgtype kind, const SCSCP_status& st, int port, const t_stored_values& stored,
                      t_apart& apart) {
  t_scscp_server::ResetErrorMsg();
  t_scscpargs args;
  t_after after = t_after::next_message;
  if (received) {
    const char* got = nullptr;
    SCSCP_co_get_callid(&options, &got, nullptr);
    char* callid = zlk_strdup(got ? got : "");
    SCSCP_option_return type = SCSCP_option_return_object;
    SCSCP_co_get_returntype(&options, &type, nullptr);
    if (kind == SCSCP_msgtype_ProcedureCall) {
      say("Receive a valid command call_id='%s'\n", callid);
      SCSCP_omnode_t* node = SCSCP_ss_getxmlnode(&client, nullptr);
      zlk_findcallsymbol(node, type);
      const bool read = args.Read(&client, node);
      // after the read, which refuses a malformed reference
      std::vector<std::string> used;
      if (read) stored_names_used(node, stored, used);
      SCSCP_encodingtype encoding = SCSCP_encodingtype_XML;
      if (SCSCP_co_get_encodingtype(&options, &encoding, nullptr)) SCSCP_ss_set_encodingtype(&client, encoding, nullptr);
      // every call runs apart, whatever it answers, but the one that stops
      // the server; the name a stored value takes is given here, so that the
      // names stay distinct and the session knows its own
      if (read && !stops_server(node)) {
        if (type == SCSCP_option_return_cookie) store_in_session(args);
        start_apart(cctx, client, args, type, callid, port, stored, used, apart);
      } else if (read) {
        bool quit = false;
        answer_call(cctx, client, args, type, callid, port, quit);
        if (quit) {
          say("Send the answer on exit and wait 1 second\n");
          sendanswer(cctx, &client, callid, 0, nullptr, false, port);
          sleep(1);
          free(callid);
          return t_after::server_stops;
        }
      } else {
        say("Send the answer call_id='%s'\n", callid);
        if (args.HaveError())
          senderror(&client, callid, 0, args.GetError());
        else if (t_scscp_server::GetErrorMsg())
          senderror(&client, callid, 0, t_scscp_server::GetErrorMsg());
        else
          sendanswer(cctx, &client, callid, 0, nullptr, type == SCSCP_option_return_cookie, port);
        t_scscp_server::ResetErrorMsg();
      }
    } else if (kind == SCSCP_msgtype_Interrupt) {
      say("receive an interrupt : ignored !\n");
    } else {
      say("unknown message type !!\n");
    }
    free(callid);
  } else if (st.code == SCSCP_STATUS_RECVQUIT) {
    say("Receive a 'scscp quit' message !\n");
    after = t_after::connection_ends;
  } else if (st.code == SCSCP_STATUS_ERRNO || st.code == SCSCP_STATUS_NOMEM || st.code == SCSCP_STATUS_STREAMOBJECTNULL ||
             st.code == SCSCP_STATUS_CLIENTOBJECTNULL) {
    // the channel is broken (closed, timed out, or a message beyond the
    // bounds): nothing more can be read from it
    say("Receive an invalid command '%s'!\n", SCSCP_status_strerror(&st));
    after = t_after::connection_ends;
  } else {
    say("Receive an invalid command '%s'!\n", SCSCP_status_strerror(&st));
    senderror(&client, "", 0, SCSCP_status_strerror(&st));
  }
  zlk_seterrorflag(0);
  return after;
}

// The kernel is not reentrant: its work runs on the thread that called the
// server, one job at a time, handed over by the connections' threads, which
// themselves only read, wait and negotiate.
class t_kernel_jobs {
 public:
  // Runs job on the kernel's thread and waits for its end; false, the job not
  // run, once the server stops.
  bool run(const std::function<void()>& job) {
    t_job j{&job};
    std::unique_lock<std::mutex> hold(m_lock);
    if (m_stopping) return false;
    m_waiting.push_back(&j);
    m_changed.notify_all();
    m_changed.wait(hold, [&] { return j.done || j.refused; });
    return j.done;
  }
  // On the kernel's thread: runs the jobs handed over until stop.
  void serve() {
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
      m_changed.wait(hold, [&] { return m_stopping || !m_waiting.empty(); });
      if (m_stopping) break;
      t_job* j = m_waiting.front();
      m_waiting.pop_front();
      hold.unlock();
      (*j->job)();
      hold.lock();
      j->done = true;
      m_changed.notify_all();
    }
    for (t_job* j : m_waiting) j->refused = true;
    m_waiting.clear();
    m_changed.notify_all();
  }
  // Refuses the jobs not yet run; serve ends after the one it runs.
  void stop() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_stopping = true;
    m_changed.notify_all();
  }
  bool stopping() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_stopping;
  }

 private:
  struct t_job {
    const std::function<void()>* job;
    bool done = false;
    bool refused = false;
  };
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<t_job*> m_waiting;
  bool m_stopping = false;
};

// Connections served at once: more wait in the listening socket's queue, so
// that the threads and the messages held stay bounded.
constexpr size_t kMostConnections = 64;
// A connection's thread only reads, negotiates and waits.
constexpr size_t kConnectionStack = size_t(1) << 20;
// How often the accepting thread looks whether the server stops.
constexpr int kAcceptPollMs = 200;

class t_server;

struct t_connection {
  t_server* server;
  int socket;  // -1 once its thread closes it
  pthread_t thread;
  bool finished = false;
  std::vector<std::string> session;  // touched on the kernel's thread only
};

// The listening socket, the thread that accepts, and one thread per
// connection.
class t_server {
 public:
  t_server(t_cctx* cctx, SCSCP_stFileserver* server, int port) : m_cctx(cctx), m_server(server), m_port(port) {}

  // Serves until a client stops the server.
  void run() {
    say("\n\nWait for connection on port %d...\n", m_port);
    pthread_t accepting;
    const bool started = start_thread(accepting, accept_loop, this);
    if (started) m_jobs.serve();
    m_jobs.stop();
    if (started) pthread_join(accepting, nullptr);
    // the connections still open are woken from their reads and end
    std::unique_lock<std::mutex> hold(m_lock);
    for (t_connection* c : m_connections)
      if (c->socket >= 0) shutdown(c->socket, SHUT_RDWR);
    m_slotfree.wait(hold, [&] {
      for (t_connection* c : m_connections)
        if (!c->finished) return false;
      return true;
    });
    hold.unlock();
    reap(true);
  }

 private:
  static bool start_thread(pthread_t& t, void* (*body)(void*), void* arg) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    pthread_attr_setstacksize(&attr, kConnectionStack);
    const bool ok = pthread_create(&t, &attr, body, arg) == 0;
    pthread_attr_destroy(&attr);
    return ok;
  }

  // Joins the threads of the connections that ended (all of them when every
  // one has).
  void reap(bool all) {
    std::vector<t_connection*> ended;
    {
      std::lock_guard<std::mutex> hold(m_lock);
      for (auto it = m_connections.begin(); it != m_connections.end();)
        if ((*it)->finished || all) {
          ended.push_back(*it);
          it = m_connections.erase(it);
        } else {
          ++it;
        }
    }
    for (t_connection* c : ended) {
      pthread_join(c->thread, nullptr);
      delete c;
    }
  }

  static void* accept_loop(void* self) {
    t_server* s = static_cast<t_server*>(self);
    while (!s->m_jobs.stopping()) {
      s->reap(false);
      {
        std::unique_lock<std::mutex> hold(s->m_lock);
        if (s->m_connections.size() >= kMostConnections) {
          s->m_slotfree.wait_for(hold, std::chrono::milliseconds(kAcceptPollMs));
          continue;
        }
      }
      int fd = -1;
      SCSCP_status st = SCSCP_status_getinitializer();
      const bool got = SCSCP_ss_acceptsocket(s->m_server, kAcceptPollMs, &fd, &st);
      const bool timeout = !got && errno == ETIMEDOUT;
      SCSCP_status_clear(&st);
      if (!got) {
        // out of descriptors or memory: the queue waits a little
        if (!timeout) usleep(kAcceptPollMs * 1000);
        continue;
      }
      t_connection* c = zlk_new<t_connection>(t_connection{s, fd, {}});
      std::lock_guard<std::mutex> hold(s->m_lock);
      if (start_thread(c->thread, serve_connection, c)) {
        s->m_connections.push_back(c);
      } else {
        delete c;
        SCSCP_ss_closesocketclient(fd);
      }
    }
    return nullptr;
  }

  // The socket is closed by its own thread; from then on the server does not
  // touch it.
  void forget_socket(t_connection* c) {
    std::lock_guard<std::mutex> hold(m_lock);
    c->socket = -1;
  }

  static void* serve_connection(void* connection) {
    t_connection* c = static_cast<t_connection*>(connection);
    t_server* s = c->server;
    SCSCP_stFileclient* client = nullptr;
    const char* version = nullptr;
    SCSCP_status st = SCSCP_status_getinitializer();
    const int fd = c->socket;
    if (SCSCP_ss_negotiate(s->m_server, fd, &version, &st) &&
        SCSCP_ss_streamclient(&s->m_server, fd, version, &client, &st)) {
      s->serve_stream(c, client);
    } else {
      s->forget_socket(c);
      SCSCP_ss_closesocketclient(fd);
    }
    SCSCP_status_clear(&st);
    std::lock_guard<std::mutex> hold(s->m_lock);
    c->finished = true;
    s->m_slotfree.notify_all();
    return nullptr;
  }

  void serve_stream(t_connection* c, SCSCP_stFileclient*& client) {
    // an answer leaves in several writes: held back for the client's delayed
    // acknowledgement, each call would take 40 ms more
    const int one = 1;
    setsockopt(SCSCP_sc_getsocket(client), IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    SCSCP_sc_set_messagepool(client, &m_messages);
    t_after after = t_after::next_message;
    if (!m_jobs.run([&] { say("Connection received on port %d\n", m_port); })) after = t_after::connection_ends;
    while (after == t_after::next_message) {
      SCSCP_calloptions* options = nullptr;
      SCSCP_co_init(&options, nullptr);
      SCSCP_status st = SCSCP_status_getinitializer();
      SCSCP_msgtype kind = SCSCP_msgtype_ProcedureCall;
      const bool received = SCSCP_ss_callrecvheader(&client, &options, &kind, &st) != 0;
      t_apart apart;
      const bool ran = m_jobs.run([&] {
        after = serve_message(m_cctx, client, received, options, kind, st, m_port, m_stored, apart);
        keep_session_objects(m_cctx, c->session);
        if (after == t_after::server_stops) m_jobs.stop();
      });
      if (!ran) after = t_after::connection_ends;
      // the message read gives its part of the pool back
      SCSCP_sc_freexmldoc(client);
      if (apart.pid > 0 && !finish_apart(apart, client)) after = t_after::connection_ends;
      SCSCP_co_clear(&options, nullptr);
      SCSCP_status_clear(&st);
    }
    if (after != t_after::server_stops)
      m_jobs.run([&] {
        say("Unbind the remote object of this session.\n");
        delete_session_objects(m_cctx, m_stored, c->session);
        if (!c->session.empty()) give_back_freed();
      });
    forget_socket(c);
    SCSCP_ss_closeincoming(&client, nullptr);
  }

  // Passes the answer of a call evaluated apart on to its client as it comes,
  // watching the memory the call takes; a call stopped for its memory, killed
  // or failed is an error answer for this call alone. The process is reaped in
  // every case; false when the client has gone.
  bool finish_apart(t_apart& a, SCSCP_stFileclient*& client) {
    const auto began = std::chrono::steady_clock::now();
    const int clientfd = SCSCP_sc_getsocket(client);
    uint64_t passed = 0;
    bool memory = false, gone = false, stopped = false;
    // the last bytes read are held back until the process has ended well: the
    // client has the whole answer only once the call is over. A storing call's
    // answer (its cookie, or why not) is held whole: however the process's
    // writes arrive, no byte of a cookie reaches the client before its value
    // is the server's.
    std::string held;
    bool open = true;
    auto look = began;  // when the call's memory is looked at next
    while (open) {
      pollfd p[2] = {{a.answer, POLLIN, 0}, {clientfd, POLLRDHUP, 0}};
      const auto until = std::chrono::duration_cast<std::chrono::milliseconds>(look - std::chrono::steady_clock::now());
      const int r = poll(p, 2, int(std::clamp<int64_t>(until.count() + 1, 1, kWatchMs)));
      if (r < 0 && errno != EINTR) break;
      if (r > 0 && p[0].revents) {
        char buf[1 << 15];
        const ssize_t n = read(a.answer, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
          open = false;
        } else if (n > 0) {
          if (a.store.empty() && !held.empty()) {
            if (!SCSCP_fileio_write_internal(&client->write, held.data(), held.size())) gone = true;
            passed += held.size();
            held.clear();
          }
          held.append(buf, size_t(n));
        }
      }
      if (r > 0 && (p[1].revents & (POLLRDHUP | POLLHUP | POLLERR))) gone = true;
      if (open && !gone && m_jobs.stopping()) stopped = true;
      if (open && !gone && !stopped && std::chrono::steady_clock::now() >= look) {
        const auto asked = std::chrono::steady_clock::now();
        const int64_t bytes = zlk_private_memory(a.pid) - a.base;
        const auto now = std::chrono::steady_clock::now();
        look = now + std::max<std::chrono::steady_clock::duration>(std::chrono::milliseconds(kWatchMs),
                                                                   (now - asked) * kWatchShare);
        if (m_memory.over(a.pid, bytes)) memory = true;
      }
      if (open && (gone || stopped || memory)) break;
    }
    // a process whose answer was not read to its end is not waited for
    if (open) kill(a.pid, SIGKILL);
    close(a.answer);
    int status = 0;
    while (waitpid(a.pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_memory.forget(a.pid);
    bool answered = !memory && !stopped && WIFEXITED(status) && WEXITSTATUS(status) == 0 && !held.empty();
    // a stored value is the server's before its cookie is the client's; a
    // storing call that wrote no value answered an error of its own
    std::string refused;
    bool kept = false, full = false;
    std::error_code ec;
    if (answered && !a.store.empty() && !gone && std::filesystem::exists(store_file(a.store) + ".zlk", ec)) {
      if (!m_jobs.run([&] { kept = keep_stored(a.store, full, refused); })) refused = error_text(947, -1, 0);
      answered = kept;
    }
    if (!kept) forget_store(a.store);
    if (answered && !gone && !SCSCP_fileio_write_internal(&client->write, held.data(), held.size()))
      gone = true;
    if (!answered && !gone) {
      const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
      // the client discards what was written of it
      if (passed > 0) SCSCP_io_writeSCSCPCANCEL(&client, nullptr);
      if (memory)
        senderror(&client, a.callid, wall, "scscp1", "error_memory",
                  error_text(946, int(kCallMemory >> 20)).c_str());
      else if (full)
        senderror(&client, a.callid, wall, "scscp1", "error_memory",
                  error_text(949, int(m_storedbound >> 20)).c_str());
      else if (!refused.empty())
        senderror(&client, a.callid, wall, refused.c_str());
      else
        senderror(&client, a.callid, wall,
                  error_text(947, WIFEXITED(status) ? WEXITSTATUS(status) : -1,
                             WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                      .c_str());
    }
    free(a.callid);
    a = t_apart{};
    return !gone;
  }

  // On the kernel's thread: the value a storing call wrote into folder is
  // kept under the name its file holds, unless the stored values would pass
  // their bound (full set) or the file cannot be read (refused says why).
  bool keep_stored(const std::string& folder, bool& full, std::string& refused) {
    const std::string file = store_file(folder);
    std::error_code ec;
    const uintmax_t bytes = std::filesystem::file_size(file + ".zlk", ec);
    signed char type = 0;
    char* name = nullptr;
    const char* version = nullptr;
    FILE* f = ec ? nullptr : loadopen(m_cctx, file.c_str(), type, name, version, false);
    if (f) fclose(f);
    zlk_seterrorflag(0);
    t_scscp_server::ResetErrorMsg();
    int64_t held = 0;
    for (const auto& [n, v] : m_stored) held += v.bytes;
    bool kept = false;
    if (!f || !name || !*name)
      refused = error_text(947, -1, 0);
    else if (int64_t(bytes) > m_storedbound - held)
      full = true;
    else
      kept = true;
    if (kept) {
      // a name stored again leaves its former file
      auto it = m_stored.find(name);
      if (it != m_stored.end()) forget_store(it->second.folder);
      m_stored[name] = t_stored{folder, int64_t(bytes)};
    }
    free(name);
    return kept;
  }

  t_cctx* m_cctx;
  SCSCP_stFileserver* m_server;
  int m_port;
  t_kernel_jobs m_jobs;
  // what the messages of every connection hold at once, at most the bound of
  // one message
  SCSCP_pool m_messages{SCSCP_SS_MESSAGE_BOUND};
  // the memory held by the calls evaluated apart, against their one bound
  t_callmemory m_memory{kCallMemory};
  // on the kernel's thread only
  t_stored_values m_stored;
  const int64_t m_storedbound = stored_bound();
  std::mutex m_lock;  // the list, each connection's socket and finished flag
  std::condition_variable m_slotfree;
  std::vector<t_connection*> m_connections;
};

bool zlk_loopserverxml(t_cctx* cctx, int port, const char* address) {
  SCSCP_stFileserver* server = nullptr;
  const int P = zlk_scscpserver_init(cctx, port, address, server);
  // libxml2 is loaded here, on the kernel's thread, before any connection reads
  if (P >= 0) {
    zlk_xmllib();
    t_server(cctx, server, P).run();
    forget_store(store_folder());
  }
  if (server) {
    SCSCP_ss_close(&server, nullptr);
    SCSCP_ss_clear(&server, nullptr);
  }
  return P >= 0;
}

}  // namespace

void t_scscp_server::ResetErrorMsg() {
  free(m_ErrorMsg);
  m_ErrorMsg = nullptr;
}

void t_scscp_server::CallOnMsgError(const char*, int, int, int, int, int, const char* text) {
  free(m_ErrorMsg);
  m_ErrorMsg = text ? zlk_strdup(text) : nullptr;
}

int zlk_scscpserver_init(t_cctx*, int port, const char* address, SCSCP_stFileserver*& server) {
  char host[255];
  if (gethostname(host, sizeof host) != 0) strcpy(host, "0");
  host[sizeof host - 1] = '\0';
  char id[355];
  snprintf(id, sizeof id, "%s%lld%lld", host, (long long)getpid(), (long long)time(nullptr));
  SCSCP_status st = SCSCP_status_getinitializer();
  int result = -1;
  if (SCSCP_ss_init(&server, &st, "ZELK", g_VERSION, id, "1.2", "1.3", static_cast<const char*>(nullptr)) &&
      SCSCP_ss_listen(&server, address, port, 0, &st))
    result = SCSCP_ss_getport(&server);
  else
    zlk_runerror(532, port, SCSCP_status_strerror(&st));
  SCSCP_status_clear(&st);
  return result;
}

void zlk_findcallsymbol(const SCSCP_omnode_t* node, SCSCP_option_return& type) {
  const char* kind = node ? SCSCP_xmlnode_getname(node) : nullptr;
  const char* cd;
  const char* name;
  // a value is stored by an application of store_*, never by the bare symbol
  if (type == SCSCP_option_return_cookie || !kind || strcmp(kind, "OMA") != 0 || !call_symbol(node, cd, name)) return;
  if (strcmp(cd, "scscp2") == 0 && (strcmp(name, "store_persistent") == 0 || strcmp(name, "store_session") == 0))
    type = SCSCP_option_return_cookie;
}

bool zlk_scscpserver_executecall(t_cctx* cctx, t_scscpargs& args, SCSCP_option_return type, t_idcommon*& id,
                                 bool& quit) {
  quit = false;
  id = nullptr;
  const t_scscpexportfunc* eval = t_scscpexportfunc::FindFunction("", "");
  lparaabs* list = args.MoveArgs();
  treeabs* tree = eval ? eval->RunGenFunction(list) : zlk_scscp_firsttree(list);
  if (!tree) return false;
  if (tree->kind == et_quit) {
    quit = true;
    tree_delete(tree);
    return true;
  }
  // the runs below take a pile of their own; an enclosing one keeps its count
  const bool inpile = tree_run_getpile(cctx) != nullptr;
  const unsigned used = inpile ? tree_get_IdUsed(cctx) : 0;
  bool result = false;
  switch (type) {
    case SCSCP_option_return_cookie:
      if (tree->kind != et_affect) tree = tree_assignsession_new(kNoLoc, tree);
      id = tree_int_intandreturnid(cctx, tree);
      result = id != nullptr;
      break;
    case SCSCP_option_return_nothing:
      tree_int_int(cctx, tree);
      result = true;
      break;
    default:
      id = tree_int_intandaffectid(cctx, tree);
      result = id != nullptr;
      break;
  }
  if (inpile) tree_set_IdUsed(cctx, used);
  tree_delete(tree);
  return result;
}

extern "C" int zlk_scscp_runserver_address(t_cctx* cctx, int port, const char* address) {
  zlk_scscpregisterfunction();
  zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, t_scscp_server::CallOnMsgError);
  return zlk_loopserverxml(cctx, port, address) ? 1 : 0;
}

extern "C" void zlk_scscp_runserver(t_cctx* cctx, int port) { zlk_scscp_runserver_address(cctx, port, nullptr); }
