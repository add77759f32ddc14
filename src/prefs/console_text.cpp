/*
 * Cleans typed SQL, cuts it into statements and reads the transaction id out of an XA start.
 * PrepareConsoleText works on decoded characters, while the splitter and the XA reader go byte by
 * byte: the marks they look for are ASCII, and no byte of a longer UTF-8 character can be mistaken
 * for one. Both byte scanners use IsBlank and StartsDashComment, so they agree on where blanks and
 * dash comments lie.
 */
#include "prefs/console_text.h"

#include <wx/string.h>

#include <cctype>

#include "base/text_util.h"

std::string PrepareConsoleText(std::string_view typed) {
  wxString text = wxString::FromUTF8(typed.data(), typed.size());
  // A failed conversion yields an empty string, so empty output from input that was not empty
  // marks it; such text keeps its quotes and trailing blanks.
  if (text.empty() && !typed.empty()) return std::string(typed);  // not UTF-8: leave it to the server
  for (wxString::iterator it = text.begin(); it != text.end(); ++it) {
    if (*it == wxUniChar(0x2018) || *it == wxUniChar(0x2019)) *it = '\'';
  }
  std::string result = text.utf8_string();
  while (!result.empty() && (result.back() == ' ' || result.back() == '\t' || result.back() == '\n' ||
                             result.back() == '\r' || result.back() == '\f' || result.back() == '\v')) {
    result.pop_back();
  }
  return result;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The server takes "--" as a comment only when a blank or control character
// (or the end of the text) follows it; "1--1" is arithmetic.
bool StartsDashComment(std::string_view text, std::size_t at) {
  // The length test comes first to keep both reads in range, and it lets a caller pass the end of
  // the text as `at`.
  if (at + 1 >= text.size() || text[at] != '-' || text[at + 1] != '-') return false;
  // Without the cast, a byte above 0x7F would be negative where char is signed and count as a
  // control character.
  return at + 2 == text.size() || static_cast<unsigned char>(text[at + 2]) <= ' ';
}

// Good for one Run, which moves the pieces out and leaves `start` advanced. It holds only a view,
// so the text must outlive it.
class Splitter {
 public:
  explicit Splitter(std::string_view text) : text(text) {}

  std::vector<std::string> Run() {
    std::size_t i = 0;
    while (i < text.size()) {
      char c = text[i];
      if (c == ';') {
        EndPiece(i);
        start = ++i;
      } else if (c == '\'' || c == '"') {
        hasContent = true;
        i = SkipQuoted(i, c, true);
      } else if (c == '`') {
        hasContent = true;
        i = SkipQuoted(i, c, false);
      } else if (c == '#' || StartsDashComment(text, i)) {
        // A comment does not set hasContent but stays in the piece around it: "a; # x;\nb" gives
        // "a" and "# x;\nb".
        std::size_t end = text.find('\n', i);
        i = end == std::string_view::npos ? text.size() : end + 1;
      } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
        std::size_t end = text.find("*/", i + 2);
        i = end == std::string_view::npos ? text.size() : end + 2;
      } else {
        if (!IsBlank(c)) hasContent = true;
        ++i;
      }
    }
    EndPiece(text.size());
    return std::move(pieces);
  }

 private:
  // Past the closing quote, or the end of the text when it is missing (the
  // server then reports the open quote).
  std::size_t SkipQuoted(std::size_t at, char quote, bool backslashEscapes) {
    std::size_t i = at + 1;
    while (i < text.size()) {
      if (backslashEscapes && text[i] == '\\') {
        // This may step past the end after a final backslash; the loop then stops and the text's
        // size is returned. A doubled quote needs no case here, as the second one simply opens a
        // new quoted run in Run.
        i += 2;
      } else if (text[i] == quote) {
        return i + 1;
      } else {
        ++i;
      }
    }
    return text.size();
  }

  // Resets hasContent but not `start`, which Run moves past the ";" itself.
  void EndPiece(std::size_t end) {
    if (hasContent) {
      std::string_view piece = TrimWhite(text.substr(start, end - start));
      pieces.emplace_back(piece);
    }
    hasContent = false;
  }

  std::string_view text;
  std::size_t start = 0;
  bool hasContent = false;
  std::vector<std::string> pieces;
};

}  // namespace

std::vector<std::string> SplitStatements(std::string_view text) { return Splitter(text).Run(); }

namespace {

// Past blanks and comments ("-- ", "#", "/* */") from `at`.
std::size_t SkipBlanksAndComments(std::string_view text, std::size_t at) {
  // Loops because blanks and comments may alternate. `at` never goes beyond the text's size, which
  // substr would answer with an exception.
  for (;;) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (StartsDashComment(text, at) || (at < text.size() && text[at] == '#')) {
      std::size_t end = text.find('\n', at);
      at = end == std::string_view::npos ? text.size() : end + 1;
    } else if (text.substr(at, 2) == "/*") {
      std::size_t end = text.find("*/", at + 2);
      at = end == std::string_view::npos ? text.size() : end + 2;
    } else {
      return at;
    }
  }
}

// The word at `at` (letters, digits, "_"), lower-cased; `at` moves past it.
std::string NextWord(std::string_view text, std::size_t& at) {
  at = SkipBlanksAndComments(text, at);
  std::string word;
  while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) {
    word += static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
    ++at;
  }
  return word;
}

}  // namespace

std::string XaStartedId(std::string_view statement) {
  std::size_t at = 0;
  if (NextWord(statement, at) != "xa") return {};
  const std::string verb = NextWord(statement, at);
  if (verb != "start" && verb != "begin") return {};
  std::string_view rest = statement.substr(SkipBlanksAndComments(statement, at));
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  // "join" and "resume" are accepted and ignored by the server; they are no
  // part of the id.
  for (std::string_view option : {"join", "resume"}) {
    // The blank before the option shows that it is a word of its own: in "'a','b',1 join" (14
    // characters) that is index 14 - 4 - 1 = 9. The size test keeps this index from wrapping below
    // zero.
    if (rest.size() > option.size() && IsBlank(rest[rest.size() - option.size() - 1]) &&
        EqualsNoCase(rest.substr(rest.size() - option.size()), option)) {
      rest.remove_suffix(option.size());
      while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    }
  }
  return std::string(rest);
}
