/*
 * Runs the SQL typed on a preferences page and shows the last result in a virtual list. OnRun
 * empties the list, lets the console run the text and then has ShowResult rebuild columns and row
 * count; cell texts are fetched later, when the list calls OnGetItemText. List and console share
 * one ConsoleResult, so the list must not outlive the console.
 */
#include "prefs/sql_preferences_tab.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "app/skyfolio_app.h"
#include "controls/form_helpers.h"
#include "controls/notices.h"

ConsoleResultList::ConsoleResultList(wxWindow* parent, const ConsoleResult& result)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_HRULES | wxLC_VIRTUAL,
                 wxDefaultValidator, "listCtrl"),
      result(result) {}

// The count goes to zero first, so that no row is left to ask for cells while the columns
// disappear.
void ConsoleResultList::ClearAll() {
  SetItemCount(0);
  DeleteAllColumns();
}

void ConsoleResultList::ShowResult() {
  Freeze();
  ClearAll();
  for (std::size_t column = 0; column < result.ColumnCount(); ++column) {
    InsertColumn(static_cast<long>(column), wxString::FromUTF8(result.ColumnName(column)), wxLIST_FORMAT_LEFT, 100);
  }
  if (result.ColumnCount() > 0) SetItemCount(static_cast<long>(result.RowCount()));
  Thaw();
  Refresh();
}

wxString ConsoleResultList::OnGetItemText(long item, long column) const {
  // Checked before the casts: -1 as std::size_t would become a huge index.
  if (item < 0 || column < 0) return wxString();
  std::string_view text = result.ShownText(static_cast<std::size_t>(item), static_cast<std::size_t>(column));
  wxString shown = wxString::FromUTF8(text.data(), text.size());
  // Binary columns are not UTF-8; show their bytes rather than nothing.
  if (shown.empty() && !text.empty()) shown = wxString::From8BitData(text.data(), text.size());
  return shown;
}

// clang-format off
wxBEGIN_EVENT_TABLE(SQLPreferencesTab, wxPanel)
  EVT_BUTTON(SQLPreferencesTab::ID_RUN_QUERY, SQLPreferencesTab::OnRun)
wxEND_EVENT_TABLE()
// clang-format on

SQLPreferencesTab::SQLPreferencesTab(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel") {
  SetHelpText("SQL database");
  PaintDark(this);
  queryText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(40 * wxGetApp().charUnit, 60),
                             wxTE_MULTILINE, wxDefaultValidator, "text");
  resultList = new ConsoleResultList(this, console.Result());
  statusLine = CreateLabel(this, wxEmptyString);
  auto* run =
      new wxButton(this, ID_RUN_QUERY, "Run", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(CreateLabel(this, "Query"), 0, wxALL, 5);
  column->Add(queryText, 2, wxEXPAND | wxALL, 5);
  column->Add(CreateLabel(this, "Results"), 0, wxALL, 5);
  column->Add(resultList, 5, wxEXPAND | wxALL, 5);
  column->Add(statusLine, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(run, 1, wxALL, 0);
  column->Add(buttons, 0, wxALL, 5);
  SetSizer(column);
  Fit();
  column->SetSizeHints(this);
}

// Members are destroyed before the wxWindow base deletes its children, so without this call the
// list would for a moment refer to a console already gone.
SQLPreferencesTab::~SQLPreferencesTab() { DestroyChildren(); }

void SQLPreferencesTab::OnRun(wxCommandEvent&) {
  ConsoleRun run;
  {
    // Ends on every path, and before any message box.
    wxBusyCursor busy;
    // Run empties the shared result at once, so the old row count must be gone before it.
    resultList->ClearAll();
    statusLine->SetLabel(wxEmptyString);
    run = console.Run(queryText->GetValue().utf8_string());
    // After a refused statement the result is empty, so this leaves an empty list.
    resultList->ShowResult();
    statusLine->SetLabel(wxString::FromUTF8(ConsoleStatusText(run, console.Result())));
  }
  if (run.failed) ShowNotice(wxString::FromUTF8(ConsoleFailureText(run)), this);
}
