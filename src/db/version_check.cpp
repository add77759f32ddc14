#include "db/update_script.h"

// Placeholder until the version check lands.
int CheckDatabaseVersion() { return 0; }
