// A script value standing in for the classes that do not exist yet: it carries
// any type flag, counts its deletions and records which statistics ran.
#pragma once
#include <cstring>
#include <string>
#include "runtime/objects/idcommon.h"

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

#include <vector>
#include "runtime/errors/zlk_error.h"
#include "runtime/system/zlk_state.h"

// The text of the last run-time error, as the message-error hook receives it.
inline std::string& last_error_text() {
  static std::string s;
  return s;
}

// Whether text is the catalogue format fmt with any text in place of each
// conversion ("%%" stands for itself).
inline bool matches_catalogue_format(const std::string& text, const std::string& fmt) {
  std::vector<std::string> pieces(1);  // the literal text between conversions
  for (size_t i = 0; i < fmt.size(); ++i) {
    const char c = fmt[i];
    if (c == '%' && i + 1 < fmt.size() && fmt[i + 1] == '%') {
      pieces.back() += '%';
      ++i;
    } else if (c == '%') {
      while (i + 1 < fmt.size() && strchr("-+ #0123456789.lhzjt", fmt[i + 1])) ++i;
      ++i;
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  if (pieces.size() == 1) return text == pieces[0];
  const std::string& first = pieces.front();
  const std::string& last = pieces.back();
  if (text.size() < first.size() + last.size() || text.compare(0, first.size(), first) != 0 ||
      text.compare(text.size() - last.size(), last.size(), last) != 0)
    return false;
  // The middle pieces in order, each at its leftmost place, between the two ends.
  size_t pos = first.size();
  const size_t end = text.size() - last.size();
  for (size_t k = 1; k + 1 < pieces.size(); ++k) {
    const size_t at = text.find(pieces[k], pos);
    if (at == std::string::npos || at + pieces[k].size() > end) return false;
    pos = at + pieces[k].size();
  }
  return true;
}

// The run-time errors reported while f runs: every text the message-error hook
// receives, in order, and whether f left the error flag set. The flag is
// cleared around it and the error stream is silenced.
struct t_reported {
  std::vector<std::string> texts;
  bool flagged = false;
};
inline std::vector<std::string>& reported_texts() {
  static std::vector<std::string> v;
  return v;
}
template <class F>
t_reported reported_while(F f) {
  reported_texts().clear();
  zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, [](const char*, int, int, int, int, int, const char* t) {
    reported_texts().push_back(t ? t : "");
  });
  FILE* sink = tmpfile();
  FILE* olderr = zlk_getstderr();
  zlk_setstderr(sink);
  zlk_seterrorflag(0);
  f();
  t_reported r;
  r.flagged = zlk_errorflag() != 0;
  zlk_seterrorflag(0);
  zlk_setstderr(olderr);
  fclose(sink);
  zlk_setfunchook_msgerror(ZLK_HOOK_GUARD, nullptr);
  r.texts = reported_texts();
  return r;
}

// Whether a reported text is run-time error n: catalogue message n with any
// arguments, or (an error of exact algebra in a mode without exact numbers)
// that message followed by the hint of message 1032.
inline bool is_error_text(const std::string& text, int n) {
  const std::string own = zlk_getmsgerror(n);
  if (matches_catalogue_format(text, own)) return true;
  std::string hinted = zlk_getmsgerror(1032);
  const size_t at = hinted.find("%s");
  if (at == std::string::npos || own.find('%') != std::string::npos) return false;
  hinted.replace(at, 2, own);
  return matches_catalogue_format(text, hinted);
}

// Whether running f reports run-time error n: the flag is set and the last text
// is error n's.
template <class F>
bool raises(int n, F f) {
  const t_reported r = reported_while(f);
  last_error_text() = r.texts.empty() ? "\x01none" : r.texts.back();
  return r.flagged && !r.texts.empty() && is_error_text(r.texts.back(), n);
}

// Whether running f reports no run-time error.
template <class F>
bool quiet(F f) {
  zlk_seterrorflag(0);
  f();
  bool r = zlk_errorflag() == 0;
  zlk_seterrorflag(0);
  return r;
}
