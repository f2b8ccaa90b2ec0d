// State of one parse, the character reader the scanner pulls text through, and the
// scanner's control operations.
#pragma once
#include <cstdint>
#include <cstdio>
#include "runtime/errors/errors.h"
#include "language/frontend/treeabs.h"
#include "language/frontend/treesharedcode.h"

struct t_treelex;

struct sttreeparse {
  treeabs* root;             // the statement list parsed, or null
  treesharedcode* code;      // text being read; on the console it grows line by line
  lparaabs* savedcomments;   // pending comment of each enclosing block (innermost first)
  FILE* stream;              // console input; null when the whole text is in code
  t_treelex* scanner;        // the scanner made for this parse
  int32_t position;          // index of the next character to read
  int32_t blockdepth;        // open braces
  int32_t newstatement;      // 1: the next token starts a new location
  int32_t endofinput;        // 1 once the console reader met the end of its input
  int32_t commentdepth;      // nesting of block comments
  treeabs* pendingcomment;   // comments read since the last statement (et_lpara_int)
  t_tree_loc commentloc;     // location of the block comment being read
  int32_t bracedepth;        // braces opened and not closed since the statement began
  int32_t lasttoken;         // the last token the scanner gave
  int32_t abandoned;         // 1: the person dropped the statement begun (console)
  int32_t quitstatus;        // the status written after the last "quit" read, -1 for none
};

// Clears everything but code, scanner and comment location.
void tree_initparse_common(sttreeparse& parse);

// Reader: the next character as 0..255, or -1 at the end of the input.
int tree_getchar(sttreeparse* parse);
// Steps the position back by one when it is above 0.
void tree_ungetchar(int c, sttreeparse* parse);
// Appends text to the parse's shared text; with a length, text may hold zero bytes.
void tree_setchar(sttreeparse* parse, const char* text);
void tree_setchar(sttreeparse* parse, const char* text, size_t length);

// Scanner (reentrant, one per parse).
sttreeparse* tree_yylex_set_buffer(sttreeparse* parse);
void tree_yylex_restore_buffer(sttreeparse* parse);
void tree_yylex_onerror(sttreeparse* parse);
// After a syntax error: reads and drops the tokens up to the end of the statement
// the error is in (its ; or $ outside braces), or to the end of the input.
void tree_yylex_skipstatement(sttreeparse* parse);
void tree_yylex_flushgetchar(sttreeparse* parse);
void treeyylex_set_zelkstate(sttreeparse* parse);
void treeyylex_set_gnuplotstate(sttreeparse* parse);
void treeyylex_set_gracestate(sttreeparse* parse);
void treeyylex_set_maplestate(sttreeparse* parse);
void treeyylex_set_mathematicastate(sttreeparse* parse);
void treeyylex_set_commentairestate(sttreeparse* parse);
void treeyylex_set_popstate(sttreeparse* parse);
bool treeisyylex_in_gnuplotstate(const sttreeparse* parse);
bool treeisyylex_in_gracestate(const sttreeparse* parse);
bool treeisyylex_in_maplestate(const sttreeparse* parse);
bool treeisyylex_in_mathematicastate(const sttreeparse* parse);
bool treeisyylex_in_commentairestate(const sttreeparse* parse);
int treeyylex_top_state(const t_treelex* scanner);
// How many start states are stacked (1: the normal state alone).
int treeyylex_depth(const sttreeparse* parse);
// Whether the current state passes lines through to an outside program.
bool treeisyylex_in_passthroughstate(const sttreeparse* parse);
// Takes the pending comment list out of the parse record.
treeabs* treeyylex_get_commentaire(sttreeparse* parse);
// Installs a pending comment list and returns the previous one.
treeabs* treeyylex_set_commentaire(sttreeparse* parse, treeabs* list);

// The grammar: 0 accepted, 1 syntax error, 2 the stacks could not grow.
int treebisonparse(sttreeparse* parse);

// Parses a whole text (no stream): the state is initialised over a shared text that
// borrows text, the scanner is made and destroyed around the parse. The caller owns
// parse.root and parse.code afterwards and frees them with tree_parse_release.
int tree_parse_text(sttreeparse& parse, const char* text, const char* name);
// Frees the root, the pending and saved comments and detaches the text.
void tree_parse_release(sttreeparse& parse);
