// The scanner: cuts the text of one parse into the grammar's tokens.
#pragma once
#include <cstdint>
#include "runtime/errors/errors.h"

struct sttreeparse;
struct t_treelex;
struct treeabs;

// Semantic value of a token or a grammar symbol.
union t_tree_yy {
  treeabs* tree;
  char* text;     // malloc'ed, owned by whoever receives it
  int32_t ival;   // keyword code, or the integer of a few grammar symbols
};

// Start states of the scanner.
enum {
  LEX_ZELK = 0,
  LEX_GNUPLOT = 1,
  LEX_COMMENTAIRE = 2,
  LEX_MAPLE = 3,
  LEX_MATHEMATICA = 4,
  LEX_GRACE = 5,
};

// The next token code; fills value and advances location (the running location of
// the last token).
int tree_yylex(t_tree_yy* value, t_tree_loc* location, sttreeparse* parse, t_treelex* scanner);
// Whether a token's value holds a text of its own, which its reader frees.
bool tree_yylex_hastext(int tok);
