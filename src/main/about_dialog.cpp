/*
 * Builds the About box as a single column of logo, text lines and an OK button, and ends it when
 * the user confirms or closes it. The constructor does all the work: it reads the database version
 * from the settings, creates the controls, places them in a grid and only then sizes and centres
 * the dialog.
 */
#include "main/about_dialog.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/log.h>
#include <wx/statbmp.h>

#include "base/folders.h"
#include "base/text_util.h"
#include "base/version.h"
#include "controls/form_helpers.h"
#include "db/settings_store.h"
#include "sky/object_catalogue.h"

// clang-format off
wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
  EVT_BUTTON(wxID_OK, AboutDialog::OnOk)
  EVT_CLOSE(AboutDialog::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

AboutDialog::AboutDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, kDisplayName, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog") {
  PaintDark(this);

  // Starts at 0 so that the version line has a defined number even if the read leaves it
  // untouched.
  float databaseVersion = 0;
  SettingGetFloat("Version", databaseVersion);

  // A missing logo leaves its place empty; it is not worth a message.
  wxLogNull quiet;

  auto* ok = new wxButton(this, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
  ok->SetDefault();

  wxBitmap logo;
  if (!logo.LoadFile(wxString::FromUTF8(JoinPath(kIconFolder, "Logo.png")), wxBITMAP_TYPE_PNG)) logo = wxNullBitmap;
  auto* picture =
      new wxStaticBitmap(this, wxID_ANY, logo, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE, "staticBitmap");

  // Each item needs a cell of its own, since wxGridBagSizer does not accept overlapping items. A
  // new line therefore means moving the rows below it.
  auto* grid = new wxGridBagSizer(0, 0);
  const int centred = wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL;
  grid->Add(picture, wxGBPosition(0, 0), wxDefaultSpan, wxEXPAND | centred, 2);
  grid->Add(CreateLabel(this, "Skyfolio keeps your astrophotographs and the story of each one."), wxGBPosition(1, 0),
            wxDefaultSpan, centred, 2);
  grid->Add(CreateLabel(this, "Built on wxWidgets and the MariaDB embedded server."), wxGBPosition(2, 0), wxDefaultSpan,
            centred, 2);
  grid->Add(CreateLabel(this, "Clear skies and steady seeing!"), wxGBPosition(3, 0), wxDefaultSpan, centred, 2);
  // The embedded MariaDB server is GPL-2, so the program it is linked into is GPL too.
  grid->Add(
      CreateLabel(this, "Free software under the GNU General Public License, version 2 or later,\nwith no warranty."),
      wxGBPosition(4, 0), wxDefaultSpan, centred, 2);
  // The shipped object catalogue is derived from OpenNGC, whose licence asks
  // for this credit wherever the data is shipped.
  grid->Add(CreateLabel(this, kObjectCatalogueCredit), wxGBPosition(5, 0), wxDefaultSpan, centred, 2);
  grid->Add(CreateLabel(this, wxString::Format("Software version: %s", kApplicationVersion)), wxGBPosition(6, 0),
            wxDefaultSpan, wxALL, 5);
  grid->Add(CreateLabel(this, wxString::FromUTF8("Database version: " + FormatDecimal1(databaseVersion))),
            wxGBPosition(7, 0), wxDefaultSpan, wxALL, 5);
  grid->Add(ok, wxGBPosition(8, 0), wxDefaultSpan, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 2);

  // The dialog takes ownership of the sizer. Sizing must follow the last Add, and centring must
  // follow sizing, or the position would be worked out from the old size.
  SetSizer(grid);
  grid->SetSizeHints(this);
  Fit();
  CentreOnParent(wxBOTH);
}

// EndModal is valid only while the dialog runs under ShowModal.
void AboutDialog::OnOk(wxCommandEvent&) { EndModal(wxID_OK); }

// Skip hands the event on to wxDialog's own close handling; without it this handler would swallow
// the event and the window would stay open.
void AboutDialog::OnClose(wxCloseEvent& event) { event.Skip(); }
