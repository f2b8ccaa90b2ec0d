// Services of other subsystems that the scanner and the grammar call: console line
// input and prompts, read options, and the registry of declared type names.
#pragma once
#include <cstdio>
#include "runtime/varzelk.h"

class t_cctx;

// The next console line (at most 509 characters), or null at the end of input.
const char* zlk_readchar(FILE* stream);
// The characters already waiting on the stream, or null when fewer than two came.
char* zlk_flushreadchar(FILE* stream);
void setprompt_bloc(int depth);
void setprompt_comment(int depth);
// Whether the name is a declared type name.
bool zlk_declaretype_find(t_cctx* cctx, const char* name);
// Registers a declared type name; returns 1.
int zlk_register_declaretype(int flag, const char* name, bool plain, bool array, bool sized,
                             bool arraysized, bool userdefined);
