// The front end's settings: console colours, font and line limit, the editor's
// colours and font, the paths of the plotting and algebra programs, the tool
// bar and the language. Kept in the configuration file.
#pragma once
#include <wx/colour.h>
#include <wx/confbase.h>
#include <wx/font.h>
#include <wx/string.h>

class idepreference {
 public:
  idepreference();
  void Write(wxConfigBase* config) const;
  // Reads the entries in their order; the first missing or unreadable entry
  // ends the reading and every later member keeps its value.
  void Read(wxConfigBase* config);

  wxColour textforeground, background, selectedforeground, selectedbackground;
  wxFont font;
  int32_t buffersize = 64000;
  wxColour commandlinecolour, errorlinecolour;
  wxColour commentcolour, stringcolour, keywordcolour, debuglinecolour;
  wxFont editorfont;
  bool gnuplotsystempath = true;
  wxString gnuplotcustompath;
  bool gracesystempath = true;
  wxString gracecustompath;
  bool maplesystempath = true;
  wxString maplecustompath;
  bool showtoolbar = true;
  wxString language = "fr";
};

// The line limit the dialog accepts.
constexpr int32_t IDEPREF_BUFFERMIN = 10000;
constexpr int32_t IDEPREF_BUFFERMAX = 2147483646;

// A copy of the main window's record, or the defaults when there is none.
idepreference GetPreference();
// Set by the main window: where GetPreference finds the current record.
void idesetpreferencesource(const idepreference* current);
// Passes the program paths to the kernel (null for the system's program).
void ideapplyprogrampaths(const idepreference& p);
