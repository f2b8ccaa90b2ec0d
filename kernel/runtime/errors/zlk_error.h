// Numbered run-time errors, warnings, fatal and internal errors.
#pragma once
#include <atomic>
#include <cstdint>

class t_cctx;
#include "runtime/errors/tree_loc.h"
#include <cstdio>
struct treesharedcode;
struct list_elt_tab;
struct elt_runpile;

// Process-wide error flag: 0 no error, 1 an error was reported since it was last
// cleared. Every worker of a parallel loop reads and writes it, so it is atomic
// (same size as the plain int it replaces); loads and stores are relaxed.
extern std::atomic<int> Erreur_Execution;
static_assert(sizeof(std::atomic<int>) == sizeof(int32_t));

inline int zlk_errorflag() { return Erreur_Execution.load(std::memory_order_relaxed); }
inline void zlk_seterrorflag(int v) { Erreur_Execution.store(v, std::memory_order_relaxed); }

// Hook setters store a callback only together with this value, known to the kernel
// and to its trusted callers (front end, SCSCP server).
constexpr int ZLK_HOOK_GUARD = 0x7A6C6B21;

// Argument types of the fatal errors raised across the kernel:
//   375 (long long, -1 or the size asked), 436 (size_t requested bytes, const char* check
//   name: "SYSCHECKMALLOC" or "SYSCHECKMALLOCSIZE"), 431 (const char*, empty),
//   10042 and 10043 (const char* path; printed without the catalogues).

extern "C" {
typedef void (*t_hook_fatalerror)(const char*, int, int, int, int, int);
typedef void (*t_hook_iceerror)(const char*, int, int, int, int, int, int, const char*);
typedef void (*t_hook_msgerror)(const char*, int, int, int, int, int, const char*);
}

// What error reports need of the interpreter's frames (its records of the
// running procedures, loops and files). The interpreter registers it at
// start-up; without it a report has no frame, so no call stack.
struct t_zlk_errorframes {
  elt_runpile* (*innermost)(t_cctx* cctx);  // the context's innermost frame, or null
  bool (*intry)(const elt_runpile* pile);   // the frame or an enclosing one runs a "try"
  const treesharedcode* (*code)(const elt_runpile* pile);  // its source text, may be null
  const t_tree_loc* (*loc)(const elt_runpile* pile);       // the node it evaluates
  // The call stack from the frame outward; loc, when the excerpt was shown,
  // gives the line of the innermost file frame.
  void (*writestack)(const elt_runpile* pile, FILE* f, const t_tree_loc* loc);
  // New text (free()): the path of the script file being read, or null.
  char* (*filename)(const t_tree_loc* loc);
};
void zlk_error_setframes(const t_zlk_errorframes* frames);
// printf on f with a format taken from a catalogue rather than a literal.
void zlk_fformat(FILE* f, const char* fmt, ...);

void zlk_runerror_init();
void zlk_setfunchook_fatalerror(int guard, t_hook_fatalerror hook);
void zlk_setfunchook_iceerror(int guard, t_hook_iceerror hook);
void zlk_setfunchook_msgerror(int guard, t_hook_msgerror hook);

const char* zlk_getmsginfoid(int catalogue, int n);
const char* zlk_getmsginfo(int n);
const char* zlk_getmsgerror(int n);
// The kind a type name (typeof's) stands for, in the words of a message: "series"
// for SERIE, "array" for TAB...; a name it does not know is its own word.
const char* zlk_kindword(const char* typname);
// The word a script writes for the operation a kernel cell is labelled by
// ("power_real" is ^), or "this operation" for a cell no word names.
const char* zlk_operationword(const char* label);

void zlk_runerror(int n, ...);
void zlk_runerror(t_cctx* cctx, int n, ...);
void zlk_runerror(const char* text);
void zlk_runerror(t_cctx* cctx, const char* text);
void zlk_runerrorid(int catalogue, int n, ...);
void zlk_runlocerror(t_cctx* cctx, t_tree_loc loc, int n, ...);
void zlk_runerror_elt_tab(const char* arrayname, const list_elt_tab* indices, int n, ...);
void zlk_parserror(t_cctx* cctx, const treesharedcode* code, const t_tree_loc* loc, const char* text);
void zlk_runwarning(t_cctx* cctx, int n, ...);
void zlk_runwarning(int n, ...);
void zlk_runinfoid(int catalogue, int n, ...);
[[noreturn]] void zlk_fatalerror(int n, ...);
[[noreturn]] void zlk_iceerror(int n, const char* function, ...);
