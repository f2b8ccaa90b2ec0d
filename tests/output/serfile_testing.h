// Series files for the tests that run in a started child kernel: the bytes of
// hand-made binary records, whole files written and read back, and random
// series through both files in every mode.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include "series/recpoly/recpoly.h"
#include "startup/child_kernel.h"

inline std::string serfile_i32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
inline std::string serfile_u64(uint64_t v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
// A binary file's text: its length with the final zero, then the bytes.
inline std::string serfile_name(const char* s) { return serfile_u64(strlen(s) + 1) + std::string(s, strlen(s) + 1); }
inline void serfile_spill(const std::string& p, const std::string& bytes) {
  FILE* f = fopen(p.c_str(), "wb");
  fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}
inline std::string serfile_slurp(const std::string& p) {
  std::string b;
  if (FILE* f = fopen(p.c_str(), "r")) {
    for (int c; (c = fgetc(f)) != EOF;) b += (char)c;
    fclose(f);
  }
  return b;
}

// Whether the recursive tree of c holds a value of the kind anywhere.
inline bool serfile_holds_kind(const coef& c, int kind) {
  if (c.flag == kind) return true;
  if (c.flag == BH_POLY)
    for (const terme* t = coef2poly(c).getrootterm(); t; t = t->next)
      if (serfile_holds_kind(t->c, kind)) return true;
  if (c.flag == BH_POLP) {
    const polplein& p = coef2polp(c);
    for (int d = p.getdegreemin(); d <= p.getdegreemax(); ++d)
      if (serfile_holds_kind(*p.getcoef(d), kind)) return true;
  }
  return false;
}

// In each of the modes NUMDBL, NUMRATMP and the dense POLP, `rounds` series s
// (the text expr(g) gives) saved to both files and read back equal to
// themselves; after each binary read, binary() must hold. Codes from 11 on
// name the mode, 30 to 33 the step.
template <class Expr, class Binary>
void serfile_round_trips(std::mt19937& g, int rounds, Expr expr, Binary binary) {
  const char* modes[] = {"_modenum = NUMDBL$ _mode = POLY$", "_modenum = NUMRATMP$ _mode = POLY$",
                         "_modenum = NUMDBL$ _mode = POLP$"};
  int code = 11;
  for (const char* mode : modes) {
    child_run(mode, code++);
    for (int round = 0; round < rounds; ++round) {
      child_run(("s = " + expr(g) + "$ t = s$").c_str(), 30);
      for (const char* form : {"", "F"}) {
        const std::string save = std::string("saveidentificateur") + form + "(s)$ s = 1$ loadidentificateur" + form +
                                 "(s)$";
        child_run(save.c_str(), 31);
        child_check(child_printed("s - t;") == "0", 32);
        if (!*form) child_check(binary(), 33);
      }
    }
  }
}
