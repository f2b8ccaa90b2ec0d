// The kernel runs on a thread of its own: its standard input is a pipe, its
// standard output and error go through one pipe into a buffer that the console
// empties, and each hook posts an event to the console and, where the kernel
// needs an answer, waits until the GUI thread hands it over.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>
#include <wx/event.h>
#include <wx/thread.h>

class t_cctx;
class ideeditline_holder;
class ideeditordoc;

wxDECLARE_EVENT(wxEVT_STARTELGETS, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_NORMALEXIT, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_PRINTF, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_FATALERROR, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_ICEERROR, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_MSGERROR, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_CHANGELANGUAGE, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_CLRSCR, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_PAUSE, wxCommandEvent);
wxDECLARE_EVENT(wxEVT_ZELK_DEBUGSTOP, wxCommandEvent);

// The one hand-over between the runner and the GUI: the runner posts an event
// and waits; the GUI answers with resume(). A resume counter, not the wake-up
// alone, says the answer came, so a spurious wake-up never passes for one.
class ZelkHandover {
 public:
  ZelkHandover() : m_cond(m_mutex) {}
  ZelkHandover(const ZelkHandover&) = delete;
  ZelkHandover& operator=(const ZelkHandover&) = delete;
  // Posts the event to the handler and waits for the GUI's answer.
  void postandwait(wxEvtHandler* target, wxEvent* event);
  // Under the lock, prepare gives the event and its target, or null for no
  // hand-over at all.
  void postandwaitif(const std::function<wxEvent*(wxEvtHandler*& target)>& prepare);
  void resume();
  // Runs fn under the lock; waiting: the runner is parked in a hand-over (it
  // goes on only after a resume that follows this call). fn may resume it
  // with resumelocked().
  void locked(const std::function<void(bool waiting)>& fn);
  void resumelocked();

 private:
  wxMutex m_mutex;
  wxCondition m_cond;
  uint64_t m_resumed = 0;
  bool m_waiting = false;
};

// A two-party meeting: each side returns once both have arrived.
class ZelkRendezvous {
 public:
  ZelkRendezvous() : m_cond(m_mutex) {}
  void meet();

 private:
  wxMutex m_mutex;
  wxCondition m_cond;
  int m_count = 0;
};

// Bytes of kernel output between the threads that write them and the GUI
// thread that shows them.
class ZelkOutputBuffer {
 public:
  static constexpr size_t CAPACITY = 20000;
  explicit ZelkOutputBuffer(wxEvtHandler* window);
  ZelkOutputBuffer(const ZelkOutputBuffer&) = delete;
  ZelkOutputBuffer& operator=(const ZelkOutputBuffer&) = delete;
  ~ZelkOutputBuffer();
  // From any thread but the GUI's; text shorter than the capacity. Blocks while
  // it would not fit, until the reader has released everything.
  void addstring(const char* text);
  void addbytes(const char* text, size_t len);
  // The next piece (up to and including a line feed, or what there is), not
  // consumed; null when empty.
  const char* getstring(size_t* len);
  void release(size_t count);
  // Positions, for tests.
  size_t readpos();
  size_t writepos();
  wxEvtHandler* const& window() const { return m_window; }
  // Called by the console as it goes: from then on nothing is posted to it.
  void detach();

 private:
  void sendmessage();
  wxMutex m_mutex;
  wxCondition m_cond;
  char* m_data;
  wxEvtHandler* m_window;
  size_t m_read = 0;
  size_t m_write = 0;
};

// Payload of wxEVT_ZELK_ICEERROR, owned by the receiver.
class ICEerror {
 public:
  ICEerror(int code, const wxString& msg) : m_code(code), m_msg(msg) {}
  int getcode() const { return m_code; }
  const wxString& getmsg() const { return m_msg; }

 private:
  int m_code;
  wxString m_msg;
};

// Payload of wxEVT_ZELK_MSGERROR and wxEVT_ZELK_DEBUGSTOP, owned by the receiver.
class ZelkLocation {
 public:
  ZelkLocation(const char* file, int first_line, int firstpos, int lastpos);
  int m_firstpos, m_lastpos, m_first_line;
  wxString m_file;
};

// The runner's threads still running: the process must not end before they
// have (the toolkit's clean-up would stop them from the wrong thread).
int zelk_runner_threads();

class ZelkOutputThread : public wxThread {
 public:
  ZelkOutputThread(int fd, ZelkRendezvous* meeting, ZelkOutputBuffer* buffer);
  ExitCode Entry() override;
  void OnExit() override;

 private:
  int m_fd;
  ZelkRendezvous* m_meeting;
  ZelkOutputBuffer* m_buffer;
};

class ZelkThread : public wxThread {
 public:
  // handover and answer belong to the console; start meets the console's
  // constructor once the streams are redirected. script: run after start-up.
  ZelkThread(ZelkHandover* handover, wxEvtHandler* window, wxString* answer, ZelkRendezvous* start,
             const char* script);
  ExitCode Entry() override;
  void OnExit() override;
  // The buffer outlives this thread, which deletes itself when the kernel
  // ends while the console may still be emptying it: it lives to the end of
  // the process, as the output thread that fills it does.
  ZelkOutputBuffer* output() { return m_output; }
  // The console; null once it has gone (read under the posting lock).
  wxEvtHandler* const& window() { return m_output->window(); }
  ZelkHandover* handover() { return m_handover; }
  wxString* answer() { return m_answer; }
  // The kernel's global context; null until the kernel has started.
  static t_cctx* getcctx() { return s_cctx.load(std::memory_order_acquire); }
  static ZelkThread* instance() { return s_instance; }
  // The kernel's stack: deep recursion in scripts is stopped by the kernel
  // with an error only when its stack is large enough to notice in time.
  static constexpr unsigned STACKSIZE = 1u << 30;

 private:
  void redirect_input();
  void redirect_output();
  ZelkHandover* m_handover;
  wxString* m_answer;
  ZelkRendezvous* m_start;
  std::string m_script;
  bool m_hasscript;
  int m_inputfd = -1;
  ZelkOutputBuffer* m_output;
  static std::atomic<t_cctx*> s_cctx;
  static ZelkThread* s_instance;
};

// ---- the step debugger ----
// While a debug run is on, the runner stops before each statement of the
// debugged file that the debugger asks for (the first one, the next one after
// a step, or one that begins a breakpoint line) and posts
// wxEVT_ZELK_DEBUGSTOP to the debug window: a ZelkLocation (line counted from
// 0) as client data, the stop's number as extra long. The runner waits until
// that stop is answered.
enum ide_debuganswer { IDEDEBUG_CONTINUE, IDEDEBUG_STEP, IDEDEBUG_STOP };
// Makes doc and window the debugger's and installs the before-statement
// hook: the run stops at the first statement of file (full path).
// breakpoints: 0-based lines. Called while the kernel waits for a line.
void iderun_startdebug(ideeditordoc* doc, wxEvtHandler* window, const wxString& file,
                       const std::vector<long>& breakpoints);
void iderun_setbreakpoints(const wxEvtHandler* window, const std::vector<long>& breakpoints);
// Ends the debug run: no more stops, a pending stop is answered "stop", and
// the hook is removed (at once when the runner is parked, else by the hook
// itself at the next statement).
void iderun_stopdebug();
// Answers stop number stop; false when it is not the pending one (already
// answered, or the debug run ended).
bool iderun_answerstop(long stop, ide_debuganswer answer);
wxEvtHandler* iderun_getdebugwin();

// Posts a command event of that type with id 0 (and client data) to the
// handler; nothing when the handler has been detached (null).
void ideposteventto(wxEvtHandler* const& target, wxEventType type, void* clientdata = nullptr);
// Posts the event under the lock that detaching takes; false (event deleted)
// for a null target.
bool idequeueevent(wxEvtHandler* const& target, wxEvent* event);
