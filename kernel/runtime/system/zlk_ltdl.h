// The module loader (libltdl) keeps one search path and one error text for the
// whole process: every part of the kernel that opens outside libraries at run
// time goes through these, which take one lock around each use.
#pragma once
#include <ltdl.h>
#include <string>
#include <vector>

// Opens the library with the folders added to the loader's search path for
// this opening only (the path is put back afterwards). plainfirst: the name as
// given first, then with the platform's extensions; otherwise with them only.
// Null, with the loader's text in error, when it cannot.
lt_dlhandle zlk_ltdl_open(const char* name, const std::vector<std::string>& dirs, bool plainfirst,
                          std::string& error);
void* zlk_ltdl_sym(lt_dlhandle handle, const char* symbol);
void zlk_ltdl_close(lt_dlhandle handle);
// The loader's search path, as it stands between two uses.
std::string zlk_ltdl_searchpath();
