#pragma once
/// The program's message boxes. Every window shows its messages through
/// these, so captions, buttons and icons are the same everywhere.

#include <wx/string.h>
#include <wx/window.h>

/// An error or notice: caption "Skyfolio", OK, exclamation icon.
void ShowNotice(const wxString& message, wxWindow* parent = nullptr);

/// A question before something is removed: Yes and No with the question
/// icon. True only when the user answered Yes.
bool AskYesNo(const wxString& message, wxWindow* parent = nullptr);
