#pragma once
/// What the window tests read off a main window: the ids listed, the status
/// line, and the viewers it has opened.

#include <wx/statusbr.h>

#include <string>
#include <vector>

#include "main/main_frame.h"
#include "viewer/image_viewer_dialog.h"

/// The listed ids in the order shown, from the list's model.
inline std::vector<int> ListedIds(const MainFrame* frame) {
  std::vector<int> ids;
  for (std::size_t row = 0; row < frame->ListModel().RowCount(); ++row) ids.push_back(frame->ListModel().RowId(row));
  return ids;
}

inline std::string StatusText(const MainFrame* frame) {
  return frame->GetStatusBar()->GetStatusText(0).utf8_string();
}

/// The viewer windows open now, oldest first.
inline std::vector<ImageViewerDialog*> OpenViewers() {
  std::vector<ImageViewerDialog*> viewers;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* viewer = dynamic_cast<ImageViewerDialog*>(window);
    if (viewer && !viewer->IsBeingDeleted()) viewers.push_back(viewer);
  }
  return viewers;
}
