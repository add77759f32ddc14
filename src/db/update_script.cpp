#include "db/update_script.h"

// Placeholder until the update script runner lands.
int RunUpdateScript(const std::string&) { return 0; }
