// Formatted messages of the "msg" family: a user format whose conversions are
// filled by the procedure arguments that follow it.
#pragma once
#include <cstdio>
#include "runtime/containers/containers.h"

class t_macroarg;
class t_chaine;
class t_idcommon;

// On the kernel's output stream, bracketed for the console renderer.
void msgfmt_stdout(const char* format, const t_vectorptr<t_macroarg*>& args, const char* command);
void msgfmt(FILE* f, const char* format, const t_vectorptr<t_macroarg*>& args, const char* command);
// Appended to the string.
void msgfmt(t_chaine* s, const char* format, const t_vectorptr<t_macroarg*>& args, const char* command);
// Into a file value open for writing (errors 490, 491, 72 otherwise), with the
// command name "file_writemsg".
void filerw_msgfmt(t_idcommon* file, const char* format, const t_vectorptr<t_macroarg*>& args);
