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
// The statement that runs a page's private file (a page without a file of its
// own, or a selection): the user's path is kept, so that the files its
// statements save land where the user's other files do, not beside it.
wxString ideincludeprivatefile_command(const wxString& path, bool reset);
// The statement that makes a directory the kernel's path.
wxString ideexecutepath_command(const wxString& dir);
// Appends the lines of text to pending (line ends: CR LF, lone CR, lone LF; a
// remainder without line end is a last line when not empty). True when a line
// end was seen.
bool idesplitlines(const wxString& text, wxArrayString& pending);
// The line of the text (lines end with "\n") that holds position pos, with its
// line end: from its start to the start of the next line, or to the end of the
// text on the last line. Empty when pos lies outside the text.
wxString idelineat(const wxString& text, long pos);
// The part [from, to) of the text preceded by one empty line for every line
// of the text before it, so that a file holding it numbers its lines as the
// whole text does.
wxString idealignedpart(const wxString& text, long from, long to);
