#pragma once
/// Copies a stored picture out of the catalogue.

#include <string>

/// Copies the file `source` to `target`, replacing it. The copy is written
/// under a temporary name beside `target` and renamed into place once
/// complete, so a failed copy never leaves a half file under the final name
/// or spoils a file that was there. False with `reason` on failure.
bool CopyPictureFile(const std::string& source, const std::string& target, std::string& reason);
