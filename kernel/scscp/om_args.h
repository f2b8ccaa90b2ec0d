// The OpenMath objects of one message as syntax trees, and the error met while
// reading them.
#pragma once
#include "scscp/om_registry.h"

class t_scscpargs {
 public:
  t_scscpargs() : m_args(nullptr) {}
  virtual ~t_scscpargs() {}
  t_scscpargs(const t_scscpargs&) = delete;
  t_scscpargs& operator=(const t_scscpargs&) = delete;

  // Reads objects from node to the end: true when no error was met. The trees
  // are kept only when every object was read.
  bool Read(SCSCP_stFileclient** stream, SCSCP_omnode_t* node);
  // Writes the value of every argument as OpenMath, in order.
  bool Write(t_cctx* cctx, SCSCP_stFileclient** stream) const;
  void SetArgs(lparaabs* args) { m_args = args; }
  lparaabs* GetArgs() const { return m_args; }
  // The list becomes the caller's.
  lparaabs* MoveArgs() {
    lparaabs* a = m_args;
    m_args = nullptr;
    return a;
  }
  const t_scscperror& GetError() const { return m_error; }
  bool HaveError() const { return m_error.HaveError(); }
  char* GetErrorMsg() const { return m_error.GetErrorMsg(); }

 private:
  lparaabs* m_args;
  t_scscperror m_error;
};
