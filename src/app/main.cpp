#include <wx/app.h>

#include "app/memory_tuning.h"
#include "app/program_thread.h"
#include "app/skyfolio_app.h"

int main(int argc, char** argv) {
  ReuseLargeBuffers();
  return RunOnProgramThread([&] {
    wxApp::SetInstance(new SkyfolioApp);
    return wxEntry(argc, argv);
  });
}
