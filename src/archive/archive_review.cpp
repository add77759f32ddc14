/*
 * Keeps the proposed pictures in the order they were given and a separate list of positions saying
 * which picture a table row shows, so a sort moves numbers and leaves the pictures in place. Edits
 * arrive as text in SetCell, which checks them, writes the record and, for free text, lets the
 * tick follow the record's checks. FillDown reads one cell and sends its value through the same
 * SetCell. Methods that take a row go through the positions, while SetSourceHash takes the
 * original index, so a hash that arrives after a sort still reaches its picture. TickedItems
 * copies out what is to be imported.
 */
#include "archive/archive_review.h"

#include <algorithm>

#include "base/text_util.h"
#include "controls/date_rules.h"
#include "record/sky_fill.h"

namespace {

// The record dialog's field limits in characters.
constexpr std::size_t kDateChars = 10;
constexpr std::size_t kCatalogNumbersChars = 20;
constexpr std::size_t kNameChars = 31;
constexpr std::size_t kKeywordsChars = 63;
constexpr std::size_t kExposureChars = 255;

constexpr const char* kAlreadyThere = "Already in the catalogue";

std::vector<std::string> WithEmptyFirst(const std::vector<std::string>& entries) {
  std::vector<std::string> list{std::string()};
  list.insert(list.end(), entries.begin(), entries.end());
  return list;
}

// Needs a list built by WithEmptyFirst: begin() + 1 is valid only behind an existing entry, and
// the empty one must stay at index 0, where SetCell looks for it.
void RememberEntry(std::vector<std::string>& list, const std::string& value) {
  // A default the list has lost still shows, as in the record dialog.
  if (!value.empty() && MatchingEntry(list, value) < 0) list.insert(list.begin() + 1, value);
}

}  // namespace

const char* ReviewColumnHeading(ReviewColumn column) {
  // Indexed by the enum's value, so the headings must stand in the order of ReviewColumn.
  static const char* const kHeadings[kReviewColumnCount] = {"",         "File",  "Date",     "Catalog #", "Name",
                                                            "Type",     "Const", "Scope",    "Camera",    "Filter",
                                                            "Exposure", "Moon",  "Keywords", "Import"};
  return kHeadings[static_cast<int>(column)];
}

// An entry's index is the number kept in the record's phaseOfMoon: choosing "50 %" stores 3, and 0
// is the empty entry.
const std::vector<std::string>& PhaseOfMoonTexts() {
  static const std::vector<std::string> kTexts{"", "0 %", "25 %", "50 %", "75 %", "100 %"};
  return kTexts;
}

ArchiveReview::ArchiveReview(std::vector<ProposedPicture> pictures, ImportChoices choicesGiven)
    : choices(std::move(choicesGiven)) {
  rows.reserve(pictures.size());
  // The true lets the phase of the moon follow the date until the user picks a phase.
  for (ProposedPicture& picture : pictures) rows.push_back({std::move(picture), true});
  order.resize(rows.size());
  // Row n shows picture n until the first SortBy.
  for (std::size_t n = 0; n < order.size(); ++n) order[n] = n;
  for (const ScopeChoice& scope : choices.scopes) scopeNames.push_back(scope.description);
  typesWithEmpty = WithEmptyFirst(choices.types);
  constellationsWithEmpty = WithEmptyFirst(choices.constellations);
  scopesWithEmpty = WithEmptyFirst(scopeNames);
  camerasWithEmpty = WithEmptyFirst(choices.cameras);
  filtersWithEmpty = WithEmptyFirst(choices.filters);
  RememberEntry(scopesWithEmpty, choices.defaultScope);
  RememberEntry(camerasWithEmpty, choices.defaultCamera);
  RememberEntry(filtersWithEmpty, choices.defaultFilter);
}

std::string ArchiveReview::CellText(std::size_t row, ReviewColumn column) const {
  const ProposedPicture& picture = At(row).picture;
  const ImageRecord& record = picture.record;
  switch (column) {
    case ReviewColumn::kThumbnail:
      return {};
    case ReviewColumn::kFile:
      return picture.file.shownPath;
    case ReviewColumn::kDate:
      return ToDisplayForm(record.captureDate.str());
    case ReviewColumn::kCatalogNumbers:
      return record.catalogNumbers.str();
    case ReviewColumn::kName:
      return record.name.str();
    case ReviewColumn::kType:
      return record.type.str();
    case ReviewColumn::kConstellation:
      return record.constellation.str();
    case ReviewColumn::kScope:
      return record.scope.str();
    case ReviewColumn::kCamera:
      return record.camera.str();
    case ReviewColumn::kFilter:
      return record.filter.str();
    case ReviewColumn::kExposure:
      return record.exposure.str();
    case ReviewColumn::kPhaseOfMoon: {
      const int entry = record.phaseOfMoon;
      // A number outside the list shows as blank instead of reading past its end.
      return entry >= 0 && entry < static_cast<int>(PhaseOfMoonTexts().size()) ? PhaseOfMoonTexts()[entry] : "";
    }
    case ReviewColumn::kKeywords:
      return record.keywords.str();
    case ReviewColumn::kTick:
      return picture.ticked ? "Y" : "";
  }
  return {};
}

bool ArchiveReview::IsEditable(ReviewColumn column) {
  return column != ReviewColumn::kThumbnail && column != ReviewColumn::kFile;
}

// The pointers lead to lists filled in the constructor or to the static phase texts, so they stay
// valid as long as the review lives.
const std::vector<std::string>* ArchiveReview::ChoicesFor(ReviewColumn column) const {
  switch (column) {
    case ReviewColumn::kType:
      return &typesWithEmpty;
    case ReviewColumn::kConstellation:
      return &constellationsWithEmpty;
    case ReviewColumn::kScope:
      return &scopesWithEmpty;
    case ReviewColumn::kCamera:
      return &camerasWithEmpty;
    case ReviewColumn::kFilter:
      return &filtersWithEmpty;
    case ReviewColumn::kPhaseOfMoon:
      return &PhaseOfMoonTexts();
    default:
      return nullptr;
  }
}

// The limits count UTF-8 characters, not bytes, as SetCell measures them. Columns that take no
// free text give 0.
std::size_t ArchiveReview::MaxChars(ReviewColumn column) {
  switch (column) {
    case ReviewColumn::kDate:
      return kDateChars;
    case ReviewColumn::kCatalogNumbers:
      return kCatalogNumbersChars;
    case ReviewColumn::kName:
      return kNameChars;
    case ReviewColumn::kKeywords:
      return kKeywordsChars;
    case ReviewColumn::kExposure:
      return kExposureChars;
    default:
      return 0;
  }
}

bool ArchiveReview::SetCell(std::size_t row, ReviewColumn column, std::string_view text) {
  if (row >= rows.size() || !IsEditable(column)) return false;
  Entry& entry = At(row);
  ProposedPicture& picture = entry.picture;
  ImageRecord& record = picture.record;
  // Taken before anything is written, so that the end of the method can tell an edit that broke
  // the record from one made to a record already broken.
  const bool wasGood = RecordProblem(record).empty();

  // The "Y" that CellText gives ticks the row, and blank text or "0" unticks it, so FillDown can
  // copy ticks as text.
  if (column == ReviewColumn::kTick) return SetTicked(row, !TrimWhite(text).empty() && text != "0");
  if (const std::vector<std::string>* list = ChoicesFor(column)) {
    const std::string_view wanted = TrimWhite(text);
    // Blank text picks entry 0, the empty one, and so clears the field.
    const int found = wanted.empty() ? 0 : MatchingEntry(*list, wanted);
    if (found < 0) return false;
    // The record gets the list's own spelling, not the text passed in.
    const std::string& value = (*list)[static_cast<std::size_t>(found)];
    switch (column) {
      case ReviewColumn::kType:
        record.type = value;
        break;
      case ReviewColumn::kConstellation:
        record.constellation = value;
        break;
      case ReviewColumn::kScope:
        record.scope = value;
        // Choosing a telescope fills in its optics, as in the record dialog.
        record.aperture = 0, record.focalLength = 0, record.fRatio = 0;
        // The zeros set above remain when no scope has this description, for instance with a
        // default scope that is no longer among the choices.
        for (const ScopeChoice& scope : choices.scopes) {
          if (scope.description != value) continue;
          record.aperture = scope.aperture, record.focalLength = scope.focalLength, record.fRatio = scope.fRatio;
        }
        break;
      case ReviewColumn::kCamera:
        record.camera = value;
        break;
      case ReviewColumn::kFilter:
        record.filter = value;
        break;
      case ReviewColumn::kPhaseOfMoon:
        record.phaseOfMoon = found;
        // From here on a change of date leaves the phase alone.
        entry.phaseChosenByDate = false;
        break;
      default:
        break;
    }
    return true;
  }

  const std::size_t maxChars = MaxChars(column);
  // The exposure keeps its surrounding white space, which then counts towards its limit.
  const bool trims = column != ReviewColumn::kExposure;
  const std::string value(trims ? TrimWhite(text) : text);
  // Measured before a date is normalised: a date text of twelve characters is refused, even if its
  // normalised form would be shorter.
  if (Utf8CharCount(value) > maxChars) return false;
  switch (column) {
    case ReviewColumn::kDate: {
      record.captureDate = NormaliseDateText(value, TodayLocal());
      // A phase not chosen by hand is worked out again from the new date; when no moon can be
      // found for it, the phase goes back to 0, the empty entry.
      if (entry.phaseChosenByDate) {
        const auto moon = MoonOnCaptureDate(record.captureDate.str(), picture.taken);
        record.phaseOfMoon = moon ? MoonPhaseEntry(moon->illuminated) : 0;
      }
      break;
    }
    case ReviewColumn::kCatalogNumbers:
      record.catalogNumbers = value;
      break;
    case ReviewColumn::kName:
      record.name = value;
      break;
    case ReviewColumn::kKeywords:
      record.keywords = value;
      break;
    case ReviewColumn::kExposure:
      record.exposure = value;
      break;
    default:
      return false;
  }
  // A row that breaks the checks cannot stay ticked; one mended is ticked
  // again, as it was proposed.
  const bool isGood = RecordProblem(record).empty();
  // An edit that leaves a good record good does not touch the tick, so correcting a name does not
  // tick a row again that the user unticked.
  if (wasGood && !isGood) picture.ticked = false;
  if (!wasGood && isGood) picture.ticked = MayBeTicked(picture);
  return true;
}

bool ArchiveReview::SetTicked(std::size_t row, bool ticked) {
  if (row >= rows.size()) return false;
  ProposedPicture& picture = At(row).picture;
  // Only ticking is checked; unticking succeeds for any row in range.
  if (ticked && !MayBeTicked(picture)) return false;
  picture.ticked = ticked;
  return true;
}

int ArchiveReview::FillDown(ReviewColumn column, const std::vector<std::size_t>& selected) {
  if (selected.size() < 2 || !IsEditable(column)) return 0;
  // Sorted so that the value comes from the topmost selected row, whatever the order of the
  // selection: with {5, 2, 3}, row 2 is copied into rows 3 and 5.
  std::vector<std::size_t> sorted = selected;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t first = sorted.front();
  // When the smallest row is out of range, the others are too.
  if (first >= rows.size()) return 0;
  // Copied before the loop starts writing. The date is taken as stored, not in the display form
  // that CellText gives.
  const std::string value =
      column == ReviewColumn::kDate ? At(first).picture.record.captureDate.str() : CellText(first, column);
  int filled = 0;
  for (std::size_t n = 1; n < sorted.size(); ++n) {
    // Rows that refuse the value keep their own and are not counted.
    if (sorted[n] < rows.size() && SetCell(sorted[n], column, value)) ++filled;
  }
  return filled;
}

std::string ArchiveReview::Problem(std::size_t row) const {
  const ProposedPicture& picture = At(row).picture;
  std::string problem = RecordProblem(picture.record);
  // A problem in the record itself comes first; the earlier import is named once the record passes
  // its checks.
  if (problem.empty() && picture.importedBefore) problem = kAlreadyThere;
  return problem;
}

void ArchiveReview::SortBy(ReviewColumn column, bool ascending) {
  auto key = [this, column](std::size_t index) {
    const ProposedPicture& picture = rows[index].picture;
    if (column == ReviewColumn::kDate) return picture.record.captureDate.str();
    // Entries 0 to 5 are single digits, so comparing them as text gives their numeric order.
    if (column == ReviewColumn::kPhaseOfMoon) return std::to_string(picture.record.phaseOfMoon);
    if (column == ReviewColumn::kThumbnail) return picture.file.shownPath;
    // Find the row showing this index to read its cell.
    return std::string();
  };
  std::vector<std::string> keys(rows.size());
  for (std::size_t row = 0; row < order.size(); ++row) {
    const std::size_t index = order[row];
    // Stored by picture index, not by row, because the entries of order that the sort compares are
    // picture indices.
    keys[index] = key(index);
    // Columns without a key above sort by their shown text. CellText takes a row, so the keys must
    // be complete before the sort changes order. For the tick, "" comes before "Y", so ascending
    // puts unticked rows first.
    if (keys[index].empty()) keys[index] = CellText(row, column);
  }
  // Descending swaps the operands instead of reversing the result, so equal rows keep their
  // present order in that direction too.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return ascending ? keys[a] < keys[b] : keys[b] < keys[a]; });
}

void ArchiveReview::SetSourceHash(std::size_t index, std::string hash, bool importedBefore) {
  if (index >= rows.size()) return;
  ProposedPicture& picture = rows[index].picture;
  picture.sourceHash = std::move(hash);
  picture.importedBefore = importedBefore;
  // A file not imported before keeps the tick it has; this method does not set one.
  if (importedBefore) picture.ticked = false;
}

// Searches order from the top. An index that is not there gives the row count, which is not a
// valid row.
std::size_t ArchiveReview::RowOfIndex(std::size_t index) const {
  for (std::size_t row = 0; row < order.size(); ++row)
    if (order[row] == index) return row;
  return order.size();
}

// The records are copied, so later edits in the review do not reach the items returned.
std::vector<ArchiveItem> ArchiveReview::TickedItems() const {
  std::vector<ArchiveItem> items;
  for (std::size_t row = 0; row < order.size(); ++row) {
    const ProposedPicture& picture = At(row).picture;
    if (!picture.ticked) continue;
    items.push_back({picture.file.path, picture.file.shownPath, picture.record, picture.sourceHash});
  }
  return items;
}

std::size_t ArchiveReview::TickedCount() const {
  std::size_t count = 0;
  for (const Entry& entry : rows) count += entry.picture.ticked ? 1 : 0;
  return count;
}
