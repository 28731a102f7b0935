#include "transfer/LongPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The name under which `folder` lists `name`, or nothing when it does not list it.
std::optional<std::string> ListedName(const std::string& folder, const std::string& name) {
  if (name == "." || name == "..") return name;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    // A folder we may pass through but not read: the name is right when it can be looked up.
    struct stat st {};
    const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
    if (::lstat(full.c_str(), &st) == 0) return name;
    return std::nullopt;
  }
  std::optional<std::string> folded;
  int foldedCount = 0;
  bool exact = false;
  while (const dirent* entry = ::readdir(dir)) {
    const char* listed = entry->d_name;
    if (name == listed) {
      exact = true;
      break;
    }
    if (::strcasecmp(name.c_str(), listed) == 0) {
      folded = listed;
      ++foldedCount;
    }
  }
  ::closedir(dir);
  if (exact) return name;
  // Only a file system that folds letter case finds such a name; it then holds just one of them.
  if (foldedCount == 1) {
    struct stat st {};
    const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
    if (::lstat(full.c_str(), &st) == 0) return folded;
  }
  return std::nullopt;
}

}  // namespace

std::string ExpandLongPath(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const fs::path absolute = fs::absolute(fs::path(path), ec).lexically_normal();
  if (ec) return path;
  std::string result = "/";
  for (const fs::path& part : absolute.relative_path()) {
    const std::string name = part.string();
    if (name.empty()) continue;  // a trailing slash
    const auto listed = ListedName(result, name);
    if (!listed) return path;
    if (result.back() != '/') result += '/';
    result += *listed;
  }
  if (path.back() == '/' && result.back() != '/') result += '/';
  return result;
}
