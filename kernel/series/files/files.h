// The series files: the variable section, the file entries of series, constants
// and sparse polynomials, and the lines of formatted files. The door of
// series/files/: outside series/ the room is included through this header
// alone.
#pragma once
#include "series/files/serie_fileops.h"
#include "series/files/serie_textline.h"
