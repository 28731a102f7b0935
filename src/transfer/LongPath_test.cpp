#include "transfer/LongPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "testing/ChildProcess.h"
#include "testing/FileTest.h"

namespace fs = std::filesystem;

namespace {

using LongPathFile = TFileTest;

TEST_F(LongPathFile, GivesTheAbsolutePathOrThePathUnchanged) {
  const fs::path dir = Dir;
  fs::create_directories(dir / "Sub");
  std::ofstream(dir / "Sub" / "Font.prg") << "x";
  const std::string full = (dir / "Sub" / "Font.prg").string();

  EXPECT_EQ(ExpandLongPath(full), full);
  EXPECT_EQ(ExpandLongPath((dir / "Sub" / "." / ".." / "Sub" / "Font.prg").string()), full);
  EXPECT_EQ(ExpandLongPath((dir / "Sub").string() + "/"), (dir / "Sub").string() + "/");

  const fs::path before = fs::current_path();
  fs::current_path(dir);
  EXPECT_EQ(ExpandLongPath("Sub/Font.prg"), full);
  fs::current_path(before);

  // On a file system that tells letter case apart, a differently spelt name is not found.
  for (const std::string& missing :
       {(dir / "Sub" / "nothing.prg").string(), (dir / "nowhere" / "Font.prg").string(),
        (dir / "SUB" / "Font.prg").string(), std::string()})
    EXPECT_EQ(ExpandLongPath(missing), missing);
}

TEST_F(LongPathFile, DotDotAfterALinkGoesUpFromWhereTheLinkLeads) {
  const fs::path dir = Dir;
  fs::create_directories(dir / "here");
  fs::create_directories(dir / "there" / "deep");
  std::ofstream(dir / "here" / "f.prg") << "beside the link";
  std::ofstream(dir / "there" / "f.prg") << "where the link leads";
  fs::create_directory_symlink(dir / "there" / "deep", dir / "here" / "link");
  fs::create_symlink("nowhere", dir / "here" / "dead");
  const std::string there = (dir / "there" / "f.prg").string();

  EXPECT_EQ(ExpandLongPath((dir / "here" / "link" / ".." / "f.prg").string()), there);
  // A path through a link comes back as the real path it names.
  EXPECT_EQ(ExpandLongPath((dir / "here" / "link" / "..").string()), (dir / "there").string());
  const fs::path before = fs::current_path();
  fs::current_path(dir / "here");
  EXPECT_EQ(ExpandLongPath("link/../f.prg"), there);
  fs::current_path(before);
  // Below a name that leads nowhere, the rest stays as given.
  EXPECT_EQ(ExpandLongPath((dir / "here" / "dead" / ".." / "f.prg").string()),
            (dir / "here" / "dead" / ".." / "f.prg").string());
}

// No absolute path can name a folder deeper than PATH_MAX: there a relative name stays relative,
// so what opens or saves it looks it up from the working folder.
TEST_F(LongPathFile, InAFolderDeeperThanPathMaxARelativeNameStaysAsGiven) {
  const int code = InDeepFolder(Dir.string(), {"t.gcs"}, [] {
    std::ofstream("t.gcs") << "x";
    return ExpandLongPath("t.gcs") == "t.gcs" && ExpandLongPath("./t.gcs") == "./t.gcs" ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
