// Exports of series to TeX, MathML content, Fortran and C files, and the entry
// points of the script's export commands.
#pragma once
#include <cstdint>
#include <cstdio>

class t_cctx;
class t_serie;
class t_idcommon;

// One export: the series' name (null when it has none), the stream, and the
// continuation lines of the current Fortran statement.
struct user_dataexport {
  const char* name;
  FILE* file;
  int32_t nbcontinuation;
};

// Writes the series as TeX (0), MathML content (1), Fortran (2) or C (3). The
// stream must be open for reading too: long Fortran terms are read back to be
// cut into lines. 0 when the semi-distributed split could not be made.
int export_ser(t_cctx* cctx, const t_serie* serie, FILE* file, int format);
// The text that ends every MathML line (initially "\n"); it must outlive its use.
void export_mlseteol(const char* eol);
const char* export_mlgeteol();

// The export commands: the value's export operation into the stream, 0 or 1.
int export_texfile_id(t_cctx* cctx, const t_idcommon* id, FILE* file);
int export_mlfile_id(t_cctx* cctx, const t_idcommon* id, FILE* file);
int export_fortranfile_id(t_cctx* cctx, const t_idcommon* id, FILE* file);
int export_cfile_id(t_cctx* cctx, const t_idcommon* id, FILE* file);
