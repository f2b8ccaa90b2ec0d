// The directive language of parallel loops: the text of a comment that begins
// "!zelk omp", its scanner and its parser.
#pragma once
#include "language/frontend/omp_clause.h"

struct treeabs;
struct treesharedcode;

// The parser's value.
struct t_langomp_yy {
  t_langomp_token token;
};

// The parser's state: its result and the scanner's line counter.
struct t_langomp_parse {
  t_langomp_yy result;
  int line = 0;
};

// Token codes of the scanner.
enum {
  LANGOMP_END = 0,
  LANGOMP_OMP = 258,
  LANGOMP_SCHEDULE = 259,
  LANGOMP_PARALLEL = 260,
  LANGOMP_FOR = 261,
  LANGOMP_DISTRIBUTE = 262,
  LANGOMP_SECTIONS = 263,
  LANGOMP_SECTION = 264,
  LANGOMP_PRIVATE = 265,
  LANGOMP_IDENT = 266,
  LANGOMP_STATIC = 267,
  LANGOMP_DYNAMIC = 268,
  LANGOMP_DEFAULT = 269,
  LANGOMP_OTHER = 270,
  LANGOMP_ENDKW = 271,
};

// The scanner reads the text given to langomplexinit until langomplexend; its
// state is process-wide, so one directive is read at a time.
void langomplexinit(const char* text);
int langomplex(t_langomp_yy* value, int* line);
void langomplexend();
// 0 when the text is a directive (the result is then filled), 1 otherwise.
int langompparse(t_langomp_parse* parse);

// True, with out filled, when the comment node holds a valid directive; a comment
// that begins "!zelk omp" but is no valid directive gives warning 30.
bool zlk_omp_analyse_commentaire(treeabs* comment, const treesharedcode& code, t_langomp_yy& out);
