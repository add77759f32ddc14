#include "controls/form_helpers.h"

#include <wx/control.h>
#include <wx/display.h>

#include <algorithm>

#ifdef __WXGTK3__
#include <gtk/gtk.h>
#endif

const wxColour kWindowGrey(80, 80, 80);
const wxColour kWindowText(255, 255, 255);
const wxColour kFieldGreen(135, 180, 100);
const wxColour kDisabledText(160, 160, 160);

void PaintDark(wxWindow* window, bool whiteText) {
  window->SetBackgroundColour(kWindowGrey);
  if (!whiteText) return;
  window->SetForegroundColour(kWindowText);
  // Only on controls: on a panel or dialog the rules would reach the labels
  // of its light-themed buttons too.
  if (dynamic_cast<wxControl*>(window)) KeepTextLight(window);
}

void KeepTextLight(wxWindow* control) {
#ifdef __WXGTK3__
  // The toolkit styles each widget with one colour for every state, at the
  // application's priority; these rules sit one above it. The field of a
  // read-only combo box and the label of a check box are children of the
  // widget the toolkit styles.
  static const char kClass[] = "skyfolio-light-text";
  static const wxString kRules = wxString::Format(
      ".%s, .%s entry, .%s label { color: %s; caret-color: %s; }\n"
      ".%s:disabled, .%s *:disabled { color: %s; }\n",
      kClass, kClass, kClass, kWindowText.GetAsString(wxC2S_HTML_SYNTAX), kWindowText.GetAsString(wxC2S_HTML_SYNTAX),
      kClass, kClass, kDisabledText.GetAsString(wxC2S_HTML_SYNTAX));
  constexpr unsigned kAboveTheToolkit = GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1;
  GtkWidget* widget = control->GetHandle();
  if (!widget) return;
  static bool rulesInstalled = false;
  if (!rulesInstalled) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kRules.utf8_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(widget), GTK_STYLE_PROVIDER(provider),
                                              kAboveTheToolkit);
    rulesInstalled = true;
  }
  gtk_style_context_add_class(gtk_widget_get_style_context(widget), kClass);
#else
  (void)control;
#endif
}

void PaintField(wxWindow* window, bool whiteText) {
  window->SetBackgroundColour(kFieldGreen);
  if (whiteText) window->SetForegroundColour(kWindowText);
}

int ScreenClientHeight(const wxWindow* window) {
  if (wxDisplay::GetCount() == 0) return 0;
  int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  if (index == wxNOT_FOUND) index = 0;
  return wxDisplay(static_cast<unsigned>(index)).GetClientArea().height;
}

wxButton* CreateIconButton(wxWindow* parent, wxWindowID id, const wxBitmap& icon, const char* tooltip, int charUnit) {
  auto* button = new wxButton(parent, id, wxEmptyString, wxDefaultPosition, wxSize(3 * charUnit, -1),
                              wxBU_NOTEXT | wxBORDER_NONE, wxDefaultValidator, "button");
  if (icon.IsOk()) button->SetBitmap(icon, wxLEFT);
  button->SetToolTip(tooltip);
  return button;
}

wxStaticText* CreateLabel(wxWindow* parent, const wxString& text, long style, const wxColour* foreground,
                          const wxColour* background, const wxFont* font) {
  auto* label = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style, "staticText");
  if (foreground) label->SetForegroundColour(*foreground);
  if (background) label->SetBackgroundColour(*background);
  if (font) label->SetFont(*font);
  return label;
}

wxString ListItemText(wxListCtrl* listCtrl, long row, int column) {
  // The toolkit asserts on a cell that does not exist; an absent cell reads
  // as empty instead. A list without report columns still has column 0.
  if (!listCtrl || row < 0 || row >= listCtrl->GetItemCount()) return wxString();
  if (column < 0 || column >= std::max(1, listCtrl->GetColumnCount())) return wxString();
  wxListItem item;
  item.SetId(row);
  item.SetColumn(column);
  item.SetMask(wxLIST_MASK_TEXT);
  if (!listCtrl->GetItem(item)) return wxString();
  return item.GetText();
}

void DrawRectangleOutline(wxDC& dc, int x1, int y1, int x2, int y2) {
  dc.DrawLine(x1, y1, x2, y1);
  dc.DrawLine(x2, y1, x2, y2);
  dc.DrawLine(x2, y2, x1, y2);
  dc.DrawLine(x1, y2, x1, y1);
}

void DrawTextAligned(wxDC& dc, const wxString& text, const wxRect& rect, int flags) {
  wxCoord width = 0;
  wxCoord height = 0;
  dc.GetMultiLineTextExtent(text, &width, &height);
  TextPosition position = AlignedTextPosition(rect.x, rect.y, rect.width, rect.height, width, height, flags);
  dc.DrawText(text, position.x, position.y);
}
