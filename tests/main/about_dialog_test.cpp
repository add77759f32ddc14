/*
 * Builds the about dialog over a temporary catalogue and checks its texts, its logo, its look and
 * how it ends. The tests read the dialog from outside, through its direct child windows, and
 * compare labels as UTF-8 text. The catalogue's settings and the process's working folder decide
 * what the dialog shows, so a test prepares these before it builds one.
 */
#include "main/about_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/version.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"
#include "support/gui_test.h"
#include "support/scoped_state.h"
#include "support/temp_catalogue.h"

namespace fs = std::filesystem;

namespace {

// dynamic_cast, not wxDynamicCast: the latter static_casts its argument to the
// asked class before checking it, undefined for the button among the children.
std::vector<std::string> Labels(wxWindow* window) {
  // Direct children only: a text nested in a panel would not be found.
  std::vector<std::string> labels;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child)) labels.push_back(text->GetLabel().utf8_string());
  }
  return labels;
}

// The whole label must match, line breaks included; a part of it is not enough.
bool HasLabel(wxWindow* window, const std::string& label) {
  for (const std::string& text : Labels(window)) {
    if (text == label) return true;
  }
  return false;
}

wxStaticBitmap* Logo(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    if (auto* picture = dynamic_cast<wxStaticBitmap*>(child)) return picture;
  }
  return nullptr;
}

// Records what would reach the user as a logged error.
class ErrorRecorder : public wxLog {
 public:
  std::vector<std::string> errors;

 protected:
  // wxWidgets numbers its log levels from the gravest up, so this keeps errors and warnings and
  // drops plain messages. The base class is not called, so nothing goes on to the user.
  void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override {
    if (level <= wxLOG_Warning) errors.push_back(message.utf8_string());
  }
};

class About : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test runs without a
  // connection.
  void SetUp() override { ASSERT_TRUE(catalogue.Connected()); }
  TempCatalogue catalogue;
};

TEST_F(About, ShowsBothVersions) {
  struct Case {
    const char* stored;  // nullptr: no "Version" row
    const char* shown;
  };
  // The case without a row has to stay last: it deletes the row, and an update after it would find
  // nothing to change.
  const std::vector<Case> cases = {{"2", "Database version: 2.0"},
                                   {"1.2", "Database version: 1.2"},
                                   {"1.0", "Database version: 1.0"},
                                   {nullptr, "Database version: 0.0"}};
  // A decimal comma in the user's locale must not reach the label.
  ScopedLocale locale("de_DE.UTF-8");
  // The cases run whether or not this locale could be set; the flag only tells a failure message
  // which it was.
  const bool german = locale.IsActive();
  for (const Case& c : cases) {
    if (c.stored) {
      ASSERT_EQ(DbExecute(FormatSql("update settings set value='%s' where name='Version';", {c.stored})), 0);
    } else {
      ASSERT_EQ(DbExecute("delete from settings where name='Version'"), 0);
    }
    AboutDialog dialog(nullptr);
    EXPECT_TRUE(HasLabel(&dialog, std::string("Software version: ") + kApplicationVersion));
    EXPECT_TRUE(HasLabel(&dialog, c.shown)) << c.shown << (german ? " (German locale)" : "");
    EXPECT_EQ(Labels(&dialog).size(), 7u);
  }
}

TEST_F(About, DialogLooksAsDesigned) {
  AboutDialog dialog(nullptr);
  EXPECT_TRUE(HasLabel(&dialog,
                       "Free software under the GNU General Public License, version 2 or later,\n"
                       "with no warranty."));
  EXPECT_TRUE(HasLabel(&dialog,
                       "Object names and positions from OpenNGC, by Mattia Verga,\n"
                       "under the Creative Commons BY-SA 4.0 licence."));
  EXPECT_EQ(dialog.GetTitle(), "Skyfolio");
  EXPECT_EQ(dialog.GetName(), "dialog");
  EXPECT_FALSE(dialog.IsShown());
  auto* ok = wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton);
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetLabel(), "Ok");
  EXPECT_EQ(dialog.GetDefaultItem(), ok);
  EXPECT_EQ(dialog.GetBackgroundColour(), wxColour(80, 80, 80));
}

TEST_F(About, MissingLogoLeavesAnEmptyPlaceAndNoMessage) {
  TempFolder empty;
  // Locals are destroyed in reverse order, so this one goes before the folder it points at.
  WorkingFolder inEmpty(empty.Path());
  auto* recorder = new ErrorRecorder;
  // Setting a target hands back the previous one and deletes neither, so the test restores the old
  // one and deletes the recorder itself.
  wxLog* previous = wxLog::SetActiveTarget(recorder);
  {
    AboutDialog dialog(nullptr);
    ASSERT_NE(Logo(&dialog), nullptr);
    EXPECT_FALSE(Logo(&dialog)->GetBitmap().IsOk());
  }
  // Flushed while the recorder is still active, or pending messages would go to the previous
  // target and be missed.
  wxLog::FlushActive();
  wxLog::SetActiveTarget(previous);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(recorder->errors.empty()) << recorder->errors.front();
  delete recorder;
}

TEST_F(About, LogoComesFromTheResourcesFolder) {
  // Checked first, to tell a logo the build did not provide from one the dialog did not load.
  ASSERT_TRUE(fs::exists(fs::path(SKYFOLIO_BUILD_FOLDER) / "Resources" / "Logo.png"));
  WorkingFolder inBuild(SKYFOLIO_BUILD_FOLDER);
  AboutDialog dialog(nullptr);
  ASSERT_NE(Logo(&dialog), nullptr);
  EXPECT_TRUE(Logo(&dialog)->GetBitmap().IsOk());
}

TEST_F(About, OkAndTheCloseBoxEndTheDialog) {
  struct Case {
    const char* what;
    void (*act)(AboutDialog&);
    int result;
  };
  const std::vector<Case> cases = {
      {"Ok button",
       [](AboutDialog& dialog) {
         wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
         click.SetEventObject(dialog.FindWindow(wxID_OK));
         dialog.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
       },
       wxID_OK},
      // Without a Cancel button the toolkit answers the close box with the Ok button.
      {"close box", [](AboutDialog& dialog) { dialog.Close(); }, wxID_OK},
  };
  for (const Case& c : cases) {
    AboutDialog dialog(nullptr);
    // ShowModal blocks until the dialog ends, so the action is queued beforehand and runs inside
    // the modal loop. The captured references stay valid because ShowModal returns before the loop
    // moves to the next case.
    dialog.CallAfter([&dialog, &c] { c.act(dialog); });
    EXPECT_EQ(dialog.ShowModal(), c.result) << c.what;
  }
}

}  // namespace
