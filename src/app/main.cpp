#include <wx/app.h>

#include "app/skyfolio_app.h"

int main(int argc, char** argv) {
  wxApp::SetInstance(new SkyfolioApp);
  return wxEntry(argc, argv);
}
