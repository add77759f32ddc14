/*
 * Drives a real date field in a frame, both through calls on its toolkit base class and by
 * double-clicks that open the calendar. CalendarAnswer stands in for the user: it notes the
 * opening day in CalendarSeen and then picks or cancels. Tests read the field in two ways:
 * GetValue gives the normalised date, while the qualified wxTextCtrl::GetValue gives the text as
 * it stands in the control.
 */
#include "controls/date_edit_ctrl.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/tooltip.h>

#include <string>

#include "controls/calendar_picker.h"
#include "mouse_input.h"
#include "support/gui_test.h"

namespace {

struct CalendarSeen {
  bool shown = false;
  wxDateTime openedOn;
};

/// Answers the calendar: records the day it opened on, then either picks
/// `pick` and presses Ok, or cancels (when `pick` is invalid).
class CalendarAnswer : public wxExpectModalBase<wxCalendarPicker, CalendarAnswer> {
 public:
  // The pointer is kept, not a copy, so the CalendarSeen must outlive this object.
  CalendarAnswer(CalendarSeen* seen, const wxDateTime& pick) : seen(seen), pick(pick) {}

 protected:
  int OnInvoked(wxCalendarPicker* picker) const override {
    seen->shown = true;
    // Has to be read before SetDate below, or it would report the picked day instead of the
    // opening one.
    seen->openedOn = picker->Calendar()->GetDate();
    if (!pick.IsValid()) return wxID_CANCEL;
    picker->Calendar()->SetDate(pick);
    wxWindow* ok = picker->FindWindow(wxID_OK);
    if (!ok) return wxID_CANCEL;
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(ok);
    // The click goes through the button's own handler, so the picker's reaction to Ok runs just as
    // for a real press; returning wxID_OK alone would not trigger it.
    ok->GetEventHandler()->ProcessEvent(click);
    return wxID_OK;
  }

 private:
  CalendarSeen* seen;
  wxDateTime pick;
};

class DateField : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "date field", wxPoint(50, 50), wxSize(400, 200));
    // The width hint is taken at construction, so it must be set before the field is made.
    SetDateEditDefaultWidth(150);
    field = new wxDateEditCtrl(frame, wxID_ANY, wxEmptyString, wxPoint(20, 20));
  }
  void TearDown() override {
    frame->Destroy();
    // wxWidgets puts off deleting a top-level window, so pending events are run here before the
    // next test begins.
    Pump();
  }

  /// Double-clicks the field and lets `answer` handle the calendar.
  /// The day the calendar opened on, "" when it did not open.
  std::string DoubleClickAnswering(const wxDateTime& pick) {
    CalendarSeen seen;
    EXPECT_TRUE(ShowOnScreen(field));
    // The wait stays inside the code given to the macro, because the answer is in force only while
    // that code runs and the calendar has to open within that time.
    wxTEST_DIALOG(
        {
          DoubleClick(field);
          EXPECT_TRUE(WaitFor([&] { return seen.shown; }));
          Pump();
        },
        CalendarAnswer(&seen, pick));
    if (!seen.shown || !seen.openedOn.IsValid()) return "";
    return seen.openedOn.Format("%Y-%m-%d").utf8_string();
  }

  std::string Today() const { return wxDateTime::Today().Format("%Y-%m-%d").utf8_string(); }

  wxFrame* frame = nullptr;
  wxDateEditCtrl* field = nullptr;
};

TEST_F(DateField, CallersHoldingTheToolkitClassGetTheStoredForm) {
  // Calls through the base pointer reach the field's overrides, so code that knows just wxTextCtrl
  // also gets the normalised form.
  wxTextCtrl* asTextCtrl = field;
  int changes = 0;
  field->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++changes; });

  asTextCtrl->ChangeValue("2020/3/7");
  EXPECT_EQ(asTextCtrl->GetValue(), "2020-03-07");
  EXPECT_TRUE(field->IsValid(false));

  asTextCtrl->ChangeValue("+0d");
  EXPECT_EQ(asTextCtrl->GetValue(), wxDateTime::Today().Format("%Y-%m-%d"));

  asTextCtrl->ChangeValue("1999");
  EXPECT_EQ(asTextCtrl->GetValue(), "1999");
  EXPECT_FALSE(field->IsValid(true));

  asTextCtrl->SetValue("2021-05-06");
  EXPECT_EQ(field->wxTextCtrl::GetValue(), "2021-05-06");
  // ChangeValue sends no wxEVT_TEXT, so the three calls above leave the count at 0 and the
  // SetValue makes it 1.
  EXPECT_EQ(changes, 1);
  asTextCtrl->SetValue("");
  EXPECT_EQ(field->wxTextCtrl::GetValue(), "");
  EXPECT_EQ(changes, 2);
  // The flag says whether an empty field counts as valid; it does not rescue other text, as "1999"
  // showed above.
  EXPECT_FALSE(field->IsValid(false));
  EXPECT_TRUE(field->IsValid(true));
}

TEST_F(DateField, ConstructionTakesWidthHintAndValue) {
  SetDateEditDefaultWidth(170);
  auto* second = new wxDateEditCtrl(frame, wxID_ANY, "2019-12-24", wxPoint(20, 60));
  // Put back to 150 at once; neither existing field changes width with it.
  SetDateEditDefaultWidth(150);
  EXPECT_EQ(second->GetSize().x, 170);
  EXPECT_EQ(field->GetSize().x, 150);
  EXPECT_EQ(second->wxTextCtrl::GetValue(), "2019-12-24");
  EXPECT_EQ(second->GetName(), "text");
  ASSERT_NE(second->GetToolTip(), nullptr);
  EXPECT_EQ(second->GetToolTip()->GetTip(),
            "Enter a date as yyyy-mm-dd or mm-dd-yyyy.\nYou can use - or / for a separator.\n"
            "Double click for calendar.\nYou can enter just a year for the first of the year.\n");
}

TEST_F(DateField, DoubleClickOnEmptyFieldOpensTodayAndOkSetsTheDate) {
  // The return value is the day the calendar opened on, not the one picked, so today is expected
  // although August 2019 is chosen.
  EXPECT_EQ(DoubleClickAnswering(wxDateTime(15, wxDateTime::Aug, 2019)), Today());
  EXPECT_EQ(field->GetValue(), "2019-08-15");
}

TEST_F(DateField, CancelLeavesTheFieldEmpty) {
  EXPECT_EQ(DoubleClickAnswering(wxDefaultDateTime), Today());
  EXPECT_EQ(field->wxTextCtrl::GetValue(), "");
}

TEST_F(DateField, CalendarOpensOnTheTypedDate) {
  field->ChangeValue("7/4/2021");  // month-day-year
  EXPECT_EQ(DoubleClickAnswering(wxDefaultDateTime), "2021-07-04");
  // Cancelling leaves the raw text alone; it is not rewritten as 2021-07-04.
  EXPECT_EQ(field->wxTextCtrl::GetValue(), "7/4/2021");
}

TEST_F(DateField, CalendarOpensOnTodayForTextThatIsNoDate) {
  // Well formed, but February has no 30th, so the calendar cannot open on it.
  field->ChangeValue("2021-02-30");
  EXPECT_EQ(DoubleClickAnswering(wxDateTime(1, wxDateTime::Mar, 2021)), Today());
  EXPECT_EQ(field->GetValue(), "2021-03-01");
}

}  // namespace
