#pragma once
/// The SHA-256 of a picture's source file: how a file imported before is
/// recognised, whatever its name or folder.

#include <string>
#include <string_view>

/// Characters of a hash as the catalogue keeps it (lower-case hex).
inline constexpr std::size_t kContentHashChars = 64;

/// The SHA-256 of `bytes`, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

/// The SHA-256 of the file at `path`, read in pieces; empty with `reason`
/// when it cannot be read.
std::string FileSha256(const std::string& path, std::string& reason);
