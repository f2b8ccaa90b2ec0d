// Making, sharing and measuring the source text that syntax trees, procedures
// and run piles point into.
#pragma once
#include <cstdint>
#include "runtime/errors/errors.h"

// Reference count 1; the name is copied.
treesharedcode* treesharedcode_new(char* name, const char* text, int length, int ownsText);
void treesharedcode_attach(treesharedcode* code);
// The last detach frees the text (when owned), the name and the record.
void treesharedcode_detach(treesharedcode* code);
// Line breaks in the whole text.
int treesharedcode_countline(const treesharedcode* code);
// Line breaks from the location's first offset up to, not including, its last offset.
int treesharedcode_countline(const treesharedcode* code, const t_tree_loc* loc);
