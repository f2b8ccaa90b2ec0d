// Entry points of the script front end: the read-eval loop, script files and the
// include command.
#pragma once
#include <cstdio>

class t_cctx;

// Runs the read-eval loop on the console until end of input or "quit".
int yy_startparse();
// Reads the whole open file (and closes it), runs its statements, then flushes the
// kernel's output, error and warning streams.
int yy_startparsefile(t_cctx* cctx, FILE* f, const char* filename);
// Runs a script file.
int zlk_include(const char* filename);
