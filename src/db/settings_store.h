#pragma once
/// Named settings and choice lists of table `settings`. Values go in and
/// come out as the stored text; the statements escape them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Setting values hold at most 255 characters, as column `value` does: the
/// remembered exposure is as long as an image's exposure, in any language.
constexpr std::size_t kSettingValueMaxChars = 255;

int SettingGetString(std::string_view name, std::string& out);
int SettingGetInt(std::string_view name, int& out);
int SettingGetFloat(std::string_view name, float& out);
int SettingGetBool(std::string_view name, bool& out);

int SettingSetString(std::string_view name, std::string_view value);
int SettingSetInt(std::string_view name, int value);
int SettingSetBool(std::string_view name, bool flag);

/// The entries of a choice list, in value order or in the server's order.
std::vector<std::string> ReadSettingsList(std::string_view listName, bool ordered);

/// Editing one entry of a choice list. The collation ignores case and
/// trailing blanks, so "Ha", "HA" and "Ha " would all match each other: the
/// rename and the delete compare the entry byte for byte, and act on every
/// row that holds exactly that text (equal entries go together). 0 or 1.
int ChoiceListAdd(std::string_view listName, std::string_view value);
int ChoiceListRename(std::string_view listName, std::string_view oldValue, std::string_view newValue);
int ChoiceListDelete(std::string_view listName, std::string_view value);

/// The values of one column of a table (names from the program's code).
std::vector<std::string> ReadTableColumn(std::string_view table, std::string_view column, bool ordered);

/// The id and description of every row of `scope` or `camera`, by description.
std::vector<std::pair<int, std::string>> ReadIdDescriptions(std::string_view table);

/// Which item a filled list control selects: the last exact match, else the
/// first match ignoring case, else `selectValue` inserted first. An empty
/// `selectValue` with no exact match selects nothing.
struct ListSelection {
  int index = -1;            ///< item to select, -1 for none
  bool insertFirst = false;  ///< insert `selectValue` at 0 and select it
};
ListSelection ResolveListSelection(const std::vector<std::string>& items, std::string_view selectValue);
