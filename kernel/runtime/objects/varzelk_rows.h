// One row of a setting's name and value in TeX or HTML form; with `table` set the
// row is wrapped in a three-column table of its own.
#pragma once
#include <cstdio>

void varzelk_tex_ouput(FILE* f, const char* name, const char* value, bool table);
void varzelk_ml_ouput(FILE* f, const char* name, const char* value, bool table);
