// What a syntax error says beyond "syntax error": the mistake that the text of
// the statement before the error shows, and the call forms of the word the
// error is in.
#pragma once
#include <string>
#include "runtime/errors/errors.h"

struct treesharedcode;

// The call forms of a word of the language, each line indented, with the
// descriptions of its arguments when args is set; empty when the word has no
// help. The command bindings give it from the help of the words.
typedef std::string (*t_syntax_callforms)(const char* word, bool args);
void tree_syntax_setcallforms(t_syntax_callforms calls);

// The message of a syntax error at loc (the token the grammar could not take),
// or empty when the text shows no mistake known here.
std::string tree_syntax_hint(const treesharedcode* code, const t_tree_loc& loc);

// The zelk form of a word of other systems (factor, subs, diff, solve, taylor,
// coeff, degree ...) as a text for a message, or null for any other name: a row
// of language/frontend/other_systems.inc.
const char* tree_other_system_word(const char* name);
// The text of the form row key of that table, given its names a and b.
std::string tree_other_system_form(const char* key, const char* a, const char* b);
