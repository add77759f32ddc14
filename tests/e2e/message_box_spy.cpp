// Preloaded into the program by the end-to-end tests: records the text of
// every GTK message box it opens, one line per box (line breaks written as
// \n), in the file named by SKYFOLIO_E2E_MESSAGES. A test sees the box's
// window from outside but cannot read its text any other way.

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// GtkWindow*, GtkDialogFlags, GtkMessageType, GtkButtonsType: the enums are
// passed as int.
using MessageDialogNew = void* (*)(void*, int, int, int, const char*, ...);

void Record(const std::string& text) {
  const char* path = std::getenv("SKYFOLIO_E2E_MESSAGES");
  if (!path || !*path) return;
  std::string line;
  for (char c : text) {
    if (c == '\n') line += "\\n";
    else line += c;
  }
  if (std::FILE* file = std::fopen(path, "a")) {
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* gtk_message_dialog_new(void* parent, int flags, int type,
                                                                              int buttons, const char* format,
                                                                              ...) {
  static auto real = reinterpret_cast<MessageDialogNew>(dlsym(RTLD_NEXT, "gtk_message_dialog_new"));
  std::string text;
  if (format) {
    va_list args;
    va_start(args, format);
    char* formatted = nullptr;
    if (vasprintf(&formatted, format, args) >= 0 && formatted) {
      text = formatted;
      std::free(formatted);
    }
    va_end(args);
  }
  Record(text);
  if (!real) return nullptr;
  return real(parent, flags, type, buttons, "%s", text.c_str());
}
