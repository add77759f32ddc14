/*
 * Checks a text field and a combo box that display readable text but hand out an escaped form
 * through GetValue, and the plain stored form through GetStoredValue. Calls through base class
 * pointers show that toolkit code gets the escaped form too. Calls qualified with the toolkit
 * class skip the override and read what is really displayed.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <string>

#include "controls/escaped_combo_box.h"
#include "controls/escaped_text_ctrl.h"
#include "mouse_input.h"
#include "support/gui_test.h"

namespace {

// One character in two UTF-8 bytes, so a mix-up of byte and character counts shows.
const std::string kOmega = "\xCE\xA9";

// Names the encoding, because the implicit conversion from a narrow string depends on the locale.
wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }

class EscapingControls : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "escaping controls", wxPoint(50, 50), wxSize(500, 300));
  }
  void TearDown() override {
    // The frame owns the controls the tests create, so they go with it. A top-level window is
    // deleted later, from the event loop, which is why events are pumped afterwards.
    frame->Destroy();
    Pump();
  }

  wxFrame* frame = nullptr;
};

TEST_F(EscapingControls, TextFieldAnswersThroughTheToolkitInterfaces) {
  auto* field = new wxEscapedTextCtrl(frame, wxID_ANY);
  wxTextCtrl* asTextCtrl = field;
  wxTextEntry* asEntry = field;
  // ChangeValue sends no text event, so the first one counted comes from SetValue and the second
  // from SetStoredValue.
  int changes = 0;
  field->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changes; });

  asTextCtrl->ChangeValue(Utf8(kOmega + " Centauri's <C:\\core>"));
  EXPECT_EQ(asTextCtrl->GetValue().utf8_string(), kOmega + " Centauri\\'s  < C:\\\\core > ");
  EXPECT_EQ(asEntry->GetValue(), asTextCtrl->GetValue());
  EXPECT_EQ(field->GetStoredValue(), kOmega + " Centauri's  < C:\\core > ");

  // Setting undoes the escaping and takes one space from each side of a bracket: two spaces on
  // each side become one, and below one becomes none.
  asTextCtrl->SetValue("O\\'Neil\\'s a  <  b");
  EXPECT_EQ(field->wxTextCtrl::GetValue(), "O'Neil's a < b");
  EXPECT_EQ(changes, 1);
  field->SetStoredValue(kOmega + " a < b");
  EXPECT_EQ(field->wxTextCtrl::GetValue().utf8_string(), kOmega + " a<b");
  EXPECT_EQ(changes, 2);
}

TEST_F(EscapingControls, ConstructorShowsAnEscapedValueReadable) {
  auto* plain = new wxEscapedTextCtrl(frame, wxID_ANY, "M31");
  auto* quoted = new wxEscapedTextCtrl(frame, wxID_ANY, "O\\'Neil");
  EXPECT_EQ(plain->wxTextCtrl::GetValue(), "M31");
  EXPECT_EQ(quoted->wxTextCtrl::GetValue(), "O'Neil");
  EXPECT_EQ(quoted->GetName(), "text");
}

TEST_F(EscapingControls, TypedTextComesOutEscaped) {
  auto* field = new wxEscapedTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(300, -1));
  ASSERT_TRUE(ShowOnScreen(field));
  field->SetFocus();
  Pump();
  const std::string typed = "O'Neil's a<b C:\\Data";
  wxUIActionSimulator().Text(typed.c_str());
  // Simulated keys arrive through the event queue, so the text has to be waited for.
  EXPECT_TRUE(WaitFor([&] { return field->wxTextCtrl::GetValue() == typed; }));
  EXPECT_EQ(field->GetValue(), "O\\'Neil\\'s a < b C:\\\\Data");
}

TEST_F(EscapingControls, ComboBoxCutsThenEscapes) {
  const std::string forty = "It's " + kOmega + " Centauri, the great globular in C";
  ASSERT_EQ(wxString::FromUTF8(forty).length(), 40u);
  auto* combo = new wxEscapedComboBox(31, frame, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, wxCB_READONLY);
  combo->Append(Utf8(forty));
  combo->Append("O'Neil");
  combo->Append("Lyra");
  wxComboBox* asCombo = combo;

  combo->SetSelection(0);
  // The cut at 31 characters comes first, and the backslash then makes the result 32 long.
  // Escaping first would have cost the last letter of the text.
  EXPECT_EQ(asCombo->GetValue().utf8_string(), "It\\'s " + kOmega + " Centauri, the great glob");
  EXPECT_EQ(combo->GetStoredValue(), "It's " + kOmega + " Centauri, the great glob");

  // A read-only box selects the entry that matches ignoring case, and keeps
  // its selection for a value it does not hold.
  asCombo->SetValue("o\\'neil");
  EXPECT_EQ(combo->GetSelection(), 1);
  asCombo->SetValue("Unknown");
  EXPECT_EQ(combo->GetSelection(), 1);
  combo->SetStoredValue("lyra");
  EXPECT_EQ(combo->GetSelection(), 2);
  EXPECT_EQ(combo->GetName(), "comboBox");

  auto* editable = new wxEscapedComboBox(31, frame, wxID_ANY);
  editable->SetValue("C:\\\\Data a < b");
  // Unlike the text field, the combo box leaves the spaces around a bracket alone.
  EXPECT_EQ(editable->wxComboBox::GetValue(), "C:\\Data a < b");
}

}  // namespace
