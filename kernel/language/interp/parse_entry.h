// Entry points that parse and run script text: the console read-eval loop, script
// files and the include search path, and strings built by the kernel itself.
#pragma once
#include <cstdio>

class t_cctx;
class t_filename;
class t_idcommon;
struct sttreeparse;

// Exit statuses of the console program.
enum zlk_exit_status {
  ZLK_EXIT_SUCCESS = 0,
  ZLK_EXIT_FAILED = 1,     // a statement failed (script file, or input not from a terminal)
  ZLK_EXIT_NOSCRIPT = 2,   // the script file named on the command line was not found
  ZLK_EXIT_OUTPUTLOST = 3, // standard output or standard error could not be written
};

// Runs the read-eval loop on the console until end of input or "quit". When the
// input is not a terminal, an error drops only the rest of its line and the result
// is ZLK_EXIT_FAILED once a statement failed; else ZLK_EXIT_SUCCESS.
int yy_startparse();
// A program's run of the kernel: the script file when one is named
// (ZLK_EXIT_NOSCRIPT when it is not found, ZLK_EXIT_FAILED when a statement
// failed), else the read-eval loop on the console.
int zlk_run_program(t_cctx* cctx, const char* script);
// Reads and parses the whole file (and closes it); on success a script-file frame
// stays pushed over the parsed statements.
bool tree_loadfile(t_cctx* cctx, FILE* f, const char* name, sttreeparse& parse);
// Pops the frame that tree_loadfile pushed, deletes the tree and lets the text go.
void tree_unloadfile(t_cctx* cctx, sttreeparse& parse);
// Loads, runs and unloads a script file, then flushes the three output streams.
int yy_startparsefile(t_cctx* cctx, FILE* f, const char* name);
// Runs a script file found on the search path; a null name runs the last file
// included from the console again. remember: store the path as that file.
// -1 when no file was found (error 6 reported), else 0.
int zlk_include(t_cctx* cctx, const char* name, bool remember);
// The include statement: the file name as given, else (not absolute) its part after
// the directory alone and then in the installation's library directory; a null
// file runs the last file included from the console again.
int zlk_include(t_cctx* cctx, const t_filename* file);
// The last file included from the console (empty when none).
const char* zlk_include_getlast();

extern "C" {
// Parses and runs a string built by the kernel.
int zelk(const char* text);
// Joins the strings up to a null one and runs the result.
void Mzelk(const char* first, ...);
}
// Runs text with the objects bound to names: (name, 2, t_idcommon*) triples ended
// by a null name.
void Mzelkpar(const char* text, ...);
// As Mzelkpar, then a copy (owned by the caller) of the value of name, or null.
t_idcommon* Mzelkparandreturnid(const char* name, const char* text, ...);

// The "pause" statement.
void zlk_pause(t_cctx* cctx);
