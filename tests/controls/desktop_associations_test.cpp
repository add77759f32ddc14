/*
 * Asks whether a desktop, described purely as a set of folders, has an application that opens PDF,
 * and checks how those folders are derived from environment variables. The fixture points the
 * folders at subfolders of a temporary root, so a case is fully described by the files it writes
 * there. The table test empties the folders, writes one case's files and then queries
 * DesktopOpensType, in that order for each case. The environment test writes no files and only
 * compares the folder lists that come back.
 */
#include "controls/desktop_associations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scoped_state.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// One file of a case, kept as plain pointers to literals. The path has to be relative because the
// root folder is known only once the fixture exists.
struct File {
  const char* path;  // under the test's root folder
  const char* text;
};

// Lists the type itself, so this entry alone is enough for a positive answer unless something
// hides or removes it.
const char* const kViewer =
    "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\nMimeType=application/pdf;\n";
// The same entry without a MimeType line: a case that uses it can only come out true through a
// list that ties the entry to the type.
const char* const kPlainViewer = "[Desktop Entry]\nType=Application\nName=Viewer\nExec=viewer %f\n";

class DesktopAssociations : public ::testing::Test {
 protected:
  // Two system data folders are set up besides the user's own, so that cases can spread entries
  // over them and check which one counts.
  DesktopAssociations() {
    folders.configHome = root.Join("config");
    folders.configDirs = {root.Join("etc")};
    folders.dataHome = root.Join("home");
    folders.dataDirs = {root.Join("share1"), root.Join("share2")};
    folders.programPath = {root.Join("bin")};
  }

  /// A text of "link:<path>" makes a symbolic link to that path instead.
  void Write(const File& file) {
    // Cases name files several folders deep, such as share1/applications/kde/okular.desktop, and
    // neither a stream nor a link creates missing parent folders.
    const fs::path path = root.Join(file.path);
    fs::create_directories(path.parent_path());
    const std::string text = file.text;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (text.rfind("link:", 0) == 0) {
      // The target is joined to the root, since a relative target would be resolved from the
      // link's own folder. It need not exist: the dangling link case points to gone.desktop, which
      // no case writes.
      fs::create_symlink(root.Join(text.substr(5)), path);
    } else {
      // The unnamed stream is closed at the end of this statement, so the text is on disk before
      // the query reads it.
      std::ofstream(path) << text;
    }
  }

  // All cases of the table share one fixture and so one root. Without this an entry left by an
  // earlier case could answer for a later one. The names must match the folders set in the
  // constructor; removing one that does not exist is no error.
  void Reset() {
    for (const char* folder : {"config", "etc", "home", "share1", "share2", "bin"}) fs::remove_all(root.Join(folder));
  }

  TempFolder root;
  DesktopFolders folders;
};

TEST_F(DesktopAssociations, FindsAnApplicationOnlyWhereOneOpensTheType) {
  // Named once because the table writes this file and the loop below then has to find it and make
  // it executable.
  const char* const executable = "bin/viewer";
  struct Case {
    const char* what;
    std::vector<File> files;
    bool opens;
  } cases[] = {
      {"an empty desktop", {}, false},
      {"an entry for another type",
       {{"share1/applications/gimp.desktop",
         "[Desktop Entry]\nType=Application\nExec=gimp\nMimeType=image/png;image/jpeg;\n"}},
       false},
      {"an entry that lists the type", {{"share2/applications/viewer.desktop", kViewer}}, true},
      {"an entry after a dangling link",
       {{"share1/applications/a.desktop", "link:share1/applications/gone.desktop"},
        {"share1/applications/z.desktop", kViewer}},
       true},
      {"the type in other letter case",
       {{"share2/applications/viewer.desktop",
         "[Desktop Entry]\nType=Application\nExec=viewer\nMimeType=Application/PDF\n"}},
       true},
      {"the type among the translations of another group",
       {{"share1/applications/viewer.desktop",
         "[Desktop Entry]\nType=Application\nExec=viewer\n[Desktop Action open]\nMimeType=application/pdf;\n"}},
       false},
      {"a hidden entry",
       {{"share1/applications/viewer.desktop",
         "[Desktop Entry]\nType=Application\nExec=viewer\nHidden=true\nMimeType=application/pdf;\n"}},
       false},
      {"an entry hidden by the user hides the system's",
       {{"home/applications/viewer.desktop", "[Desktop Entry]\nHidden=true\n"},
        {"share2/applications/viewer.desktop", kViewer}},
       false},
      {"a link, not an application",
       {{"share1/applications/viewer.desktop",
         "[Desktop Entry]\nType=Link\nURL=file:///x\nMimeType=application/pdf;\n"}},
       false},
      {"an entry without a command",
       {{"share1/applications/viewer.desktop", "[Desktop Entry]\nType=Application\nMimeType=application/pdf;\n"}},
       false},
      {"a TryExec program that is not installed",
       {{"share1/applications/viewer.desktop",
         "[Desktop Entry]\nType=Application\nExec=viewer\nTryExec=no-such-viewer\nMimeType=application/pdf;\n"}},
       false},
      {"a TryExec program that is installed",
       {{"share1/applications/viewer.desktop",
         "[Desktop Entry]\nType=Application\nExec=viewer\nTryExec=viewer\nMimeType=application/pdf;\n"},
        {executable, "#!/bin/sh\n"}},
       true},
      {"an entry that lists an alias of the type",
       {{"share1/mime/aliases", "application/x-pdf application/pdf\napplication/x-bzip application/x-bzip2\n"},
        {"share2/applications/viewer.desktop",
         "[Desktop Entry]\nType=Application\nExec=viewer\nMimeType=application/x-pdf;\n"}},
       true},
      {"the type's default in the user's list",
       {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=viewer.desktop;\n"},
        {"share1/applications/viewer.desktop", kPlainViewer}},
       true},
      {"a default that is not installed",
       {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=gone.desktop;\n"},
        {"share1/applications/viewer.desktop", kPlainViewer}},
       false},
      {"an association added for an entry in a subfolder",
       {{"share1/applications/mimeapps.list", "[Added Associations]\napplication/pdf=kde-okular.desktop\n"},
        {"share1/applications/kde/okular.desktop", kPlainViewer}},
       true},
      {"an association the user removed",
       {{"config/mimeapps.list", "[Removed Associations]\napplication/pdf=viewer.desktop;\n"},
        {"share2/applications/viewer.desktop", kViewer}},
       false},
      {"a removal for another entry",
       {{"config/mimeapps.list", "[Removed Associations]\napplication/pdf=other.desktop;\n"},
        {"share2/applications/viewer.desktop", kViewer}},
       true},
      {"a removal for the current desktop only",
       {{"config/xfce-mimeapps.list", "[Removed Associations]\napplication/pdf=viewer.desktop;\n"},
        {"share2/applications/viewer.desktop", kViewer}},
       false},
      {"a removal in a less important list leaves the user's default",
       {{"config/mimeapps.list", "[Default Applications]\napplication/pdf=viewer.desktop\n"},
        {"etc/mimeapps.list", "[Removed Associations]\napplication/pdf=viewer.desktop\n"},
        {"share2/applications/viewer.desktop", kViewer}},
       true},
  };
  // Gives the query a current desktop, which is what makes config/xfce-mimeapps.list count in the
  // case that removes the association for this desktop only.
  folders.desktopNames = {"xfce"};
  for (const Case& c : cases) {
    Reset();
    for (const File& file : c.files) Write(file);
    fs::path program = root.Join(executable);
    // A file written through a stream gets no execute permission, and a TryExec program must be
    // one that can be run. Only the case that installs the program has this file.
    if (fs::exists(program)) fs::permissions(program, fs::perms::owner_all);
    EXPECT_EQ(DesktopOpensType("application/pdf", folders), c.opens) << c.what;
  }
}

TEST_F(DesktopAssociations, FoldersComeFromTheEnvironmentWithTheStandardDefaults) {
  ScopedVariable home("HOME", "/home/astro");
  ScopedVariable configHome("XDG_CONFIG_HOME", nullptr);
  // Set to an empty string where its neighbours get a null pointer: both must lead to the standard
  // default, here /etc/xdg.
  ScopedVariable configDirs("XDG_CONFIG_DIRS", "");
  ScopedVariable dataHome("XDG_DATA_HOME", nullptr);
  ScopedVariable dataDirs("XDG_DATA_DIRS", nullptr);
  ScopedVariable desktop("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
  DesktopFolders defaults = DesktopFoldersFromEnvironment();
  EXPECT_EQ(defaults.configHome, "/home/astro/.config");
  EXPECT_EQ(defaults.configDirs, std::vector<std::string>{"/etc/xdg"});
  EXPECT_EQ(defaults.dataHome, "/home/astro/.local/share");
  EXPECT_EQ(defaults.dataDirs, (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
  // The variable is split at the colon and turned to lower case, so GNOME becomes gnome. That is
  // the spelling used in list names of the form xfce-mimeapps.list.
  EXPECT_EQ(defaults.desktopNames, (std::vector<std::string>{"ubuntu", "gnome"}));

  // Relative folders are ignored: they would depend on the working folder.
  ScopedVariable givenConfigHome("XDG_CONFIG_HOME", "/cfg");
  // A relative home folder is dropped as a whole, so the default under HOME returns. In the list
  // on the next line only the relative entry goes and the others keep their order. These objects
  // set variables a second time; they are destroyed before the earlier ones, so the values unwind
  // in the right order.
  ScopedVariable givenDataHome("XDG_DATA_HOME", "relative/data");
  ScopedVariable givenDataDirs("XDG_DATA_DIRS", "/opt/share:relative:/usr/share");
  DesktopFolders given = DesktopFoldersFromEnvironment();
  EXPECT_EQ(given.configHome, "/cfg");
  EXPECT_EQ(given.dataHome, "/home/astro/.local/share");
  EXPECT_EQ(given.dataDirs, (std::vector<std::string>{"/opt/share", "/usr/share"}));
}

}  // namespace
