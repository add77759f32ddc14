#include "archive/object_in_name.h"

#include <algorithm>
#include <cctype>

#include "sky/object_catalogue.h"

namespace {

bool IsDelimiter(char c) { return c == ' ' || c == '_' || c == '-' || c == '.'; }

// The words of a name between the delimiters, folded to lower case.
std::vector<std::string> FoldedWords(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char c : name) {
    if (IsDelimiter(c) || c == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t from, std::size_t count) {
  std::string key;
  for (std::size_t i = from; i < from + count; ++i) {
    if (i > from) key += ' ';
    key += words[i];
  }
  return key;
}

// Words that say what kind of object a name is, not which.
bool IsKindWord(std::string_view word) {
  static const char* const kKinds[] = {"nebula", "galaxy", "cluster", "clusters", "nebulae", "galaxies"};
  for (const char* kind : kKinds)
    if (word == kind) return true;
  return false;
}

// A name shorter than this is too likely to be an ordinary word of a file
// name ("Box", "Eye").
constexpr std::size_t kShortestName = 4;

std::string StemOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

// The names on a picture's path, nearest first: the file's stem, its
// folders upwards, then the chosen folder.
std::vector<std::string> NamesNearestFirst(std::string_view shownPath, std::string_view rootName) {
  std::vector<std::string> names;
  names.push_back(StemOf(shownPath));
  std::size_t end = shownPath.rfind('/');
  while (end != std::string_view::npos && end > 0) {
    const std::size_t start = shownPath.rfind('/', end - 1);
    const std::size_t from = start == std::string_view::npos ? 0 : start + 1;
    names.emplace_back(shownPath.substr(from, end - from));
    end = start;
  }
  if (!rootName.empty()) names.emplace_back(rootName);
  return names;
}

// The number a user would file the object under: its Messier number when it
// has one ("andromeda" is M 31 rather than NGC 224), else its own.
Designation ShownDesignation(const SkyObject& object) {
  for (const Designation& designation : object.designations)
    if (designation.catalogue == SkyCatalogue::kMessier) return designation;
  return object.designations.empty() ? Designation{} : object.designations.front();
}

}  // namespace

Designation DesignationInName(std::string_view name) {
  // The delimiters become blanks and every other character that is not a
  // letter or digit becomes a letter: FindDesignation then sees exactly the
  // words the delimiters make ("(M42)" is no designation).
  std::string words(name);
  for (char& c : words) {
    if (IsDelimiter(c)) {
      c = ' ';
    } else if (!std::isalnum(static_cast<unsigned char>(c))) {
      c = 'x';
    }
  }
  return FindDesignation(words);
}

CommonNameIndex::CommonNameIndex(const std::vector<SkyObject>& objects) {
  auto add = [this](const std::vector<std::string>& words, const SkyObject* object) {
    if (words.empty()) return;
    const std::string key = JoinWords(words, 0, words.size());
    if (key.size() < kShortestName) return;
    auto [at, inserted] = byName.emplace(key, object);
    if (!inserted && at->second != object) at->second = nullptr;
    longestWords = std::max(longestWords, words.size());
  };
  for (const SkyObject& object : objects) {
    if (object.name.empty()) continue;
    std::vector<std::string> words = FoldedWords(object.name);
    add(words, &object);
    while (!words.empty() && IsKindWord(words.back())) words.pop_back();
    if (!words.empty() && words.size() < FoldedWords(object.name).size()) add(words, &object);
  }
}

const SkyObject* CommonNameIndex::Find(std::string_view name) const {
  const std::vector<std::string> words = FoldedWords(name);
  for (std::size_t count = std::min(longestWords, words.size()); count > 0; --count) {
    for (std::size_t from = 0; from + count <= words.size(); ++from) {
      auto found = byName.find(JoinWords(words, from, count));
      if (found != byName.end() && found->second) return found->second;
    }
  }
  return nullptr;
}

ObjectFromNames FindObjectInPath(std::string_view shownPath, std::string_view rootName, const CommonNameIndex& names,
                                 const std::function<const SkyObject*(const Designation&)>& find) {
  const std::vector<std::string> candidates = NamesNearestFirst(shownPath, rootName);
  for (const std::string& name : candidates) {
    if (Designation designation = DesignationInName(name)) return {designation, find(designation)};
  }
  for (const std::string& name : candidates) {
    if (const SkyObject* object = names.Find(name)) return {ShownDesignation(*object), object};
  }
  return {};
}
