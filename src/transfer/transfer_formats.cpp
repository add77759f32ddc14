/*
 * Turns text into JSON strings and CSV lines, and reads JSON back into a tree of JsonValue.
 * ParseJson hands the text to a recursive-descent parser whose methods share one read position
 * that moves forward only. Each method returns false on failure after recording a reason, and
 * ParseDocument adds the byte offset to it. Numbers stay as the text they were written in, so a
 * value passes through unrounded.
 */
#include "transfer/transfer_formats.h"

#include <cctype>
#include <cstdio>

// The UTF-8 encoding of U+FEFF; at the start of a file it lets spreadsheet programs recognise the
// encoding.
const char* const kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Escapes what JSON does not allow raw inside a string. Bytes from 0x80 up pass unchanged, so the
// result is valid UTF-8 only if `text` is.
std::string JsonQuote(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  for (char c : text) {
    switch (c) {
      case '"': quoted += "\\\""; break;
      case '\\': quoted += "\\\\"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '\t': quoted += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          quoted += escape;
        } else {
          quoted += c;
        }
    }
  }
  quoted += '"';
  return quoted;
}

std::string CsvField(std::string_view text) {
  // Quotes are added only when a comma, a quote or a line break makes them necessary; an empty
  // field stays empty.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside the field is doubled: a "b" becomes "a ""b""".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// The fields id and a,b give the line id,"a,b" ended by CRLF.
std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += CsvField(fields[i]);
  }
  line += "\r\n";
  return line;
}

// Linear search; when a name occurs twice, the first one counts. The pointer leads into this
// value's own `members` and is invalid once they change.
const JsonValue* JsonValue::Find(std::string_view name) const {
  for (const auto& member : members) {
    if (member.first == name) return &member.second;
  }
  return nullptr;
}

namespace {

// Good for one document: `position` and `error` are not reset between calls.
class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : text(text) {}

  bool ParseDocument(JsonValue& value, std::string& errorText) {
    if (!ParseValue(value, 0)) {
      // The offset is where reading stopped, which can be just past the offending character.
      errorText = error + " at byte " + std::to_string(position);
      return false;
    }
    SkipSpace();
    // White space may follow the value, but anything else means the text is not a single document.
    if (position != text.size()) {
      errorText = "unexpected text after the end at byte " + std::to_string(position);
      return false;
    }
    return true;
  }

 private:
  // Deeper nesting than any export has only means a hostile file.
  static constexpr int kMaxDepth = 64;

  bool Fail(const char* why) {
    // Keeps the first reason, the one nearest the cause: bad hex digits in a second surrogate stay
    // "bad escape" although the caller then fails with "lone surrogate".
    if (error.empty()) error = why;
    return false;
  }

  // These four are the white space JSON knows; isspace would let through more.
  void SkipSpace() {
    while (position < text.size() &&
           (text[position] == ' ' || text[position] == '\t' || text[position] == '\n' || text[position] == '\r')) {
      ++position;
    }
  }

  bool Literal(std::string_view word) {
    // Near the end of the text substr gives a shorter piece, which then does not match. What
    // follows the word is left to the caller, so the x of nullx is refused there.
    if (text.substr(position, word.size()) != word) return Fail("unknown word");
    position += word.size();
    return true;
  }

  bool ParseValue(JsonValue& value, int depth) {
    // The outermost value has depth 0 and each array or object adds 1. The limit bounds the
    // recursion, and with it the stack a document can use.
    if (depth > kMaxDepth) return Fail("nesting too deep");
    SkipSpace();
    if (position >= text.size()) return Fail("unexpected end");
    char c = text[position];
    if (c == '{') return ParseObject(value, depth);
    if (c == '[') return ParseArray(value, depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::String;
      return ParseString(value.text);
    }
    if (c == 'n') {
      value.kind = JsonValue::Kind::Null;
      return Literal("null");
    }
    if (c == 't' || c == 'f') {
      value.kind = JsonValue::Kind::Bool;
      value.boolean = c == 't';
      return Literal(c == 't' ? "true" : "false");
    }
    // Whatever starts no other kind lands here, so a stray character is reported as "not a value".
    return ParseNumber(value);
  }

  // Takes an optional minus, digits, then an optional fraction and exponent, each of which needs a
  // digit: -12.5e3 is kept whole as text, 1. is refused. Leading zeros are let through.
  bool ParseNumber(JsonValue& value) {
    std::size_t start = position;
    if (position < text.size() && text[position] == '-') ++position;
    std::size_t digits = position;
    while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) ++position;
    if (position == digits) return Fail("not a value");
    if (position < text.size() && text[position] == '.') {
      std::size_t fraction = ++position;
      while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) ++position;
      if (position == fraction) return Fail("bad number");
    }
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
      ++position;
      if (position < text.size() && (text[position] == '+' || text[position] == '-')) ++position;
      std::size_t exponent = position;
      while (position < text.size() && std::isdigit(static_cast<unsigned char>(text[position]))) ++position;
      if (position == exponent) return Fail("bad number");
    }
    value.kind = JsonValue::Kind::Number;
    value.text = std::string(text.substr(start, position - start));
    return true;
  }

  // Spreads the code point over one to four bytes, six bits in each byte after the first. 0xE9
  // gives 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool ParseHex4(unsigned& code) {
    // Checked once up front, so the four reads below stay inside the text.
    if (position + 4 > text.size()) return Fail("bad escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      char c = text[position++];
      code <<= 4;
      if (c >= '0' && c <= '9') code |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') code |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') code |= static_cast<unsigned>(c - 'A' + 10);
      else return Fail("bad escape");
    }
    return true;
  }

  // Expects `position` on the opening quote and leaves it just past the closing one.
  bool ParseString(std::string& out) {
    ++position;  // the opening quote
    out.clear();
    while (position < text.size()) {
      char c = text[position++];
      if (c == '"') return true;
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the very last byte falls out of the loop to "unterminated string".
      if (position >= text.size()) break;
      char e = text[position++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!ParseHex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00) {
            unsigned low = 0;
            if (text.substr(position, 2) != "\\u") return Fail("lone surrogate");
            position += 2;
            if (!ParseHex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate");
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
            // half on its own is refused, as it has no valid UTF-8 form.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code < 0xE000) {
            return Fail("lone surrogate");
          }
          AppendUtf8(out, code);
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated string");
  }

  bool ParseArray(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Array;
    ++position;
    SkipSpace();
    // The empty array is dealt with here, so that after a comma a value must follow and [1,] is
    // refused.
    if (position < text.size() && text[position] == ']') {
      ++position;
      return true;
    }
    for (;;) {
      value.items.emplace_back();
      // Parsing straight into the new element is sound because nested calls add to that element's
      // own lists; this vector does not grow while the reference is in use.
      if (!ParseValue(value.items.back(), depth + 1)) return false;
      SkipSpace();
      if (position >= text.size()) return Fail("unterminated array");
      char c = text[position++];
      if (c == ']') return true;
      if (c != ',') return Fail("expected , or ]");
    }
  }

  bool ParseObject(JsonValue& value, int depth) {
    value.kind = JsonValue::Kind::Object;
    ++position;
    SkipSpace();
    if (position < text.size() && text[position] == '}') {
      ++position;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (position >= text.size() || text[position] != '"') return Fail("expected a member name");
      std::string name;
      if (!ParseString(name)) return false;
      SkipSpace();
      if (position >= text.size() || text[position] != ':') return Fail("expected :");
      ++position;
      // Members keep the order of the text, and a repeated name is stored again, not merged.
      value.members.emplace_back(std::move(name), JsonValue());
      if (!ParseValue(value.members.back().second, depth + 1)) return false;
      SkipSpace();
      if (position >= text.size()) return Fail("unterminated object");
      char c = text[position++];
      if (c == '}') return true;
      if (c != ',') return Fail("expected , or }");
    }
  }

  // A view, not a copy: the caller's text must outlive the parser.
  std::string_view text;
  std::size_t position = 0;
  std::string error;
};

}  // namespace

// Clears `value` first, so nothing of an earlier document remains. After a failure it may hold the
// part read so far and should not be used.
bool ParseJson(std::string_view text, JsonValue& value, std::string& errorText) {
  value = JsonValue();
  errorText.clear();
  return JsonParser(text).ParseDocument(value, errorText);
}
