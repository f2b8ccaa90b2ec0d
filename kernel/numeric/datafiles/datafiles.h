// Numerical data files as the rest of the kernel sees them: reading and
// writing vectors and arrays in text and binary forms (filenum.h).
#pragma once
#include "numeric/datafiles/filenum.h"
