#include "desk_runner.h"
#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include "desk_history.h"
#include "desk_msg.h"
#include "startup/zelk.h"

wxDEFINE_EVENT(wxEVT_STARTELGETS, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_NORMALEXIT, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_PRINTF, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_FATALERROR, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_ICEERROR, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_MSGERROR, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_CHANGELANGUAGE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_CLRSCR, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_PAUSE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_ZELK_DEBUGSTOP, wxCommandEvent);

std::atomic<t_cctx*> ZelkThread::s_cctx{nullptr};

namespace {
// Taken around every post and by detach, so that nothing reaches a console
// that has been destroyed.
wxMutex s_postlock;
}  // namespace

bool idequeueevent(wxEvtHandler* const& target, wxEvent* event) {
  wxMutexLocker lock(s_postlock);
  if (!target) {
    delete event;
    return false;
  }
  wxQueueEvent(target, event);
  return true;
}

void ZelkOutputBuffer::detach() {
  wxMutexLocker lock(s_postlock);
  m_window = nullptr;
}
ZelkThread* ZelkThread::s_instance = nullptr;

namespace {
wxCommandEvent* ide_newevent(wxEventType type, void* clientdata) {
  wxCommandEvent* e = new wxCommandEvent(type, 0);
  e->SetClientData(clientdata);
  return e;
}

void ide_flush() {
  fflush(stderr);
  fflush(stdout);
}

// After a fatal or internal error the kernel must not go on: the runner closes
// its output (the output thread drains and ends) and sleeps for good.
[[noreturn]] void ide_suspend() {
  ide_flush();
  close(1);
  for (;;) sleep(3600);
}

void iderun_fatalerror(const char*, int, int, int, int, int) {
  ZelkThread* t = ZelkThread::instance();
  ide_flush();
  ideposteventto(t->window(), wxEVT_ZELK_FATALERROR);
  ide_suspend();
}

void iderun_iceerror(const char*, int, int, int, int, int, int code, const char* text) {
  ZelkThread* t = ZelkThread::instance();
  ICEerror* e = new ICEerror(code, wxString(text ? text : "", wxConvLocal));
  ide_flush();
  ideposteventto(t->window(), wxEVT_ZELK_ICEERROR, e);
  ide_suspend();
}

void iderun_msgerror(const char* file, int l0, int, int l2, int, int l4, const char*) {
  ZelkThread* t = ZelkThread::instance();
  ZelkLocation* loc = new ZelkLocation(file, l0, l2, l4);
  ide_flush();
  t->handover()->postandwait(t->window(), ide_newevent(wxEVT_ZELK_MSGERROR, loc));
}

void ideclrscr() {
  ZelkThread* t = ZelkThread::instance();
  ide_flush();
  t->handover()->postandwait(t->window(), ide_newevent(wxEVT_ZELK_CLRSCR, nullptr));
}

int idepause(FILE*) {
  ZelkThread* t = ZelkThread::instance();
  ide_flush();
  ideiniteditline();
  t->handover()->postandwait(t->window(), ide_newevent(wxEVT_ZELK_PAUSE, idegeteditline()));
  const wxString& a = *t->answer();
  return a == "q\n" || a == "e\n";
}
}  // namespace

void ideposteventto(wxEvtHandler* const& target, wxEventType type, void* clientdata) {
  idequeueevent(target, ide_newevent(type, clientdata));
}

// ---- hand-overs ----

void ZelkHandover::postandwait(wxEvtHandler* target, wxEvent* event) {
  postandwaitif([&](wxEvtHandler*& t) {
    t = target;
    return event;
  });
}

void ZelkHandover::postandwaitif(const std::function<wxEvent*(wxEvtHandler*& target)>& prepare) {
  wxMutexLocker lock(m_mutex);
  wxEvtHandler* target = nullptr;
  wxEvent* event = prepare(target);
  if (!event) return;
  // the answer cannot come before this thread waits: the GUI takes the mutex
  const uint64_t before = m_resumed;
  idequeueevent(target, event);
  m_waiting = true;
  while (m_resumed == before) m_cond.Wait();
  m_waiting = false;
}

void ZelkHandover::resume() {
  wxMutexLocker lock(m_mutex);
  resumelocked();
}

void ZelkHandover::locked(const std::function<void(bool waiting)>& fn) {
  wxMutexLocker lock(m_mutex);
  fn(m_waiting);
}

void ZelkHandover::resumelocked() {
  ++m_resumed;
  m_cond.Signal();
}

void ZelkRendezvous::meet() {
  wxMutexLocker lock(m_mutex);
  if (++m_count == 2)
    m_cond.Broadcast();
  else
    while (m_count < 2) m_cond.Wait();
}

// ---- output buffer ----

ZelkOutputBuffer::ZelkOutputBuffer(wxEvtHandler* window)
    : m_cond(m_mutex), m_data(new char[CAPACITY]), m_window(window) {}

ZelkOutputBuffer::~ZelkOutputBuffer() { delete[] m_data; }

void ZelkOutputBuffer::sendmessage() { idequeueevent(m_window, ide_newevent(wxEVT_ZELK_PRINTF, nullptr)); }

void ZelkOutputBuffer::addstring(const char* text) { addbytes(text, strlen(text)); }

void ZelkOutputBuffer::addbytes(const char* text, size_t len) {
  if (len == 0) return;
  if (len >= CAPACITY) len = CAPACITY - 1;  // callers add less; never overrun
  wxMutexLocker lock(m_mutex);
  while (m_write != 0 && len + m_write >= CAPACITY) m_cond.Wait();
  const bool wasempty = m_write == 0;
  memcpy(m_data + m_write, text, len);
  m_write += len;
  if (wasempty) sendmessage();
}

const char* ZelkOutputBuffer::getstring(size_t* len) {
  wxMutexLocker lock(m_mutex);
  *len = 0;
  if (m_read == m_write) return nullptr;
  const char* p = m_data + m_read;
  const void* lf = memchr(p, '\n', m_write - m_read);
  *len = lf ? size_t(static_cast<const char*>(lf) - p) + 1 : m_write - m_read;
  return p;
}

void ZelkOutputBuffer::release(size_t count) {
  wxMutexLocker lock(m_mutex);
  m_read = std::min(m_read + count, m_write);
  if (m_read == m_write) {
    m_read = m_write = 0;
    m_cond.Broadcast();
  }
}

size_t ZelkOutputBuffer::readpos() {
  wxMutexLocker lock(m_mutex);
  return m_read;
}

size_t ZelkOutputBuffer::writepos() {
  wxMutexLocker lock(m_mutex);
  return m_write;
}

ZelkLocation::ZelkLocation(const char* file, int first_line, int firstpos, int lastpos)
    : m_firstpos(firstpos), m_lastpos(lastpos), m_first_line(first_line),
      m_file(file ? wxString(file, wxConvFile) : wxString()) {}

// ---- threads ----

namespace {
std::atomic<int> s_runner_threads{0};
}  // namespace

int zelk_runner_threads() { return s_runner_threads.load(); }

ZelkOutputThread::ZelkOutputThread(int fd, ZelkRendezvous* meeting, ZelkOutputBuffer* buffer)
    : wxThread(wxTHREAD_DETACHED), m_fd(fd), m_meeting(meeting), m_buffer(buffer) {
  ++s_runner_threads;
}

void ZelkOutputThread::OnExit() { --s_runner_threads; }

void ZelkThread::OnExit() { --s_runner_threads; }

wxThread::ExitCode ZelkOutputThread::Entry() {
  FILE* f = m_fd >= 0 ? fdopen(m_fd, "rb") : nullptr;
  m_meeting->meet();  // also when the open failed, so that the runner goes on
  if (!f) return 0;
  char buf[2047];
  while (fgets(buf, sizeof buf, f)) m_buffer->addstring(buf);
  fclose(f);
  return 0;
}

ZelkThread::ZelkThread(ZelkHandover* handover, wxEvtHandler* window, wxString* answer, ZelkRendezvous* start,
                       const char* script)
    : wxThread(wxTHREAD_DETACHED), m_handover(handover), m_answer(answer), m_start(start),
      m_script(script ? script : ""), m_hasscript(script != nullptr), m_output(new ZelkOutputBuffer(window)) {
  s_instance = this;
  ++s_runner_threads;
  Create(STACKSIZE);
}

void ZelkThread::redirect_input() {
  int p[2];
  if (pipe(p) != 0) return;
  dup2(p[0], 0);
  close(p[0]);
  m_inputfd = p[1];
}

void ZelkThread::redirect_output() {
  ZelkRendezvous meeting;
  int p[2];
  int readfd = -1;
  ide_flush();
  // Only the standard output is the pipe: the kernel's errors and warnings
  // go through it as well (set once the kernel has started), while what the
  // toolkit and the libraries print on the standard error stays out of the
  // console.
  if (pipe(p) == 0) {
    dup2(p[1], 1);
    close(p[1]);
    fcntl(p[0], F_SETFD, FD_CLOEXEC);
    readfd = p[0];
    // the console shows each line as soon as it is printed
    setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  }
  ZelkOutputThread* reader = new ZelkOutputThread(readfd, &meeting, m_output);
  if (reader->Run() != wxTHREAD_NO_ERROR) {
    --s_runner_threads;
    delete reader;
    return;
  }
  meeting.meet();
}

wxThread::ExitCode ZelkThread::Entry() {
  redirect_input();
  redirect_output();
  const bool hasscript = m_hasscript;
  const std::string script = m_script;
  m_hasscript = false;
  m_script.clear();
  m_start->meet();
  zelk_seterrorhooks(&iderun_fatalerror, &iderun_iceerror, &iderun_msgerror);
  zelk_setconsolehooks(&idereadchar, &ideclrscr, &idepause);
  t_cctx* cctx = zelk_init(0, 1);
  zelk_setstreams(nullptr, stdout, stdout);
  if (hasscript) zelk_runfile(cctx, script.c_str());
  s_cctx.store(cctx, std::memory_order_release);
  zelk_readevalloop();
  ide_flush();
  m_output->addstring("\n\tSi vous avez apprecie, vous y reviendrez...\n\n");
  ideposteventto(window(), wxEVT_ZELK_NORMALEXIT);
  // the output thread reaches the end of its pipe after the last byte
  close(1);
  return 0;
}

// ---- the step debugger ----

namespace {
// Under the console's hand-over lock: the runner reads it before each
// statement, the GUI changes it.
struct t_debugstate {
  ideeditordoc* doc = nullptr;
  wxEvtHandler* window = nullptr;
  std::string file;  // local 8-bit encoding
  std::set<long> breakpoints;
  bool step = false;
  long pending = 0;  // the stop waiting for its answer, 0 for none
  long stops = 0;
  ide_debuganswer answer = IDEDEBUG_CONTINUE;
};
t_debugstate s_debug;

// Only while the runner is parked, or from the runner itself; the profiler's
// hooks are left alone.
void ide_unhook() { zelk_setstatementhook(nullptr); }

bool ide_debugfile(const zelk_statement* loc) {
  char* name = zelk_statementfile(loc);
  const bool same = name && s_debug.file == name;
  free(name);
  return same;
}

void iderun_cmdhook(const zelk_statement* loc) {
  ZelkThread* t = ZelkThread::instance();
  if (!t) return;
  // what the statements before printed shows before the stop; never flushed
  // under the lock, which the GUI may want while the output waits for it
  ide_flush();
  bool stopped = false, stop = false;
  t->handover()->postandwaitif([&](wxEvtHandler*& target) -> wxEvent* {
    if (!s_debug.window) {
      ide_unhook();
      return nullptr;
    }
    const long line = loc->first_line;
    if (line < 0 || !(s_debug.step || s_debug.breakpoints.count(line)) || !ide_debugfile(loc)) return nullptr;
    s_debug.pending = ++s_debug.stops;
    target = s_debug.window;
    wxCommandEvent* e = new wxCommandEvent(wxEVT_ZELK_DEBUGSTOP, 0);
    e->SetClientData(new ZelkLocation(nullptr, loc->first_line, loc->first_offset, loc->last_offset));
    e->SetExtraLong(s_debug.pending);
    stopped = true;
    return e;
  });
  if (!stopped) return;
  t->handover()->locked([&](bool) {
    s_debug.step = s_debug.answer == IDEDEBUG_STEP;
    stop = s_debug.answer == IDEDEBUG_STOP;
    s_debug.answer = IDEDEBUG_CONTINUE;
    if (!s_debug.window) ide_unhook();
  });
  // the statement fails as after a stop asked at a pause
  if (stop) zelk_seterrorflag(1);
}

// Answers the pending stop, if any; under the lock.
void ide_answerlocked(ide_debuganswer answer) {
  if (!s_debug.pending) return;
  s_debug.pending = 0;
  s_debug.answer = answer;
  ZelkThread::instance()->handover()->resumelocked();
}
}  // namespace

void iderun_startdebug(ideeditordoc* doc, wxEvtHandler* window, const wxString& file,
                       const std::vector<long>& breakpoints) {
  ZelkThread* t = ZelkThread::instance();
  if (!t) return;
  const wxCharBuffer name = file.mb_str(wxConvLocal);
  t->handover()->locked([&](bool) {
    s_debug.doc = doc;
    s_debug.window = window;
    s_debug.file = name.data() ? name.data() : "";
    s_debug.breakpoints = std::set<long>(breakpoints.begin(), breakpoints.end());
    s_debug.step = true;
    s_debug.answer = IDEDEBUG_CONTINUE;
    zelk_setstatementhook(&iderun_cmdhook);
  });
}

void iderun_setbreakpoints(const wxEvtHandler* window, const std::vector<long>& breakpoints) {
  ZelkThread* t = ZelkThread::instance();
  if (!t) return;
  t->handover()->locked([&](bool) {
    if (window && s_debug.window == window)
      s_debug.breakpoints = std::set<long>(breakpoints.begin(), breakpoints.end());
  });
}

void iderun_stopdebug() {
  ZelkThread* t = ZelkThread::instance();
  if (!t) return;
  t->handover()->locked([&](bool waiting) {
    s_debug.doc = nullptr;
    s_debug.window = nullptr;
    s_debug.breakpoints.clear();
    s_debug.step = false;
    if (waiting) ide_unhook();
    ide_answerlocked(IDEDEBUG_STOP);
  });
}

bool iderun_answerstop(long stop, ide_debuganswer answer) {
  ZelkThread* t = ZelkThread::instance();
  bool done = false;
  if (t)
    t->handover()->locked([&](bool) {
      if (stop == 0 || s_debug.pending != stop) return;
      ide_answerlocked(answer);
      done = true;
    });
  return done;
}

wxEvtHandler* iderun_getdebugwin() {
  ZelkThread* t = ZelkThread::instance();
  wxEvtHandler* w = nullptr;
  if (t) t->handover()->locked([&](bool) { w = s_debug.window; });
  return w;
}

// ---- line hand-over ----

const char* ideel_gets(ideeditline* rec, int* count) {
  static std::string line;
  ZelkThread* t = rec->runner;
  ide_flush();
  const char* lang = zelk_language();
  if (lang && idelocalechanged(lang))
    ideposteventto(t->window(), wxEVT_ZELK_CHANGELANGUAGE, new wxString(wxString::FromUTF8(lang)));
  t->handover()->postandwait(t->window(), ide_newevent(wxEVT_STARTELGETS, rec));
  const wxCharBuffer b = t->answer()->mb_str(wxConvLocal);
  line.assign(b.data() ? b.data() : "");
  *count = int(line.size());
  return line.c_str();
}
