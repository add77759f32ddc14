/*
 * Drives the preferences dialog as a user would, with button presses, double clicks and keys, and
 * compares its list boxes and settings with what a temporary catalogue then holds. Modal dialogs
 * are answered by classes built on wxExpectModalBase: wxTEST_DIALOG runs an action and hands the
 * dialogs it brings up to the listed answers, in that order. Rows and settings a page should start
 * from have to be in place before Open, which creates the dialog and sets the `dialog` pointer
 * that the helpers and the case tables read. Two parameterised suites run the same steps over
 * several lists, one for working edits and one for changes the store refuses.
 */
#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "app/skyfolio_app.h"
#include "controls/escaped_text_ctrl.h"
#include "controls/settings_fillers.h"
#include "db/catalogue_db.h"
#include "db/equipment_store.h"
#include "db/settings_store.h"
#include "db/sql_text.h"
#include "main/main_frame.h"
#include "prefs/camera_dialog.h"
#include "prefs/gear_preferences_tab.h"
#include "prefs/general_preferences_tab.h"
#include "prefs/preferences_tabbed_dialog.h"
#include "prefs/scope_dialog.h"
#include "prefs/sql_preferences_tab.h"
#include "prefs/text_input_dialog.h"
#include "support/gui_test.h"
#include "support/screen_pixels.h"
#include "support/temp_catalogue.h"

namespace {

using Texts = std::vector<std::string>;

/// Answers the text input dialog as a user would: checks its prompt and
/// starting text, types `text` and presses Ok; or cancels.
class AnswerTextInput : public wxExpectModalBase<wxTextInputDialog, AnswerTextInput> {
 public:
  AnswerTextInput(std::string prompt, std::string initial, std::string text, bool ok = true)
      : prompt(std::move(prompt)), initial(std::move(initial)), text(std::move(text)), ok(ok) {}

 protected:
  // The value returned here becomes the result of ShowModal in the code that opened the dialog.
  // Pressing Ok runs the dialog's own handler, so its return code is passed on; a cancel is
  // reported straight away, before any text is typed. The checks have to be EXPECT ones, because
  // ASSERT contains a plain return and does not compile in a function with a result.
  int OnInvoked(wxTextInputDialog* dialog) const override {
    EXPECT_EQ(dialog->GetTitle(), "Skyfolio");
    // The prompt is looked up as the label of a window inside this dialog. Without the second
    // argument the search would cover the other top-level windows too, and a label there could
    // satisfy the check.
    EXPECT_NE(dialog->FindWindowByLabel(wxString::FromUTF8(prompt), dialog), nullptr) << prompt;
    EXPECT_EQ(dialog->TextField()->GetValue().utf8_string(), initial);
    if (!ok) return wxID_CANCEL;
    dialog->TextField()->ChangeValue(wxString::FromUTF8(text));
    PressButton(dialog, wxID_OK);
    return dialog->GetReturnCode();
  }

 private:
  std::string prompt, initial, text;
  bool ok;
};

/// Fills the scope dialog with a description and presses Ok, or cancels.
class AnswerScope : public wxExpectModalBase<ScopeDialog, AnswerScope> {
 public:
  explicit AnswerScope(std::string description, bool ok = true) : description(std::move(description)), ok(ok) {}

 protected:
  int OnInvoked(ScopeDialog* dialog) const override {
    if (!ok) return wxID_CANCEL;
    // The qualified name calls wxTextCtrl's own ChangeValue without virtual dispatch, even where
    // the field's class has another version, so the description goes in exactly as the user would
    // type it.
    dialog->DescriptionField()->wxTextCtrl::ChangeValue(wxString::FromUTF8(description));
    dialog->ApertureField()->ChangeValue("80");
    PressButton(dialog, wxID_OK);
    return dialog->GetReturnCode();
  }

 private:
  std::string description;
  bool ok;
};

// Gives the entries in the order shown, duplicates included, as UTF-8 strings that compare
// directly with what the store returns.
Texts Items(const wxListBox* list) {
  Texts items;
  for (unsigned i = 0; i < list->GetCount(); ++i) items.push_back(list->GetString(i).utf8_string());
  return items;
}

// The event is handled before this returns, so dialogs opened by the double click fall inside the
// surrounding wxTEST_DIALOG. With no selection the event carries wxNOT_FOUND, which is how the
// tests double-click on nothing.
void DoubleClick(wxListBox* list) {
  wxCommandEvent click(wxEVT_LISTBOX_DCLICK, list->GetId());
  click.SetEventObject(list);
  click.SetInt(list->GetSelection());
  list->ProcessWindowEvent(click);
}

void Select(wxListBox* list, const std::string& text) {
  // The second argument makes the search case-sensitive. The lists hold both "Ha" and "HA", and a
  // search that ignored case would stop at whichever comes first.
  int index = list->FindString(wxString::FromUTF8(text), true);
  ASSERT_NE(index, wxNOT_FOUND) << text;
  list->SetSelection(index);
}

class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected()) << catalogue.ErrorText();
    // The settings belong to the application object and outlive a test, so they are reset here;
    // otherwise an interval or the database tab switched on by one test would carry over to the
    // next.
    wxGetApp().settings = AppSettings();
    wxGetApp().settings.slideShowInterval = 3;
    wxGetApp().settings.dataFolder = catalogue.DataFolder();
    owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(50, 50), wxSize(300, 200));
    owner->Show();
  }
  void TearDown() override {
    // Destroy on a top-level window queues it for deletion. The two calls below let the deletions
    // happen while the catalogue still exists, since the fixture's members are destroyed after
    // TearDown.
    for (wxWindow* window : wxTopLevelWindows) window->Destroy();
    Pump(50);
    CarryOutDeletions();
  }

  // The dialog is a child of `owner` and is shown without a modal loop, so this returns at once.
  // It receives the address of the application's settings, not a copy. Each call replaces
  // `dialog`, and a test that opens several in turn ends the previous one first.
  PreferencesTabbedDialog* Open() {
    dialog = new PreferencesTabbedDialog(owner, &wxGetApp().settings);
    dialog->Show(true);
    return dialog;
  }
  GeneralPreferencesTab* General() const { return dialog->GeneralPage(); }
  GearPreferencesTab* Gear() const { return dialog->GearPage(); }

  TempCatalogue catalogue;
  wxFrame* owner = nullptr;

 public:
  // Public because the lambdas in the case tables are not members of the fixture and reach the
  // pages through this pointer.
  PreferencesTabbedDialog* dialog = nullptr;
};

TEST_F(Preferences, DatabasePageOnlyWhenSwitchedOn) {
  for (bool on : {false, true}) {
    // The switch is set before Open because the pages are counted as soon as the dialog is built.
    // The database page comes last, so General and Gear keep positions 0 and 1 either way.
    wxGetApp().settings.showDatabaseTab = on;
    Open();
    wxNotebook* notebook = dialog->Notebook();
    ASSERT_EQ(notebook->GetPageCount(), on ? 3u : 2u);
    EXPECT_EQ(notebook->GetPageText(0), "General");
    EXPECT_EQ(notebook->GetPageText(1), "Gear");
    if (on) {
      EXPECT_EQ(notebook->GetPageText(2), "Database");
    }
    EXPECT_EQ(dialog->DatabasePage() != nullptr, on);
    EXPECT_EQ(notebook->GetSelection(), 0);
    dialog->Close();
    Pump(50);
  }
}

struct IntervalCase {
  int interval;
  const char* shown;
};

TEST_F(Preferences, IntervalShowsTheSettingAndOkTakesItOver) {
  // The values 3 and 10 are shown as they are, while 15 and 0 both come up as "1". Ok writes what
  // the field shows, so a setting of 15 ends as 1 even though the user touched nothing.
  const IntervalCase cases[] = {{3, "3"}, {10, "10"}, {15, "1"}, {0, "1"}};
  for (const IntervalCase& c : cases) {
    wxGetApp().settings.slideShowInterval = c.interval;
    Open();
    EXPECT_EQ(General()->IntervalChoice()->GetValue(), c.shown) << c.interval;
    ASSERT_TRUE(PressButton(dialog, wxID_OK));
    EXPECT_EQ(wxGetApp().settings.slideShowInterval, ParseLeadingInt(c.shown)) << c.interval;
    Pump(50);
  }
}

TEST_F(Preferences, TheIntervalReadsLightAndTakesTyping) {
  wxGetApp().settings.slideShowInterval = 3;
  Open();
  wxComboBox* interval = General()->IntervalChoice();
  // The pixels are read from the screen, so the control has to be visible first. One pixel in the
  // text area that reaches kLightLevel is enough to pass.
  ASSERT_TRUE(WaitFor([&] { return interval->IsShownOnScreen(); }));
  EXPECT_GE(BrightestLevel(ScreenPixelsOf(interval), ComboTextArea(interval)), kLightLevel);

  interval->SetFocus();
  // Simulated keys go to whatever has the keyboard focus, hence the wait before typing. The
  // expected value is exactly "7": the "3" already there must be replaced, not extended to "37" or
  // "73".
  ASSERT_TRUE(WaitFor([&] { return interval->HasFocus(); }));
  wxUIActionSimulator keys;
  keys.Char('7');
  EXPECT_TRUE(WaitFor([&] { return interval->GetValue() == "7"; })) << interval->GetValue();
}

TEST_F(Preferences, CloseBoxAndEscapeDropTheIntervalButKeepListChanges) {
  const std::pair<const char*, std::function<void(PreferencesTabbedDialog*)>> endings[] = {
      {"close box", [](PreferencesTabbedDialog* d) { d->Close(); }},
      {"Escape",
       [](PreferencesTabbedDialog* d) {
         // The key press goes to the focused window, so the dialog is brought forward and one of
         // its controls focused, with time for both to take effect, before Escape is sent.
         d->Raise();
         d->GeneralPage()->ObjectTypeList()->SetFocus();
         Pump(300);
         wxUIActionSimulator().Char(WXK_ESCAPE);
       }},
  };
  for (const auto& [name, end] : endings) {
    wxGetApp().settings.slideShowInterval = 3;
    Open();
    // The dialog is deleted once it ends, and its pointer then no longer refers to anything. The
    // id is noted beforehand so that its disappearance can be checked by lookup.
    wxWindowID dialogId = dialog->GetId();
    ASSERT_TRUE(WaitFor([this] { return dialog->IsShownOnScreen(); }));
    General()->IntervalChoice()->SetSelection(6);
    // The ending's name doubles as the new object type. The first round's entry stays in the
    // catalogue, so a shared text would let the second round pass on a row it did not add.
    wxTEST_DIALOG(PressButton(General(), GeneralPreferencesTab::ID_ADD_OBJECT_TYPE),
                  AnswerTextInput("Please enter a new object type", "", name));
    end(dialog);
    EXPECT_TRUE(WaitFor([dialogId] { return wxWindow::FindWindowById(dialogId) == nullptr; })) << name;
    EXPECT_EQ(wxGetApp().settings.slideShowInterval, 3) << name;
    Texts types = ReadSettingsList("type", true);
    EXPECT_NE(std::find(types.begin(), types.end(), name), types.end()) << name;
  }
}

/// The General page's object types and the Gear page's filters are edited alike.
struct ListCase {
  const char* listName;
  // These are functions rather than pointers because the cases are built before any dialog exists;
  // each looks its control up in the dialog that is open when it is called.
  std::function<wxListBox*(Preferences&)> list;
  std::function<wxWindow*(Preferences&)> page;
  int addId, deleteId;
  const char* addPrompt;
  const char* editPrompt;
  const char* nothingSelected;
  const char* deleteQuestion;
};

// GoogleTest finds this by argument-dependent lookup and prints the list's name in messages, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.listName; }

class ChoiceLists : public Preferences, public ::testing::WithParamInterface<ListCase> {
 protected:
  void SetUp() override {
    Preferences::SetUp();
    // Clearing the list first makes the three entries below its whole content, which the counts in
    // the tests rely on. "Ha" and "HA" differ in case alone, to expose an edit or delete that
    // matches without regard to case. All of this precedes Open so that the page shows it.
    ASSERT_EQ(DbExecute(FormatSql("delete from settings where name='%s'", {GetParam().listName})), 0);
    for (const char* entry : {"Ha", "HA", "Oiii"}) ASSERT_EQ(ChoiceListAdd(GetParam().listName, entry), 0);
    Open();
  }
  wxListBox* List() { return GetParam().list(*this); }
  wxWindow* Page() { return GetParam().page(*this); }
  Texts Stored() { return ReadSettingsList(GetParam().listName, true); }
};

TEST_P(ChoiceLists, AddStoresAnyTextAndSelectsNothing) {
  const ListCase& c = GetParam();
  // The first text has a quote, a backslash and angle brackets, which must come back unaltered;
  // the second is empty; the third repeats an entry already there, which is accepted as a second
  // row.
  for (const std::string& text : {std::string("O'Neil's \\ <1>"), std::string(), std::string("Oiii")}) {
    wxTEST_DIALOG(PressButton(Page(), c.addId), AnswerTextInput(c.addPrompt, "", text));
    Texts items = Items(List());
    EXPECT_NE(std::find(items.begin(), items.end(), text), items.end()) << text;
    EXPECT_EQ(List()->GetSelection(), wxNOT_FOUND) << text;
  }
  EXPECT_EQ(Items(List()), Stored());
  Texts items = Items(List());
  EXPECT_EQ(std::count(items.begin(), items.end(), std::string("Oiii")), 2);
  // Cancelled: nothing stored.
  wxTEST_DIALOG(PressButton(Page(), c.addId), AnswerTextInput(c.addPrompt, "", "never", false));
  // Three entries from SetUp and three added above make six; a cancelled add that still stored its
  // text would make seven.
  EXPECT_EQ(Stored().size(), 6u);
}

TEST_P(ChoiceLists, EditChangesOnlyTheExactEntry) {
  const ListCase& c = GetParam();
  DoubleClick(List());  // nothing selected: nothing asked
  Select(List(), "HA");
  wxTEST_DIALOG(DoubleClick(List()), AnswerTextInput(c.editPrompt, "HA", "H-alpha's"));
  Texts stored = Stored();
  // Sorting frees the comparison from the store's order. In byte order "H-alpha's" comes before
  // "Ha", because '-' is lower than 'a'. "Ha" still being there shows that renaming "HA" went by
  // exact case.
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (Texts{"H-alpha's", "Ha", "Oiii"}));
  EXPECT_EQ(Items(List()), Stored());
  // Renamed onto an existing entry, the two then go together.
  Select(List(), "H-alpha's");
  wxTEST_DIALOG(DoubleClick(List()), AnswerTextInput(c.editPrompt, "H-alpha's", "Oiii"));
  Select(List(), "Oiii");
  wxTEST_DIALOG(PressButton(Page(), c.deleteId), ExpectQuestion(c.deleteQuestion, wxID_YES));
  // The delete goes by text, not by row: of the three entries two now read "Oiii", one of them is
  // selected, and both are gone afterwards.
  EXPECT_EQ(Stored(), Texts{"Ha"});
  EXPECT_EQ(Items(List()), Texts{"Ha"});
}

TEST_P(ChoiceLists, DeleteAsksFirstAndNeedsASelection) {
  const ListCase& c = GetParam();
  wxTEST_DIALOG(PressButton(Page(), c.deleteId), ExpectNotice(c.nothingSelected));
  Select(List(), "Ha");
  wxTEST_DIALOG(PressButton(Page(), c.deleteId), ExpectQuestion(c.deleteQuestion, wxID_NO));
  EXPECT_EQ(Stored().size(), 3u);
  // Answering No leaves the selection in place, so this second press asks the question again
  // instead of giving the notice about selecting an entry.
  wxTEST_DIALOG(PressButton(Page(), c.deleteId), ExpectQuestion(c.deleteQuestion, wxID_YES));
  EXPECT_EQ(Items(List()), (Texts{"HA", "Oiii"}));
}

// The list name also becomes the suffix of each test's name, so it has to be unique among the
// cases and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Preferences, ChoiceLists,
    ::testing::Values(ListCase{"type", [](Preferences& p) { return p.dialog->GeneralPage()->ObjectTypeList(); },
                               [](Preferences& p) -> wxWindow* { return p.dialog->GeneralPage(); },
                               GeneralPreferencesTab::ID_ADD_OBJECT_TYPE, GeneralPreferencesTab::ID_DELETE_OBJECT_TYPE,
                               "Please enter a new object type", "Please modify this choice",
                               "You must select a entry to delete.", "Are you sure you want to delete this entry?"},
                      ListCase{"filter", [](Preferences& p) { return p.dialog->GearPage()->FilterList(); },
                               [](Preferences& p) -> wxWindow* { return p.dialog->GearPage(); },
                               GearPreferencesTab::ID_ADD_FILTER, GearPreferencesTab::ID_DELETE_FILTER,
                               "Please enter a new filter", "Edit this filter", "You must select a filter to delete.",
                               "Are you sure you want to delete this filter?"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.listName); });

TEST_F(Preferences, ScopesAreFoundByIdNotByDescription) {
  ScopeRecord first, second;
  first.description = second.description = "Twin";
  first.aperture = 100;
  second.aperture = 200;
  ASSERT_EQ(ScopeInsert(first), 0);
  ASSERT_EQ(ScopeInsert(second), 0);
  Open();
  wxListBox* list = Gear()->ScopeList();
  ASSERT_EQ(Items(list), (Texts{"Twin", "Twin"}));
  // Two equal descriptions leave their order in the list open, so the row is found through the id
  // attached to it. ScopeInsert has filled in the ids of both records by now.
  int secondIndex = ListBoxItemId(list, 0) == second.id ? 0 : 1;

  DoubleClick(list);  // nothing selected: nothing opens
  list->SetSelection(secondIndex);
  wxTEST_DIALOG(DoubleClick(list), AnswerScope("Twin's <B>"));
  ScopeRecord read;
  read.id = second.id;
  ASSERT_EQ(ScopeSelect(read), 0);
  // Each angle bracket is stored with a space on either side: "<B>" becomes " < B > ", and with
  // the space already typed after "Twin's" that gives two spaces before the '<'.
  EXPECT_EQ(read.description, "Twin's  < B > ");
  read.id = first.id;
  ASSERT_EQ(ScopeSelect(read), 0);
  EXPECT_EQ(read.description, "Twin");

  // FindString matches whole entries, so the renamed scope does not count as "Twin" and the first
  // scope is the one selected.
  list->SetSelection(list->FindString("Twin"));
  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_DELETE_SCOPE),
                ExpectQuestion("Are you sure you want to delete this scope?", wxID_YES));
  // Joining all remaining ids checks two things at once: a single row is left, and it is the
  // second scope.
  EXPECT_EQ(QueryValue("select group_concat(id) from scope"), std::to_string(second.id));
  EXPECT_EQ(Items(list), Texts{"Twin's  < B > "});
}

// Another workstation deletes the scope or camera while its dialog is open here.
template <typename Dialog>
class AnswerGearDeletedMeanwhile : public wxExpectModalBase<Dialog, AnswerGearDeletedMeanwhile<Dialog>> {
 public:
  AnswerGearDeletedMeanwhile(const char* table, int id) : table(table), id(id) {}

 protected:
  int OnInvoked(Dialog* dialog) const override {
    // The row goes after the page has read it for the dialog and before Ok leads to the write, so
    // the update finds no row to change. The Ok code must be returned, or the page would treat the
    // edit as cancelled and never try to save.
    EXPECT_EQ(DbExecute(std::string("delete from ") + table + " where id=" + std::to_string(id)), 0);
    dialog->DescriptionField()->wxTextCtrl::ChangeValue("Edited");
    PressButton(dialog, wxID_OK);
    return dialog->GetReturnCode();
  }

 private:
  const char* table;
  int id;
};

// The Gear tab has no Search button and refills its list itself, so its
// notice must not send the user to one.
TEST_F(Preferences, AnEditOfGearDeletedMeanwhileSaysSoInThePagesOwnWords) {
  ScopeRecord scope;
  scope.description = "Gone soon";
  ASSERT_EQ(ScopeInsert(scope), 0);
  CameraRecord camera;
  camera.description = "Gone too";
  ASSERT_EQ(CameraInsert(camera), 0);
  Open();

  wxListBox* scopes = Gear()->ScopeList();
  scopes->SetSelection(0);
  wxTEST_DIALOG(DoubleClick(scopes), AnswerGearDeletedMeanwhile<ScopeDialog>("scope", scope.id),
                ExpectNotice("This scope no longer exists: it was deleted, perhaps on another workstation.\n"
                             "Your changes were not saved. The list now shows the scopes that remain."));
  EXPECT_EQ(QueryValue("select count(*) from scope"), "0");
  // Unlike after a refused change, the page reads its list again here, so the deleted scope
  // disappears from it.
  EXPECT_EQ(Items(scopes), Texts{});

  wxListBox* cameras = Gear()->CameraList();
  cameras->SetSelection(0);
  wxTEST_DIALOG(DoubleClick(cameras), AnswerGearDeletedMeanwhile<CameraDialog>("camera", camera.id),
                ExpectNotice("This camera no longer exists: it was deleted, perhaps on another workstation.\n"
                             "Your changes were not saved. The list now shows the cameras that remain."));
  EXPECT_EQ(QueryValue("select count(*) from camera"), "0");
  EXPECT_EQ(Items(cameras), Texts{});
}

TEST_F(Preferences, AddingAScopeWritesOnlyOnOk) {
  Open();
  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_ADD_SCOPE), AnswerScope("", false));
  EXPECT_EQ(QueryValue("select count(*) from scope"), "0");
  // Every one of these characters needs escaping in SQL, and exactly 31 must come back, both from
  // the table and in the list.
  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_ADD_SCOPE), AnswerScope(std::string(31, '\'')));
  EXPECT_EQ(QueryValue("select description from scope"), std::string(31, '\''));
  EXPECT_EQ(Items(Gear()->ScopeList()), Texts{std::string(31, '\'')});
  // The new scope is not selected, which is also why the delete button further down answers with a
  // notice rather than a question.
  EXPECT_EQ(Gear()->ScopeList()->GetSelection(), wxNOT_FOUND);
  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_DELETE_CAMERA),
                ExpectNotice("You must select a camera to delete."));
  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_DELETE_SCOPE),
                ExpectNotice("You must select a scope to delete."));
}

TEST_F(Preferences, PreferencesButtonKeepsOneDialog) {
  auto* frame = new MainFrame();
  frame->Show();
  auto openDialogs = [] {
    std::vector<PreferencesTabbedDialog*> found;
    for (wxWindow* window : wxTopLevelWindows) {
      auto* preferences = dynamic_cast<PreferencesTabbedDialog*>(window);
      // A closed dialog stays in wxTopLevelWindows until it is really deleted, so those already
      // scheduled for destruction are left out of the count.
      if (preferences && !wxTheApp->IsScheduledForDestruction(preferences)) found.push_back(preferences);
    }
    return found;
  };
  ASSERT_TRUE(PressButton(frame, MainFrame::ID_PREFERENCES));
  ASSERT_EQ(openDialogs().size(), 1u);
  PreferencesTabbedDialog* first = openDialogs().front();
  EXPECT_EQ(first->GetParent(), frame);
  ASSERT_TRUE(WaitFor([first] { return first->IsShownOnScreen(); }));
  frame->Raise();
  Pump(100);
  ASSERT_TRUE(PressButton(frame, MainFrame::ID_PREFERENCES));
  EXPECT_EQ(openDialogs(), std::vector<PreferencesTabbedDialog*>{first});

  first->Close();
  CarryOutDeletions();
  EXPECT_TRUE(openDialogs().empty());
  // The frame must have let go of the closed dialog by now: the button has to create a new one,
  // not raise the old.
  ASSERT_TRUE(PressButton(frame, MainFrame::ID_PREFERENCES));
  ASSERT_EQ(openDialogs().size(), 1u);
  // Ok ends it the same way.
  ASSERT_TRUE(PressButton(openDialogs().front(), wxID_OK));
  CarryOutDeletions();
  EXPECT_TRUE(openDialogs().empty());
  ASSERT_TRUE(PressButton(frame, MainFrame::ID_PREFERENCES));
  EXPECT_EQ(openDialogs().size(), 1u);
}

/// Checks what the camera dialog shows, then types `typed` (description,
/// pixel size, X and Y resolution, width, height) and presses Ok; or cancels.
class AnswerCamera : public wxExpectModalBase<CameraDialog, AnswerCamera> {
 public:
  AnswerCamera(Texts shown, Texts typed, bool ok = true) : shown(std::move(shown)), typed(std::move(typed)), ok(ok) {}

 protected:
  int OnInvoked(CameraDialog* dialog) const override {
    const std::vector<wxTextCtrl*> fields = {dialog->DescriptionField(), dialog->PixelSizeField(),
                                             dialog->XResField(),        dialog->YResField(),
                                             dialog->WidthField(),       dialog->HeightField()};
    Texts showing;
    // As the user reads it, not in the SQL-literal form the description gives.
    for (wxTextCtrl* field : fields) showing.push_back(field->wxTextCtrl::GetValue().utf8_string());
    EXPECT_EQ(showing, shown);
    if (!ok) return wxID_CANCEL;
    // The loop ends at the shorter of the two lists, so {"ASI 183"} fills in the description and
    // leaves the other five fields as they were. `shown`, by contrast, needs all six texts.
    for (size_t i = 0; i < fields.size() && i < typed.size(); ++i) {
      fields[i]->wxTextCtrl::ChangeValue(wxString::FromUTF8(typed[i]));
    }
    PressButton(dialog, wxID_OK);
    return dialog->GetReturnCode();
  }

 private:
  Texts shown, typed;
  bool ok;
};

TEST_F(Preferences, CamerasAreAddedEditedAndDeletedOnTheGearPage) {
  const char* stored = "select concat_ws('|',description,pixelSize,xRes,yRes,width,height) from camera";
  Open();
  wxListBox* list = Gear()->CameraList();
  const Texts empty = {"", "", "", "", "", ""};  // zeros show as empty fields

  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_ADD_CAMERA), AnswerCamera(empty, {}, false));
  EXPECT_EQ(QueryValue("select count(*) from camera"), "0");
  EXPECT_TRUE(Items(list).empty());

  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_ADD_CAMERA),
                AnswerCamera(empty, {"ASI 294's", "4.63", "4144", "2822", "19.1", "13"}));
  // Width and height are stored with two decimals, "13" becoming 13.00, while the edit dialog
  // below shows them with one, as 13.0. The pixel size keeps two decimals in both places.
  EXPECT_EQ(QueryValue(stored), "ASI 294's|4.63|4144|2822|19.10|13.00");
  EXPECT_EQ(Items(list), Texts{"ASI 294's"});
  EXPECT_EQ(list->GetSelection(), wxNOT_FOUND);
  const std::string id = QueryValue("select id from camera");
  EXPECT_EQ(std::to_string(ListBoxItemId(list, 0)), id);

  // The edit shows the stored camera and writes over the same row.
  list->SetSelection(0);
  wxTEST_DIALOG(DoubleClick(list), AnswerCamera({"ASI 294's", "4.63", "4144", "2822", "19.1", "13.0"},
                                                {"ASI 294MC", "4.60", "4144", "2822", "19.1", "13.2"}));
  EXPECT_EQ(QueryValue(stored), "ASI 294MC|4.60|4144|2822|19.10|13.20");
  // An unchanged id shows that the edit updated the row; deleting and inserting it anew would have
  // given the same text under another id.
  EXPECT_EQ(QueryValue("select id from camera"), id);
  EXPECT_EQ(Items(list), Texts{"ASI 294MC"});
  // Cancelled, nothing changes.
  list->SetSelection(0);
  wxTEST_DIALOG(DoubleClick(list), AnswerCamera({"ASI 294MC", "4.60", "4144", "2822", "19.1", "13.2"}, {}, false));
  EXPECT_EQ(QueryValue(stored), "ASI 294MC|4.60|4144|2822|19.10|13.20");

  list->SetSelection(0);
  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_DELETE_CAMERA),
                ExpectQuestion("Are you sure you want to delete this camera?", wxID_NO));
  EXPECT_EQ(QueryValue("select count(*) from camera"), "1");
  wxTEST_DIALOG(PressButton(Gear(), GearPreferencesTab::ID_DELETE_CAMERA),
                ExpectQuestion("Are you sure you want to delete this camera?", wxID_YES));
  EXPECT_EQ(QueryValue("select count(*) from camera"), "0");
  EXPECT_TRUE(Items(list).empty());
}

/// A store that refuses one change: the page says so in its own words and
/// leaves its list as it was, without reading it again.
struct FailureCase {
  const char* name;
  const char* table;  ///< the list's table: settings (with `listName`), scope or camera
  const char* listName;
  std::function<wxListBox*(Preferences&)> list;
  std::vector<std::string> breakStore;                ///< statements run once the page shows its list
  std::function<void(Preferences&, wxListBox*)> act;  ///< the user's action, its dialogs answered
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Builds a trigger that makes the statement fail with SQLSTATE 45000, the state for user-defined
// errors. Refuse("update", "scope") gives refuse_update, run before each update on scope. It fires
// per row, so an update or delete that matches no row would still succeed; the cases therefore act
// on entries that exist.
std::string Refuse(const std::string& when, const std::string& table) {
  return "create trigger refuse_" + when + " before " + when + " on " + table +
         " for each row signal sqlstate '45000' set message_text='refused'";
}

class StoreFailures : public Preferences, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StoreFailures, TellTheUserAndLeaveTheListAsItWas) {
  const FailureCase& c = GetParam();
  const std::string table = c.table;
  if (table == "settings") {
    // The settings table holds other values besides this list, so rows are cleared by name. Scopes
    // and cameras have tables of their own, and the size check after Open confirms that they held
    // nothing but the two rows added here.
    ASSERT_EQ(DbExecute(FormatSql("delete from settings where name='%s'", {c.listName})), 0);
    for (const char* entry : {"Ha", "Oiii"}) ASSERT_EQ(ChoiceListAdd(c.listName, entry), 0);
  } else if (table == "scope") {
    for (const char* description : {"Dob", "Refractor"}) {
      ScopeRecord scope;
      scope.description = description;
      ASSERT_EQ(ScopeInsert(scope), 0);
    }
  } else {
    for (const char* description : {"ASI 294", "DSLR"}) {
      CameraRecord camera;
      camera.description = description;
      ASSERT_EQ(CameraInsert(camera), 0);
    }
  }
  Open();
  wxListBox* list = c.list(*this);
  const Texts before = Items(list);
  ASSERT_EQ(before.size(), 2u);
  // A row the page has not read yet: a list read again would show it.
  if (table == "settings") {
    ASSERT_EQ(ChoiceListAdd(c.listName, "Unread"), 0);
  } else {
    ASSERT_EQ(DbExecute("insert into " + table + "(description) values ('Unread')"), 0);
  }
  // The store is broken last. The insert triggers would otherwise refuse the "Unread" row, and a
  // dropped column could disturb the page's first reading.
  for (const std::string& sql : c.breakStore) ASSERT_EQ(DbExecute(sql), 0) << sql;

  c.act(*this, list);
  // Had the page read its list again, "Unread" would appear as a third entry.
  EXPECT_EQ(Items(list), before);
}

// The General page's object types and the Gear page's filters share their
// handlers, as do the scopes and the cameras; each message is its own text.
std::vector<FailureCase> FailureCases() {
  // The dialog is looked up when the test calls these, not while the table is being built, when
  // there is none yet.
  auto types = [](Preferences& p) { return p.dialog->GeneralPage()->ObjectTypeList(); };
  auto filters = [](Preferences& p) { return p.dialog->GearPage()->FilterList(); };
  auto scopes = [](Preferences& p) { return p.dialog->GearPage()->ScopeList(); };
  auto cameras = [](Preferences& p) { return p.dialog->GearPage()->CameraList(); };
  return {
      {"type_add",
       "settings",
       "type",
       types,
       {Refuse("insert", "settings")},
       [](Preferences& p, wxListBox*) {
         // Two dialogs are expected in turn: the input is answered with Ok, and the refused insert
         // then brings up the notice. The test fails if either is missing.
         wxTEST_DIALOG(PressButton(p.dialog->GeneralPage(), GeneralPreferencesTab::ID_ADD_OBJECT_TYPE),
                       AnswerTextInput("Please enter a new object type", "", "Galaxy"),
                       ExpectNotice("Unable to add this new type"));
       }},
      {"type_edit",
       "settings",
       "type",
       types,
       {Refuse("update", "settings")},
       [](Preferences&, wxListBox* list) {
         Select(list, "Ha");
         wxTEST_DIALOG(DoubleClick(list), AnswerTextInput("Please modify this choice", "Ha", "H-alpha"),
                       ExpectNotice("Unable to update this entry."));
       }},
      {"type_delete",
       "settings",
       "type",
       types,
       {Refuse("delete", "settings")},
       [](Preferences& p, wxListBox* list) {
         Select(list, "Ha");
         wxTEST_DIALOG(PressButton(p.dialog->GeneralPage(), GeneralPreferencesTab::ID_DELETE_OBJECT_TYPE),
                       ExpectQuestion("Are you sure you want to delete this entry?", wxID_YES),
                       ExpectNotice("Unable to delete this entry."));
       }},
      {"filter_add",
       "settings",
       "filter",
       filters,
       {Refuse("insert", "settings")},
       [](Preferences& p, wxListBox*) {
         wxTEST_DIALOG(PressButton(p.dialog->GearPage(), GearPreferencesTab::ID_ADD_FILTER),
                       AnswerTextInput("Please enter a new filter", "", "Sii"),
                       ExpectNotice("Unable to add this new filter"));
       }},
      {"filter_edit",
       "settings",
       "filter",
       filters,
       {Refuse("update", "settings")},
       [](Preferences&, wxListBox* list) {
         Select(list, "Ha");
         wxTEST_DIALOG(DoubleClick(list), AnswerTextInput("Edit this filter", "Ha", "H-alpha"),
                       ExpectNotice("Unable to update this filter."));
       }},
      {"filter_delete",
       "settings",
       "filter",
       filters,
       {Refuse("delete", "settings")},
       [](Preferences& p, wxListBox* list) {
         Select(list, "Ha");
         wxTEST_DIALOG(PressButton(p.dialog->GearPage(), GearPreferencesTab::ID_DELETE_FILTER),
                       ExpectQuestion("Are you sure you want to delete this filter?", wxID_YES),
                       ExpectNotice("Unable to delete this filter."));
       }},
      {"scope_add",
       "scope",
       "",
       scopes,
       {Refuse("insert", "scope")},
       [](Preferences& p, wxListBox*) {
         wxTEST_DIALOG(PressButton(p.dialog->GearPage(), GearPreferencesTab::ID_ADD_SCOPE), AnswerScope("Newton"),
                       ExpectNotice("Unable to add a new scope!"));
       }},
      // The record cannot be read, while the list of descriptions still can.
      {"scope_read",
       "scope",
       "",
       scopes,
       {"alter table scope drop column fRatio"},
       [](Preferences&, wxListBox* list) {
         Select(list, "Dob");
         // No answer for the scope dialog is listed, because a record that cannot be read must not
         // open one; the notice is the sole dialog allowed.
         wxTEST_DIALOG(DoubleClick(list), ExpectNotice("Unable to read scope record!"));
       }},
      {"scope_update",
       "scope",
       "",
       scopes,
       {Refuse("update", "scope")},
       [](Preferences&, wxListBox* list) {
         Select(list, "Dob");
         wxTEST_DIALOG(DoubleClick(list), AnswerScope("Dobson"), ExpectNotice("Unable to update scope!"));
       }},
      {"camera_add",
       "camera",
       "",
       cameras,
       {Refuse("insert", "camera")},
       [](Preferences& p, wxListBox*) {
         wxTEST_DIALOG(PressButton(p.dialog->GearPage(), GearPreferencesTab::ID_ADD_CAMERA),
                       AnswerCamera({"", "", "", "", "", ""}, {"ASI 183"}),
                       ExpectNotice("Unable to add a new camera!"));
       }},
      {"camera_read",
       "camera",
       "",
       cameras,
       {"alter table camera drop column pixelSize"},
       [](Preferences&, wxListBox* list) {
         Select(list, "DSLR");
         wxTEST_DIALOG(DoubleClick(list), ExpectNotice("Unable to read camera record!"));
       }},
      {"camera_update",
       "camera",
       "",
       cameras,
       {Refuse("update", "camera")},
       [](Preferences&, wxListBox* list) {
         Select(list, "DSLR");
         wxTEST_DIALOG(DoubleClick(list), AnswerCamera({"DSLR", "", "", "", "", ""}, {"DSLR 600D"}),
                       ExpectNotice("Unable to update camera!"));
       }},
  };
}

// The cases are produced when the tests are registered, before any fixture exists. Their names end
// up in the test names, which is why they use underscores and must differ from one another.
INSTANTIATE_TEST_SUITE_P(Preferences, StoreFailures, ::testing::ValuesIn(FailureCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
