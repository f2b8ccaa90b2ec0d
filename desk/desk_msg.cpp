/*
 * Holds the open message catalogue, its language code and the toolkit locale that goes with it,
 * all replaced in idechangelocale. Lookups through idegetmsg read the catalogue open at that
 * moment, so text fetched earlier keeps its old language.
 */
#include "desk_msg.h"
#include <clocale>
#include <memory>
#include <wx/intl.h>
#include "startup/zelk.h"

namespace {
t_zlkcatalog* s_catalog = nullptr;
wxString s_catalogname;
std::unique_ptr<wxLocale> s_locale;
constexpr int DESK_MSGSET = 4;
}  // namespace

wxString idecatalogpath(const char* code) {
  const char* dir = zelk_dir();
  return wxString::Format("%sshare/locale/%s/LC_MESSAGES/zelkdesk.cat", dir ? dir : "", code);
}

bool idechangelocale(const char* code, wxString* path) {
  const wxString file = idecatalogpath(code);
  if (path) *path = file;
  t_zlkcatalog* cat = zelk_catopen(file.mb_str());
  if (cat) {
    if (s_catalog) zelk_catclose(s_catalog);
    s_catalog = cat;
    s_catalogname = wxString::FromUTF8(code);
    // the toolkit's own texts follow, when a GUI has made its locales usable
    s_locale.reset();
    const wxString c = s_catalogname;
    int lang = c == "fr" ? wxLANGUAGE_FRENCH : c == "en" ? wxLANGUAGE_ENGLISH : wxLANGUAGE_UNKNOWN;
    if (lang != wxLANGUAGE_UNKNOWN && wxLocale::IsAvailable(lang)) {
      // The previous wxLocale is already destroyed here; its destructor puts back the locale
      // before it, which would otherwise undo the new one.
      s_locale = std::make_unique<wxLocale>();
      s_locale->Init(lang, wxLOCALE_LOAD_DEFAULT);
    }
  }
  // the kernel's numbers are printed with a point whatever the language
  setlocale(LC_NUMERIC, "C");
  return cat != nullptr;
}

wxString idegetmsg(int n) {
  if (!s_catalog) return wxString();
  const char* t = zelk_catgets(s_catalog, DESK_MSGSET, n, "");
  return wxString(t ? t : "", wxConvLocal);
}

// Before a catalogue has opened the stored code is empty, so every non-empty code counts as
// changed.
bool idelocalechanged(const char* code) { return wxString::FromUTF8(code) != s_catalogname; }
