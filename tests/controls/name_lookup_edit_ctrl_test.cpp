/*
 * Checks that a double click on the name field looks up the catalogue numbers typed in another
 * field and fills in the name and the constellation. The fixture first fills a temporary catalogue
 * with images, then builds the three controls and links them. The tests click with real mouse
 * input and read the controls afterwards. A last test sends escaped text through the database to
 * show that it means the stored value.
 */
#include "controls/name_lookup_edit_ctrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

#include "controls/escaped_combo_box.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "mouse_input.h"
#include "support/gui_test.h"
#include "support/temp_catalogue.h"

namespace {

const std::string kOmega = "\xCE\xA9";

class NameLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    // The rows differ from what the controls hold on purpose: ori is in lower case, Cen is missing
    // from the combo box, and the last image has no name.
    AddImage("M 42", "Great Orion Nebula", "ori");
    AddImage("NGC 5139", kOmega + " Centauri's", "Cen");
    AddImage("O'Brien 1", "Not a real object", "");
    AddImage("a < b", "Brackets", "Lyr");
    AddImage("Sh2-101", "", "Cyg");

    frame = new wxFrame(nullptr, wxID_ANY, "name lookup", wxPoint(50, 50), wxSize(500, 300));
    catalogField = new wxEscapedTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
    // The starting text makes it visible when a lookup has left the field alone.
    nameField =
        new wxNameLookupEditCtrl(frame, catalogField, nullptr, wxID_ANY, "keep me", wxPoint(10, 60), wxSize(300, -1));
    constellation = new wxEscapedComboBox(7, frame, wxID_ANY, "", wxPoint(10, 110), wxDefaultSize, wxCB_READONLY);
    for (const char* entry : {"And", "Ori", "Cyg", "Lyr"}) constellation->Append(entry);
    constellation->SetSelection(0);
    nameField->SetConstellationCombo(constellation);
    // Bound handlers run before the control's own: this one only counts.
    nameField->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
      ++doubleClicks;
      // Without this the event would stop here and the control would never do its lookup.
      event.Skip();
    });
  }

  /// Double-clicks the name field and waits until the control has handled it.
  void DoubleClickName() {
    // Waiting for the count to rise past its old value works for repeated clicks in one test.
    int before = doubleClicks;
    DoubleClick(nameField);
    EXPECT_TRUE(WaitFor([&] { return doubleClicks > before; }));
    Pump();
  }
  void TearDown() override {
    // When the catalogue cannot be reached, SetUp stops before creating the frame, but this still
    // runs.
    if (frame) frame->Destroy();
    Pump();
  }

  static void AddImage(const std::string& catalogNumbers, const std::string& name, const std::string& constellation) {
    // The values are given unescaped and FormatSql has to quote them, or the apostrophe in O'Brien
    // 1 would end the literal.
    ASSERT_EQ(DbExecute(FormatSql("insert into image(catalogNumbers,name,constellation) values('%s','%s','%s')",
                                  {catalogNumbers, name, constellation})),
              0);
  }

  TempCatalogue catalogue;
  wxFrame* frame = nullptr;
  wxEscapedTextCtrl* catalogField = nullptr;
  wxNameLookupEditCtrl* nameField = nullptr;
  wxEscapedComboBox* constellation = nullptr;
  int doubleClicks = 0;
};

TEST_F(NameLookup, DoubleClickFillsNameAndConstellation) {
  const struct {
    std::string typedNumbers;
    std::string name;           ///< shown in the name field afterwards
    std::string constellation;  ///< selected afterwards
  } cases[] = {
      {"m 42", "Great Orion Nebula", "Ori"},        // selects the entry ignoring case
      {"NGC 5139", kOmega + " Centauri's", "Ori"},  // Cen is no entry: the selection stays
      {"O'Brien 1", "Not a real object", "Ori"},
      {"a<b", "Brackets", "Lyr"},      // typed brackets mean the stored, padded ones
      {"Sh2-101", "Brackets", "Cyg"},  // no name: the name field stays
      {"M 999", "Brackets", "Cyg"},    // no such image
  };
  ASSERT_TRUE(ShowOnScreen(nameField));
  // The cases build on each other, since nothing is reset between them: Brackets in the last two
  // rows is left from the fourth, and Cyg in the last from the fifth. Their order matters.
  for (const auto& c : cases) {
    SCOPED_TRACE("catalogue numbers \"" + c.typedNumbers + "\"");
    catalogField->ChangeValue(wxString::FromUTF8(c.typedNumbers));
    DoubleClickName();
    EXPECT_EQ(nameField->wxTextCtrl::GetValue().utf8_string(), c.name);
    EXPECT_EQ(constellation->GetStringSelection(), c.constellation);
    // The toolkit's own double click would have selected a word.
    EXPECT_FALSE(nameField->HasSelection());
  }
}

TEST_F(NameLookup, EmptyCatalogueFieldChangesNothing) {
  ASSERT_TRUE(ShowOnScreen(nameField));
  DoubleClickName();
  EXPECT_EQ(nameField->wxTextCtrl::GetValue(), "keep me");
  EXPECT_EQ(constellation->GetStringSelection(), "And");
}

TEST_F(NameLookup, StoredValueIsWhatTheEscapedValueMeansInALiteral) {
  const std::string typed[] = {"O'Neil's", "C:\\Data", "a<b",          "a < b", kOmega + " Centauri's",
                               "\\'\\\\",  "x>y\\n",   "100% \"dark\""};
  for (const std::string& text : typed) {
    SCOPED_TRACE("typed \"" + text + "\"");
    catalogField->ChangeValue(wxString::FromUTF8(text));
    // The escaped value goes between the quotes as it is, and the database undoes the escaping:
    // O'Neil's is sent as O\'Neil\'s and comes back as typed. A typed a<b comes back as a < b,
    // because the padding is part of the stored value.
    ResultSet result = DbQuery("select '" + catalogField->GetValue().utf8_string() + "'");
    ASSERT_TRUE(result.Next());
    EXPECT_EQ(std::string(result.Text(0)), catalogField->GetStoredValue());
  }
}

}  // namespace
