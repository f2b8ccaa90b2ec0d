/*
 * Builds and fills the side panes: the call stack with its variables, the command history and the
 * procedure list. The stack pane walks the kernel's run pile into a list of levels, and the
 * selected level decides which identifiers are shown. The history pane copies entries through the
 * function stored in the editing record and can send selected lines back to the console as
 * commands. Kernel data arrives through callbacks that get the target window as an untyped
 * pointer, and its text is converted from the local encoding.
 */
#include "desk_panes.h"
#include <cstdlib>
#include <wx/clipbrd.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include "desk_history.h"
#include "desk_msg.h"
#include "desk_runner.h"
#include "desk_workspace.h"
#include "startup/zelk.h"

wxDEFINE_EVENT(wxEVT_STACK_REFRESH, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_STACK_CLOSE, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_HISTORYCMD_ADD, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_HISTORYCMD_REFRESH, wxCommandEvent);

namespace {
constexpr int IDE_ID_LEVELLIST = 6099;

void ide_addrow(const char* name, const char* type, const char* value, void* data) {
  static_cast<idestackframe*>(data)->AddRow(name, type, value);
}

void ide_addmacro(const char* prototype, void* list) {
  static_cast<wxListBox*>(list)->Append(wxString(prototype, wxConvLocal));
}
}  // namespace

idestackframe::idestackframe(wxWindow* parent)
    : wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D, "splitter") {
  SetMinimumPaneSize(200);
  SetSizeHints(300, 100);
  wxPanel* left = new wxPanel(this);
  wxBoxSizer* ls = new wxBoxSizer(wxVERTICAL);
  ls->Add(new wxStaticText(left, wxID_ANY, idegetmsg(64)));
  m_levels = new wxListBox(left, IDE_ID_LEVELLIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxLB_SINGLE | wxLB_HSCROLL);
  // Row 0 is a fixed entry with null client data; FillVariables passes that null on as the level.
  m_levels->Append(idegetmsg(69), static_cast<void*>(nullptr));
  ls->Add(m_levels, 1, wxEXPAND);
  left->SetSizer(ls);
  wxPanel* right = new wxPanel(this);
  wxBoxSizer* rs = new wxBoxSizer(wxVERTICAL);
  m_vars = new wxListCtrl(right, IDE_ID_VARLIST, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_SINGLE_SEL);
  const int msgs[3] = {66, 67, 68};
  int total = 0;
  for (int c = 0; c < 3; ++c) {
    m_vars->InsertColumn(c, idegetmsg(msgs[c]));
    m_vars->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
    total += m_vars->GetColumnWidth(c);
  }
  // The list is at least as wide as its three headers together, so no caption is cut off at the
  // minimum size.
  m_vars->SetMinSize(wxSize(total, 100));
  rs->Add(m_vars, 1, wxEXPAND);
  right->SetSizer(rs);
  SplitVertically(left, right);
  // Takes the left panel out again and hides it, so the pane starts with the variables alone until
  // it is split anew.
  Unsplit(left);
  m_levels->Bind(wxEVT_LISTBOX, &idestackframe::OnSelectedStack, this);
}

// Empties both lists but keeps row 0. Deleting index 1 repeatedly works because the later rows
// move up each time.
void idestackframe::ClearObjects() {
  while (m_levels->GetCount() > 1) m_levels->Delete(1);
  m_vars->DeleteAllItems();
}

void idestackframe::UpdateStack() {
  m_levels->Clear();
  m_levels->Append(idegetmsg(69), static_cast<void*>(nullptr));
  elt_runpile* cursor = nullptr;
  for (const char* t = zelk_callstack_first(&cursor); t; t = zelk_callstack_next(&cursor)) {
    // Each level goes in just below row 0 and pushes the earlier ones down: if the walk gives A,
    // B, C, the rows are the fixed entry, C, B, A. The cursor is kept as client data so that a
    // selection leads back to its level.
    m_levels->Insert(wxString(t, wxConvLocal), 1, cursor);
    // The text belongs to this loop and is released once the list has its own copy.
    free(const_cast<char*>(t));
  }
  // Selects the level the walk gave first, or row 0 when the stack is empty. Setting a selection
  // from code sends no event, hence the direct call to FillVariables.
  m_levels->SetSelection(m_levels->GetCount() - 1);
  FillVariables();
}

void idestackframe::OnSelectedStack(wxCommandEvent&) { FillVariables(); }

void idestackframe::FillVariables() {
  m_vars->DeleteAllItems();
  for (int c = 0; c < 3; ++c) {
    m_vars->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
    // Header widths are noted while the list is empty, as the lower limit for the sizing below.
    m_headerwidth[c] = m_vars->GetColumnWidth(c);
  }
  t_cctx* cctx = ZelkThread::getcctx();
  if (!cctx) return;
  const int sel = m_levels->GetSelection();
  // Row 0 and no selection (-1) both give a null level.
  elt_runpile* level = sel > 0 ? static_cast<elt_runpile*>(m_levels->GetClientData(sel)) : nullptr;
  zelk_foreachidentifier(cctx, level, &ide_addrow, this);
  if (m_vars->GetItemCount() == 0) return;
  for (int c = 0; c < 3; ++c) m_vars->SetColumnWidth(c, wxLIST_AUTOSIZE);
  const int rest = m_vars->GetClientSize().x - m_vars->GetColumnWidth(0) - m_vars->GetColumnWidth(1);
  // The last column takes up the free space: in a client width of 500 with columns of 120 and 80,
  // a third column of 210 grows to 300.
  if (rest > m_vars->GetColumnWidth(2)) m_vars->SetColumnWidth(2, rest);
  for (int c = 0; c < 3; ++c)
    if (m_vars->GetColumnWidth(c) < m_headerwidth[c]) m_vars->SetColumnWidth(c, m_headerwidth[c]);
}

void idestackframe::AddRow(const char* name, const char* type, const char* value) {
  const long row = m_vars->InsertItem(m_vars->GetItemCount(), wxString(name, wxConvLocal));
  m_vars->SetItem(row, 1, wxString(type, wxConvLocal));
  m_vars->SetItem(row, 2, wxString(value, wxConvLocal));
}

// ---- history pane ----

wxListBox* idehistoryframe_create(wxWindow* parent, ideeditline* rec) {
  wxListBox* list = new wxListBox(parent, IDE_ID_HISTORYLIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxLB_MULTIPLE | wxLB_HSCROLL);
  idehistoryframe_firstfill(list, rec);
  return list;
}

void idehistoryframe_firstfill(wxListBox* list, ideeditline* rec) {
  if (!rec || !rec->histfn || !rec->histdata) return;
  int count = rec->histfn(rec->histdata, rec, IDEHIST_COUNT);
  // A count of zero, a failed count or one above the limit becomes the limit; the loop then ends
  // at the first index that has no entry.
  if (count <= 0 || count > IDE_HISTORYPANE_MAX) count = IDE_HISTORYPANE_MAX;
  for (int i = 1; i <= count; ++i) {
    wxString entry;
    if (rec->histfn(rec->histdata, rec, IDEHIST_NEXT, i, &entry) != 0) break;
    // Entries come newest first, and inserting each at the top leaves the newest at the bottom,
    // where idehistoryframe_add appends later ones.
    list->Insert(entry, 0);
  }
  if (list->GetCount() > 0) list->SetFirstItem(list->GetCount() - 1);
}

void idehistoryframe_add(wxListBox* list, const wxString& text) {
  list->Append(text);
  list->SetFirstItem(list->GetCount() - 1);
}

// Joins the selected rows with a line feed after each and one more at the end: "a" and "b" give
// "a\nb\n\n". No selection gives an empty string, which the double click takes as nothing to run.
wxString idehistoryframe_text(wxListBox* list) {
  wxArrayInt sel;
  if (list->GetSelections(sel) == 0) return wxString();
  wxString text;
  for (int i : sel) text += list->GetString(i) + "\n";
  return text + "\n";
}

void idehistoryframe_dblclick(ideworkspace* console, wxListBox* list) {
  const wxString text = idehistoryframe_text(list);
  if (text.empty() || !wxTheClipboard->Open()) return;
  wxTheClipboard->UsePrimarySelection(false);
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  wxTheClipboard->SetData(new wxTextDataObject(text));
  wxTheClipboard->Flush();
  wxTheClipboard->Close();
  console->SetFocus();
  console->Raise();
  console->ProcessCmd(text);
}

// ---- procedure pane ----

wxListBox* idelistmacro_create(wxWindow* parent) {
  return new wxListBox(parent, IDE_ID_MACROLIST, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                       wxLB_SINGLE | wxLB_SORT | wxLB_HSCROLL);
}

void idelistmacro_refresh(wxListBox* list, const ideworkspace* console) {
  // the kernel's procedure table is read only while the kernel waits
  t_cctx* cctx = ZelkThread::getcctx();
  // The test comes before Clear, so a busy kernel leaves the previous list on show.
  if (!console || !console->ZelkIsWaitingCmd() || !cctx) return;
  list->Clear();
  zelk_foreachprocedure(cctx, &ide_addmacro, list);
}
