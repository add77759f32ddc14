/*
 * Turns bytes in memory or the contents of a file into lower-case SHA-256 hex text with OpenSSL's
 * EVP interface. Both entry points start a context, feed it and finish it, in that order. The file
 * version feeds it block by block, so its memory use does not grow with the file. An empty string
 * means failure, and the file version then also gives a reason.
 */
#include "archive/content_hash.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The library that the database server already brings along does the
// hashing: a hand-made SHA-256 would be one more thing to get wrong.
struct DigestFree {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
using Digest = std::unique_ptr<EVP_MD_CTX, DigestFree>;

Digest StartDigest() {
  Digest context(EVP_MD_CTX_new());
  // A context that was allocated but cannot be initialised is dropped here, so callers need one
  // null test for both failures.
  if (context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) context.reset();
  return context;
}

std::string FinishDigest(EVP_MD_CTX* context) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context, digest, &length) != 1) return {};
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // The high half goes first: byte 0x3A gives "3" (0x3A >> 4) and then "a" (0x3A & 15 is 10).
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

struct FileCloser {
  int descriptor;
  ~FileCloser() {
    // FileSha256 builds the closer before it tests the descriptor, so a failed open arrives here
    // as -1.
    if (descriptor >= 0) ::close(descriptor);
  }
};

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  Digest context = StartDigest();
  if (!context || EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1) return {};
  return FinishDigest(context.get());
}

std::string FileSha256(const std::string& path, std::string& reason) {
  reason.clear();
  FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.descriptor < 0) {
    reason = std::strerror(errno);
    return {};
  }
  Digest context = StartDigest();
  if (!context) {
    reason = "No SHA-256 digest is available";
    return {};
  }
  std::vector<char> buffer(std::size_t{1} << 20);
  for (;;) {
    const ssize_t got = ::read(file.descriptor, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      // The signal came before any byte was read, so nothing is missing from the digest and the
      // read can simply be repeated.
      if (errno == EINTR) continue;
      reason = std::strerror(errno);
      return {};
    }
    if (EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(got)) != 1) {
      reason = "The SHA-256 digest failed";
      return {};
    }
  }
  std::string text = FinishDigest(context.get());
  if (text.empty()) reason = "The SHA-256 digest failed";
  return text;
}
