// Texts that the console hands to the kernel for the run commands, and the
// splitting of pasted text into lines.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

// A string literal of the language holding the text: every double quote doubled.
wxString idequote(const wxString& text);
// The statement that runs a script file from its own directory.
wxString ideexecutefile_command(const wxString& path, bool reset, const wxString& extra);
// The statement that runs a script file named by its full path from its own
// directory: the file needs no search, so the name is included as it is.
wxString ideincludefile_command(const wxString& path, bool reset);
// The statement that makes a directory the kernel's path.
wxString ideexecutepath_command(const wxString& dir);
// Appends the lines of text to pending (line ends: CR LF, lone CR, lone LF; a
// remainder without line end is a last line when not empty). True when a line
// end was seen.
bool idesplitlines(const wxString& text, wxArrayString& pending);
