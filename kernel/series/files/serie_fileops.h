// What the file entries of series and constants need of the series-file layer
// (the printing layer): the writers of whole series and constant files and the
// readers and writers of coefficient records. The printing layer registers
// them at start-up.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>
#include "runtime/records/records.h"

class t_cctx;
class t_constante;
class t_serie;
class t_variable;
class t_zlk_filebuf;

// The reader of a coefficient tree: the variables of the file's descriptor.
struct t_loadcoef_vars {
  t_variable** table;
  int32_t count;
};

// What the buffered reader of a whole series does on its way, so that no walk
// of the tree follows the read: every value takes the mode as it comes, and
// the reader notes what the descriptor and the order check would find.
struct t_loadcoef_walk {
  t_cctx* ctx;       // the session whose order the check follows
  t_eModeNum mode;   // the mode the values take
  bool ordered;      // every polynomial sparse, in a variable after the one above it, numbers at the bottom
  long long terms;   // the numbers at the bottom
  std::vector<char> used;  // by the file's variable index: a polynomial of the series is in it
};

struct t_serie_fileops {
  // Whole files: binary (".zlk") and formatted (".zlF").
  bool (*saveser)(t_cctx* ctx, t_serie* s, const char* path, const char* name, const char* comment);
  bool (*saveserF)(t_cctx* ctx, t_serie* s, const char* path, const char* name, const char* comment);
  bool (*saveconst)(t_cctx* ctx, const t_constante* c, const char* path, const char* name, const char* comment);
  bool (*saveconstF)(t_cctx* ctx, const t_constante* c, const char* path, const char* name, const char* comment);
  // Binary coefficient records: the stored cell, then its payload (files of
  // version ":004" have their own reader).
  bool (*loadcell)(coef& c, FILE* f, const t_loadcoef_vars& vars);
  bool (*loadcoef)(coef& c, FILE* f, const t_loadcoef_vars& vars);
  bool (*loadcoef004)(coef& c, FILE* f, const t_loadcoef_vars& vars);
  // The stored cell and its payload, of any version, from a buffered reader.
  bool (*loadcoefbuf)(coef& c, t_zlk_filebuf& b, const t_loadcoef_vars& vars, t_loadcoef_walk& walk);
  // Formatted term lines: written from column first on, read up to the end.
  bool (*saveFcoef)(const coef& c, FILE* f, int first, int n, int* exps);
  coef (*loadFcoef)(t_cctx* ctx, FILE* f, int& success, int n, t_variable** table, int* exps);
};
void serie_setfileops(const t_serie_fileops& ops);
// The registered operations (internal error when none were registered).
const t_serie_fileops& serie_fileops();
