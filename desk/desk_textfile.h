// Script files as the editor reads and writes them: the text comes back in the
// encoding and with the line ends the file had, so that opening and saving a
// file changes only what was edited.
#pragma once
#include <string>
#include <wx/string.h>

enum class idetextencoding { utf8, utf8bom, latin1 };

struct idetextformat {
  idetextencoding encoding = idetextencoding::utf8;
  // the line end of the file's first line: "\n", "\r\n" or "\r"
  wxString lineend = "\n";
  // the file's last line ends with a line end: a text control shows no line
  // after it, so the text leaves it out and the file gets it back
  bool finalend = false;
};

// The largest script the editor opens: a text control holding more is no
// longer an editor.
constexpr size_t IDE_TEXTFILE_MAX = 16u << 20;

// The text of the bytes with its line ends made "\n" (the last line's left
// out), and the format they had:
// UTF-8 (with or without its mark) when the bytes are valid UTF-8, else one
// character per byte (ISO 8859-1), which keeps every byte.
wxString idedecodetext(const std::string& bytes, idetextformat* format);
// The bytes of the text in that format; false when a character has no byte
// in it (a character above U+00FF in an 8-bit file).
bool ideencodetext(const wxString& text, const idetextformat& format, std::string* bytes);

enum class idetextstatus { ok, cannotread, toolarge, cannotwrite, notencodable };
// Reads the whole file, refused past IDE_TEXTFILE_MAX before anything is held.
idetextstatus ideloadtextfile(const wxString& path, wxString* text, idetextformat* format);
// Writes a new file beside the old one and puts it in its place once every
// byte is written and closed: a failed save leaves the old file whole.
idetextstatus idesavetextfile(const wxString& path, const wxString& text, const idetextformat& format);
