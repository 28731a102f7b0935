#include "transfer/LongPath.h"

#include <dirent.h>
#include <limits.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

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
  const fs::path absolute = fs::absolute(fs::path(path), ec);
  if (ec) return path;
  // Components are taken one at a time as the file system takes them: a symbolic link is
  // replaced by the real path it leads to before the next component is looked up, so ".." after
  // it goes up from where the link leads, not from the folder the link is in. `resolved` is
  // always a real path without links, where dropping the last component is going up.
  std::string resolved = "/";
  std::vector<std::string> rest;
  for (const fs::path& part : absolute.relative_path()) {
    const std::string name = part.string();
    if (!rest.empty()) {
      rest.push_back(name);  // below a name that does not exist: kept as given
      continue;
    }
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      resolved = fs::path(resolved).parent_path().string();
      continue;
    }
    const auto listed = ListedName(resolved, name);
    if (!listed) {
      rest.push_back(name);
      continue;
    }
    const std::string next = resolved == "/" ? "/" + *listed : resolved + "/" + *listed;
    struct stat st {};
    if (::lstat(next.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      char* real = ::realpath(next.c_str(), nullptr);
      if (!real) {  // a link that leads nowhere: as far as it can be resolved
        rest.push_back(*listed);
        continue;
      }
      resolved = real;
      std::free(real);
    } else {
      resolved = next;
    }
  }
  std::string result = resolved;
  for (const std::string& name : rest) {
    if (result.back() != '/') result += '/';
    result += name;
  }
  if (path.back() == '/' && result.back() != '/') result += '/';
  // Below a working folder deeper than PATH_MAX the absolute form is a name no call accepts; the
  // name as given still works relative to the working folder.
  if (result.size() >= PATH_MAX) return path;
  return result;
}
