#include "script/source_paths.h"

#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace wexlar {

namespace fs = std::filesystem;

#ifdef _WIN32
// The runtime's own narrow conversions do not agree with the ANSI code page
// scripts are written in, so paths cross through wide text explicitly.
fs::path hostPath(std::string_view scriptPath) {
  if (scriptPath.empty()) return {};
  const int size = static_cast<int>(scriptPath.size());
  const int n = MultiByteToWideChar(CP_ACP, 0, scriptPath.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, scriptPath.data(), size, wide.data(), n);
  return fs::path(std::move(wide));
}

std::string pathText(const fs::path& p) {
  const std::wstring& wide = p.native();
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
  return text;
}
#else
fs::path hostPath(std::string_view scriptPath) {
  std::string s(scriptPath);
  for (char& c : s) {
    if (c == '\\') c = '/';
  }
  return fs::path(s);
}

std::string pathText(const fs::path& p) { return p.string(); }
#endif

fs::path besideFile(std::string_view name, const fs::path& folder) {
  const fs::path written = hostPath(name);
  return written.is_absolute() ? written : folder / written;
}

fs::path canonicalPath(const fs::path& p) {
  std::error_code ec;
  fs::path result = fs::weakly_canonical(fs::absolute(p, ec), ec);
  if (ec) result = fs::absolute(p, ec).lexically_normal();
  return result;
}

namespace {

template <class Container>
bool readInto(const fs::path& p, Container& out) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return false;
  const std::uintmax_t size = fs::file_size(p, ec);
  if (ec) return false;
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.resize(static_cast<std::size_t>(size));
  if (size > 0) in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
  return static_cast<std::uintmax_t>(in.gcount()) == size;
}

}  // namespace

bool readWholeFile(const fs::path& p, std::string& out) { return readInto(p, out); }
bool readWholeFile(const fs::path& p, std::vector<uint8_t>& out) { return readInto(p, out); }

}  // namespace wexlar
