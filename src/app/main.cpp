#include <wx/app.h>

#include "app/skyfolio_app.h"
#include "base/memory_tuning.h"
#include "base/program_thread.h"
#include "base/utf8_locale.h"

int main(int argc, char** argv) {
  ReuseLargeBuffers();
  // Paths and texts are UTF-8 throughout, also when no launcher has set a
  // UTF-8 locale for us.
  UseUtf8Characters();
  return RunOnProgramThread([&] {
    wxApp::SetInstance(new SkyfolioApp);
    return wxEntry(argc, argv);
  });
}
