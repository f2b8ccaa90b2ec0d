// The computation context: every interpreter setting, held per thread as the
// current context.
#pragma once

class t_cctx {
 public:
  // The calling thread's current context, or null: a thread-local load.
  static t_cctx* getLocalCctx() { return s_privatecctx; }
  static void setLocalCctx(t_cctx* c) { s_privatecctx = c; }

  bool getInfoDisplay() const { return m_info; }
  void setInfoDisplay(bool b) { m_info = b; }

 private:
  static inline thread_local t_cctx* s_privatecctx = nullptr;
  bool m_info = true;
};
