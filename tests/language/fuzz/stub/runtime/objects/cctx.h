// No computation context in the fuzz build.
#pragma once
class t_cctx {
 public:
  static t_cctx* getLocalCctx() { return nullptr; }
  void addSessionObject(const char*) {}
};
