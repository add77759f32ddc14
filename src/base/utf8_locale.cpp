#include "base/utf8_locale.h"

#include <langinfo.h>

#include <clocale>

#include "base/text_util.h"

namespace {

bool CharactersAreUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (EqualsNoCase(codeset, "UTF-8") || EqualsNoCase(codeset, "utf8"));
}

}  // namespace

bool UseUtf8Characters() {
  if (CharactersAreUtf8()) return true;
  // C.UTF-8 is C in every other respect; the others are there for systems
  // that lack it.
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) && CharactersAreUtf8()) return true;
  }
  return false;
}
