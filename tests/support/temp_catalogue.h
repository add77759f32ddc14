#pragma once
/// Test helper: a fresh catalogue connected through the program's own
/// database layer.

#include <string>

#include "support/temp_folder.h"

/// A copy of the template catalogue in a TempFolder, connected with
/// DbConnect. One per test process (the server starts once per process).
/// Built for the server tests, a new database on the test server instead,
/// dropped again at the end; the TempFolder then only holds pictures.
class TempCatalogue {
 public:
  TempCatalogue();
  ~TempCatalogue();

  /// The data folder (holds the "db" folder).
  const std::string& DataFolder() const { return folder.Path(); }
  bool Connected() const { return connected; }
  const std::string& ErrorText() const { return errorText; }

 private:
  TempFolder folder;
  bool connected = false;
  std::string errorText;
  std::string database;
};

/// Copies the template catalogue into `folder` without connecting.
void CopyTemplateCatalogue(const std::string& folder);

/// The first column of the first row of `sql` on the shared connection, or
/// "<none>" when there is no row.
std::string QueryValue(const std::string& sql);
