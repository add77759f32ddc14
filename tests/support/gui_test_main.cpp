// main() of the window tests: the toolkit starts with the program's own
// application object, whose start-up is not run; tests set up what they need.

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "app/skyfolio_app.h"
#include "base/memory_tuning.h"
#include "base/program_thread.h"

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_string().c_str(), line)
      << "toolkit assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  // On the program's own thread, as the program runs.
  ReuseLargeBuffers();
  return RunOnProgramThread([&] {
    wxApp::SetInstance(new SkyfolioApp);
    if (!wxEntryStart(argc, argv)) {
      fprintf(stderr, "cannot start the toolkit (no display?)\n");
      return 1;
    }
    wxSetAssertHandler(FailOnAssert);
    wxInitAllImageHandlers();
    wxGetApp().MeasureCharUnit();
    int status = RUN_ALL_TESTS();
    wxEntryCleanup();
    return status;
  });
}
