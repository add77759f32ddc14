/*
 * Declares the page that shows the equipment lists and handles their buttons and double clicks
 * through a static event table.
 */
#pragma once
/// The Gear page of the preferences: telescopes, cameras and filters.

#include <wx/listbox.h>
#include <wx/panel.h>

class GearPreferencesTab : public wxPanel {
 public:
  // The event table matches controls by these ids, so they must stay distinct. The gap before the
  // filters is taken by the General page, which uses 5039 to 5041.
  enum {
    ID_SCOPE_LIST = 5033,
    ID_ADD_SCOPE = 5034,
    ID_DELETE_SCOPE = 5035,
    ID_CAMERA_LIST = 5036,
    ID_ADD_CAMERA = 5037,
    ID_DELETE_CAMERA = 5038,
    ID_FILTER_LIST = 5042,
    ID_ADD_FILTER = 5043,
    ID_DELETE_FILTER = 5044,
  };

  explicit GearPreferencesTab(wxWindow* parent);

  wxListBox* ScopeList() const { return scopeList; }
  wxListBox* CameraList() const { return cameraList; }
  wxListBox* FilterList() const { return filterList; }

 private:
  void OnEditScope(wxCommandEvent& event);
  void OnAddScope(wxCommandEvent& event);
  void OnDeleteScope(wxCommandEvent& event);
  void OnEditCamera(wxCommandEvent& event);
  void OnAddCamera(wxCommandEvent& event);
  void OnDeleteCamera(wxCommandEvent& event);
  void OnEditFilter(wxCommandEvent& event);
  void OnAddFilter(wxCommandEvent& event);
  void OnDeleteFilter(wxCommandEvent& event);

  // Child windows of the page, which wxWidgets deletes along with it; these pointers do not own
  // them.
  wxListBox* scopeList = nullptr;
  wxListBox* cameraList = nullptr;
  wxListBox* filterList = nullptr;

  wxDECLARE_EVENT_TABLE();
};
