// The front end's own message catalogue (set 4) and its language. Every menu,
// caption, dialog and status text is fetched by number each time it is shown.
#pragma once
#include <wx/string.h>

// Opens the catalogue of that language; path receives its file name in every
// case. The catalogue in use changes only when the new one opens, so a failed
// change leaves every text readable and is tried again at the next request.
bool idechangelocale(const char* code, wxString* path);
// Message n of set 4 of the open catalogue; empty when missing.
wxString idegetmsg(int n);
// True when the code (UTF-8) differs from the language of the open catalogue.
bool idelocalechanged(const char* code);
// The file name of the catalogue of a language, under the installation directory.
wxString idecatalogpath(const char* code);
