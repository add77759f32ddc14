/*
 * Keeps settings and choice lists in one table of name and value pairs: a setting is the row with
 * its name, a choice list is several rows sharing one. The typed getters and setters convert to
 * and from text around SettingGetString and SettingSetString, and the list readers collect rows
 * into vectors. ResolveListSelection touches no database; it finds a wanted value in a list
 * already read.
 */
#include "db/settings_store.h"

#include <wx/string.h>

#include "base/text_util.h"
#include "db/catalogue_db.h"
#include "db/sql_text.h"

int SettingGetString(std::string_view name, std::string& out) {
  out.clear();
  ResultSet result = DbQuery(FormatSql("select value from settings where name='%s';", {name}));
  if (!result.Next()) return 1;
  out.assign(Utf8FirstChars(result.Text(0), kSettingValueMaxChars));
  return 0;
}

// The result of SettingGetString is ignored on purpose of the default: it clears the text first,
// so a missing setting parses as 0 and cannot be told from a stored 0.
int SettingGetInt(std::string_view name, int& out) {
  std::string value;
  SettingGetString(name, value);
  out = ParseLeadingInt(value);
  return 0;
}

int SettingGetFloat(std::string_view name, float& out) {
  std::string value;
  SettingGetString(name, value);
  out = static_cast<float>(ParseLeadingDouble(value));
  return 0;
}

// Anything but these three spellings is false, a missing setting included: "YES" gives true, "2"
// gives false. SettingSetBool writes words this accepts.
int SettingGetBool(std::string_view name, bool& out) {
  std::string value;
  SettingGetString(name, value);
  out = EqualsNoCase(value, "true") || EqualsNoCase(value, "yes") || value == "1";
  return 0;
}

// This only updates, so a name without a row stays without one. Given the name of a choice list,
// it would set every entry to the same value.
int SettingSetString(std::string_view name, std::string_view value) {
  return DbExecute(FormatSql("update settings set value='%s' where name='%s';",
                             {Utf8FirstChars(value, kSettingValueMaxChars), name}));
}

int SettingSetInt(std::string_view name, int value) { return SettingSetString(name, std::to_string(value)); }

int SettingSetBool(std::string_view name, bool flag) { return SettingSetString(name, flag ? "true" : "false"); }

int ChoiceListAdd(std::string_view listName, std::string_view value) {
  return DbExecute(FormatSql("insert into settings(name,value) values ('%s','%s');", {listName, value}));
}

// "binary value" compares bytes: no case folding and no blank padding.
int ChoiceListRename(std::string_view listName, std::string_view oldValue, std::string_view newValue) {
  return DbExecute(FormatSql("update settings set value='%s' where name='%s' and binary value=binary '%s';",
                             {newValue, listName, oldValue}));
}

// Rows with exactly these bytes go together, while deleting "RGB" leaves "rgb" in the list.
int ChoiceListDelete(std::string_view listName, std::string_view value) {
  return DbExecute(FormatSql("delete from settings where name='%s' and binary value=binary '%s';", {listName, value}));
}

namespace {

// A failed query gives no rows, so callers get an empty vector for it, just as for an empty list.
std::vector<std::string> FirstColumn(ResultSet result) {
  std::vector<std::string> values;
  while (result.Next()) values.emplace_back(Utf8FirstChars(result.Text(0), kSettingValueMaxChars));
  return values;
}

}  // namespace

std::vector<std::string> ReadSettingsList(std::string_view listName, bool ordered) {
  return FirstColumn(DbQuery(FormatSql(ordered ? "Select value from settings where name='%s' order by value;"
                                               : "Select value from settings where name='%s';",
                                       {listName})));
}

std::vector<std::string> ReadTableColumn(std::string_view table, std::string_view column, bool ordered) {
  // Table and column are parts of the statement rather than quoted values, hence SqlFragment. Pass
  // names fixed in the code, not typed text.
  SqlFragment t(table), c(column);
  return FirstColumn(DbQuery(ordered ? FormatSql("Select %s from %s order by %s", {c, t, c})
                                     : FormatSql("Select %s from %s ", {c, t})));
}

std::vector<std::pair<int, std::string>> ReadIdDescriptions(std::string_view table) {
  std::vector<std::pair<int, std::string>> rows;
  ResultSet result = DbQuery(FormatSql("Select id,description from %s order by description;", {SqlFragment(table)}));
  while (result.Next()) rows.emplace_back(result.Int(0), std::string(result.Text(1)));
  return rows;
}

// An exact match is preferred over one that differs in case. With items "Ha" and "OIII", "oiii"
// fails the first pass and gets index 1 in the second; "SII" matches neither and gets index 0 with
// insertFirst set, meaning its place once the caller has put it in front. An empty selectValue
// leaves the selection at its defaults.
ListSelection ResolveListSelection(const std::vector<std::string>& items, std::string_view selectValue) {
  ListSelection selection;
  if (!selectValue.empty()) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      // There is no break, so the last of several equal items wins here, whereas the pass ignoring
      // case stops at the first.
      if (items[i] == selectValue) selection.index = static_cast<int>(i);
    }
  }
  if (selection.index >= 0 || selectValue.empty()) return selection;
  // Comparing as wxString folds case by character, which bytes of UTF-8 would not allow for
  // accented letters.
  wxString wanted = wxString::FromUTF8(selectValue.data(), selectValue.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (wxString::FromUTF8(items[i].data(), items[i].size()).IsSameAs(wanted, false)) {
      selection.index = static_cast<int>(i);
      return selection;
    }
  }
  selection.index = 0;
  selection.insertFirst = true;
  return selection;
}
