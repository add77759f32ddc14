/*
 * Produces FITS files in two ways: through cfitsio from a description of image and keywords, or by
 * hand from raw header cards, which allows headers that cfitsio itself would not write. The
 * cfitsio route shares one status between its calls, and every early exit goes through one lambda
 * that turns that status into text and closes the file. A separate function computes ramp values
 * that can serve as pixels.
 */
#include "support/test_fits.h"

#include <fitsio.h>

#include <fstream>

bool WriteTestFits(const std::string& path, const TestFits& fits, std::string& error) {
  // fits_create_diskfile refuses to overwrite an existing file, so an old one goes first.
  std::remove(path.c_str());
  int status = 0;
  fitsfile* file = nullptr;
  auto failed = [&](const char* what) {
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    error = std::string(what) + ": " + text;
    fits_clear_errmsg();
    if (file) {
      int ignored = 0;
      fits_close_file(file, &ignored);
    }
    return false;
  };
  if (fits_create_diskfile(&file, path.c_str(), &status) != 0) return failed("create");
  if (fits.inExtension || fits.compressed) {
    if (fits_create_img(file, BYTE_IMG, 0, nullptr, &status) != 0) return failed("primary");
    for (const auto& [key, value] : fits.primaryTexts) {
      fits_update_key_str(file, key.c_str(), value.c_str(), nullptr, &status);
    }
    if (fits.compressed && fits_set_compression_type(file, RICE_1, &status) != 0) return failed("compression");
  }
  long axes[3] = {fits.width, fits.height, fits.planes};
  if (fits_create_img(file, fits.bitpix, fits.planes > 1 ? 3 : 2, axes, &status) != 0) return failed("image");
  if (fits.bzero || fits.bscale) {
    const double zero = fits.bzero.value_or(0);
    const double scale = fits.bscale.value_or(1);
    fits_update_key_dbl(file, "BZERO", zero, -15, nullptr, &status);
    fits_update_key_dbl(file, "BSCALE", scale, -15, nullptr, &status);
    // Puts the scaling into effect for the pixel writes below: stored = (value - zero) / scale.
    // With zero 100 and scale 2, the value 110 is stored as 5.
    fits_set_bscale(file, scale, zero, &status);
  }
  for (const auto& [key, value] : fits.texts) fits_update_key_str(file, key.c_str(), value.c_str(), nullptr, &status);
  for (const auto& [key, value] : fits.numbers) fits_update_key_dbl(file, key.c_str(), value, -15, nullptr, &status);
  // cfitsio calls return at once when status is already set, so this one check covers all the
  // keyword writes above.
  if (status != 0) return failed("keywords");
  std::vector<double> values = fits.values;
  // Missing pixels become 0 and surplus ones are dropped, so the count always matches the axes, 4
  // × 3 × 1 = 12 by default.
  values.resize(static_cast<std::size_t>(fits.width) * fits.height * fits.planes, 0.0);
  long first[3] = {1, 1, 1};
  const long count = static_cast<long>(values.size());
  if (fits.compressed && fits.bitpix == USHORT_IMG) {
    // The compressor takes unsigned values only as they are.
    std::vector<unsigned short> levels(values.begin(), values.end());
    fits_write_pix(file, TUSHORT, first, count, levels.data(), &status);
  } else {
    fits_write_pix(file, TDOUBLE, first, count, values.data(), &status);
  }
  if (status != 0) return failed("pixels");
  if (fits_close_file(file, &status) != 0) {
    // The handle must not be closed a second time inside the lambda.
    file = nullptr;
    return failed("close");
  }
  return true;
}

bool WriteRawFits(const std::string& path, const std::vector<std::string>& cards, long long dataBytes, bool withEnd) {
  std::string header;
  for (const std::string& card : cards) {
    std::string padded = card.substr(0, 80);
    padded.resize(80, ' ');
    header += padded;
  }
  if (withEnd) {
    std::string end = "END";
    end.resize(80, ' ');
    header += end;
  }
  // Rounds up to whole 2880-byte blocks: two cards make 160 bytes, (160 + 2879) / 2880 = 1, so
  // 2880.
  header.resize((header.size() + 2879) / 2880 * 2880, ' ');
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << header;
  const std::string zeros(4096, '\0');
  // Writes in chunks of 4096: 5000 bytes go out as 4096 and 904. The data isn't padded to a full
  // block.
  for (long long left = dataBytes; left > 0; left -= static_cast<long long>(zeros.size())) {
    out.write(zeros.data(), static_cast<std::streamsize>(std::min<long long>(left, zeros.size())));
  }
  return static_cast<bool>(out);
}

std::vector<double> GradientValues(int width, int height, int planes, double low, double high) {
  const std::size_t count = static_cast<std::size_t>(width) * height * planes;
  std::vector<double> values(count);
  for (std::size_t index = 0; index < count; ++index) {
    // Dividing by count - 1 makes the last value exactly the far end; a single value would divide
    // by zero, so it takes low.
    values[index] = count > 1 ? low + (high - low) * static_cast<double>(index) / static_cast<double>(count - 1) : low;
  }
  return values;
}
