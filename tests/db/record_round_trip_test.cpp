// Hostile texts written through the record stores are stored as typed and
// read back unchanged, and no statement gains or loses rows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "db/catalogue_db.h"
#include "db/equipment_store.h"
#include "db/image_store.h"
#include "db/sql_text.h"
#include "support/image_rows.h"
#include "support/temp_catalogue.h"

namespace {

// This letter and the next take two bytes each in UTF-8 but count as one character, so they expose
// any limit or cut that works in bytes.
const char* const kOmega = "\xCE\xA9";
const char* const kEnye = "\xC3\x91";

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

/// A text for a field that holds at most `maxChars` characters.
struct HostileText {
  // Shown through SCOPED_TRACE, so a failure inside the loops names the text that caused it.
  const char* label;
  // The text is made on demand because fields differ in width, and some texts must fill a field
  // exactly or pass it by one character.
  std::function<std::string(std::size_t maxChars)> make;
};

// Ignores the width, so a fixed text can be longer than a narrow field and is then cut there. The
// lambda keeps its own copy of the text, which therefore outlives this call.
HostileText Fixed(const char* label, std::string text) {
  return {label, [text](std::size_t) { return text; }};
}

const std::vector<HostileText>& HostileTexts() {
  // Built once and shared by the tests. The entry past the field width must stay last, because the
  // image test fetches it with back().
  static const std::vector<HostileText> texts = {
      Fixed("apostrophes", "O'Neil's 'best'"),
      Fixed("backslashes", "C:\\Astro\\M 31\\"),
      Fixed("double quotes", "the \"Veil\""),
      Fixed("closing quote", "'; delete from image; --"),
      Fixed("closing parenthesis", "'); delete from scope; --"),
      Fixed("escaped quote", "\\'; delete from camera; --"),
      Fixed("percent and underscore", "100% _done_"),
      Fixed("newline and tab", "line one\nline\ttwo"),
      Fixed("Greek letter", "\xCE\xA9 Centauri"),
      Fixed("emoji", "\xF0\x9F\x8C\x8C Milky Way \xF0\x9F\x94\xAD"),
      // Every byte doubles when escaped.
      {"at the field width", [](std::size_t maxChars) { return std::string(maxChars, '\''); }},
      {"Greek at the field width", [](std::size_t maxChars) { return Repeat(kOmega, maxChars); }},
      {"emoji at the field width", [](std::size_t maxChars) { return Repeat("\xF0\x9F\x94\xAD", maxChars); }},
      {"past the field width", [](std::size_t maxChars) { return Repeat(kEnye, maxChars + 1); }},
  };
  return texts;
}

/// Puts the text into a field of N - 1 characters; one that is not longer
/// must be held whole, whatever its language.
template <std::size_t N>
void Put(FieldText<N>& field, const HostileText& text) {
  // N is one more than the number of characters the field may hold, so the text is made for N - 1.
  const std::string made = text.make(N - 1);
  field = made;
  // A longer text is not compared here, since the field keeps only a part of it. The tests
  // therefore compare the database with what the field holds, not with the text as made.
  if (Utf8CharCount(made) <= N - 1) {
    EXPECT_EQ(field.str(), made) << "a field of " << N - 1 << " characters";
  }
}

/// What the catalogue holds in `column` of row `id` of `table`.
std::string Stored(const char* table, const char* column, int id) {
  // Reads with direct SQL instead of the store's own select, so that a mistake made alike in
  // writing and reading cannot cancel itself out.
  return QueryValue(FormatSql("select %s from %s where id=%d", {SqlFragment(column), SqlFragment(table), id}));
}

int RowCount(const char* table) {
  // std::stoi throws when the query yields no number, so a failed count cannot pass for zero.
  return std::stoi(QueryValue(FormatSql("select count(*) from %s", {SqlFragment(table)})));
}

class RoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(catalogue.Connected());
    // No test here writes settings on purpose, so a changed count at the end means that a text
    // escaped its quotes and ran as SQL.
    settingsRows = RowCount("settings");
  }
  void TearDown() override { EXPECT_EQ(RowCount("settings"), settingsRows); }

  TempCatalogue catalogue;
  int settingsRows = 0;
};

// The same text goes into each of these fields, cut to that field's own width. The capture date
// keeps the sample's value, as these texts are not dates.
void PutTexts(ImageRecord& record, const HostileText& text) {
  Put(record.catalogNumbers, text);
  Put(record.name, text);
  Put(record.type, text);
  Put(record.keywords, text);
  Put(record.scope, text);
  Put(record.camera, text);
  Put(record.filter, text);
  Put(record.exposure, text);
  Put(record.notes, text);
  Put(record.constellation, text);
}

void ExpectStoredAsTyped(const ImageRecord& record) {
  // Keep this list in step with PutTexts: a field filled there but absent here would not be
  // checked in the table itself.
  const std::pair<const char*, std::string> columns[] = {
      {"catalogNumbers", record.catalogNumbers.str()},
      {"name", record.name.str()},
      {"type", record.type.str()},
      {"keywords", record.keywords.str()},
      {"scope", record.scope.str()},
      {"camera", record.camera.str()},
      {"filter", record.filter.str()},
      {"exposure", record.exposure.str()},
      {"notes", record.notes.str()},
      {"constellation", record.constellation.str()},
  };
  for (const auto& [column, typed] : columns) EXPECT_EQ(Stored("image", column, record.id), typed) << column;
}

TEST_F(RoundTrip, ImageStore) {
  // Counts the rows that should exist. Each text adds two, one inserted with it and one updated to
  // it, so the 14 texts end at 28.
  int rows = 0;
  for (const HostileText& text : HostileTexts()) {
    SCOPED_TRACE(text.label);
    ImageRecord inserted = SampleImage();
    PutTexts(inserted, text);
    ASSERT_EQ(ImageInsert(inserted), 0);
    ++rows;
    ExpectStoredAsTyped(inserted);
    ImageRecord read;
    read.id = inserted.id;
    ASSERT_EQ(ImageSelect(read), 0);
    // Compares whole records, so the numbers, date and favourite mark beside the hostile texts
    // must survive as well.
    EXPECT_EQ(ImageFields(read), ImageFields(inserted));

    std::string name, constellation;
    // Runs before this round's second row exists, so that row cannot answer in place of the
    // inserted one.
    ImageLookupByCatalogNumbers(inserted.catalogNumbers, name, constellation);
    EXPECT_EQ(name, inserted.name.str());
    EXPECT_EQ(constellation, inserted.constellation.str());

    ImageRecord updated = SampleImage();
    // The row is first stored with harmless values and gets the text only through the update,
    // which tests the update's escaping apart from the insert's.
    ASSERT_EQ(ImageInsert(updated), 0);
    ++rows;
    PutTexts(updated, text);
    updated.favorite = 'N';
    ASSERT_EQ(ImageUpdate(updated), 0);
    ExpectStoredAsTyped(updated);
    ImageRecord reread;
    reread.id = updated.id;
    ASSERT_EQ(ImageSelect(reread), 0);
    EXPECT_EQ(ImageFields(reread), ImageFields(updated));

    // Checked in every round, so a statement that deleted or added rows is tied to the text that
    // caused it.
    EXPECT_EQ(RowCount("image"), rows);
  }
  // The widest text really reached the field's limit, cut between characters.
  ImageRecord past = SampleImage();
  // Put compares nothing for a text that is too long, so the cut is checked here: 32 letters go in
  // and 31 whole ones, 62 bytes, must remain.
  Put(past.name, HostileTexts().back());
  EXPECT_EQ(past.name.str(), Repeat(kEnye, 31));
}

TEST_F(RoundTrip, ScopeStore) {
  int rows = 0;
  int aperture = 50;
  for (const HostileText& text : HostileTexts()) {
    SCOPED_TRACE(text.label);
    ScopeRecord inserted;
    Put(inserted.description, text);
    // Each inserted scope gets its own aperture, from 51 upwards, so a lookup that landed on
    // another round's row would return the wrong number.
    inserted.aperture = ++aperture;
    inserted.focalLength = 1000;
    inserted.fRatio = 4.9f;
    ASSERT_EQ(ScopeInsert(inserted), 0);
    ++rows;
    EXPECT_EQ(Stored("scope", "description", inserted.id), inserted.description.str());
    ScopeRecord read;
    read.id = inserted.id;
    ASSERT_EQ(ScopeSelect(read), 0);
    EXPECT_EQ(read.description.str(), inserted.description.str());

    // Zeros differ from all three expected values, so a lookup that leaves its outputs untouched
    // fails.
    int foundAperture = 0, foundFocalLength = 0;
    float foundRatio = 0;
    ScopeLookupByDescription(inserted.description, foundAperture, foundFocalLength, foundRatio);
    EXPECT_EQ(foundAperture, inserted.aperture);
    EXPECT_EQ(foundFocalLength, 1000);
    EXPECT_FLOAT_EQ(foundRatio, 4.9f);

    ScopeRecord updated;
    // Begins with a harmless description, so the hostile one arrives by ScopeUpdate alone.
    updated.description = "plain";
    ASSERT_EQ(ScopeInsert(updated), 0);
    ++rows;
    Put(updated.description, text);
    ASSERT_EQ(ScopeUpdate(updated), 0);
    EXPECT_EQ(Stored("scope", "description", updated.id), updated.description.str());
    ScopeRecord reread;
    reread.id = updated.id;
    ASSERT_EQ(ScopeSelect(reread), 0);
    EXPECT_EQ(reread.description.str(), updated.description.str());

    EXPECT_EQ(RowCount("scope"), rows);
  }
}

TEST_F(RoundTrip, CameraStore) {
  int rows = 0;
  for (const HostileText& text : HostileTexts()) {
    SCOPED_TRACE(text.label);
    CameraRecord inserted;
    Put(inserted.description, text);
    inserted.pixelSize = 3.8f;
    inserted.xRes = 4144;
    inserted.yRes = 2822;
    inserted.width = 19.1f;
    inserted.height = 13.0f;
    ASSERT_EQ(CameraInsert(inserted), 0);
    ++rows;
    EXPECT_EQ(Stored("camera", "description", inserted.id), inserted.description.str());

    CameraRecord byId;
    // With the id set, CameraSelect reads by id; further down it is given only a description,
    // finds the row by that and fills in the id.
    byId.id = inserted.id;
    ASSERT_EQ(CameraSelect(byId), 0);
    EXPECT_EQ(byId.description.str(), inserted.description.str());
    CameraRecord byDescription;
    byDescription.description = inserted.description;
    ASSERT_EQ(CameraSelect(byDescription), 0);
    // The id is certain only while one row has this description, so this check must come before
    // the second camera is updated to the same text.
    EXPECT_EQ(byDescription.id, inserted.id);
    EXPECT_EQ(byDescription.xRes, 4144);

    CameraRecord updated;
    updated.description = "plain";
    ASSERT_EQ(CameraInsert(updated), 0);
    ++rows;
    Put(updated.description, text);
    ASSERT_EQ(CameraUpdate(updated), 0);
    EXPECT_EQ(Stored("camera", "description", updated.id), updated.description.str());
    CameraRecord reread;
    reread.id = updated.id;
    ASSERT_EQ(CameraSelect(reread), 0);
    EXPECT_EQ(reread.description.str(), updated.description.str());

    // Two cameras are added per text, and neither the selects nor the update may change that
    // number.
    EXPECT_EQ(RowCount("camera"), rows);
  }
}

}  // namespace
