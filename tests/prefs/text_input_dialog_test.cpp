/*
 * Checks the text prompt both through simulated keystrokes in a modal loop and by pressing its
 * buttons directly. Make builds a dialog that writes to the fixture's result string, and RunModal
 * shows it while a callback plays the user. Tests then compare the return code with the contents
 * of result, which must change on OK only.
 */
#include "prefs/text_input_dialog.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>

#include "support/gui_test.h"

namespace {

// Returned when a dialog has to be ended by force, so the test fails on its answer instead of
// hanging.
constexpr int kStuck = 9999;

class TextInput : public ::testing::Test {
 protected:
  void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(300, 200)); }
  void TearDown() override {
    // The frame is the dialog's parent, so the dialog is let go first; the pump afterwards gives
    // queued deletions time to run.
    dialog.Reset();
    frame->Destroy();
    Pump(50);
  }

  // May be called repeatedly in one test, since Reset replaces the dialog held before. Callers
  // that need a fresh result must set it themselves.
  wxTextInputDialog* Make(const std::string& initial) {
    dialog.Reset(new wxTextInputDialog(frame, "Skyfolio", "Please modify this choice", wxString::FromUTF8(initial), 31,
                                       &result, 200, -1));
    return dialog.get();
  }

  // Runs the dialog modally while `drive` works it once it is on screen;
  // a dialog that does not end within a few seconds ends with kStuck.
  int RunModal(const std::function<void()>& drive) {
    wxTextInputDialog* shown = dialog.get();
    // ShowModal blocks, so the driving code is queued beforehand and runs inside the modal loop.
    // Simulated keys go to whichever window has the focus, hence the waits before drive is called.
    shown->CallAfter([shown, drive] {
      WaitFor([shown] { return shown->TextField()->IsShownOnScreen(); });
      shown->Raise();
      shown->TextField()->SetFocus();
      WaitFor([shown] { return shown->TextField()->HasFocus(); });
      Pump(300);
      drive();
      if (!WaitFor([shown] { return !shown->IsModal(); }, 4000)) shown->EndModal(kStuck);
    });
    return shown->ShowModal();
  }

  wxFrame* frame = nullptr;
  std::string result = "before";
  ScopedWindow<wxTextInputDialog> dialog;
};

TEST_F(TextInput, EnterEndsWithOkAndTheTypedText) {
  Make("");
  int answer = RunModal([] {
    wxUIActionSimulator simulator;
    simulator.Text("Vega");
    Pump(200);
    simulator.Char(WXK_RETURN);
  });
  EXPECT_EQ(answer, wxID_OK);
  EXPECT_EQ(result, "Vega");
}

TEST_F(TextInput, TypingStopsAtThirtyOneCharacters) {
  Make("");
  int answer = RunModal([] {
    wxUIActionSimulator simulator;
    // Of these 36 characters the first 31 are kept: 26 letters and the digits 0 to 4.
    simulator.Text("abcdefghijklmnopqrstuvwxyz0123456789");
    Pump(200);
    simulator.Char(WXK_RETURN);
  });
  EXPECT_EQ(answer, wxID_OK);
  EXPECT_EQ(result, "abcdefghijklmnopqrstuvwxyz01234");
}

struct CancelCase {
  const char* name;
  std::function<void(wxTextInputDialog*)> end;
};

TEST_F(TextInput, EscapeCancelAndCloseBoxLeaveTheCallersText) {
  const CancelCase cases[] = {
      {"Escape", [](wxTextInputDialog*) { wxUIActionSimulator().Char(WXK_ESCAPE); }},
      {"Cancel", [](wxTextInputDialog* d) { PressButton(d, wxID_CANCEL); }},
      {"close box", [](wxTextInputDialog* d) { d->Close(); }},
  };
  for (const CancelCase& c : cases) {
    result = "before";
    wxTextInputDialog* shown = Make("Galaxy");
    int answer = RunModal([shown, &c] {
      // The field is edited before each way out, so an unchanged result means the edit was
      // discarded and not that there was none.
      wxUIActionSimulator().Text("x");
      Pump(200);
      c.end(shown);
    });
    EXPECT_EQ(answer, wxID_CANCEL) << c.name;
    EXPECT_EQ(result, "before") << c.name;
  }
}

TEST_F(TextInput, CaretStandsAtTheStartWithNothingSelected) {
  Make("Galaxy");
  long from = -1, to = -1, caret = -1;
  int answer = RunModal([this, &from, &to, &caret] {
    dialog->TextField()->GetSelection(&from, &to);
    caret = dialog->TextField()->GetInsertionPoint();
    dialog->EndModal(wxID_CANCEL);
  });
  EXPECT_EQ(answer, wxID_CANCEL);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 0);
  EXPECT_EQ(caret, 0);
}

TEST_F(TextInput, OkReturnsTheWholeTextEvenEmpty) {
  const std::string accented = "\xC3\x92mega Centauri's \\ cluster";
  // The dialog is not run modally here, so the answer is read from GetReturnCode.
  for (const std::string& text : {std::string(), accented}) {
    Make("old");
    dialog->TextField()->ChangeValue(wxString::FromUTF8(text));
    ASSERT_TRUE(PressButton(dialog.get(), wxID_OK));
    EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
    EXPECT_EQ(result, text);
  }
}

TEST_F(TextInput, TextSetByTheProgramIsHeldToTheLimitInWholeCharacters) {
  std::string forty;
  for (int i = 0; i < 40; ++i) forty += "\xC3\x92";
  Make(forty);
  ASSERT_TRUE(PressButton(dialog.get(), wxID_OK));
  // Each character takes two bytes, so the limit of 31 characters leaves 62 of the 80 bytes.
  EXPECT_EQ(result, forty.substr(0, 62));
}

}  // namespace
