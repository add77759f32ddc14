#pragma once
/// The Database page of the preferences: a console that runs the user's SQL
/// and shows the last result table.

#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "prefs/sql_console.h"

/// A virtual report list over the console's result: it asks for the visible
/// cells only, so a result of any size shows at once.
class ConsoleResultList : public wxListCtrl {
 public:
  ConsoleResultList(wxWindow* parent, const ConsoleResult& result);

  /// Shows the result afresh: its columns, 100 pixels each, and its rows.
  void ShowResult();
  /// Removes every row and column.
  void ClearAll();

 protected:
  wxString OnGetItemText(long item, long column) const override;

 private:
  const ConsoleResult& result;
};

class SQLPreferencesTab : public wxPanel {
 public:
  enum { ID_RUN_QUERY = 5030 };

  explicit SQLPreferencesTab(wxWindow* parent);
  /// The result list reads the console's rows: it goes first.
  ~SQLPreferencesTab() override;

  wxTextCtrl* QueryText() const { return queryText; }
  ConsoleResultList* ResultList() const { return resultList; }
  wxStaticText* StatusLine() const { return statusLine; }
  const SqlConsole& Console() const { return console; }

 private:
  void OnRun(wxCommandEvent& event);

  SqlConsole console;
  wxTextCtrl* queryText = nullptr;
  ConsoleResultList* resultList = nullptr;
  wxStaticText* statusLine = nullptr;

  wxDECLARE_EVENT_TABLE();
};
