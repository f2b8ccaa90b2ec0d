// Numerical data files: the read targets of a read list and the entry points
// of the text and binary readers and writers that the commands call.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/objects/objects.h"
#include "runtime/containers/containers.h"

class t_cctx;
class t_id_elt;

// One read target: the reference and its columns (-1: the next free column;
// the second is the imaginary part of a complex target). The list owns the
// references.
struct list_filenum_action {
  t_id_elt* ref;
  int32_t column;
  int32_t column2;
  list_filenum_action* next;
};
list_filenum_action* cree_list_filenum_action(t_id_elt* ref, int32_t column, int32_t column2);
void delete_list_filenum_action(list_filenum_action* l);

// The values to write as columns, in column order; the holders free what they own.
typedef t_vectorptr<t_detidcommon*> t_filenum_columns;

// Whether the range has a first line and a step of at least 1 (error 122
// otherwise): every reader and writer asks before touching its file.
bool filenum_rangeok(tabnum_borne r);
// Text columns read into the targets (append: the lines are added to what
// the targets hold); a target holding a string makes the read formatted.
bool filenum_read(t_cctx* cctx, const char* file, tabnum_borne r, list_filenum_action* actions, int append);
// The same on a stream the caller opened and keeps: it stands after the last
// line end consumed when the read succeeded.
bool filenum_readfile(t_cctx* cctx, FILE* f, const char* file, tabnum_borne r, list_filenum_action* actions,
                      int append);
// Binary records of the format read into existing arrays or vectors.
bool filenumbin_read(t_cctx* cctx, const char* file, const char* format, tabnum_borne r,
                     list_filenum_action* actions);
// Text columns of the range written to the file, or to f with an empty name;
// format null for the default layout.
bool filenum_write(const char* file, tabnum_borne r, t_filenum_columns* columns, const char* format);
bool filenum_writefile(FILE* f, const char* file, tabnum_borne r, t_filenum_columns* columns, const char* format);
bool filenumbin_write(t_cctx* cctx, const char* file, const char* format, tabnum_borne r,
                      t_filenum_columns* columns);
bool filenumbin_writefile(t_cctx* cctx, FILE* f, const char* file, tabnum_borne r, t_filenum_columns* columns,
                          const char* format);
// Numerical columns of an open file value: written when it is open for
// writing (else 490, 491 or 72), read when it is open for reading (else 490,
// 492 when open for writing, 72 when closed); the stream goes on from there.
bool filerw_filenum_write(t_idcommon* file, tabnum_borne r, t_filenum_columns* columns, const char* format);
bool filerw_filenum_read(t_cctx* cctx, t_idcommon* file, tabnum_borne r, list_filenum_action* actions, int append);
// The text readers of the real vector kinds in the vector table, registered
// by the vector kinds' start-up.
void filenum_read_register_machine();
void filenum_read_register_fpmp();
