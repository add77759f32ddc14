/*
 * Both boxes are modal, so the caller waits for the answer; any result other than wxYES counts as
 * no.
 */
#include "controls/notices.h"

#include <wx/msgdlg.h>

#include "base/version.h"

void ShowNotice(const wxString& message, wxWindow* parent) {
  wxMessageBox(message, kDisplayName, wxOK | wxICON_EXCLAMATION, parent);
}

bool AskYesNo(const wxString& message, wxWindow* parent) {
  return wxMessageBox(message, kDisplayName, wxYES_NO | wxICON_QUESTION, parent) == wxYES;
}
