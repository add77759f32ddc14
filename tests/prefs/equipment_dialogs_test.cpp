/*
 * Drives the scope and camera dialogs over a small owner window: a test fills fields, presses a
 * button, then reads the return code and the record. Each dialog works on the record whose address
 * it was given, so the test's own object shows what was stored. An accepted Ok writes the fields
 * back; a refused one shows a notice over the dialog and leaves the record alone. The tables build
 * a new record and dialog for each case, so no value carries over.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "controls/escaped_text_ctrl.h"
#include "prefs/camera_dialog.h"
#include "prefs/scope_dialog.h"
#include "support/gui_test.h"

namespace {

// The qualified call runs wxTextCtrl's own GetValue even if the field's class overrides it, so the
// result is the text as it stands in the control.
std::string Shown(const wxTextCtrl* field) { return field->wxTextCtrl::GetValue().utf8_string(); }
// ChangeValue, unlike SetValue, sends no text event. The qualified name again passes by an
// override in a derived field.
void Type(wxTextCtrl* field, const std::string& text) { field->wxTextCtrl::ChangeValue(wxString::FromUTF8(text)); }

/// Expects the program's notice `message` shown over `parent`.
class ExpectNoticeOver : public wxExpectModalBase<wxMessageDialog, ExpectNoticeOver> {
 public:
  ExpectNoticeOver(std::string message, wxWindow* parent) : message(std::move(message)), parent(parent) {}

 protected:
  // Runs in place of showing the box; the returned id is what the dialog's ShowModal call gets.
  // The parent is compared by address, so the notice must belong to the very dialog under test.
  int OnInvoked(wxMessageDialog* dialog) const override {
    EXPECT_EQ(dialog->GetMessage().utf8_string(), message);
    EXPECT_EQ(dialog->GetCaption().utf8_string(), "Skyfolio");
    EXPECT_EQ(dialog->GetParent(), parent) << "a box without the dialog as parent can open behind it";
    return wxID_OK;
  }

 private:
  std::string message;
  // Not owned; it is used for the comparison alone.
  wxWindow* parent;
};

class EquipmentDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(300, 200));
    frame->Show();
  }
  void TearDown() override {
    // The tests keep their dialogs on the stack, so these are gone before their owner is
    // destroyed.
    frame->Destroy();
    Pump(50);
  }
  wxFrame* frame = nullptr;
};

TEST_F(EquipmentDialogs, EmptyRecordShowsEmptyFieldsAndNeedsADescription) {
  ScopeRecord scope;
  scope.id = 4;
  ScopeDialog dialog(frame, &scope);
  dialog.Show();
  EXPECT_EQ(dialog.GetTitle(), "Scope");
  // The cast gives the braced list one element type; DescriptionField returns a different pointer
  // type from the others.
  for (wxTextCtrl* field : {static_cast<wxTextCtrl*>(dialog.DescriptionField()), dialog.ApertureField(),
                            dialog.FocalLengthField(), dialog.FRatioField()}) {
    EXPECT_EQ(Shown(field), "");
  }
  Type(dialog.ApertureField(), "200");
  wxTEST_DIALOG(PressButton(&dialog, wxID_OK), ExpectNoticeOver("You must enter a description", &dialog));
  EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
  // The typed 200 was valid, yet the record still holds 0: a missing description stops the store
  // before the other fields are written.
  EXPECT_EQ(scope.aperture, 0);
  EXPECT_EQ(scope.id, 4);

  CameraRecord camera;
  CameraDialog cameraDialog(frame, &camera);
  cameraDialog.Show();
  wxTEST_DIALOG(PressButton(&cameraDialog, wxID_OK), ExpectNoticeOver("You must enter a description", &cameraDialog));
  EXPECT_NE(cameraDialog.GetReturnCode(), wxID_OK);
}

TEST_F(EquipmentDialogs, ScopeShowsAndStoresItsOptics) {
  ScopeRecord scope;
  scope.id = 9;
  scope.description = "O'Neil's <Newton>";
  scope.aperture = 200;
  scope.focalLength = 1000;
  scope.fRatio = 5.0f;
  ScopeDialog dialog(frame, &scope);
  EXPECT_EQ(Shown(dialog.DescriptionField()), "O'Neil's <Newton>");
  EXPECT_EQ(Shown(dialog.ApertureField()), "200");
  EXPECT_EQ(Shown(dialog.FocalLengthField()), "1000");
  EXPECT_EQ(Shown(dialog.FRatioField()), "5.0");

  // The new values cover four readings: quotes and a backslash are kept as typed, "254.9" is cut
  // to 254, "letters" counts as 0 and replaces the old 1000 without a notice, and the typed ratio
  // 4.7 stands although there is no focal length.
  Type(dialog.DescriptionField(), "Dob's \\ 10\"");
  Type(dialog.ApertureField(), "254.9");
  Type(dialog.FocalLengthField(), "letters");
  Type(dialog.FRatioField(), "4.7");
  ASSERT_TRUE(PressButton(&dialog, wxID_OK));
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_EQ(scope.description, "Dob's \\ 10\"");
  EXPECT_EQ(scope.aperture, 254);
  EXPECT_EQ(scope.focalLength, 0);
  EXPECT_FLOAT_EQ(scope.fRatio, 4.7f);
  EXPECT_EQ(scope.id, 9);
}

TEST_F(EquipmentDialogs, CameraShowsThePixelSizesTwoDigitsAndStoresWhatItShows) {
  CameraRecord camera;
  camera.description = "ASI 294";
  camera.pixelSize = 3.76f;
  camera.xRes = 4144;
  camera.yRes = 2822;
  camera.width = 19.1f;
  camera.height = 13.0f;
  CameraDialog dialog(frame, &camera);
  EXPECT_EQ(Shown(dialog.PixelSizeField()), "3.76");
  EXPECT_EQ(Shown(dialog.XResField()), "4144");
  EXPECT_EQ(Shown(dialog.WidthField()), "19.1");
  EXPECT_EQ(Shown(dialog.HeightField()), "13.0");
  // Nothing was typed, so Ok stores back the texts shown. With one digit the pixel size would show
  // as 3.8 and come back changed.
  ASSERT_TRUE(PressButton(&dialog, wxID_OK));
  EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
  EXPECT_FLOAT_EQ(camera.pixelSize, 3.76f);
  EXPECT_EQ(camera.xRes, 4144);
}

struct ResolutionCase {
  const char* typed;
  int stored;
};

TEST_F(EquipmentDialogs, CameraResolutionIsCutToAWholeNumber) {
  // The fraction goes before the range is judged: 2147483647.9 is above INT_MAX as typed but is
  // stored as INT_MAX. An exponent is understood, so "1e3" gives 1000. Infinity, "nan" and an
  // empty field store 0 and are accepted.
  const ResolutionCase cases[] = {{"1920.9", 1920}, {"1e3", 1000}, {"2147483647.9", INT_MAX},
                                  {"inf", 0},       {"nan", 0},    {"", 0}};
  for (const ResolutionCase& c : cases) {
    CameraRecord camera;
    CameraDialog dialog(frame, &camera);
    Type(dialog.DescriptionField(), "Cam");
    Type(dialog.XResField(), c.typed);
    Type(dialog.YResField(), c.typed);
    ASSERT_TRUE(PressButton(&dialog, wxID_OK));
    EXPECT_EQ(camera.xRes, c.stored) << c.typed;
    EXPECT_EQ(camera.yRes, c.stored) << c.typed;
  }
}

struct RangeCase {
  const char* what;
  // Picks the field out of a plain wxDialog, so one table type serves both dialogs.
  std::function<wxTextCtrl*(wxDialog*)> field;
  const char* typed;
  const char* message;  // empty: accepted
};

/// Types each case's value into a fresh dialog of `Dialog` and presses Ok:
/// a value its column cannot hold keeps the dialog open with the case's
/// message and leaves the record as it was.
template <typename Dialog, typename Record>
void ExpectRanges(wxFrame* frame, const std::vector<RangeCase>& cases) {
  for (const RangeCase& c : cases) {
    Record record;
    record.description = "before";
    Dialog dialog(frame, &record);
    dialog.Show();
    // The description is valid and changed in every case, so finding "before" after a refusal
    // proves that the whole record was left alone, not just the bad field.
    Type(dialog.DescriptionField(), "after");
    Type(c.field(&dialog), c.typed);
    // An empty message takes the accepting branch. In the other, wxTEST_DIALOG also fails if no
    // notice appears.
    if (*c.message) {
      wxTEST_DIALOG(PressButton(&dialog, wxID_OK), ExpectNoticeOver(c.message, &dialog));
      EXPECT_NE(dialog.GetReturnCode(), wxID_OK) << c.what;
      EXPECT_EQ(record.description, "before") << c.what;
    } else {
      ASSERT_TRUE(PressButton(&dialog, wxID_OK));
      EXPECT_EQ(dialog.GetReturnCode(), wxID_OK) << c.what;
    }
  }
}

TEST_F(EquipmentDialogs, ScopeValuesTheirColumnsCannotHoldAreRefused) {
  // The downcasts hold because the table is run with ScopeDialog alone.
  auto aperture = [](wxDialog* d) { return static_cast<ScopeDialog*>(d)->ApertureField(); };
  auto focalLength = [](wxDialog* d) { return static_cast<ScopeDialog*>(d)->FocalLengthField(); };
  auto fRatio = [](wxDialog* d) { return static_cast<ScopeDialog*>(d)->FRatioField(); };
  // 2147483647 is the last value an int column holds, and the next one is refused. decimal(8,1)
  // leaves seven digits before the point, so 9999999 fits and 1e9 does not. 1e39 is beyond a float
  // and 1e999 beyond a double; both must still end in the ordinary notice.
  ExpectRanges<ScopeDialog, ScopeRecord>(
      frame, {
                 {"largest aperture", aperture, "2147483647", ""},
                 {"aperture past int", aperture, "2147483648", "You must enter a valid aperture!"},
                 {"focal length past int", focalLength, "-99999999999", "You must enter a valid focal length!"},
                 {"largest f ratio", fRatio, "9999999", ""},
                 {"f ratio past decimal(8,1)", fRatio, "1e9", "You must enter a valid f ratio!"},
                 {"f ratio past a float", fRatio, "1e39", "You must enter a valid f ratio!"},
                 {"f ratio past a double", fRatio, "1e999", "You must enter a valid f ratio!"},
             });
}

TEST_F(EquipmentDialogs, CameraValuesTheirColumnsCannotHoldAreRefused) {
  // Turns a getter of CameraDialog into the function a RangeCase needs. The inner lambda copies
  // `get`, because it is called after this one has returned.
  auto field = [](wxTextCtrl* (CameraDialog::*get)() const) {
    return [get](wxDialog* d) { return (static_cast<CameraDialog*>(d)->*get)(); };
  };
  // decimal(8,2) leaves six digits before the point: 999999 fits, 1000000 does not. The
  // resolutions are refused past either end of int, -2147483649 being one below the smallest,
  // although ReadResolution by itself would clamp them.
  ExpectRanges<CameraDialog, CameraRecord>(
      frame,
      {
          {"largest pixel size", field(&CameraDialog::PixelSizeField), "999999", ""},
          {"pixel size past decimal(8,2)", field(&CameraDialog::PixelSizeField), "1000000",
           "You must enter a valid pixel size!"},
          {"X resolution past int", field(&CameraDialog::XResField), "1e12", "You must enter a valid X resolution!"},
          {"Y resolution past int", field(&CameraDialog::YResField), "-2147483649",
           "You must enter a valid Y resolution!"},
          {"largest width", field(&CameraDialog::WidthField), "999999.9", ""},
          {"width past decimal(8,2)", field(&CameraDialog::WidthField), "1e7", "You must enter a valid width!"},
          {"height past a double", field(&CameraDialog::HeightField), "1e999", "You must enter a valid height!"},
      });
}

struct RatioCase {
  const char* aperture;
  const char* focalLength;
  const char* fRatio;
  float stored;
};

TEST_F(EquipmentDialogs, AnEmptyFRatioIsWorkedOutFromTheOptics) {
  // The ratio is focal length over aperture, rounded to one digit: 1000 / 203 = 4.926 gives 4.9.
  // It is worked out when the ratio field is empty or blank and both optics are above 0; otherwise
  // an empty ratio stores 0 and the dialog still accepts.
  const RatioCase cases[] = {
      {"203", "1000", "", 4.9f},     // 4.926
      {"80", "480", "  ", 6.0f},     // blanks are no ratio either
      {"200", "1000", "4.7", 4.7f},  // a typed ratio stays
      {"", "1000", "", 0.0f},        // no aperture: nothing to work out
      {"200", "", "", 0.0f},        {"-200", "1000", "", 0.0f},
  };
  for (const RatioCase& c : cases) {
    ScopeRecord scope;
    ScopeDialog dialog(frame, &scope);
    Type(dialog.DescriptionField(), "Newton");
    Type(dialog.ApertureField(), c.aperture);
    Type(dialog.FocalLengthField(), c.focalLength);
    Type(dialog.FRatioField(), c.fRatio);
    ASSERT_TRUE(PressButton(&dialog, wxID_OK));
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_FLOAT_EQ(scope.fRatio, c.stored) << c.aperture << " " << c.focalLength << " '" << c.fRatio << "'";
  }

  // A ratio worked out past its column is refused like a typed one.
  ScopeRecord scope;
  // Both numbers fit their int columns, but 2000000000 / 1 needs ten digits where the ratio's
  // column has room for seven. The notice therefore comes from the derived value.
  ScopeDialog dialog(frame, &scope);
  dialog.Show();
  Type(dialog.DescriptionField(), "Pinhole");
  Type(dialog.ApertureField(), "1");
  Type(dialog.FocalLengthField(), "2000000000");
  wxTEST_DIALOG(PressButton(&dialog, wxID_OK), ExpectNoticeOver("You must enter a valid f ratio!", &dialog));
  EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
}

struct DescriptionCase {
  const char* name;
  std::string typed;
  std::string stored;  // empty: refused
};

TEST_F(EquipmentDialogs, DescriptionsAreStoredWholeOrRefused) {
  std::string greek31;
  // Each turn adds one two-byte character, giving 31 characters in 62 bytes. The text must be
  // accepted, so the limit counts characters.
  for (int i = 0; i < 31; ++i) greek31 += "\xCE\xA9";
  // An angle bracket is stored with a blank on each side, so "Newton <8>" grows from 10 to 14
  // characters. The limit applies to the widened text: 20 brackets become 60 characters and are
  // refused, though 20 would fit. Blanks alone count as a description.
  const DescriptionCase cases[] = {
      {"apostrophes", std::string(31, '\''), std::string(31, '\'')},
      {"backslashes", std::string(31, '\\'), std::string(31, '\\')},
      {"blanks only", "   ", "   "},
      {"accented", "\xC3\x92mega Centauri", "\xC3\x92mega Centauri"},
      {"accented, 34 bytes", "\xC3\x92mega \xC3\x92mega \xC3\x92mega \xC3\x92mega \xC3\x92mega",
       "\xC3\x92mega \xC3\x92mega \xC3\x92mega \xC3\x92mega \xC3\x92mega"},
      {"Greek at the column width", greek31, greek31},
      {"one bracket", "Newton <8>", "Newton  < 8 > "},
      {"brackets outgrow the column", "<<<<<<<<<<<<<<<<<<<<", ""},
  };
  for (const DescriptionCase& c : cases) {
    ScopeRecord scope;
    scope.description = "before";
    ScopeDialog dialog(frame, &scope);
    dialog.Show();
    Type(dialog.DescriptionField(), c.typed);
    // An empty `stored` marks a text that is too long; it has nothing to do with the notice for a
    // missing description.
    if (c.stored.empty()) {
      wxTEST_DIALOG(PressButton(&dialog, wxID_OK), ExpectNoticeOver("This description is too long", &dialog));
      EXPECT_EQ(scope.description, "before") << c.name;
    } else {
      ASSERT_TRUE(PressButton(&dialog, wxID_OK));
      EXPECT_EQ(scope.description, c.stored) << c.name;
    }
  }
}

TEST_F(EquipmentDialogs, CancelAndCloseBoxLeaveTheRecord) {
  const std::pair<const char*, std::function<void(wxDialog*)>> endings[] = {
      {"Cancel", [](wxDialog* d) { PressButton(d, wxID_CANCEL); }},
      {"close box", [](wxDialog* d) { d->Close(); }},
  };
  for (const auto& [name, end] : endings) {
    CameraRecord camera;
    camera.description = "ASI 294";
    camera.pixelSize = 3.76f;
    CameraDialog dialog(frame, &camera);
    dialog.Show();
    // Both fields are changed first, so a store on the way out would show in the record.
    Type(dialog.DescriptionField(), "Changed");
    Type(dialog.PixelSizeField(), "9");
    end(&dialog);
    // Lets events still queued by the ending run before the record is looked at.
    Pump(50);
    EXPECT_NE(dialog.GetReturnCode(), wxID_OK) << name;
    EXPECT_EQ(camera.description, "ASI 294") << name;
    EXPECT_FLOAT_EQ(camera.pixelSize, 3.76f) << name;
  }
}

}  // namespace
