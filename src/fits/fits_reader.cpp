#include "fits/fits_reader.h"

#include <fitsio.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>

#include "base/text_util.h"

namespace {

/// cfitsio attaches a second open of a file to the first one's buffers and
/// position, which two threads must not use at once.
std::mutex& LibraryTurn() {
  static std::mutex turn;
  return turn;
}

/// Closes the file on every path out.
struct FitsCloser {
  void operator()(fitsfile* file) const {
    int status = 0;
    fits_close_file(file, &status);
  }
};
using FitsFile = std::unique_ptr<fitsfile, FitsCloser>;

/// The library's own account of `status`, with the detail it left on its
/// message stack (which is emptied, so the next file starts clean).
std::string LibraryReason(int status) {
  char statusText[FLEN_STATUS] = {};
  fits_get_errstatus(status, statusText);
  std::string reason = statusText;
  reason += " (status " + std::to_string(status) + ")";
  char message[FLEN_ERRMSG] = {};
  std::string detail;
  while (fits_read_errmsg(message) != 0) {
    if (detail.empty()) detail = message;
  }
  if (!detail.empty()) reason += ": " + std::string(TrimWhite(detail));
  return reason;
}

/// The name the library is given: an absolute path, so no name can start
/// like a special one ("-" for the standard input); the disk-file opener
/// takes it literally, brackets and all.
std::string LiteralName(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return "./" + path;
}

FitsFile OpenFits(const std::string& path, int& status) {
  fitsfile* raw = nullptr;
  fits_open_diskfile(&raw, LiteralName(path).c_str(), READONLY, &status);
  if (status != 0) {
    // The library frees what it opened when the open fails.
    return FitsFile();
  }
  return FitsFile(raw);
}

/// A keyword's value without a string's quotes and outer blanks.
std::string PlainValue(const char* value) {
  std::string_view text = TrimWhite(value);
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    std::string inner;
    text = text.substr(1, text.size() - 2);
    for (std::size_t index = 0; index < text.size(); ++index) {
      inner += text[index];
      if (text[index] == '\'' && index + 1 < text.size() && text[index + 1] == '\'') ++index;
    }
    return std::string(TrimWhite(inner));
  }
  return std::string(text);
}

/// Adds the current header's keywords to `header`; `replace` says whether
/// they win over ones already there.
void AddKeywords(fitsfile* file, FitsHeader& header, bool replace) {
  int status = 0;
  int count = 0;
  int room = 0;
  if (fits_get_hdrspace(file, &count, &room, &status) != 0) return;
  for (int index = 1; index <= count; ++index) {
    char name[FLEN_KEYWORD] = {};
    char value[FLEN_VALUE] = {};
    char comment[FLEN_COMMENT] = {};
    status = 0;
    if (fits_read_keyn(file, index, name, value, comment, &status) != 0) continue;
    const std::string key = name;
    if (key.empty() || key == "COMMENT" || key == "HISTORY" || key == "CONTINUE") continue;
    if (!replace && header.count(key) != 0) continue;
    header[key] = PlainValue(value);
  }
}

struct ImageLayout {
  int equivalentType = 0;
  int axes = 0;
  long long size[9] = {};
  bool compressed = false;
};

/// Moves to the first image with data, gathering the keywords on the way.
/// False with `reason` when there is none.
bool FindImage(fitsfile* file, ImageLayout& layout, FitsHeader& header, std::string& reason) {
  // A file of many empty extensions is not a picture worth the search.
  constexpr int kMostUnits = 64;
  for (int unit = 1; unit <= kMostUnits; ++unit) {
    int status = 0;
    int type = 0;
    if (fits_movabs_hdu(file, unit, &type, &status) != 0) {
      if (status == END_OF_FILE) {
        fits_clear_errmsg();
        reason = "the file holds no image";
      } else {
        reason = LibraryReason(status);
      }
      return false;
    }
    // The primary header tells about the whole file; an extension's own
    // keywords say more about its image.
    AddKeywords(file, header, unit > 1);
    if (type != IMAGE_HDU) continue;
    int bitpix = 0;
    if (fits_get_img_paramll(file, 9, &bitpix, &layout.axes, layout.size, &status) != 0) {
      reason = LibraryReason(status);
      return false;
    }
    if (layout.axes < 2 || layout.size[0] <= 0 || layout.size[1] <= 0) continue;
    if (layout.axes > 9) {
      reason = "the image has more than nine axes";
      return false;
    }
    if (fits_get_img_equivtype(file, &layout.equivalentType, &status) != 0) {
      reason = LibraryReason(status);
      return false;
    }
    layout.compressed = fits_is_compressed_image(file, &status) != 0;
    if (status != 0) {
      reason = LibraryReason(status);
      return false;
    }
    // A compressed image's own header is a table's: its sizes are the
    // image's only as the library reports them.
    for (int axis = 0; axis < std::min(layout.axes, 9); ++axis) {
      header["NAXIS" + std::to_string(axis + 1)] = std::to_string(layout.size[axis]);
    }
    return true;
  }
  reason = "no image among the file's first units";
  return false;
}

long long FileSize(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
}

/// Checks the image's size against the program's limits and, for data
/// stored as it is, against what the file holds.
bool SizeIsAcceptable(fitsfile* file, const ImageLayout& layout, const std::string& path, std::string& reason) {
  long long values = 1;
  for (int axis = 0; axis < layout.axes; ++axis) {
    if (layout.size[axis] > kFitsMaxAxis) {
      reason = "an axis of the image is longer than 65535 pixels";
      return false;
    }
    if (layout.size[axis] <= 0) {
      reason = "an axis of the image is empty";
      return false;
    }
    values *= layout.size[axis];
    if (values > kFitsMaxPixels * 3) {
      reason = "the image holds more values than the program takes";
      return false;
    }
  }
  if (layout.size[0] * layout.size[1] > kFitsMaxPixels) {
    reason = "the image has more than 134217728 pixels";
    return false;
  }
  if (layout.compressed) return true;  // the library checks the tiles as it reads
  int status = 0;
  int bitpix = 0;
  fits_get_img_type(file, &bitpix, &status);
  long long headerStart = 0, dataStart = 0, dataEnd = 0;
  fits_get_hduaddrll(file, &headerStart, &dataStart, &dataEnd, &status);
  if (status != 0) {
    reason = LibraryReason(status);
    return false;
  }
  const long long needed = dataStart + values * (std::abs(bitpix) / 8);
  const long long held = FileSize(path);
  if (held < needed) {
    reason =
        "the file holds " + std::to_string(held < 0 ? 0 : held) + " bytes, the image needs " + std::to_string(needed);
    return false;
  }
  return true;
}

bool HeaderSays(const FitsHeader& header, const char* key, std::string_view wanted) {
  auto found = header.find(key);
  return found != header.end() && EqualsNoCase(TrimWhite(found->second), wanted);
}

long HeaderWhole(const FitsHeader& header, const char* key) {
  auto found = header.find(key);
  if (found == header.end()) return 0;
  return static_cast<long>(ParseLeadingDouble(found->second));
}

/// The colour (0 red, 1 green, 2 blue) of each site of a 2×2 mosaic cell,
/// row by row; nothing when `pattern` names no Bayer mosaic.
std::optional<std::array<int, 4>> BayerSites(const FitsHeader& header) {
  auto found = header.find("BAYERPAT");
  if (found == header.end()) return std::nullopt;
  const std::string_view pattern = TrimWhite(found->second);
  if (pattern.size() != 4) return std::nullopt;
  std::array<int, 4> sites{};
  int seen[3] = {};
  for (int index = 0; index < 4; ++index) {
    switch (pattern[index] | 0x20) {
      case 'r':
        sites[index] = 0;
        break;
      case 'g':
        sites[index] = 1;
        break;
      case 'b':
        sites[index] = 2;
        break;
      default:
        return std::nullopt;
    }
    ++seen[sites[index]];
  }
  if (seen[0] != 1 || seen[1] != 2 || seen[2] != 1) return std::nullopt;
  return sites;
}

/// Reflects an index that stepped one past either end back inside, which
/// keeps its place in the mosaic.
inline int Reflect(int index, int size) {
  if (index < 0) return 1;
  if (index >= size) return size - 2;
  return index;
}

/// Bilinear demosaic of `mosaic` (rows as stored) into three planes: each
/// missing colour is the mean of the neighbours that have it.
void Demosaic(const FitsLevels& mosaic, int width, int height, const std::array<int, 4>& sites, int xOffset,
              int yOffset, FitsLevels& planes) {
  const std::size_t planeSize = static_cast<std::size_t>(width) * height;
  planes.resize(planeSize * 3);
  auto siteOf = [&](int x, int y) { return sites[((y + yOffset) & 1) * 2 + ((x + xOffset) & 1)]; };
  for (int y = 0; y < height; ++y) {
    const bool edgeRow = y == 0 || y == height - 1;
    for (int x = 0; x < width; ++x) {
      const bool edge = edgeRow || x == 0 || x == width - 1;
      unsigned sum[3] = {};
      unsigned count[3] = {};
      for (int dy = -1; dy <= 1; ++dy) {
        const int ny = edge ? Reflect(y + dy, height) : y + dy;
        const std::uint16_t* row = mosaic.data() + static_cast<std::size_t>(ny) * width;
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = edge ? Reflect(x + dx, width) : x + dx;
          // The site's place in the mosaic follows from the step, not from
          // the reflected index (which keeps the parity anyway).
          const int colour = siteOf(x + dx, y + dy);
          sum[colour] += row[nx];
          ++count[colour];
        }
      }
      const int own = siteOf(x, y);
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      for (int colour = 0; colour < 3; ++colour) {
        const unsigned value =
            colour == own ? mosaic[at] : (sum[colour] + count[colour] / 2) / std::max(1u, count[colour]);
        planes[colour * planeSize + at] = static_cast<std::uint16_t>(value);
      }
    }
  }
}

std::uint16_t LevelOf(double value, double offset, double scale) {
  const double level = std::round((value - offset) / scale);
  return static_cast<std::uint16_t>(std::clamp(level, 0.0, 65535.0));
}

/// Reads `planes` planes of levels, rows as stored. 8- and 16-bit integers
/// are read as they are; anything else twice, once for its range and once
/// to spread it over the levels.
bool ReadLevels(fitsfile* file, const ImageLayout& layout, int planes, FitsPicture& picture, std::string& reason) {
  const long long width = layout.size[0];
  const long long height = layout.size[1];
  const long long perPlane = width * height;
  picture.levels.resize(static_cast<std::size_t>(perPlane * planes));
  int status = 0;
  LONGLONG first[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  auto rowStart = [&](int plane, long long row) { return picture.levels.data() + plane * perPlane + row * width; };
  const int type = layout.equivalentType;
  if (type == BYTE_IMG || type == USHORT_IMG || type == SHORT_IMG) {
    for (int plane = 0; plane < planes; ++plane) {
      first[2] = plane + 1;
      const long long rowsPerRead = height;
      for (long long row = 0; row < height && status == 0; row += rowsPerRead) {
        first[1] = row + 1;
        std::uint16_t* target = rowStart(plane, row);
        const long long count = rowsPerRead * width;
        if (type == SHORT_IMG) {
          // Signed values become levels by moving them up by 32768, which
          // flips the top bit of the two's complement.
          auto* signedTarget = reinterpret_cast<short*>(target);
          fits_read_pixll(file, TSHORT, first, count, nullptr, signedTarget, nullptr, &status);
          for (long long index = 0; index < count; ++index) target[index] ^= 0x8000u;
        } else {
          fits_read_pixll(file, TUSHORT, first, count, nullptr, target, nullptr, &status);
        }
      }
      if (status != 0) {
        reason = LibraryReason(status);
        return false;
      }
    }
    picture.offset = type == SHORT_IMG ? -32768.0 : 0.0;
    picture.scale = 1;
    picture.plainBlack = 0;
    picture.plainWhite = type == BYTE_IMG ? 255 : 65535;
    return true;
  }

  // Some rows at a time, so a large float picture never lies in memory as
  // doubles.
  const long long rowsPerChunk = std::max(1LL, (1LL << 20) / width);
  std::vector<double> chunk(static_cast<std::size_t>(std::min(height, rowsPerChunk) * width));
  // `take(plane, row, values)`: each row of each chunk, in the order read.
  auto forEachRow = [&](auto&& take) {
    for (int plane = 0; plane < planes; ++plane) {
      for (long long row = 0; row < height; row += rowsPerChunk) {
        const long long rows = std::min(rowsPerChunk, height - row);
        first[1] = row + 1;
        first[2] = plane + 1;
        fits_read_pixll(file, TDOUBLE, first, rows * width, nullptr, chunk.data(), nullptr, &status);
        if (status != 0) return false;
        for (long long inChunk = 0; inChunk < rows; ++inChunk)
          take(plane, row + inChunk, chunk.data() + inChunk * width);
      }
    }
    return true;
  };
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  const bool ranged = forEachRow([&](int, long long, const double* values) {
    for (long long index = 0; index < width; ++index) {
      const double value = values[index];
      if (!std::isfinite(value)) continue;
      low = std::min(low, value);
      high = std::max(high, value);
    }
  });
  if (!ranged) {
    reason = LibraryReason(status);
    return false;
  }
  if (!(low <= high)) {
    // Not one value: all black.
    std::fill(picture.levels.begin(), picture.levels.end(), std::uint16_t{0});
    picture.offset = 0;
    picture.scale = 1;
    picture.plainBlack = 0;
    picture.plainWhite = 65535;
    return true;
  }
  // Levels 1..65535 span the values; 0 stays for pixels without one.
  const double scale = high > low ? (high - low) / 65534.0 : 1.0;
  const double offset = low - scale;
  const double toLevel = 1.0 / scale;
  const bool spread = forEachRow([&](int plane, long long row, const double* values) {
    std::uint16_t* target = rowStart(plane, row);
    for (long long index = 0; index < width; ++index) {
      const double value = values[index];
      target[index] = std::isfinite(value) ? static_cast<std::uint16_t>(1.0 + std::round((value - low) * toLevel)) : 0;
    }
  });
  if (!spread) {
    reason = LibraryReason(status);
    return false;
  }
  picture.offset = offset;
  picture.scale = scale;
  const bool floating = type == FLOAT_IMG || type == DOUBLE_IMG;
  if (floating && low >= 0 && high <= 1) {
    picture.plainBlack = LevelOf(0, offset, scale);
    picture.plainWhite = LevelOf(1, offset, scale);
  } else {
    picture.plainBlack = 1;
    picture.plainWhite = 65535;
  }
  return true;
}

}  // namespace

bool IsFitsFileName(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = path.substr(dot + 1);
  for (std::string_view known : {"fit", "fits", "fts", "fz"}) {
    if (EqualsNoCase(extension, known)) return true;
  }
  return false;
}

bool ReadFitsPicture(const std::string& path, FitsPicture& picture, std::string& reason,
                     const std::function<void(const std::optional<FitsHeader>&)>& headerRead) {
  picture = FitsPicture();
  reason.clear();
  bool headerGiven = false;
  auto giveHeader = [&](const std::optional<FitsHeader>& header) {
    if (headerGiven || !headerRead) return;
    headerGiven = true;
    headerRead(header);
  };
  auto refuse = [&](const std::string& why) {
    picture = FitsPicture();
    reason = "Cannot read the FITS file '" + path + "': " + why;
    giveHeader(std::nullopt);
    return false;
  };
  std::lock_guard<std::mutex> turn(LibraryTurn());
  int status = 0;
  FitsFile file = OpenFits(path, status);
  if (!file) return refuse(LibraryReason(status));
  ImageLayout layout;
  FitsHeader header;
  std::string why;
  if (!FindImage(file.get(), layout, header, why)) return refuse(why);
  giveHeader(header);
  if (!SizeIsAcceptable(file.get(), layout, path, why)) return refuse(why);

  const int width = static_cast<int>(layout.size[0]);
  const int height = static_cast<int>(layout.size[1]);
  // A third axis of three is colour; a longer one a stack of frames, of
  // which the first is shown.
  const int planes = layout.axes >= 3 && layout.size[2] == 3 ? 3 : 1;
  picture.width = width;
  picture.height = height;
  picture.planes = planes;
  // Row 1 is the bottom row unless the file says otherwise. The rows stay
  // as stored (a mosaic's pattern counts them so); the picture is turned
  // where it is shown, at no cost of its own.
  picture.bottomUp = !HeaderSays(header, "ROWORDER", "TOP-DOWN");
  const auto sites = planes == 1 && width >= 2 && height >= 2 ? BayerSites(header) : std::nullopt;
  try {
    if (!ReadLevels(file.get(), layout, planes, picture, why)) return refuse(why);
    if (sites) {
      FitsLevels colour;
      Demosaic(picture.levels, width, height, *sites, static_cast<int>(HeaderWhole(header, "XBAYROFF")),
               static_cast<int>(HeaderWhole(header, "YBAYROFF")), colour);
      picture.levels.swap(colour);
      picture.planes = 3;
    }
  } catch (const std::bad_alloc&) {
    return refuse("not enough memory for the picture");
  }
  return true;
}

std::optional<FitsHeader> ReadFitsHeader(const std::string& path) {
  std::lock_guard<std::mutex> turn(LibraryTurn());
  int status = 0;
  FitsFile file = OpenFits(path, status);
  if (!file) {
    LibraryReason(status);  // leaves the message stack empty
    return std::nullopt;
  }
  ImageLayout layout;
  FitsHeader header;
  std::string why;
  if (!FindImage(file.get(), layout, header, why)) return std::nullopt;
  return header;
}
