// The preference dialog: console colours, font, line limit and tool bar; the
// plotting programs; the algebra program.
#pragma once
#include <wx/propdlg.h>
#include "desk_preference.h"

class wxSpinCtrl;
class wxCheckBox;
class wxStaticText;
class wxRadioBox;
class wxTextCtrl;
class wxButton;

// A choice between the system's program and a program file.
class PreferencePath {
 public:
  PreferencePath(wxWindow* parent, wxSizer* sizer, const wxString& name, int radioid, int browseid, bool system,
                 const wxString& custom);
  bool IsSystemPath() const;
  const wxString& GetCustomPath() const { return m_custom; }

 private:
  void Enable();
  wxRadioBox* m_radio;
  wxTextCtrl* m_text;
  wxButton* m_browse;
  wxString m_name;
  wxString m_custom;
};

class PreferenceDialog : public wxPropertySheetDialog {
 public:
  PreferenceDialog(wxWindow* parent, const wxString& title, const idepreference& pref);
  ~PreferenceDialog() override;
  idepreference GetPreference() const;

 private:
  void OnColour(wxCommandEvent& e);
  void OnFont(wxCommandEvent& e);
  wxColour* ColourOf(int id);
  void ShowFont();
  idepreference m_pref;
  wxSpinCtrl* m_buffer;
  wxCheckBox* m_toolbar;
  wxStaticText* m_fonttext;
  PreferencePath* m_gnuplot;
  PreferencePath* m_grace;
  PreferencePath* m_maple;
};

// A fixed-pitch font chosen by the user, or an invalid font on cancel.
wxFont wxGetFixedFontFromUser(wxWindow* parent, const wxFont& font);
