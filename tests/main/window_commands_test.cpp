/*
 * Presses the main window's slideshow and user manual buttons against a temporary catalogue and
 * checks which viewers, message boxes and desktop launches follow. The fixture first points the
 * application-wide settings at temporary folders; a test then inserts its rows, if it has some,
 * and creates the frame after them. Modal hooks answer the message boxes and a replacement
 * launcher records what would have been opened, so nothing waits for a user. TearDown then takes
 * down the viewers, the frame and the launcher in that order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "controls/desktop_launch.h"
#include "controls/form_helpers.h"
#include "db/app_settings.h"
#include "main/main_frame.h"
#include "main/main_window_probe.h"
#include "support/gui_test.h"
#include "support/image_rows.h"
#include "support/scoped_state.h"
#include "support/temp_catalogue.h"
#include "support/temp_folder.h"
#include "viewer/image_viewer_dialog.h"

namespace {

// One text covers the three failing cases of the manual test: no manual, no PDF application, and a
// launch that fails.
const char* const kNoPdfViewer =
    "You don't appear to have an application installed that can view pdf files.\nTry installing Adobe Reader.";

class WindowCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    // The settings belong to the application object and outlive a test, so they go back to their
    // defaults before this test's folders are filled in.
    wxGetApp().settings = AppSettings();
    wxGetApp().settings.dataFolder = catalogue.DataFolder();
    wxGetApp().settings.applicationFolder = applicationFolder.Path();
    wxGetApp().settings.slideShowInterval = 3;
  }
  void TearDown() override {
    // OpenViewers hands back its own vector, so destroying windows here does not disturb a walk
    // over wxTopLevelWindows. The viewers go before the frame, which is their parent.
    for (ImageViewerDialog* viewer : OpenViewers()) viewer->Destroy();
    if (frame) frame->Destroy();
    Pump(50);
    // The launcher set by the manual test holds references to that test's locals, which are gone
    // by now, so it must not stay installed.
    SetDesktopLauncher(nullptr);
  }

  static std::vector<ImageViewerDialog*> Viewers() { return OpenViewers(); }

  static std::vector<int> IdsOf(const ImageViewerDialog* viewer) {
    std::vector<int> ids;
    for (int n = 0; n < viewer->Ids().Count(); ++n) ids.push_back(viewer->Ids().IdAt(n));
    return ids;
  }

  // The leading :: reaches the free function; without it the name would find this member, which
  // takes no argument. The frame must exist before the call.
  std::vector<int> ListedIds() const { return ::ListedIds(frame); }

  TempCatalogue catalogue;
  TempFolder applicationFolder;
  MainFrame* frame = nullptr;
};

TEST_F(WindowCommands, SlideshowShowsTheListedImagesInListOrder) {
  // No picture files: the viewer shows black without a message.
  ASSERT_EQ(InsertListRow({42, "2021-10-02", "Galaxy", "M 31", "Andromeda Galaxy", "And", "", 'Y'}), 0);
  // The ids go in as 42, 7, 12345, neither rising nor falling. The expected order is read from the
  // list's model below, not written down here.
  ASSERT_EQ(InsertListRow({7, "2020-01-15", "Dark Nebula", "", "Horsehead", "Ori", "", 'N'}), 0);
  ASSERT_EQ(InsertListRow({12345, "2022-08-30", "Supernova Remnant", "NGC 6960", "", "Cyg", "", 'N'}), 0);
  frame = new MainFrame();
  const std::vector<int> listed = ListedIds();
  ASSERT_EQ(listed.size(), 3u);

  ShownBox box;
  // Optional() keeps wxTEST_DIALOG from failing when no box appears, so the test can check
  // box.shown itself.
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_SLIDESHOW), RecordMessageBox(&box).Optional());
  EXPECT_FALSE(box.shown) << box.message;
  ASSERT_EQ(Viewers().size(), 1u);
  ImageViewerDialog* first = Viewers()[0];
  EXPECT_EQ(IdsOf(first), listed);
  EXPECT_EQ(first->Record().id, listed[0]);
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(first->GetParent(), frame);

  // A second press opens a second slideshow with its own timer.
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_SLIDESHOW), RecordMessageBox(&box).Optional());
  std::vector<ImageViewerDialog*> viewers = Viewers();
  ASSERT_EQ(viewers.size(), 2u);
  // Different addresses prove two separate timers; both must still run after the second press.
  EXPECT_NE(&viewers[0]->SlideshowTimer(), &viewers[1]->SlideshowTimer());
  EXPECT_TRUE(viewers[0]->SlideshowTimer().IsRunning());
  EXPECT_TRUE(viewers[1]->SlideshowTimer().IsRunning());
}

TEST_F(WindowCommands, SlideshowOfAnEmptyListReportsNoImage) {
  frame = new MainFrame();
  // The viewer opens even with nothing to show: after the notice it stays, with no picture and its
  // timer stopped.
  wxTEST_DIALOG(PressButton(frame, MainFrame::ID_SLIDESHOW), ExpectNotice("Unable to find image!"));
  ASSERT_EQ(Viewers().size(), 1u);
  EXPECT_EQ(Viewers()[0]->Picture(), nullptr);
  EXPECT_FALSE(Viewers()[0]->SlideshowTimer().IsRunning());
}

TEST_F(WindowCommands, UserManualOpensThePdfOrSaysWhy) {
  struct Case {
    const char* what;
    bool manualPresent;
    bool pdfApplication;  // the desktop's MIME database names one
    bool launchSucceeds;
    bool message;
  } cases[] = {
      {"manual and viewer", true, true, true, false},
      {"no manual", false, true, true, true},
      {"viewer fails to start", true, true, false, true},
      // The desktop's opener would start and report success all the same.
      {"no pdf viewer", true, false, true, true},
  };
  // The desktop as the program sees it: only what this test installs.
  TempFolder desktop;
  // The four variables together replace the places where desktops look up MIME applications. With
  // one left alone, a PDF application installed on the machine could spoil the "no pdf viewer"
  // case.
  ScopedVariable configHome("XDG_CONFIG_HOME", desktop.Join("config").c_str());
  ScopedVariable configDirs("XDG_CONFIG_DIRS", desktop.Join("etc").c_str());
  ScopedVariable dataHome("XDG_DATA_HOME", desktop.Join("home").c_str());
  ScopedVariable dataDirs("XDG_DATA_DIRS", desktop.Join("share").c_str());
  const std::string entry = desktop.Join("share/applications/pdf-viewer.desktop");
  std::filesystem::create_directories(std::filesystem::path(entry).parent_path());

  frame = new MainFrame();
  const std::string manual = applicationFolder.Join("Skyfolio.pdf");
  for (const Case& c : cases) {
    // The cases share both folders, so each starts by removing what the last one left. Removing a
    // file that isn't there is no error.
    std::filesystem::remove(manual);
    if (c.manualPresent) std::ofstream(manual) << "%PDF-1.4";
    std::filesystem::remove(entry);
    if (c.pdfApplication) {
      std::ofstream(entry) << "[Desktop Entry]\nType=Application\nName=PDF viewer\nExec=true %f\n"
                              "MimeType=application/pdf;\n";
    }
    std::vector<std::string> opened;
    // The lambda refers to this turn's case and `opened`, so each turn installs a new one before
    // the button is pressed.
    SetDesktopLauncher([&](LaunchKind kind, const std::string& target) {
      EXPECT_EQ(kind, LaunchKind::File);
      opened.push_back(target);
      return c.launchSucceeds;
    });
    ShownBox box;
    wxTEST_DIALOG(PressButton(frame, MainFrame::ID_USER_MANUAL), RecordMessageBox(&box).Optional());
    EXPECT_EQ(box.shown, c.message) << c.what;
    if (c.message) {
      EXPECT_EQ(box.message, kNoPdfViewer) << c.what;
      EXPECT_EQ(box.caption, "Skyfolio");
      EXPECT_TRUE(box.style & wxICON_EXCLAMATION);
    }
    // Handed over as the plain path (the folder's name holds a blank).
    const std::vector<std::string> expected =
        c.manualPresent && c.pdfApplication ? std::vector<std::string>{manual} : std::vector<std::string>{};
    // A launch that fails is still recorded, so "viewer fails to start" expects the path; without
    // a manual or a PDF application the launcher must not be called.
    EXPECT_EQ(opened, expected) << c.what;
  }
}

}  // namespace
