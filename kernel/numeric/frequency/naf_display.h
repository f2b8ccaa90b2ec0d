// The frequency-analysis settings as lines of the settings listing.
#pragma once
#include <cstdio>
#include "runtime/records/records.h"

// The eight settings as lines of the settings listing: plain, TeX rows and HTML
// rows; with `table` the rows come in a three-column table of their own.
void naf_display_std(const stnaf* naf, FILE* f);
void naf_display_tex(const stnaf* naf, FILE* f, bool table);
void naf_display_ml(const stnaf* naf, FILE* f, bool table);
