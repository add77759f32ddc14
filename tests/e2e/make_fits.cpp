// Writes a 16-bit FITS picture for the end-to-end tests:
//   skyfolio-e2e-make-fits PATH WIDTH HEIGHT [KEY=VALUE...]
// A value that reads as a number is written as one, anything else as text.
// The picture is a faint gradient with a few bright stars, as a linear
// stack looks.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/test_fits.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s PATH WIDTH HEIGHT [KEY=VALUE...]\n", argv[0]);
    return 2;
  }
  TestFits fits;
  fits.width = std::atoi(argv[2]);
  fits.height = std::atoi(argv[3]);
  if (fits.width <= 0 || fits.height <= 0) return 2;
  for (int y = 0; y < fits.height; ++y) {
    for (int x = 0; x < fits.width; ++x) {
      const bool star = (x * 7 + y * 13) % 211 == 0;
      fits.values.push_back(star ? 50000 : 1000 + (x + y) % 50 + x / 4);
    }
  }
  for (int index = 4; index < argc; ++index) {
    const std::string pair = argv[index];
    const std::size_t equals = pair.find('=');
    if (equals == std::string::npos) return 2;
    const std::string key = pair.substr(0, equals);
    const std::string value = pair.substr(equals + 1);
    char* end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (!value.empty() && end && *end == '\0') {
      fits.numbers.push_back({key, number});
    } else {
      fits.texts.push_back({key, value});
    }
  }
  std::string error;
  if (!WriteTestFits(argv[1], fits, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
