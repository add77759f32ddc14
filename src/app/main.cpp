#include <wx/app.h>

#include "app/skyfolio_app.h"
#include "base/memory_tuning.h"
#include "base/program_thread.h"

int main(int argc, char** argv) {
  ReuseLargeBuffers();
  return RunOnProgramThread([&] {
    wxApp::SetInstance(new SkyfolioApp);
    return wxEntry(argc, argv);
  });
}
