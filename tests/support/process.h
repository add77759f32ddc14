#pragma once
/// Running the program's own executables from tests.

#include <string>

/// `text` quoted for the shell.
std::string ShellQuote(const std::string& text);

/// Runs `command` through the shell; returns its exit status (-1 when it
/// could not run or died of a signal) and collects stdout and stderr.
int RunCommand(const std::string& command, std::string& output);
