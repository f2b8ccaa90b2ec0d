// Keyword table of the script language, shared with the front end for syntax
// colouring and completion (which find its end at "xyz_to_ell"). The words and
// their token codes are written once, in the grammar's token declarations.
#pragma once
#include <cstdint>

struct t_mot_cle {
  const char* mot;
  int64_t code;  // grammar token code
};

extern const int ZLK_NB_MOTS_CLES;
extern const t_mot_cle tab_mots_cles[];

// Token code of an identifier: a keyword's code, else that of a declared type
// name (NOMTYPE), else that of a symbol (SYMBOLE).
int rec_id(const char* text);
// The scanner asks the interpreter, above it, whether a name is a declared type
// name through this lookup, which the interpreter registers when the kernel
// library loads. Without one no name is a type name.
void zlk_keyword_settypelookup(bool (*istype)(const char* name));
// Whether the name is a word of the language: a script reads it as the word,
// never as a name it defines.
bool zlk_isword(const char* text);
// Row of the first keyword with that token code, or -1.
int zlk_findkeyword(int code);
extern "C" const t_mot_cle* zlk_get_keywords();
