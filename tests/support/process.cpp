/*
 * Runs shell commands through popen and quotes words for them.
 */
#include "support/process.h"

#include <sys/wait.h>

#include <cstdio>

std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // A single quote can't be escaped inside single quotes, so it closes, escapes and reopens: a'b
    // becomes 'a'\''b'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
