#pragma once
/// The object an archive's file and folder names give: "2023/M42/M42_final"
/// is M 42, "NGC7000_HOO" NGC 7000, "horsehead_ha" IC 434.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sky/designation.h"

struct SkyObject;

/// The first designation in `name` (a file name without its extension, or a
/// folder name) standing between the name's start or end, blanks, "_", "-"
/// and ".": "M42_final" and "NGC7000_HOO" name objects; "IMG_0042",
/// "DSC_1001", "C2023 A3" (a comet) and "xM42" do not.
Designation DesignationInName(std::string_view name);

/// The objects of the catalogue by their common names, for finding a name
/// such as "horsehead" or "north_america" in a file or folder name.
class CommonNameIndex {
 public:
  explicit CommonNameIndex(const std::vector<SkyObject>& objects);

  /// The object whose common name stands whole in `name`, between the
  /// delimiters of DesignationInName: the full name ("Horsehead Nebula") or
  /// the name without its kind ("Horsehead"). The longest name found wins;
  /// a short name two objects share ("Owl") names neither. Nullptr when
  /// there is none.
  const SkyObject* Find(std::string_view name) const;

 private:
  // Folded, blank-separated words of a name -> the object (nullptr: shared).
  std::unordered_map<std::string, const SkyObject*> byName;
  std::size_t longestWords = 0;
};

/// The object of a picture from the names on its path below the chosen
/// folder (`shownPath`, "2023/M42/M42_final.tif"; the chosen folder's own
/// name `rootName` counts as the farthest folder): a designation in the file
/// name, else in the nearest folder name that has one; else a common name
/// the same way. `designation` is set when one was found (also one the
/// catalogue lacks); `object` when the catalogue has it.
struct ObjectFromNames {
  Designation designation;
  const SkyObject* object = nullptr;
};
ObjectFromNames FindObjectInPath(std::string_view shownPath, std::string_view rootName, const CommonNameIndex& names,
                                 const std::function<const SkyObject*(const Designation&)>& find);
