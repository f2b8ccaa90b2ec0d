// The C declaration language of outside functions and structures: its scanner
// and parser, run on one text at a time, and what each complete declaration
// does. The dialect of extension libraries (internal) also knows the kernel's
// built-in types and the ellipsis of variadic functions.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "extern/extern_argtype.h"
#include "runtime/objects/objects.h"

class t_extern_type;
class t_externfunc;
class t_externlib;

// One registration: the library the functions come from (null: none may be
// declared), the function tree to fill, the last function declared, and the
// newlines the scanner saw.
struct s_funcdescrpt {
  t_externlib* lib = nullptr;
  t_externfunc* result = nullptr;
  t_genarbre<t_externfunc_polymorphic_base*>** functree = nullptr;
  int32_t lines = 0;
};

// A declarator as the grammar builds it.
struct t_directdeclare {
  enum t_kind { TYPE, FUNCTION, NAME, ERROR } kind = ERROR;
  t_externfunc_argtype rec;  // TYPE: the record; FUNCTION: the return record
  std::string name;          // NAME, FUNCTION
  externfunc_list_argtype params;
};

// The state of one parse: the text and the scanner's place in it, and the
// structure types made on the way, which the parse owns until a declaration
// registers them.
struct t_langc_parse {
  s_funcdescrpt* d = nullptr;
  const char* text = nullptr;
  size_t pos = 0;
  bool internal = false;
  std::vector<std::unique_ptr<t_extern_type>> made;
  bool declared = false;  // a declaration registered something made here

  t_extern_type* keep(t_extern_type* t);
  // Takes a type made here out of the parse's hands (registration), or null
  // when it is not one of them.
  t_extern_type* release(t_extern_type* t);
};

// The code of a fixed-width integer type's name (int8_t ... uint64_t),
// EXTERN_UNKNOWN for any other word.
int32_t zlk_langc_sizedcode(const char* word);
// Parses the text; 0 when the whole text parsed. Declarations completed before
// a syntax error keep their effect.
int zlk_langc_parse(s_funcdescrpt* d, const char* text, bool internal);
// What a complete declaration does (the grammar's last action).
void zlk_externfunc_declaration(t_langc_parse* p, t_directdeclare* decl);
// Declarations of types from a script: a function among them is error 511
// (no library), a text that does not parse error 609.
void zlk_externfunc_scan_typec(const char* text);
