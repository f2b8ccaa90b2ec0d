/* The C declaration language of outside functions and structures: a subset of
   the declarations of C. Actions run as rules are reduced, so the
   declarations completed before a syntax error keep their effect; there is no
   error recovery. */
%define api.pure full
%define api.prefix {langc}
%parse-param {t_langc_parse* P}
%lex-param {t_langc_parse* P}

%code requires {
#include "extern/langc.h"
}

%code {
#include <cstdlib>
#include <cstring>
#include "extern/extern_type.h"
#include "runtime/errors/errors.h"

int langclex(LANGCSTYPE* value, t_langc_parse* P);
static void langcerror(t_langc_parse*, const char*) {}

namespace {

t_externfunc_argtype* rec(int32_t code) { return new t_externfunc_argtype(zlk_externfunc_argtype_new(code)); }
t_externfunc_argtype* merged(t_externfunc_argtype* a, t_externfunc_argtype* b) {
  auto* r = new t_externfunc_argtype(zlk_externfunc_argtype_merge(*a, *b));
  delete a;
  delete b;
  return r;
}
std::string take(char* text) {
  std::string s = text ? text : "";
  free(text);
  return s;
}
// A name or a type declarator as a type declarator; others stay as they are.
t_directdeclare* astype(t_directdeclare* d) {
  if (d->kind == t_directdeclare::NAME) {
    d->kind = t_directdeclare::TYPE;
    d->rec = zlk_externfunc_argtype_new(EXTERN_UNKNOWN);
    d->rec.name = std::move(d->name);
  } else if (d->kind == t_directdeclare::TYPE) {
    t_externfunc_argtype fresh = zlk_externfunc_argtype_new(EXTERN_UNKNOWN);
    d->rec = zlk_externfunc_argtype_merge(d->rec, fresh);
  }
  return d;
}
// A structure named by "struct": the one defined in place, or the registered
// structure of that name; error 514 when there is neither.
t_extern_type* resolved(t_extern_type* t) {
  if (t->getStruct_type() && t->getStruct_type()->is_defined()) return t;
  t_extern_type* r = zlk_extern_type_find(t->getName());
  if (r && r->getType_indic() == eEXTERN_TYPE_STRUCT) return r;
  zlk_runerror(514, t->isnamed() ? t->getName() : "{ }", "");
  return nullptr;
}
t_extern_type* newstruct(t_langc_parse* P, const char* name, externfunc_list_argtype* fields) {
  t_extern_type* t = P->keep(new t_extern_type(name, std::move(*fields)));
  delete fields;
  return t->getStruct_type()->isvalid() ? t : nullptr;
}

}  // namespace
}

%union {
  char* text;
  t_externfunc_argtype* rec;
  externfunc_list_argtype* list;
  t_directdeclare* decl;
  t_extern_type* stype;
}

%token <text> IDENTIFIER TYPE_NAME CONSTANT BUILTIN SIZED
%token STRING_LITERAL SIZE_T ELLIPSIS OPERATOR
%token AUTO BREAK CASE CHAR CONST CONTINUE DEFAULT DO DOUBLE ELSE ENUM EXTERN FLOAT FOR GOTO IF INT LONG
%token REGISTER RETURN SHORT SIGNED SIZEOF STATIC STRUCT SWITCH TYPEDEF UNION UNSIGNED VOID VOLATILE WHILE
%token COMPLEX FLOAT128

%type <rec> declaration_specifiers type_specifier specifier_qualifier_list pointer abstract_declarator
%type <rec> direct_abstract_declarator parameter_declaration
%type <list> struct_declaration_list struct_declaration struct_declarator_list parameter_list
%type <decl> declaration declarator direct_declarator
%type <stype> struct_or_union_specifier

%destructor { free($$); } <text>
%destructor { delete $$; } <rec> <list> <decl>

%%

translation_unit: external_declaration | translation_unit external_declaration ;

external_declaration: declaration { zlk_externfunc_declaration(P, $1); delete $1; } ;

declaration:
    declaration_specifiers ';' {
      $$ = new t_directdeclare;
      $$->kind = t_directdeclare::TYPE;
      $$->rec = std::move(*$1);
      delete $1;
    }
  | declaration_specifiers declarator ';' {
      $$ = $2;
      if ($$->kind != t_directdeclare::FUNCTION) {
        zlk_runerror(512);
        $$->kind = t_directdeclare::ERROR;
      } else {
        $$->rec = zlk_externfunc_argtype_merge(*$1, $$->rec);
      }
      delete $1;
    }
  ;

declaration_specifiers:
    type_specifier { $$ = $1; }
  | type_specifier declaration_specifiers { $$ = merged($1, $2); }
  | type_qualifier declaration_specifiers { $$ = $2; }
  ;

type_specifier:
    VOID { $$ = rec(EXTERN_VOID); }
  | CHAR { $$ = rec(EXTERN_CHAR); }
  | SHORT { $$ = rec(EXTERN_SHORT); }
  | INT { $$ = rec(EXTERN_INT); }
  | LONG { $$ = rec(EXTERN_LONG); }
  | FLOAT { $$ = rec(EXTERN_FLOAT); }
  | DOUBLE { $$ = rec(EXTERN_DOUBLE); }
  | FLOAT128 { $$ = rec(EXTERN_FLOAT128); }
  | COMPLEX { $$ = rec(EXTERN_COMPLEX); }
  | UNSIGNED { $$ = rec(EXTERN_UINT); }
  | SIZE_T { $$ = rec(EXTERN_SIZE_T); }
  | SIGNED { $$ = rec(EXTERN_INT); }
  | SIZED {
      $$ = rec(zlk_langc_sizedcode($1));
      free($1);
    }
  | struct_or_union_specifier {
      t_extern_type* t = resolved($1);
      if (!t) YYABORT;
      $$ = rec(EXTERN_STRUCT);
      $$->type = t;
    }
  | TYPE_NAME {
      t_extern_type* t = zlk_extern_type_find($1);
      free($1);
      if (!t) YYABORT;
      $$ = rec(t->getType_indic() == eEXTERN_TYPE_STRUCT ? EXTERN_STRUCT : EXTERN_OPAQUE);
      $$->type = t;
    }
  | BUILTIN {
      $$ = rec(strcmp($1, "t_id_elt") == 0 ? EXTERN_BUILTIN_IDS : EXTERN_BUILTIN);
      $$->type = zlk_extern_type_find_builtin($1);
      free($1);
    }
  ;

struct_or_union_specifier:
    struct_or_union IDENTIFIER '{' struct_declaration_list '}' {
      $$ = newstruct(P, $2, $4);
      free($2);
      if (!$$) YYABORT;
    }
  | struct_or_union TYPE_NAME '{' struct_declaration_list '}' {
      $$ = newstruct(P, $2, $4);
      free($2);
      if (!$$) YYABORT;
    }
  | struct_or_union '{' struct_declaration_list '}' {
      $$ = newstruct(P, nullptr, $3);
      if (!$$) YYABORT;
    }
  | TYPEDEF struct_or_union '{' struct_declaration_list '}' IDENTIFIER {
      $$ = newstruct(P, $6, $4);
      free($6);
      if (!$$) YYABORT;
    }
  | TYPEDEF struct_or_union '{' struct_declaration_list '}' TYPE_NAME {
      $$ = newstruct(P, $6, $4);
      free($6);
      if (!$$) YYABORT;
    }
  | struct_or_union TYPE_NAME {
      $$ = P->keep(new t_extern_type($2, externfunc_list_argtype()));
      free($2);
    }
  | TYPEDEF struct_or_union TYPE_NAME IDENTIFIER {
      t_extern_type* t = zlk_extern_type_createtypedef($4, $3);
      free($3);
      free($4);
      if (!t) YYABORT;
      $$ = P->keep(t);
    }
  ;

struct_or_union: STRUCT | UNION ;

struct_declaration_list:
    struct_declaration { $$ = $1; }
  | struct_declaration_list struct_declaration {
      $$ = $1;
      for (t_externfunc_argtype& f : *$2) $$->push_back(std::move(f));
      delete $2;
    }
  ;

struct_declaration:
    specifier_qualifier_list struct_declarator_list ';' {
      $$ = $2;
      for (t_externfunc_argtype& f : *$$) {
        t_externfunc_argtype spec = *$1;
        f = zlk_externfunc_argtype_merge(f, spec);
      }
      delete $1;
    }
  ;

specifier_qualifier_list:
    type_specifier specifier_qualifier_list { $$ = merged($1, $2); }
  | type_specifier { $$ = $1; }
  | type_qualifier specifier_qualifier_list { $$ = $2; }
  | type_qualifier { $$ = rec(EXTERN_UNKNOWN); }
  ;

struct_declarator_list:
    declarator {
      astype($1);
      if ($1->kind != t_directdeclare::TYPE) {
        delete $1;
        YYABORT;
      }
      $$ = new externfunc_list_argtype;
      $$->push_back(std::move($1->rec));
      delete $1;
    }
  | struct_declarator_list ',' declarator {
      astype($3);
      if ($3->kind != t_directdeclare::TYPE) {
        delete $1;
        delete $3;
        YYABORT;
      }
      $$ = $1;
      $$->push_back(std::move($3->rec));
      delete $3;
    }
  ;

type_qualifier: CONST | VOLATILE ;

declarator:
    pointer direct_declarator {
      $$ = $2;
      if ($$->kind == t_directdeclare::FUNCTION) {
        $$->rec = zlk_externfunc_argtype_merge($$->rec, *$1);
      } else {
        astype($$);
        if ($$->kind == t_directdeclare::TYPE) $$->rec = zlk_externfunc_argtype_merge($$->rec, *$1);
      }
      delete $1;
    }
  | direct_declarator {
      $$ = $1;
      if ($$->kind != t_directdeclare::FUNCTION) astype($$);
    }
  ;

direct_declarator:
    IDENTIFIER {
      $$ = new t_directdeclare;
      $$->kind = t_directdeclare::NAME;
      $$->name = take($1);
    }
  | direct_declarator '(' parameter_list ')' {
      $$ = $1;
      if ($$->kind == t_directdeclare::NAME) {
        $$->kind = t_directdeclare::FUNCTION;
        $$->params = std::move(*$3);
        $$->rec = zlk_externfunc_argtype_new(EXTERN_UNKNOWN);
      } else {
        $$->kind = t_directdeclare::ERROR;
      }
      delete $3;
    }
  | direct_declarator '(' ')' {
      $$ = $1;
      if ($$->kind == t_directdeclare::NAME) {
        $$->kind = t_directdeclare::FUNCTION;
        $$->rec = zlk_externfunc_argtype_new(EXTERN_UNKNOWN);
      } else {
        $$->kind = t_directdeclare::ERROR;
      }
    }
  | direct_declarator '[' CONSTANT ']' {
      $$ = $1;
      if ($$->kind == t_directdeclare::NAME || $$->kind == t_directdeclare::TYPE) {
        astype($$);
        if (!zlk_externfunc_argtype_mergearray($$->rec, $3)) {
          free($3);
          delete $$;
          YYABORT;
        }
      } else {
        $$->kind = t_directdeclare::ERROR;
      }
      free($3);
    }
  | direct_declarator '[' ']' {
      $$ = $1;
      if ($$->kind == t_directdeclare::NAME || $$->kind == t_directdeclare::TYPE) {
        astype($$);
        zlk_externfunc_argtype_mergearray($$->rec, nullptr);
      } else {
        $$->kind = t_directdeclare::ERROR;
      }
    }
  ;

pointer:
    '*' { $$ = rec(EXTERN_KIND_REF); }
  | '*' type_qualifier_list { $$ = rec(EXTERN_KIND_REF); }
  | '*' pointer { $$ = merged(rec(EXTERN_KIND_REF), $2); }
  | '*' type_qualifier_list pointer { $$ = merged(rec(EXTERN_KIND_REF), $3); }
  ;

type_qualifier_list: type_qualifier | type_qualifier_list type_qualifier ;

parameter_list:
    parameter_declaration {
      $$ = new externfunc_list_argtype;
      $$->push_back(std::move(*$1));
      delete $1;
    }
  | parameter_list ',' parameter_declaration {
      $$ = $1;
      $$->push_back(std::move(*$3));
      delete $3;
    }
  | parameter_list ',' ELLIPSIS {
      $$ = $1;
      $$->push_back(zlk_externfunc_argtype_new(EXTERN_ELLIPSIS));
    }
  ;

parameter_declaration:
    declaration_specifiers declarator {
      if ($2->kind == t_directdeclare::TYPE) {
        $$ = new t_externfunc_argtype(zlk_externfunc_argtype_merge($2->rec, *$1));
      } else {
        $$ = rec(EXTERN_UNKNOWN);
      }
      delete $1;
      delete $2;
    }
  | declaration_specifiers abstract_declarator { $$ = merged($1, $2); }
  | declaration_specifiers { $$ = $1; }
  ;

abstract_declarator:
    pointer { $$ = $1; }
  | direct_abstract_declarator { $$ = $1; }
  | pointer direct_abstract_declarator { $$ = merged($1, $2); }
  ;

direct_abstract_declarator:
    '(' abstract_declarator ')' { $$ = $2; }
  | '[' ']' {
      $$ = rec(EXTERN_UNKNOWN);
      zlk_externfunc_argtype_mergearray(*$$, nullptr);
    }
  | '[' CONSTANT ']' {
      $$ = rec(EXTERN_UNKNOWN);
      const bool ok = zlk_externfunc_argtype_mergearray(*$$, $2);
      free($2);
      if (!ok) {
        delete $$;
        YYABORT;
      }
    }
  | direct_abstract_declarator '[' ']' {
      $$ = $1;
      zlk_externfunc_argtype_mergearray(*$$, nullptr);
    }
  | direct_abstract_declarator '[' CONSTANT ']' {
      $$ = $1;
      const bool ok = zlk_externfunc_argtype_mergearray(*$$, $3);
      free($3);
      if (!ok) {
        delete $$;
        YYABORT;
      }
    }
  ;

%%
