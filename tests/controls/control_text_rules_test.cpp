/*
 * Runs tables of typed text through the escaping rules of a text field and a combo box and back
 * again. Both put a backslash before quotes and backslashes, but the text field also puts spaces
 * around angle brackets, and the combo box first cuts the text to a length.
 */
#include "controls/control_text_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kOmega = "\xCE\xA9";

struct TextFieldCase {
  std::string typed;
  std::string value;   ///< what GetValue hands out
  std::string shown;   ///< what setting that value shows again
  std::string stored;  ///< what the value means inside a literal
};

// Stored text loses the backslashes but keeps the added spaces; shown text loses both. Typed "a <
// b" becomes "a  <  b" as value and stored form, and showing it takes one space off each side of
// the bracket to give "a < b" again.
const TextFieldCase kTextFieldCases[] = {
    {"O'Neil's", "O\\'Neil\\'s", "O'Neil's", "O'Neil's"},
    {"C:\\Data", "C:\\\\Data", "C:\\Data", "C:\\Data"},
    {"a<b", "a < b", "a<b", "a < b"},
    {"a < b", "a  <  b", "a < b", "a  <  b"},
    {"x>y", "x > y", "x>y", "x > y"},
    {"<>", " <  > ", "<>", " <  > "},
    {kOmega + " Centauri's", kOmega + " Centauri\\'s", kOmega + " Centauri's", kOmega + " Centauri's"},
    {"\\'", "\\\\\\'", "\\'", "\\'"},
    {"M31", "M31", "M31", "M31"},
    {"", "", "", ""},
};

TEST(EscapingRules, TextFieldTypedValueAndShownAgain) {
  for (const TextFieldCase& c : kTextFieldCases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    EXPECT_EQ(EscapeTextCtrlValue(c.typed), c.value);
    EXPECT_EQ(UnescapeTextCtrlValue(c.value), c.shown);
    EXPECT_EQ(TextCtrlStoredValue(c.typed), c.stored);
    // Showing the stored form must give the same text as showing the escaped value, or a saved
    // entry would look different when reloaded.
    EXPECT_EQ(TextCtrlShownValue(c.stored), c.shown);
  }
}

struct ComboCase {
  std::string value;
  // Counts characters before escaping, so the result may be longer: thirty letters and a quote fit
  // a limit of 31 and come out as 32 bytes. Zero or less gives an empty text.
  int maxLength;
  std::string escaped;
};

TEST(EscapingRules, ComboCutsToWholeCharactersBeforeEscaping) {
  const std::string forty = "Sh2-155 Cave Nebula in Cepheus, O'Dell's";  // 40 characters
  ASSERT_EQ(forty.size(), 40u);
  std::string omegas;
  for (int i = 0; i < 40; ++i) omegas += kOmega;
  const ComboCase cases[] = {
      {forty, 31, "Sh2-155 Cave Nebula in Cepheus,"},
      {"It's " + forty, 31, "It\\'s Sh2-155 Cave Nebula in Cep"},
      {std::string(30, 'a') + "'", 31, std::string(30, 'a') + "\\'"},  // longer than the limit after escaping
      {omegas, 31, omegas.substr(0, 62)},
      {"a<b \\ c", 31, "a<b \\\\ c"},  // angle brackets stay as they are
      {"Lyra", 0, ""},
      {"Lyra", -1, ""},
  };
  for (const ComboCase& c : cases) {
    SCOPED_TRACE("value \"" + c.value + "\" limit " + std::to_string(c.maxLength));
    EXPECT_EQ(EscapeComboValue(c.value, c.maxLength), c.escaped);
  }
  // Thirty-one omegas of two bytes each make 62 bytes.
  EXPECT_EQ(ComboStoredValue(omegas, 31), omegas.substr(0, 62));
  EXPECT_EQ(UnescapeComboValue("O\\'Neil \\\\ a < b"), "O'Neil \\ a < b");
}

}  // namespace
