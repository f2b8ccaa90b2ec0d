// Binary (".zlk") and formatted (".zlF") series files: the header, the string
// record, the coefficient records and the identifier-level entry points.
// Everything read is checked against the file: a corrupt or hostile file is
// refused with a numbered run-time error, never trusted for a size.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include "runtime/records/records.h"
#include "runtime/files/files.h"
#include "series/files/files.h"

class t_cctx;
class t_idcommon;
class t_serie;
class t_constante;
class t_variable;
class t_id_elt;
struct Hcoef;

// ---- writing ----
// ---- binary ----
// u64 length + 1, the bytes and a zero byte.
bool strsave(const char* text, FILE* f);
// A new malloc'ed text, null before anything is read; false at the end of the
// file, on a length the file cannot hold, or without the final zero byte.
bool strload(char*& text, FILE* f);
// The stream of a new file (zlk_newfile_open): close it with zlk_newfile_commit.
FILE* saveopen(const char* path, signed char type, const char* name, const char* comment,
               const char* version = ":006");
// On success the stream stands at the body; comment is malloc'ed, version is
// one of ":004" to ":007". A buffer given is the stream's: it must
// outlive the stream.
FILE* loadopen(t_cctx* ctx, const char* path, signed char& type, char*& comment, const char*& version,
               bool usepath, char* buffer = nullptr, size_t size = 0);
t_idcommon* loadidc(t_cctx* ctx, const char* path, bool usepath);
// The same, the file's comment handed over (malloc'ed; null when nothing was
// read).
t_idcommon* loadidc_comment(t_cctx* ctx, const char* path, bool usepath, char** comment);
bool saveser(t_cctx* ctx, t_serie* s, const char* path, const char* name, const char* comment);
bool saveconst(t_cctx* ctx, const t_constante* c, const char* path, const char* name, const char* comment);
// The script's save and load commands. The value of ref saves itself under its
// printed name, to filename or, without one, to _path followed by that name.
void saveidentificateur(t_cctx* ctx, t_id_elt* ref, const char* filename, const char* comment);
// Reads _path followed by the printed name of ref into ref; on failure ref
// keeps its value and the result is 0.
int loadidentificateur(t_cctx* ctx, t_id_elt* ref);
// The path a save command writes to (filename, else _path and the printed name
// of ref); false after error 248 when it is too long for ext.
bool serfile_refpath(t_cctx* ctx, t_id_elt* ref, const char* filename, const char* ext, std::string& path);

// The image of the cell c: variable reference numbered, pointer words cleared.
bool savecell(const coef& c, FILE* f);
// The payload of c (its cell already written); false when a write fails or a
// kind in the tree has no binary record.
bool savecoef(const coef& c, FILE* f);
// Reads the payload of the cell c (read and converted by the caller); on
// failure c is left as zero with nothing allocated.
bool loadcoef(coef& c, FILE* f, const t_loadcoef_vars& vars);
bool loadcoef004(coef& c, FILE* f, const t_loadcoef_vars& vars);
// The stored cell and its payload from the buffered reader of a series file;
// on failure c is left as zero with nothing allocated.
bool loadcoefbuf(coef& c, t_zlk_filebuf& b, const t_loadcoef_vars& vars, t_loadcoef_walk& walk);
// Reads one stored cell and converts its variable reference; false when the
// kind cannot be read here or the reference is not one of the file's variables.
bool loadcell(coef& c, FILE* f, const t_loadcoef_vars& vars);
// The element array of a block of numbers as raw memory, the block entries of
// every number kind; true when it was written or read.
int saveHcoef_num(FILE* f, Hcoef const* h);
int loadHcoef_num(FILE* f, Hcoef* h);

// The payload of a block series (kind 5 or 6), written and read by the block layer,
// which registers it at start-up: until then a block series has no record.
struct t_serfile_blocks {
  bool (*save)(const coef& c, FILE* f);
  // false leaves c as zero with nothing allocated
  bool (*load)(coef& c, FILE* f, const t_loadcoef_vars& vars);
};
void serfile_setblocks(const t_serfile_blocks& b);
// The payload of a Fourier block (kind 16), from the block layer as well.
void serfile_setfourier(const t_serfile_blocks& b);

// ---- formatted ----
FILE* saveopenF(const char* path, const char* type, const char* name, const char* comment,
                const char* version = ":003");
// On success the stream stands after the comment line and row is the row of the
// identifier type table named by the header.
FILE* loadopenF(t_cctx* ctx, const char* path, int& row, const char*& version, bool usepath);
t_idcommon* loadidcF(t_cctx* ctx, const char* path, bool usepath);
bool saveserF(t_cctx* ctx, t_serie* s, const char* path, const char* name, const char* comment);
bool saveconstF(t_cctx* ctx, const t_constante* c, const char* path, const char* name, const char* comment);
// What follows the header: a series' variables and term lines, a constant's
// line; false when a write fails (the caller commits the file).
bool saveserF_body(t_cctx* ctx, t_serie* s, FILE* f);
bool saveconstF_body(const t_constante* c, FILE* f);
void saveidentificateurF(t_cctx* ctx, t_id_elt* ref, const char* filename, const char* comment);
int loadidentificateurF(t_cctx* ctx, t_id_elt* ref);
// Term lines of c; columns below first are already set in exps. False when a
// write fails or a kind in the tree has no formatted record.
bool saveFcoef(const coef& c, FILE* f, int first, int n, int* exps);
// The sum of the term lines up to the end of the stream; success goes to 0
// after a failed read (errors 200 or 428 reported).
coef loadFcoef(t_cctx* ctx, FILE* f, int& success, int n, t_variable** table, int* exps);
