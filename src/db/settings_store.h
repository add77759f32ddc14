#pragma once
/// Named settings and choice lists of table `settings`. Values go in and
/// come out as the stored text; the statements escape them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Setting values hold at most 255 bytes, which column `value` (255
/// characters) always holds: the remembered exposure is as long as an
/// image's exposure.
constexpr std::size_t kSettingValueMaxBytes = 255;

int SettingGetString(std::string_view name, std::string& out);
int SettingGetInt(std::string_view name, int& out);
int SettingGetFloat(std::string_view name, float& out);
int SettingGetBool(std::string_view name, bool& out);

int SettingSetString(std::string_view name, std::string_view value);
int SettingSetInt(std::string_view name, int value);
int SettingSetBool(std::string_view name, bool flag);

/// The entries of a choice list, in value order or in the server's order.
std::vector<std::string> ReadSettingsList(std::string_view listName, bool ordered);

/// The values of one column of a table (names from the program's code).
std::vector<std::string> ReadTableColumn(std::string_view table, std::string_view column, bool ordered);

/// The id and description of every row of `scope` or `camera`, by description.
std::vector<std::pair<int, std::string>> ReadIdDescriptions(std::string_view table);

/// Which item a filled list control selects: the last exact match, else the
/// first match ignoring case, else `selectValue` inserted first. An empty
/// `selectValue` with no exact match selects nothing.
struct ListSelection {
  int index = -1;           ///< item to select, -1 for none
  bool insertFirst = false; ///< insert `selectValue` at 0 and select it
};
ListSelection ResolveListSelection(const std::vector<std::string>& items, std::string_view selectValue);
