/*
 * Finds catalogue designations in free text and converts them to and from their written forms.
 * FindDesignation offers each word start to ReadAt, which tries the catalogue words in table order
 * and checks the number against the catalogue's range. The compact writer and reader share
 * CompactPrefix, so a changed prefix changes both.
 */
#include "sky/designation.h"

#include <cctype>
#include <cstddef>
#include <iterator>

namespace {

// `word` must be lower case, because StartsWithNoCase lowers only the text it compares.
struct CatalogueWord {
  const char* word;
  SkyCatalogue catalogue;
};

// Longest first, so "Messier" is not read as "M" followed by letters.
constexpr CatalogueWord kWords[] = {
    {"messier", SkyCatalogue::kMessier}, {"caldwell", SkyCatalogue::kCaldwell}, {"ngc", SkyCatalogue::kNgc},
    {"ic", SkyCatalogue::kIc},           {"m", SkyCatalogue::kMessier},         {"c", SkyCatalogue::kCaldwell},
};

// The highest number each catalogue has.
int LastNumber(SkyCatalogue catalogue) {
  switch (catalogue) {
    case SkyCatalogue::kNgc:
      return 7840;
    case SkyCatalogue::kIc:
      return 5386;
    case SkyCatalogue::kMessier:
      return 110;
    case SkyCatalogue::kCaldwell:
      return 109;
    case SkyCatalogue::kNone:
      break;
  }
  // With 0 as the last number, ReadAt's range check refuses every number.
  return 0;
}

const char* CompactPrefix(SkyCatalogue catalogue) {
  switch (catalogue) {
    case SkyCatalogue::kNgc:
      return "NGC";
    case SkyCatalogue::kIc:
      return "IC";
    case SkyCatalogue::kMessier:
      return "M";
    case SkyCatalogue::kCaldwell:
      return "C";
    case SkyCatalogue::kNone:
      break;
  }
  return "";
}

// The cast matters: isalnum and tolower are undefined for the negative values a plain char can
// hold.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, std::size_t at, const char* word) {
  for (std::size_t i = 0; word[i] != '\0'; ++i)
    if (at + i >= text.size() || Lower(text[at + i]) != word[i]) return false;
  return true;
}

// The designation whose catalogue word starts at `at`, or none.
Designation ReadAt(std::string_view text, std::size_t at) {
  for (const CatalogueWord& entry : kWords) {
    if (!StartsWithNoCase(text, at, entry.word)) continue;
    std::size_t i = at + std::char_traits<char>::length(entry.word);
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t digits = i;
    long number = 0;
    // Six digits are past every catalogue: more would only risk overflow.
    while (i < text.size() && IsDigit(text[i]) && i - digits < 6) number = number * 10 + (text[i++] - '0');
    // A word character after the digits spoils the token: "NGC 1530A" is refused, and so is a
    // seventh digit left over by the limit above. Moving on lets a shorter catalogue word try the
    // same place.
    if (i == digits || (i < text.size() && IsWordChar(text[i]))) continue;
    // Returning none ends only this position. In "M 111 NGC 224" the 111 is past Messier's 110,
    // and FindDesignation goes on to NGC 224.
    if (number < 1 || number > LastNumber(entry.catalogue)) return {};
    return {entry.catalogue, static_cast<int>(number)};
  }
  return {};
}

}  // namespace

Designation FindDesignation(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    // Only word starts count, so "HIC 434" does not yield IC 434. An underscore is no word
    // character, so "IMG_M31.jpg" yields M 31.
    if (at > 0 && IsWordChar(text[at - 1])) continue;
    if (Designation found = ReadAt(text, at)) return found;
  }
  return {};
}

std::string CompactDesignation(const Designation& designation) {
  if (!designation) return {};
  return CompactPrefix(designation.catalogue) + std::to_string(designation.number);
}

Designation ParseCompactDesignation(std::string_view text) {
  for (SkyCatalogue catalogue :
       {SkyCatalogue::kNgc, SkyCatalogue::kIc, SkyCatalogue::kMessier, SkyCatalogue::kCaldwell}) {
    std::string_view prefix = CompactPrefix(catalogue);
    if (text.substr(0, prefix.size()) != prefix) continue;
    std::string_view digits = text.substr(prefix.size());
    // Five digits keep the sum below well within an int. A leading zero is refused because
    // CompactDesignation does not write one: "M31" is read, "M031" is not.
    if (digits.empty() || digits.size() > 5 || digits[0] == '0') continue;
    int number = 0;
    bool allDigits = true;
    for (char c : digits) {
      if (!IsDigit(c)) allDigits = false;
      // A non-digit spoils this sum, but `allDigits` then keeps it from being returned.
      number = number * 10 + (c - '0');
    }
    if (allDigits) return {catalogue, number};
  }
  return {};
}

std::string DisplayDesignation(const Designation& designation) {
  if (!designation) return {};
  // The prefix becomes a string first, since adding a char to a `const char*` would only move the
  // pointer.
  return std::string(CompactPrefix(designation.catalogue)) + ' ' + std::to_string(designation.number);
}
