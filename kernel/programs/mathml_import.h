// MathML content markup printed by outside algebra programs, read from their
// output stream into a syntax tree that the interpreter evaluates.
#pragma once
#include <cstdint>
#include <cstdio>

struct treeabs;

// One request: the stream (just after the answer's opening quote) and the tree
// read from it (null when nothing was converted; owned by the caller).
struct t_mathml_decode {
  FILE* stream;
  int32_t error;
  treeabs* tree;
};

// Reads one document, exactly up to its "</math>" end tag (what follows stays
// unread), and converts it. Null after a run-time error: 112 when the markup
// cannot be parsed or holds an empty list, vector or matrix, 612 for an
// "merror" element, 783 for an element that has no conversion, 108 when the
// stream stops for seconds before the end tag (*stalled is then set: what the
// program printed has all been read).
treeabs* mathml_loadpipe(FILE* stream, bool* stalled = nullptr);
// The same without any report: null for every failure.
treeabs* mathml_loadpipe_quiet(FILE* stream, bool* stalled = nullptr);
treeabs* mldecodeparsefile2tree(FILE* stream, int32_t* error);
// Stores the tree of the request's stream in the request (error: ETIMEDOUT
// when the stream stalled, otherwise 0); always 1.
int mldecodeparse(t_mathml_decode* request);
