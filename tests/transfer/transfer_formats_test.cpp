/*
 * Pins down the exact text that the transfer writes and reads: JSON quoting and parsing, CSV
 * fields and lines, and the summary shown after an export. The tests work on strings in memory,
 * without a database or files.
 */
#include "transfer/transfer_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "transfer/catalogue_transfer.h"

namespace {

TEST(JsonQuote, EscapesWhatJsonRequiresAndKeepsUtf8) {
  struct Case {
    // Not a char pointer, because one case contains a zero byte at which a pointer's text would
    // end. Its length is given for that reason: 3 + 1 + 4 + 1 = 9.
    std::string text;
    std::string quoted;
  } cases[] = {
      {"", "\"\""},
      {"O'Neil \"M 42\"", "\"O'Neil \\\"M 42\\\"\""},
      {"C:\\skies\\", "\"C:\\\\skies\\\\\""},
      {"line\r\nnext\ttab", "\"line\\r\\nnext\\ttab\""},
      {std::string("nul\0bell\x07", 9), "\"nul\\u0000bell\\u0007\""},
      {"\xCE\xA9 Centauri \xF0\x9F\x8C\x8C", "\"\xCE\xA9 Centauri \xF0\x9F\x8C\x8C\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonQuote(c.text), c.quoted) << c.text;
}

TEST(JsonQuote, EveryQuotedTextParsesBackToItself) {
  std::string everyByte;
  // Bytes 128 to 255 in a row are not valid UTF-8, so quoting and parsing must both hand them
  // through unchecked.
  for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
  for (const std::string& text : {std::string("<M 42>"), std::string("a\\\"b"), everyByte}) {
    JsonValue value;
    std::string errorText;
    ASSERT_TRUE(ParseJson(JsonQuote(text), value, errorText)) << errorText;
    EXPECT_EQ(value.kind, JsonValue::Kind::String);
    EXPECT_EQ(value.text, text);
  }
}

// A comma, a double quote, a CR or an LF calls for quotes, and inner double quotes are doubled.
// Single quotes, blanks and backslashes do not.
TEST(CsvField, QuotesOnlyWhenAFieldNeedsIt) {
  struct Case {
    const char* text;
    const char* field;
  } cases[] = {
      {"", ""},
      {"M 31", "M 31"},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\rhere", "\"cr\rhere\""},
      {"'single' \\ back", "'single' \\ back"},
  };
  for (const Case& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

TEST(CsvLine, JoinsWithCommasAndEndsWithCrLf) {
  EXPECT_EQ(CsvLine({"1", "", "x,y"}), "1,,\"x,y\"\r\n");
  EXPECT_EQ(CsvLine({}), "\r\n");
}

TEST(ParseJson, ReadsAnExportShapedDocumentKeepingNumberTexts) {
  JsonValue document;
  std::string errorText;
  ASSERT_TRUE(ParseJson(R"( {"image": [{"id": 7, "fRatio": 8.0, "notes": null, "x": "\u00e9\ud83c\udf0c"}],
                            "flag": true, "empty": {}} )",
                        document, errorText))
      << errorText;
  const JsonValue* image = document.Find("image");
  ASSERT_TRUE(image && image->kind == JsonValue::Kind::Array && image->items.size() == 1);
  const JsonValue& row = image->items[0];
  ASSERT_EQ(row.members.size(), 4u);
  // Members keep the order of the document.
  EXPECT_EQ(row.members[0].first, "id");
  EXPECT_EQ(row.Find("fRatio")->text, "8.0");
  EXPECT_EQ(row.Find("notes")->kind, JsonValue::Kind::Null);
  EXPECT_EQ(row.Find("x")->text, "\xC3\xA9\xF0\x9F\x8C\x8C");
  EXPECT_TRUE(document.Find("flag")->boolean);
  EXPECT_EQ(document.Find("missing"), nullptr);
}

TEST(ParseJson, RefusesBrokenDocuments) {
  const char* broken[] = {
      "",          "{",           "{\"a\" 1}",      "[1,]",        "\"unterminated", "\"raw\ncontrol\"",
      "01x",       "{} extra",    "\"\\ud800\"",    "\"\\q\"",     "nul",            "-",
      "1.",        "[1 2]",       "{\"a\":1,}",
  };
  for (const char* text : broken) {
    JsonValue value;
    std::string errorText;
    EXPECT_FALSE(ParseJson(text, value, errorText)) << text;
    EXPECT_FALSE(errorText.empty()) << text;
  }
  // A parser that calls itself for each bracket would run out of stack here unless it limits the
  // depth; the test wants a plain refusal.
  std::string deep(100000, '[');
  JsonValue value;
  std::string errorText;
  EXPECT_FALSE(ParseJson(deep, value, errorText));
}

}  // namespace

namespace {

TEST(ExportSummaryText, NamesMissingAndStrayPicturesUpToTheLimit) {
  ExportSummary summary;
  summary.images = 3;
  summary.picturesCopied = 1;
  summary.missingPictures = {4, 9, 12};
  summary.picturesWithoutRow = {"00077.png"};
  // With a limit of 2, images 4 and 9 are named and the third is counted as "1 more". The default
  // limit leaves room for all three.
  EXPECT_EQ(ExportSummaryText(summary, "/out", 2),
            "Exported 3 images, 0 telescopes, 0 cameras, 0 settings rows and 1 pictures (0 linked, 1 copied) to "
            "'/out'.\n"
            "Missing picture for image 4.\nMissing picture for image 9.\n"
            "... and 1 more missing pictures (see catalogue.json).\n"
            "Picture without an image row: 00077.png\n");
  std::string all = ExportSummaryText(summary, "/out");
  EXPECT_NE(all.find("Missing picture for image 12."), std::string::npos);
  EXPECT_EQ(all.find("more"), std::string::npos);
}

}  // namespace
