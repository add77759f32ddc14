#pragma once
/// Helpers for tests of windows. Include this instead of <wx/testing.h>: it
/// makes a missing or unexpected modal dialog fail the running test.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

class GTestModalHook : public wxTestingModalHook {
 public:
  using wxTestingModalHook::wxTestingModalHook;

 protected:
  void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_string(); }
};

#undef wxTEST_DIALOG_HOOK_CLASS
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook

/// Lets the event loop run until `done` holds or `timeoutMs` passes.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 3000) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    wxYield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

/// Runs pending events for a moment.
inline void Pump(int ms = 100) {
  WaitFor([] { return false; }, ms);
}

/// What a message box showed.
struct ShownBox {
  bool shown = false;
  std::string caption;
  std::string message;
  long style = 0;
};

/// Answers a message box with `answer` and remembers what it showed in `box`.
class RecordMessageBox : public wxExpectModalBase<wxMessageDialog, RecordMessageBox> {
 public:
  explicit RecordMessageBox(ShownBox* box, int answer = wxID_OK) : box(box), answer(answer) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    box->shown = true;
    box->caption = dialog->GetCaption().utf8_string();
    box->message = dialog->GetMessage().utf8_string();
    box->style = dialog->GetMessageDialogStyle();
    return answer;
  }

 private:
  ShownBox* box;
  int answer;
};

/// Expects the program's notice `message` (caption "Skyfolio", OK and the
/// exclamation icon) and answers OK.
class ExpectNotice : public wxExpectModalBase<wxMessageDialog, ExpectNotice> {
 public:
  explicit ExpectNotice(std::string message) : message(std::move(message)) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    EXPECT_EQ(dialog->GetMessage().utf8_string(), message);
    EXPECT_EQ(dialog->GetCaption().utf8_string(), "Skyfolio");
    EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_EXCLAMATION) << message;
    return wxID_OK;
  }

 private:
  std::string message;
};

/// Expects the program's Yes/No question `message` (caption "Skyfolio",
/// question icon) and answers with `answer` (wxID_YES or wxID_NO).
class ExpectQuestion : public wxExpectModalBase<wxMessageDialog, ExpectQuestion> {
 public:
  ExpectQuestion(std::string message, int answer) : message(std::move(message)), answer(answer) {}

 protected:
  int OnInvoked(wxMessageDialog* dialog) const override {
    EXPECT_EQ(dialog->GetMessage().utf8_string(), message);
    EXPECT_EQ(dialog->GetCaption().utf8_string(), "Skyfolio");
    const long style = dialog->GetMessageDialogStyle();
    EXPECT_TRUE((style & wxYES_NO) == wxYES_NO && (style & wxICON_QUESTION)) << message;
    return answer;
  }

 private:
  std::string message;
  int answer;
};

/// Sends the button's click event as a press would; false when `window`
/// holds no button with that id.
inline bool PressButton(wxWindow* window, int id) {
  auto* button = dynamic_cast<wxButton*>(window->FindWindow(id));
  if (!button) return false;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
  return true;
}

/// Carries out the deletions of windows destroyed so far: top-level windows
/// are deleted on idle.
inline void CarryOutDeletions() {
  for (int i = 0; i < 5; ++i) wxTheApp->ProcessIdle();
}

/// Owns a top-level window for one test: destroyed, and its deletion
/// carried out, at the end of the scope.
template <typename Window>
class ScopedWindow {
 public:
  explicit ScopedWindow(Window* window = nullptr) : window(window) {}
  ~ScopedWindow() { Reset(); }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  Window* get() const { return window; }
  Window* operator->() const { return window; }
  Window& operator*() const { return *window; }

  void Reset(Window* replacement = nullptr) {
    if (window) {
      window->Destroy();
      CarryOutDeletions();
    }
    window = replacement;
  }

 private:
  Window* window;
};
