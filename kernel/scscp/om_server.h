// The kernel as an SCSCP server: up to 64 clients at once, each greeted and
// read on a thread of its own; each call's object read into a syntax tree on
// the kernel's thread and answered with its value, a cookie naming it, or an
// error. The kernel is not reentrant, so every call, whatever it answers, is
// run by the interpreter in a process forked from the kernel's thread, side by
// side with the others, the memory of those running at once held to one
// bound. A call that stores a value writes it as a series file, which the
// server keeps under the stored name before the cookie is answered (the
// stored values have a bound of their own) and each later call that uses it
// reads in its own process, so that no client waits for a value to load; only
// the call that stops the server runs on the kernel's thread itself.
#pragma once
#include "scscp/om_args.h"
#include "scscp/protocol/scscp_msg.h"
#include "scscp/protocol/scscp_server.h"

class t_cctx;
class t_idcommon;

// What the kernel reported while a call ran, through the message-error hook.
class t_scscp_server {
 public:
  static const char* GetErrorMsg() { return m_ErrorMsg; }
  static void ResetErrorMsg();
  static void CallOnMsgError(const char* file, int, int, int, int, int, const char* text);

 private:
  static inline char* m_ErrorMsg = nullptr;
};

// zlk_scscp_runserver (scscp/scscp_startup.h) serves on the loopback address.
// This one serves on port (0: the system chooses) of the IPv4 address given
// (null: the loopback address) until a client sends SCSCP_QUIT: 1 then, 0 at
// once when it cannot listen (error 532).
extern "C" int zlk_scscp_runserver_address(t_cctx* cctx, int port, const char* address);

// The port listened on, or -1 after error 532.
int zlk_scscpserver_init(t_cctx* cctx, int port, const char* address, SCSCP_stFileserver*& server);
void zlk_findcallsymbol(const SCSCP_omnode_t* node, SCSCP_option_return& type);
bool zlk_scscpserver_executecall(t_cctx* cctx, t_scscpargs& args, SCSCP_option_return type, t_idcommon*& id,
                                 bool& quit);
