// libxml2, loaded when the kernel first reads or writes XML: a session that
// never does (most of them) neither loads it nor the libraries it brings in
// (Unicode tables, compressors). Every call into libxml2 goes through the entry
// points below; the headers give their types only.
#pragma once
#include "scscp/protocol/scscp_xmllib.h"

// The entry points, the installed library loaded and its version checked (2.9.1
// or later) on the first call. Null, after run-time error 254, when it cannot
// be loaded; a later call tries again.
const t_xmllib* zlk_xmllib();
// Loads the library from the named file and fills lib with its entry points;
// false, after run-time error 254 with the file name and the loader's text,
// when it cannot be loaded or lacks an entry point.
bool zlk_xmllib_load(const char* file, t_xmllib& lib);
// Whether the library has been loaded.
bool zlk_xmllib_loaded();
// Releases the parser's global state at exit, when the library was loaded.
void zlk_xmllib_exit();
