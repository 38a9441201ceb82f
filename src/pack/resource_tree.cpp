#include "pack/resource_tree.h"

#include <algorithm>
#include <map>
#include <type_traits>
#include "pack/byte_order.h"

namespace wexlar::pack {

namespace {

constexpr uint32_t kSubdirectoryBit = 0x80000000u;
constexpr std::size_t kDirectorySize = 16;  // IMAGE_RESOURCE_DIRECTORY
constexpr std::size_t kEntrySize = 8;       // IMAGE_RESOURCE_DIRECTORY_ENTRY
constexpr std::size_t kDataEntrySize = 16;  // IMAGE_RESOURCE_DATA_ENTRY
constexpr int kLevels = 3;                  // type, name, language

class SectionReader {
 public:
  SectionReader(std::span<const uint8_t> section, uint32_t rva) : section_(section), rva_(rva) {}

  std::optional<std::vector<Resource>> read() {
    std::vector<Resource> out;
    Resource path;
    if (!walk(0, 0, path, out)) return std::nullopt;
    return out;
  }

 private:
  bool fits(std::size_t at, std::size_t size) const { return at <= section_.size() && size <= section_.size() - at; }

  // Each level's entries fill in one part of `path`; the last level's point at data.
  bool walk(std::size_t at, int level, Resource& path, std::vector<Resource>& out) {
    if (level >= kLevels || ++visited_ > kMaxDirectories || !fits(at, kDirectorySize)) return false;
    const std::size_t count = std::size_t{halfAt(section_, at + 12)} + halfAt(section_, at + 14);
    if (!fits(at + kDirectorySize, count * kEntrySize)) return false;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = at + kDirectorySize + i * kEntrySize;
      const uint32_t nameWord = wordAt(section_, entry);
      const uint32_t target = wordAt(section_, entry + 4);
      ResourceId id;
      if (nameWord & kSubdirectoryBit) {
        if (!readName(nameWord & ~kSubdirectoryBit, id.name) || id.name.empty()) return false;
      } else {
        id.number = static_cast<uint16_t>(nameWord);
      }
      if (level == 0) path.type = id;
      if (level == 1) path.name = id;
      if (level == 2) path.language = id.number;
      const bool isDirectory = (target & kSubdirectoryBit) != 0;
      if (isDirectory != (level < kLevels - 1)) return false;
      if (isDirectory ? !walk(target & ~kSubdirectoryBit, level + 1, path, out) : !readData(target, path, out)) {
        return false;
      }
    }
    return true;
  }

  bool readName(std::size_t at, std::u16string& name) const {
    if (!fits(at, 2)) return false;
    const std::size_t length = halfAt(section_, at);
    if (!fits(at + 2, length * 2)) return false;
    for (std::size_t i = 0; i < length; ++i) name.push_back(static_cast<char16_t>(halfAt(section_, at + 2 + 2 * i)));
    return true;
  }

  bool readData(std::size_t at, const Resource& path, std::vector<Resource>& out) const {
    if (!fits(at, kDataEntrySize)) return false;
    const uint32_t rva = wordAt(section_, at);
    const uint32_t size = wordAt(section_, at + 4);
    if (rva < rva_ || !fits(rva - rva_, size)) return false;
    Resource r = path;
    r.codePage = wordAt(section_, at + 8);
    const auto begin = section_.begin() + (rva - rva_);
    r.data.assign(begin, begin + size);
    out.push_back(std::move(r));
    return true;
  }

  // Directories may share subdirectories; a loop of them must still end.
  static constexpr int kMaxDirectories = 65536;
  std::span<const uint8_t> section_;
  uint32_t rva_;
  int visited_ = 0;
};

// The directory tree to be written: types, each with names, each with languages.
using LanguageMap = std::map<uint16_t, const Resource*>;
struct IdLess {
  bool operator()(const ResourceId& a, const ResourceId& b) const { return resourceIdLess(a, b); }
};
using NameMap = std::map<ResourceId, LanguageMap, IdLess>;
using TypeMap = std::map<ResourceId, NameMap, IdLess>;

template <typename Map>
void putDirectory(std::vector<uint8_t>& out, const Map& entries) {
  std::size_t named = 0;
  for (const auto& [id, sub] : entries) {
    if constexpr (std::is_same_v<typename Map::key_type, ResourceId>) named += id.named() ? 1 : 0;
  }
  putWord(out, 0);  // characteristics
  putWord(out, 0);  // time stamp
  putWord(out, 0);  // major and minor version
  putHalf(out, static_cast<uint16_t>(named));
  putHalf(out, static_cast<uint16_t>(entries.size() - named));
  out.resize(out.size() + entries.size() * kEntrySize);  // filled in once the targets are placed
}

}  // namespace

bool resourceIdLess(const ResourceId& a, const ResourceId& b) {
  if (a.named() != b.named()) return a.named();
  return a.named() ? a.name < b.name : a.number < b.number;
}

std::optional<std::vector<Resource>> readResourceSection(std::span<const uint8_t> section, uint32_t sectionRva) {
  return SectionReader(section, sectionRva).read();
}

std::vector<uint8_t> writeResourceSection(const std::vector<Resource>& resources, uint32_t sectionRva) {
  TypeMap tree;
  for (const Resource& r : resources) tree[r.type][r.name][r.language] = &r;

  // Directories first, breadth by level, then the data entries, the names and the data.
  std::vector<uint8_t> out;
  struct Pending {
    std::size_t entry;  // where the entry's name and target words go
    const ResourceId* id;
  };
  std::vector<std::pair<Pending, const NameMap*>> typeEntries;
  std::vector<std::pair<Pending, const LanguageMap*>> nameEntries;
  std::vector<std::pair<std::size_t, const Resource*>> languageEntries;

  putDirectory(out, tree);
  std::size_t i = 0;
  for (const auto& [type, names] : tree) typeEntries.push_back({{kDirectorySize + kEntrySize * i++, &type}, &names});

  std::vector<std::pair<std::size_t, const ResourceId*>> namedEntries;  // names written after the data entries
  auto place = [&](const Pending& p, std::size_t directory) {
    if (p.id->named()) namedEntries.push_back({p.entry, p.id});
    else setWordAt(out, p.entry, p.id->number);
    setWordAt(out, p.entry + 4, static_cast<uint32_t>(directory) | kSubdirectoryBit);
  };
  for (const auto& [pending, names] : typeEntries) {
    const std::size_t directory = out.size();
    place(pending, directory);
    putDirectory(out, *names);
    i = 0;
    for (const auto& [name, languages] : *names) {
      nameEntries.push_back({{directory + kDirectorySize + kEntrySize * i++, &name}, &languages});
    }
  }
  for (const auto& [pending, languages] : nameEntries) {
    const std::size_t directory = out.size();
    place(pending, directory);
    putDirectory(out, *languages);
    i = 0;
    for (const auto& [language, resource] : *languages) {
      const std::size_t entry = directory + kDirectorySize + kEntrySize * i++;
      setWordAt(out, entry, language);
      languageEntries.push_back({entry, resource});
    }
  }
  std::vector<std::pair<std::size_t, const Resource*>> dataEntries;
  for (const auto& [entry, resource] : languageEntries) {
    setWordAt(out, entry + 4, static_cast<uint32_t>(out.size()));
    dataEntries.push_back({out.size(), resource});
    out.resize(out.size() + kDataEntrySize);
  }
  for (const auto& [entry, id] : namedEntries) {
    setWordAt(out, entry, static_cast<uint32_t>(out.size()) | kSubdirectoryBit);
    putHalf(out, static_cast<uint16_t>(id->name.size()));
    for (char16_t c : id->name) putHalf(out, static_cast<uint16_t>(c));
  }
  for (const auto& [entry, resource] : dataEntries) {
    padTo(out, 8);
    setWordAt(out, entry, sectionRva + static_cast<uint32_t>(out.size()));
    setWordAt(out, entry + 4, static_cast<uint32_t>(resource->data.size()));
    setWordAt(out, entry + 8, resource->codePage);
    out.insert(out.end(), resource->data.begin(), resource->data.end());
  }
  padTo(out, 8);
  return out;
}

}  // namespace wexlar::pack
