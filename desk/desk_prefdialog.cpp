/*
 * Lets the user edit a private copy of the settings on three pages and gives the result back only
 * on request. The constructor copies the record into m_pref and builds the controls. The colour
 * and font handlers write straight into that copy, while the line limit, the tool bar flag and the
 * choices between system and file stay in their controls until GetPreference collects them.
 * Nothing outside the dialog changes unless the caller takes that result. The PreferencePath
 * helpers are plain objects, not windows: the dialog owns them, while their controls belong to the
 * page they sit on.
 */
#include "desk_prefdialog.h"
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/fontdlg.h>
#include <wx/bookctrl.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include "desk_msg.h"

namespace {
wxBitmap ide_swatch(const wxColour& c) {
  wxBitmap b(10, 10);
  wxMemoryDC dc(b);
  dc.SetBackground(wxBrush(c));
  dc.Clear();
  // The bitmap must leave the device context before it is returned: wxWidgets does not let a
  // bitmap be used elsewhere while it is selected into one.
  dc.SelectObject(wxNullBitmap);
  return b;
}

// Ties a button's window id to the number of its label in the message table.
struct t_colourbutton {
  int id;
  int label;
};
// Each id here needs a case in ColourOf, because the constructor dereferences that result without
// a null test; add a row and its case together.
const t_colourbutton s_colours[] = {{6000, 25}, {6001, 26}, {6002, 27}, {6003, 28}, {6009, 100}, {6010, 101}};

// Joins face, size, style and weight into one label: an upright bold Courier of 12 points gives
// "Courier 12pt " followed by message 37. A normal style adds no word, nor does a weight other
// than exactly light or bold.
wxString fonttouser(const wxFont& f) {
  wxString s = f.GetFaceName() + " " + wxString::Format("%dpt ", f.GetPointSize());
  if (f.GetStyle() == wxFONTSTYLE_ITALIC) s += idegetmsg(35) + " ";
  if (f.GetStyle() == wxFONTSTYLE_SLANT) s += idegetmsg(38) + " ";
  if (f.GetWeight() == wxFONTWEIGHT_LIGHT) s += idegetmsg(36) + " ";
  if (f.GetWeight() == wxFONTWEIGHT_BOLD) s += idegetmsg(37) + " ";
  if (f.GetUnderlined()) s += idegetmsg(34);
  return s;
}
}  // namespace

// An invalid result stands for a cancel, for no usable choice and for a proportional font alike;
// the caller tests IsOk and cannot tell them apart.
wxFont wxGetFixedFontFromUser(wxWindow* parent, const wxFont& font) {
  wxFontData data;
  if (font.IsOk()) data.SetInitialFont(font);
  data.EnableEffects(false);
  wxFontDialog dlg(parent, data);
  if (dlg.ShowModal() != wxID_OK) return wxFont();
  const wxFont chosen = dlg.GetFontData().GetChosenFont();
  // only fixed-pitch fonts make a console whose columns line up
  return chosen.IsOk() && chosen.IsFixedWidth() ? chosen : wxFont();
}

PreferencePath::PreferencePath(wxWindow* parent, wxSizer* sizer, const wxString& name, int radioid, int browseid,
                               bool system, const wxString& custom)
    : m_name(name), m_custom(custom) {
  wxStaticBoxSizer* box = new wxStaticBoxSizer(wxVERTICAL, parent, name);
  const wxString choices[2] = {idegetmsg(108), idegetmsg(109)};
  m_radio = new wxRadioBox(box->GetStaticBox(), radioid, wxString(), wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                           wxRA_SPECIFY_COLS);
  m_radio->SetSelection(system ? 0 : 1);
  box->Add(m_radio, 0, wxALL, 4);
  wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
  m_browse = new wxButton(box->GetStaticBox(), browseid, idegetmsg(111));
  m_text = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, custom, wxDefaultPosition, wxSize(300, -1));
  row->Add(m_browse, 0, wxALL, 4);
  row->Add(m_text, 1, wxALL | wxEXPAND, 4);
  box->Add(row, 0, wxEXPAND);
  sizer->Add(box, 0, wxALL | wxEXPAND, 6);
  // Both handlers capture this, so the object must live as long as its controls can send events.
  m_radio->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { Enable(); });
  m_browse->Bind(wxEVT_BUTTON, [this, parent](wxCommandEvent&) {
    const wxString title = wxString::Format(idegetmsg(112), m_name);
    // The file dialog opens in the folder of the present path, /opt/bin for /opt/bin/gnuplot. A
    // cancel returns an empty string and leaves the path as it was.
    const wxString chosen = wxFileSelector(title, wxFileName(m_custom).GetPath(), m_custom, wxString(), "*.*",
                                           wxFD_OPEN | wxFD_FILE_MUST_EXIST, parent);
    if (!chosen.empty()) {
      m_custom = chosen;
      // ChangeValue sets the text without sending a text event, which SetValue would do.
      m_text->ChangeValue(chosen);
    }
  });
  Enable();
}

// Entry 0 is the system's program and entry 1 the file, the same order as in the constructor's
// choices and SetSelection.
bool PreferencePath::IsSystemPath() const { return m_radio->GetSelection() == 0; }

// Called at the end of the constructor and after each change of the radio box, so that the button
// and the field respond only while a file is chosen.
void PreferencePath::Enable() {
  const bool custom = !IsSystemPath();
  m_browse->Enable(custom);
  m_text->Enable(custom);
}

PreferenceDialog::PreferenceDialog(wxWindow* parent, const wxString& title, const idepreference& pref)
    : m_pref(pref) {
  // The base class was built without a window, so Create must come first: the buttons and the book
  // that parents the pages depend on it.
  Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  CreateButtons(wxOK | wxCANCEL);
  wxBookCtrlBase* book = GetBookCtrl();

  wxPanel* console = new wxPanel(book);
  wxBoxSizer* cs = new wxBoxSizer(wxVERTICAL);
  wxStaticBoxSizer* colours = new wxStaticBoxSizer(wxVERTICAL, console, idegetmsg(30));
  colours->Add(new wxStaticText(colours->GetStaticBox(), wxID_ANY, idegetmsg(29)), 0, wxALL, 4);
  for (const t_colourbutton& b : s_colours) {
    wxButton* button = new wxButton(colours->GetStaticBox(), b.id, idegetmsg(b.label));
    button->SetBitmap(ide_swatch(*ColourOf(b.id)));
    button->Bind(wxEVT_BUTTON, &PreferenceDialog::OnColour, this);
    colours->Add(button, 0, wxALL | wxEXPAND, 2);
  }
  cs->Add(colours, 0, wxALL | wxEXPAND, 6);
  wxBoxSizer* fontrow = new wxBoxSizer(wxHORIZONTAL);
  wxButton* fontbutton = new wxButton(console, 6004, idegetmsg(31));
  fontbutton->Bind(wxEVT_BUTTON, &PreferenceDialog::OnFont, this);
  m_fonttext = new wxStaticText(console, wxID_ANY, wxString());
  fontrow->Add(fontbutton, 0, wxALL, 4);
  fontrow->Add(m_fonttext, 1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  cs->Add(fontrow, 0, wxEXPAND);
  wxBoxSizer* bufrow = new wxBoxSizer(wxHORIZONTAL);
  bufrow->Add(new wxStaticText(console, wxID_ANY, idegetmsg(39)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  m_buffer = new wxSpinCtrl(console, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                            IDEPREF_BUFFERMIN, IDEPREF_BUFFERMAX, m_pref.buffersize);
  bufrow->Add(m_buffer, 0, wxALL, 4);
  bufrow->Add(new wxStaticText(console, wxID_ANY, idegetmsg(40)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
  cs->Add(bufrow, 0, wxEXPAND);
  m_toolbar = new wxCheckBox(console, 6016, idegetmsg(113));
  m_toolbar->SetValue(m_pref.showtoolbar);
  cs->Add(m_toolbar, 0, wxALL, 6);
  console->SetSizer(cs);
  book->AddPage(console, idegetmsg(33), true);

  wxPanel* plot = new wxPanel(book);
  wxBoxSizer* ps = new wxBoxSizer(wxVERTICAL);
  m_gnuplot = new PreferencePath(plot, ps, "gnuplot", 6012, 6014, m_pref.gnuplotsystempath, m_pref.gnuplotcustompath);
  m_grace = new PreferencePath(plot, ps, "grace", 6013, 6015, m_pref.gracesystempath, m_pref.gracecustompath);
  plot->SetSizer(ps);
  book->AddPage(plot, idegetmsg(110));

  wxPanel* algebra = new wxPanel(book);
  wxBoxSizer* as = new wxBoxSizer(wxVERTICAL);
  m_maple = new PreferencePath(algebra, as, "cmaple.exe", 6017, 6018, m_pref.maplesystempath, m_pref.maplecustompath);
  algebra->SetSizer(as);
  book->AddPage(algebra, idegetmsg(119));

  // The font label is filled before the layout, so that its size counts in the size of the dialog.
  ShowFont();
  LayoutDialog(wxBOTH);
}

// Frees only the helpers; the base class destroys their controls afterwards, together with the
// other child windows.
PreferenceDialog::~PreferenceDialog() {
  delete m_gnuplot;
  delete m_grace;
  delete m_maple;
}

// The pointer leads into m_pref, so writing through it edits the dialog's copy. It is null for an
// id that has no colour.
wxColour* PreferenceDialog::ColourOf(int id) {
  switch (id) {
    case 6000: return &m_pref.textforeground;
    case 6001: return &m_pref.background;
    case 6002: return &m_pref.selectedforeground;
    case 6003: return &m_pref.selectedbackground;
    case 6009: return &m_pref.commandlinecolour;
    case 6010: return &m_pref.errorlinecolour;
  }
  return nullptr;
}

void PreferenceDialog::OnColour(wxCommandEvent& e) {
  wxColour* c = ColourOf(e.GetId());
  if (!c) return;
  const wxColour chosen = wxGetColourFromUser(this, *c, wxString());
  // A cancelled colour dialog returns an invalid colour; the copy and the button then stay
  // unchanged.
  if (!chosen.IsOk()) return;
  *c = chosen;
  if (wxButton* b = wxDynamicCast(e.GetEventObject(), wxButton)) b->SetBitmap(ide_swatch(chosen));
}

void PreferenceDialog::OnFont(wxCommandEvent&) {
  const wxFont f = wxGetFixedFontFromUser(this, m_pref.font);
  if (!f.IsOk()) return;
  m_pref.font = f;
  ShowFont();
  // The new description may need more room than the old one, so the dialog is sized again.
  Fit();
}

void PreferenceDialog::ShowFont() {
  m_fonttext->SetFont(m_pref.font);
  m_fonttext->SetLabel(fonttouser(m_pref.font));
}

idepreference PreferenceDialog::GetPreference() const {
  idepreference p = m_pref;
  p.buffersize = m_buffer->GetValue();
  p.gnuplotsystempath = m_gnuplot->IsSystemPath();
  // A custom path is taken over only while the file is chosen. After a switch from /opt/gp to the
  // system's program the flag is true and /opt/gp stays in the record, ready for switching back.
  // The other two programs follow the same rule.
  if (!p.gnuplotsystempath) p.gnuplotcustompath = m_gnuplot->GetCustomPath();
  p.gracesystempath = m_grace->IsSystemPath();
  if (!p.gracesystempath) p.gracecustompath = m_grace->GetCustomPath();
  p.maplesystempath = m_maple->IsSystemPath();
  if (!p.maplesystempath) p.maplecustompath = m_maple->GetCustomPath();
  p.showtoolbar = m_toolbar->GetValue();
  return p;
}
