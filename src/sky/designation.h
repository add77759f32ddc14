#pragma once
/// Catalogue designations of deep-sky objects as users type them: "M 31",
/// "m031", "Messier 31", "NGC7000", "IC 434", "C 20", "Caldwell 20".

#include <string>
#include <string_view>

enum class SkyCatalogue { kNone, kNgc, kIc, kMessier, kCaldwell };

struct Designation {
  SkyCatalogue catalogue = SkyCatalogue::kNone;
  int number = 0;

  explicit operator bool() const { return catalogue != SkyCatalogue::kNone; }
  bool operator==(const Designation& other) const { return catalogue == other.catalogue && number == other.number; }
  bool operator!=(const Designation& other) const { return !(*this == other); }
};

/// The first designation in `text`, or none. A designation is a whole token:
/// a catalogue word (any case) at the start of a word, optional blanks, then
/// digits that end the word ("M 310" is M 310, never M 31; "NGC 1530A" is
/// none). A number outside its catalogue (M 111, NGC 7841) is not taken, and
/// the search goes on past it.
Designation FindDesignation(std::string_view text);

/// The compact form the object catalogue file writes: "NGC224", "IC434",
/// "M31", "C20"; empty for none.
std::string CompactDesignation(const Designation& designation);

/// Reads a compact designation exactly as the file writes it; none for
/// anything else.
Designation ParseCompactDesignation(std::string_view text);

/// The form shown to users: "NGC 224", "IC 434", "M 31", "C 20".
std::string DisplayDesignation(const Designation& designation);
