#include "pack/host_paths.h"

#include <cstdint>
#include <fstream>

namespace wexlar::pack {

std::filesystem::path hostPath(std::string_view scriptPath) {
  std::string s(scriptPath);
#ifndef _WIN32
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
#endif
  return std::filesystem::path(s);
}

std::string runnerPath(const std::filesystem::path& absolute) {
#ifdef _WIN32
  return absolute.string();
#else
  std::string s = absolute.string();
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return "Z:" + s;
#endif
}

std::filesystem::path canonicalPath(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path result = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
  if (ec) result = std::filesystem::absolute(p, ec).lexically_normal();
  return result;
}

namespace {

template <class Container>
bool readInto(const std::filesystem::path& p, Container& out) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(p, ec);
  if (ec) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<std::size_t>(size));
  if (size > 0) in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
  return static_cast<std::uintmax_t>(in.gcount()) == size;
}

}  // namespace

bool readWholeFile(const std::filesystem::path& p, std::string& out) { return readInto(p, out); }
bool readWholeFile(const std::filesystem::path& p, std::vector<uint8_t>& out) { return readInto(p, out); }

}  // namespace wexlar::pack
