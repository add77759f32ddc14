/*
 * Holds the program's naming constants; inline gives all including sources one shared definition.
 */
#pragma once

inline constexpr const char* kDisplayName = "Skyfolio";
inline constexpr const char* kApplicationVersion = "1.3";
inline constexpr const char* kLogFileName = "Skyfolio.log";
inline constexpr const char* kIniFileName = "./Skyfolio.ini";
inline constexpr const char* kIconFolder = "./Resources";
