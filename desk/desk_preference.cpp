/*
 * Holds the settings record, gives it defaults, and moves it to and from the configuration under
 * fixed key names. Colours are stored as three numbers, fonts as the toolkit's own description,
 * and the path flags inverted. The constructor must run before Read, which overwrites members one
 * by one and may stop early, leaving the rest at their defaults. The rest of the program reaches
 * the current record through s_current, which GetPreference copies from.
 */
#include "desk_preference.h"
#include <wx/app.h>
#include <wx/settings.h>
#include "startup/zelk.h"

namespace {
// Not owned. The record must outlive its registration, or be replaced through
// idesetpreferencesource before it goes away.
const idepreference* s_current = nullptr;

// The system's colours and fonts exist only once the toolkit has started its
// GUI; a program without one (a test, a tool) gets plain equivalents.
bool ide_guiready() {
  wxAppConsole* app = wxAppConsole::GetInstance();
  return app && app->IsGUI();
}

// Without a GUI the fallback is returned and the system settings are not asked at all.
wxColour ide_syscolour(wxSystemColour which, const wxColour& fallback) {
  return ide_guiready() ? wxSystemSettings::GetColour(which) : fallback;
}

wxFont ide_fixedfont() {
  // no font exists without a display: the record carries none
  return ide_guiready() ? wxSystemSettings::GetFont(wxSYS_ANSI_FIXED_FONT) : wxFont();
}

// One colour becomes three entries: the key "ErrorLineColor" with pure red gives ErrorLineColor_r
// = 255, ErrorLineColor_g = 0 and ErrorLineColor_b = 0. Alpha is not stored; reading sets it to
// 255.
void ide_writecolour(wxConfigBase* c, const char* key, const wxColour& col) {
  const wxString k(key);
  c->Write(k + "_r", long(col.Red()));
  c->Write(k + "_g", long(col.Green()));
  c->Write(k + "_b", long(col.Blue()));
}

// The colour is set only after all three parts have been read, so a missing part leaves it whole.
bool ide_readcolour(wxConfigBase* c, const char* key, wxColour& col) {
  const wxString k(key);
  long r, g, b;
  if (!c->Read(k + "_r", &r) || !c->Read(k + "_g", &g) || !c->Read(k + "_b", &b)) return false;
  // Brings any stored number into 0 to 255. The second step is needed because % keeps the sign in
  // C++: -1 gives -1, then 255, and 300 gives 44.
  auto comp = [](long v) { return static_cast<unsigned char>(((v % 256) + 256) % 256); };
  col.Set(comp(r), comp(g), comp(b), 255);
  return true;
}

// The result tells whether the entry exists, not whether the font was usable. A description the
// toolkit rejects, or a run without a GUI, leaves f as it was and lets the reading go on.
bool ide_readfont(wxConfigBase* c, const char* key, wxFont& f) {
  wxString desc;
  if (!c->Read(key, &desc)) return false;
  if (ide_guiready()) {
    wxFont nf;
    if (nf.SetNativeFontInfo(desc)) f = nf;
  }
  return true;
}

// The stored value is the negation of the flag: 0 system, 1 custom.
bool ide_readsyspath(wxConfigBase* c, const char* key, bool& flag) {
  long v;
  if (!c->Read(key, &v)) return false;
  // Any number other than 1 counts as the system's program.
  flag = v != 1;
  return true;
}
}  // namespace

// The selection colours are the window's text and background colours exchanged. Members not listed
// here take the initial values given in the class.
idepreference::idepreference()
    : textforeground(ide_syscolour(wxSYS_COLOUR_WINDOWTEXT, *wxBLACK)),
      background(ide_syscolour(wxSYS_COLOUR_WINDOW, *wxWHITE)),
      selectedforeground(ide_syscolour(wxSYS_COLOUR_WINDOW, *wxWHITE)),
      selectedbackground(ide_syscolour(wxSYS_COLOUR_WINDOWTEXT, *wxBLACK)),
      font(ide_fixedfont()),
      commandlinecolour(0, 0, 255),
      errorlinecolour(255, 0, 0),
      commentcolour(255, 0, 0),
      stringcolour(0, 255, 0),
      keywordcolour(0, 0, 255),
      debuglinecolour(0, 255, 255),
      editorfont(ide_fixedfont()) {}

void idepreference::Write(wxConfigBase* c) const {
  ide_writecolour(c, "TextForegroundColor", textforeground);
  ide_writecolour(c, "BackgroundColor", background);
  ide_writecolour(c, "SelectedTextForegroundColor", selectedforeground);
  ide_writecolour(c, "SelectedTextBackgroundColor", selectedbackground);
  // An invalid font, as in a program without a GUI, has no description to ask for, hence the test
  // here and for the editor's font.
  c->Write("Font", font.IsOk() ? font.GetNativeFontInfoDesc() : wxString());
  c->Write("BufferSize", long(buffersize));
  ide_writecolour(c, "CommentEditorColor", commentcolour);
  ide_writecolour(c, "StringEditorColor", stringcolour);
  ide_writecolour(c, "KeywordEditorColor", keywordcolour);
  c->Write("FontEditor", editorfont.IsOk() ? editorfont.GetNativeFontInfoDesc() : wxString());
  ide_writecolour(c, "CommandLineColor", commandlinecolour);
  ide_writecolour(c, "ErrorLineColor", errorlinecolour);
  ide_writecolour(c, "DebugLineColor", debuglinecolour);
  c->Write("GnuplotSystemPath", long(gnuplotsystempath ? 0 : 1));
  c->Write("GnuplotCustomPath", gnuplotcustompath);
  c->Write("GraceSystemPath", long(gracesystempath ? 0 : 1));
  c->Write("GraceCustomPath", gracecustompath);
  c->Write("MapleSystemPath", long(maplesystempath ? 0 : 1));
  c->Write("MapleCustomPath", maplecustompath);
  c->Write("ShowToolbar", long(showtoolbar ? 1 : 0));
  c->Write("Language", language);
}

// The order of the steps matters, since each failure returns at once: a configuration without
// "BufferSize" still yields the console colours and font, but no later entry is looked at, even if
// present.
void idepreference::Read(wxConfigBase* c) {
  long v;
  if (!ide_readcolour(c, "TextForegroundColor", textforeground)) return;
  // Both line colours follow the text colour until their own entries are read further down; if the
  // reading ends before that, they keep it instead of the blue and red of the constructor.
  commandlinecolour = errorlinecolour = textforeground;
  if (!ide_readcolour(c, "BackgroundColor", background)) return;
  if (!ide_readcolour(c, "SelectedTextForegroundColor", selectedforeground)) return;
  if (!ide_readcolour(c, "SelectedTextBackgroundColor", selectedbackground)) return;
  if (!ide_readfont(c, "Font", font)) return;
  if (!c->Read("BufferSize", &v)) return;
  buffersize = int32_t(v);
  if (!ide_readcolour(c, "CommentEditorColor", commentcolour)) return;
  if (!ide_readcolour(c, "StringEditorColor", stringcolour)) return;
  if (!ide_readcolour(c, "KeywordEditorColor", keywordcolour)) return;
  if (!ide_readfont(c, "FontEditor", editorfont)) return;
  if (!ide_readcolour(c, "CommandLineColor", commandlinecolour)) return;
  if (!ide_readcolour(c, "ErrorLineColor", errorlinecolour)) return;
  if (!ide_readcolour(c, "DebugLineColor", debuglinecolour)) return;
  if (!ide_readsyspath(c, "GnuplotSystemPath", gnuplotsystempath)) return;
  if (!c->Read("GnuplotCustomPath", &gnuplotcustompath)) return;
  if (!ide_readsyspath(c, "GraceSystemPath", gracesystempath)) return;
  if (!c->Read("GraceCustomPath", &gracecustompath)) return;
  if (!c->Read("ShowToolbar", &v)) return;
  showtoolbar = v == 1;
  if (!ide_readsyspath(c, "MapleSystemPath", maplesystempath)) return;
  if (!c->Read("MapleCustomPath", &maplecustompath)) return;
  if (!c->Read("Language", &language)) return;
  // Only these two languages are accepted; another stored value falls back to French.
  if (language != "fr" && language != "en") language = "fr";
}

// Returns a copy, so changing the result does not touch the registered record.
idepreference GetPreference() { return s_current ? *s_current : idepreference(); }

void idesetpreferencesource(const idepreference* current) { s_current = current; }

void ideapplyprogrampaths(const idepreference& p) {
  const auto set = [](zelk_tool tool, bool system, const wxString& custom) {
    // The converted string is a temporary that lives until the end of this statement, so the
    // pointer is valid only during the call.
    zelk_settoolpath(tool, system ? nullptr : (const char*)custom.mb_str(wxConvLocal));
  };
  set(ZELK_TOOL_GNUPLOT, p.gnuplotsystempath, p.gnuplotcustompath);
  set(ZELK_TOOL_GRACE, p.gracesystempath, p.gracecustompath);
  set(ZELK_TOOL_MAPLE, p.maplesystempath, p.maplecustompath);
}
