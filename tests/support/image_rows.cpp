/*
 * Makes image records for database tests, stores them, and turns them into text that can be
 * compared. Records come either as one fixed sample or as varied ones drawn from the tables below
 * by a generator seeded with a serial number. ImageFields and StoredImageFields give the fields of
 * a record in memory and of a stored row in the same order, so a test can compare two strings
 * instead of sixteen values. The functions that write return 0 on success.
 */
#include "support/image_rows.h"

#include <cstdio>
#include <iterator>
#include <random>

#include "base/text_util.h"
#include "db/catalogue_db.h"
#include "db/image_store.h"
#include "db/sql_text.h"
#include "support/temp_catalogue.h"

namespace {

// Taking the array by reference lets the compiler work out N. The distribution includes both ends,
// hence N - 1.
template <typename T, std::size_t N>
const T& Pick(std::mt19937& random, const T (&items)[N]) {
  return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// Both ends can be drawn; `low` must not be greater than `high`.
int Between(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// Popular objects are photographed again and again, so they come up more often.
struct KnownObject {
  const char* catalogNumbers;
  const char* name;
  const char* type;
  const char* constellation;
};
// Numbers, name, type and constellation are taken together from one row, so they fit each other,
// unlike the separate picks from the tables further down.
const KnownObject kKnownObjects[] = {
    {"M 31", "Andromeda Galaxy", "Galaxy", "And"},
    {"M 42", "Orion Nebula", "Emission Nebula", "Ori"},
    {"M 45", "Pleiades", "Open Cluster", "Tau"},
    {"M 51", "Whirlpool Galaxy", "Galaxy", "CVn"},
    {"M 13", "Great Hercules Cluster", "Globular Cluster", "Her"},
    {"M 27", "Dumbbell Nebula", "Planetary Nebula", "Vul"},
    {"M 57", "Ring Nebula", "Planetary Nebula", "Lyr"},
    {"M 101", "Pinwheel Galaxy", "Galaxy", "UMa"},
    {"M 81", "Bode's Galaxy", "Galaxy", "UMa"},
    {"M 16", "Eagle Nebula", "Emission Nebula", "Ser"},
    {"M 8", "Lagoon Nebula", "Emission Nebula", "Sgr"},
    {"M 33", "Triangulum Galaxy", "Galaxy", "Tri"},
    {"NGC 7000", "North America Nebula", "Emission Nebula", "Cyg"},
    {"NGC 6960", "Western Veil", "Supernova Remnant", "Cyg"},
    {"NGC 2237", "Rosette Nebula", "Emission Nebula", "Mon"},
    {"NGC 869", "Double Cluster", "Open Cluster", "Per"},
    {"NGC 253", "Sculptor Galaxy", "Galaxy", "Scl"},
    {"NGC 5139", "\xCF\x89 Centauri", "Globular Cluster", "Cen"},
    {"IC 1805", "Heart Nebula", "Emission Nebula", "Cas"},
    {"IC 434", "Horsehead Nebula", "Dark Nebula", "Ori"},
    {"IC 5070", "Pelican Nebula", "Emission Nebula", "Cyg"},
    {"Sh2-129", "Flying Bat Nebula", "Emission Nebula", "Cep"},
};

const char* const kTypes[] = {"Galaxy",           "Emission Nebula",   "Open Cluster", "Globular Cluster",
                              "Planetary Nebula", "Reflection Nebula", "Dark Nebula",  "Supernova Remnant",
                              "Galaxy Cluster",   "Double Star",       "Star Field",   "Variable Star"};
const char* const kConstellations[] = {"And", "Aql", "Aur", "Boo", "Cam", "Cas", "Cep", "Cet", "Cyg", "Dra",
                                       "Eri", "Gem", "Her", "Leo", "Lyr", "Mon", "Oph", "Ori", "Peg", "Per",
                                       "Psc", "Sco", "Sgr", "Tau", "UMa", "Vir", "Vul", "CVn", "Com", "Cen"};
// Three of the fifteen entries are empty, so about one pick in five gives an image without a name.
const char* const kNames[] = {"",
                              "",
                              "",
                              "Cocoon Nebula",
                              "Iris Nebula",
                              "Fireworks Galaxy",
                              "Wizard Nebula",
                              "Soul Nebula",
                              "Pacman Nebula",
                              "Elephant's Trunk",
                              "Crescent Nebula",
                              "Cave Nebula",
                              "Needle Galaxy",
                              "Sombrero Galaxy",
                              "Bubble Nebula"};
// kScopes, kApertures and kFocalLengths are read with the same index, so a new telescope needs an
// entry at the same place in all three. The third, for example, is 203 mm and 1624 mm.
const char* const kScopes[] = {"Newton 200/1000",      "Refractor 80/480",  "RC 8\" 1624mm",
                               "SCT 9.25\" Hyperstar", "Refractor 102/714", "Samyang 135mm f/2"};
const int kApertures[] = {200, 80, 203, 235, 102, 68};
const int kFocalLengths[] = {1000, 480, 1624, 540, 714, 135};
const char* const kCameras[] = {"ASI 294MC Pro", "ASI 2600MM", "Canon EOS 600Da", "QHY 268C", "ASI 533MC"};
const char* const kFilters[] = {"None", "L", "R", "G", "B", "Ha", "OIII", "SII", "Dual Band", "UV/IR Cut"};
const char* const kKeywords[] = {"widefield", "mosaic",      "HOO",         "SHO",         "LRGB",     "narrowband",
                                 "core",      "tidal tails", "first light", "reprocessed", "bortle 4", "remote"};
const char* const kNotes[] = {"",
                              "Steady seeing, some high clouds after midnight.",
                              "Guiding RMS 0.6\", dew heater on.",
                              "Flats retaken the next evening; stacked in two sessions.",
                              "Moon rose at 23:40, later subs rejected.",
                              "Collimation touched up before the run."};

/// "yyyy-mm-dd" of the day `days` after 1970-01-01 (the civil calendar).
std::string DateFromDays(int days) {
  // Counts from 1 March of year 0 instead, so that a leap day is the last day of its year. The sum
  // must not be negative, as the divisions below round towards zero. For 16436 it is 735904.
  days += 719468;
  // The calendar repeats every 400 years, which are 400 * 365 + 97 = 146097 days. 735904 gives era
  // 5 and day 5419 within it.
  const int era = days / 146097;
  const int dayOfEra = days - era * 146097;
  // Takes out the leap days passed so far before dividing by 365: 5419 - 3 = 5416 gives year 14,
  // and the next line gives day 306 of that year.
  const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // From March on, each five months have 153 days, which lets a division find the month without a
  // table. Day 306 gives index 10, counted from March as 0, and day 1 of the month.
  const int monthIndex = (5 * dayOfYear + 2) / 153;
  const int day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const int month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  // January and February still belong to the year that began in March, so they need one more: 14 +
  // 2000 + 1 = 2015, and 16436 comes out as 2015-01-01.
  const int year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[48];  // room for any int, so nothing is cut
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

}  // namespace

// The same values on each call; the id is left for the caller or the insert to set.
ImageRecord SampleImage() {
  ImageRecord record;
  record.catalogNumbers = "M 31";
  record.name = "Andromeda Galaxy";
  record.type = "Galaxy";
  record.captureDate = "2020-10-17";
  record.keywords = "wide field";
  record.scope = "Newton 200/1000";
  record.aperture = 200;
  record.focalLength = 1000;
  // Equals focalLength / aperture, 1000 / 200; keep the three in step.
  record.fRatio = 5.0f;
  record.camera = "ASI 294";
  record.filter = "L-Pro";
  record.exposure = "40 x 300s";
  record.favorite = 'Y';
  record.notes = "calm night";
  record.phaseOfMoon = 0;
  record.constellation = "And";
  return record;
}

// Seeding with the serial makes a record repeatable without storing it. The draws share one
// generator, so adding, removing or moving one changes the fields drawn after it. The
// distributions are left to the standard library, so another library may give other values for the
// same serial; tests should not expect particular ones.
ImageRecord RealisticImage(int serial) {
  std::mt19937 random(static_cast<std::mt19937::result_type>(serial));
  ImageRecord record;
  // Of the hundred values, 0 to 39 take a known object, 40 to 54 a Messier number, 55 to 84 an NGC
  // number and 85 to 99 an IC number.
  const int kind = Between(random, 0, 99);
  if (kind < 40) {
    const KnownObject& object = Pick(random, kKnownObjects);
    record.catalogNumbers = object.catalogNumbers;
    record.name = object.name;
    record.type = object.type;
    record.constellation = object.constellation;
  } else {
    if (kind < 55) {
      record.catalogNumbers = "M " + std::to_string(Between(random, 1, 110));
    } else if (kind < 85) {
      record.catalogNumbers = "NGC " + std::to_string(Between(random, 1, 7840));
    } else {
      record.catalogNumbers = "IC " + std::to_string(Between(random, 1, 5386));
    }
    // These three are drawn independently, so a galaxy's name can come with the type of a cluster.
    record.name = Pick(random, kNames);
    record.type = Pick(random, kTypes);
    record.constellation = Pick(random, kConstellations);
  }
  // Ten years of nights from 2015-01-01 on.
  record.captureDate = DateFromDays(16436 + Between(random, 0, 3652));
  // One index for all three telescope tables, so that the name agrees with the figures.
  const int scope = Between(random, 0, static_cast<int>(std::size(kScopes)) - 1);
  record.scope = kScopes[scope];
  record.aperture = kApertures[scope];
  record.focalLength = kFocalLengths[scope];
  // Without the casts this would be an integer division: 540 / 235 would give 2 instead of about
  // 2.3.
  record.fRatio = static_cast<float>(kFocalLengths[scope]) / static_cast<float>(kApertures[scope]);
  record.camera = Pick(random, kCameras);
  record.filter = Pick(random, kFilters);
  std::string keywords = Pick(random, kKeywords);
  // One to three keywords in all, and the same one may come twice. The std::string is needed
  // because two character pointers cannot be added.
  for (int extra = Between(random, 0, 2); extra > 0; --extra) keywords += std::string(", ") + Pick(random, kKeywords);
  record.keywords = keywords;
  // Draws of 40, 30 and 10 give "40 x 300s, gain 100, -10°C". The C stands in a literal of its own
  // because it is a hex digit and would otherwise be read as part of the escape before it.
  record.exposure = std::to_string(Between(random, 10, 120)) + " x " + std::to_string(Between(random, 3, 60) * 10) +
                    "s, gain " + std::to_string(Between(random, 0, 30) * 10) +
                    ", -10\xC2\xB0"
                    "C";
  record.favorite = Between(random, 0, 99) < 8 ? 'Y' : 'N';
  record.notes = Pick(random, kNotes);
  record.phaseOfMoon = Between(random, 0, 4) * 25;
  return record;
}

// Inserts first and then renumbers the row, as ImageInsert sets the id itself. If the update
// fails, the row stays under the id it was given and record.id still names it, since the new id is
// taken over only after success.
int InsertImageWithId(ImageRecord& record, int id) {
  if (ImageInsert(record) != 0) return 1;
  if (record.id == id) return 0;
  if (DbExecute(FormatSql("update image set id=%d where id=%d;", {id, record.id})) != 0) return 1;
  record.id = id;
  return 0;
}

// The order of the fields must stay the same as in the select of StoredImageFields. The id is left
// out, so records stored under different ids can still be compared.
std::string ImageFields(const ImageRecord& r) {
  // An unset favorite is a zero character, which would be invisible in the text, so it is written
  // as a backslash and a 0.
  const std::string favorite = r.favorite ? std::string(1, r.favorite) : "\\0";
  const std::string fields[] = {r.name.str(),
                                r.captureDate.str(),
                                r.catalogNumbers.str(),
                                r.type.str(),
                                r.scope.str(),
                                std::to_string(r.aperture),
                                std::to_string(r.focalLength),
                                FormatDecimal1(r.fRatio),
                                r.camera.str(),
                                r.filter.str(),
                                r.keywords.str(),
                                favorite,
                                r.exposure.str(),
                                r.notes.str(),
                                std::to_string(r.phaseOfMoon),
                                r.constellation.str()};
  std::string joined;
  // The first field is recognised by its address, which works only because the loop variable is a
  // reference into the array.
  for (const std::string& field : fields) joined += (&field == fields ? "" : "|") + field;
  return joined;
}

// concat_ws leaves out null values together with their separator, which would move the later
// fields forward. The ifnull calls keep sixteen places, with 0 for numbers and '0.0' for the
// ratio, which ImageFields writes with one decimal.
std::string StoredImageFields(int id) {
  return QueryValue(
      FormatSql("select concat_ws('|',ifnull(name,''),ifnull(captureDate,''),ifnull(catalogNumbers,''),ifnull(type,''),"
                "ifnull(scope,''),ifnull(aperture,0),ifnull(focalLength,0),ifnull(fRatio,'0.0'),ifnull(camera,''),"
                "ifnull(filter,''),ifnull(keywords,''),ifnull(favorite,''),ifnull(exposure,''),ifnull(notes,''),"
                "ifnull(phaseOfMoon,0),ifnull(constellation,'')) from image where id=%d",
                {id}));
}

// Fills only the columns a ListRow has; the others, such as scope and notes, are left to the
// table's defaults.
int InsertListRow(const ListRow& row) {
  // An id of 0 makes the column take the next value.
  return DbExecute(
      FormatSql("insert into image(id,captureDate,type,catalogNumbers,name,constellation,keywords,"
                "favorite) values (%d,'%s','%s','%s','%s','%s','%s','%c');",
                {row.id, row.date, row.type, row.numbers, row.name, row.constellation, row.keywords, row.favorite}));
}

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages in place of a
// dump of bytes, so it has to stay in the namespace of ImageRecord.
void PrintTo(const ImageRecord& record, std::ostream* out) {
  *out << "ImageRecord #" << record.id << " {" << ImageFields(record) << "}";
}
