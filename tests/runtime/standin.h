// A script value standing in for the classes that do not exist yet: it carries
// any type flag, counts its deletions and records which statistics ran.
#pragma once
#include <string>
#include "runtime/idcommon.h"

struct t_standin : t_idcommon {
  int* deleted;
  const char* tname;
  std::string* log;
  t_standin(const char* name, short flag, int* d = nullptr, const char* t = "STANDIN", std::string* l = nullptr)
      : t_idcommon(name, flag), deleted(d), tname(t), log(l) {}
  t_idcommon* Vcopy() const override { return new t_standin(getName(), getFlag(), deleted, tname, log); }
  void Vdelete() override {
    if (deleted) ++*deleted;
    delete this;
  }
  const char* Vgettypename() const override { return tname; }
  void Vstat(t_cctx*, FILE*) const override {
    if (log) *log += "stat;";
  }
  void Vstatopt(t_cctx*, FILE*, t_estatoption o) const override {
    if (log) *log += "statopt" + std::to_string((int)o) + ";";
  }
};

#include "runtime/zlk_error.h"

// Whether running f reports a run-time error (the flag is cleared around it).
template <class F>
bool raises(F f) {
  zlk_seterrorflag(0);
  f();
  bool r = zlk_errorflag() != 0;
  zlk_seterrorflag(0);
  return r;
}
