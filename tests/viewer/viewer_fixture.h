#pragma once
/// A catalogue with pictures on disk for the viewer's window tests.

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/image.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/slot_array.h"
#include "controls/desktop_launch.h"
#include "db/image_record.h"
#include "support/gui_test.h"
#include "support/temp_catalogue.h"

/// Answers the folder chooser with `folder`, after calling `whileOpen` (if
/// given) as the user would take time while the chooser is open.
class ChooseFolder : public wxExpectModalBase<wxDirDialog, ChooseFolder> {
 public:
  explicit ChooseFolder(std::string folder, std::function<void()> whileOpen = nullptr)
      : folder(std::move(folder)), whileOpen(std::move(whileOpen)) {}

 protected:
  int OnInvoked(wxDirDialog* dialog) const override {
    EXPECT_EQ(dialog->GetMessage().utf8_string(), "Choose a folder to store your image in");
    if (whileOpen) whileOpen();
    // The GTK dialog only moves its view on SetPath; GetPath reads the base's.
    dialog->wxDirDialogBase::SetPath(wxString::FromUTF8(folder));
    return wxID_OK;
  }

 private:
  std::string folder;
  std::function<void()> whileOpen;
};

/// What the desktop was asked to open, instead of opening it.
struct LaunchRecorder {
  LaunchRecorder() {
    SetDesktopLauncher([this](LaunchKind kind, const std::string& target) {
      (kind == LaunchKind::Url ? urls : files).push_back(target);
      return succeed;
    });
  }
  ~LaunchRecorder() { SetDesktopLauncher(nullptr); }
  std::vector<std::string> urls;
  std::vector<std::string> files;
  bool succeed = true;
};

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override;

  /// Stores an image record with `id` and, unless `picture` is invalid, its
  /// picture as the catalogue's PNG file.
  void AddImage(ImageRecord record, int id, const wxImage& picture);
  /// Stores a camera row with `pixelSize` written as it is ("3.76").
  void AddCamera(const char* description, const char* pixelSize);

  static std::unique_ptr<SlotArray> Ids(const std::vector<int>& ids);
  std::string PictureFile(int id) const;

  TempCatalogue catalogue;
};

/// A picture of one colour.
wxImage SolidPicture(int width, int height, const wxColour& colour);
