// The scanner: cuts the text of one parse into the grammar's tokens.
#pragma once
#include <cstdint>
#include "runtime/tree_loc.h"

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

// Token codes that are not keywords.
enum {
  TOK_END = 0,
  TOK_I = 258,
  TOK_ENTIER = 259,
  TOK_NOMFICHIER = 260,
  TOK_FLOTTANT = 261,
  TOK_SYMBOLE = 262,
  TOK_GNUPLOT_CMD = 263,
  TOK_GNUPLOT_ZELKCMD = 264,
  TOK_GNUPLOT_END = 265,
  TOK_GRACE_CMD = 266,
  TOK_GRACE_END = 268,
  TOK_MAPLE_CMD = 269,
  TOK_MAPLE_MULTICMD = 271,
  TOK_MAPLE_END = 272,
  TOK_MATHEMATICA_CMD = 273,
  TOK_MATHEMATICA_MULTICMD = 275,
  TOK_MATHEMATICA_END = 276,
  TOK_CHAINE = 278,
  TOK_NOMTYPE = 279,
  TOK_CONDEQ = 595,
  TOK_CONDNE = 596,
  TOK_CONDLT = 597,
  TOK_CONDLE = 598,
  TOK_CONDGT = 599,
  TOK_CONDGE = 600,
  TOK_CONDOR = 601,
  TOK_CONDAND = 602,
  TOK_AT = 603,
  TOK_ELLIPSIS = 606,
  TOK_DOTMUL = 607,
  TOK_EXTMUL = 608,
  TOK_MATRIXMUL = 609,
  TOK_POW = 610,
};

// The next token code; fills value and advances location (the running location of
// the last token).
int tree_yylex(t_tree_yy* value, t_tree_loc* location, sttreeparse* parse, t_treelex* scanner);
