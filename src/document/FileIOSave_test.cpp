// Saves that must keep what belongs to a file (its links, owner, attributes, its content on a
// failure), saves into pipes that must not block, saves from a very deep working folder, and the
// stamps that tell whether a file changed since it was saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/FileIO.h"
#include "document/TestUser_test.h"
#include "testing/ChildProcess.h"
#include "testing/FileTest.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
// These 11 bytes lie between kShort (4) and kLong (300), so a save can be made to cut the file or
// to grow it. The in-place tests need both directions, since growth alone needs room reserved
// first.
const std::vector<uint8_t> kOld = {'o', 'l', 'd', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'};
const std::vector<uint8_t> kShort = {'n', 'e', 'w', '!'};
const std::vector<uint8_t> kLong(300, 'N');

// lstat describes a symbolic link itself, not what it leads to. A failure is recorded without
// ending the test, and the caller then gets a zeroed struct.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::string Attribute(const std::string& path, const char* name) {
  std::vector<char> value(256);
  const ssize_t n = ::getxattr(path.c_str(), name, value.data(), value.size());
  return n < 0 ? "<none>" : std::string(value.data(), size_t(n));
}

// An access ACL in the kernel's xattr form: the owner rw, user nobody r, the group r, mask r.
std::string NobodyMayReadAcl() {
  std::string acl;
  // The xattr form is little-endian whatever the host is, so bytes are appended low first. For
  // kNobody, 65534 or 0xfffe, put32 appends fe ff 00 00.
  auto put16 = [&](unsigned v) { acl += char(v & 0xff), acl += char(v >> 8); };
  auto put32 = [&](uint32_t v) { put16(v & 0xffff), put16(v >> 16); };
  auto entry = [&](unsigned tag, unsigned perm, uint32_t id) {
    put16(tag), put16(perm), put32(id);
  };
  put32(2);                    // version
  // The kernel accepts entries in ascending tag order and wants a mask as soon as a named user
  // appears. Entries that name nobody carry the id 0xffffffff. With a mask present, the group
  // digit of the file mode shows the mask, so 6, 4 and 0 here read back as mode 0640.
  entry(0x01, 6, 0xffffffff);  // owner
  entry(0x02, 4, kNobody);     // a named user
  entry(0x04, 4, 0xffffffff);  // owning group
  entry(0x10, 4, 0xffffffff);  // mask
  entry(0x20, 0, 0xffffffff);  // others
  return acl;
}

// Runs the save as the user nobody when asNobody, else in this process; "" when it succeeded,
// else the error's text.
std::string Save(bool asNobody, const std::string& path, const std::vector<uint8_t>& bytes,
                 const TSaveOptions& options = {}) {
  // Returns an exit code and fills in text because RunAsTestUser hands back just those two things.
  // Exceptions other than EFileError are not caught here.
  auto save = [&](std::string& text) {
    try {
      WriteFileAtomically(path, bytes, options);
      return 0;
    } catch (const EFileError& e) {
      text = e.what();
      return 1;
    }
  };
  if (!asNobody) {
    std::string text;
    save(text);
    return text;
  }
  const TTestUserResult r = RunAsTestUser(save);
  // A run that did not take place must give a non-empty text, or the caller would take it for a
  // successful save.
  if (!r.Ran) return "could not run as nobody";
  // A nonzero code without text still becomes "failed", so that "" keeps meaning success.
  return r.Code == 0 ? "" : r.Text.empty() ? "failed" : r.Text;
}

class FileIOSaveTest : public TFileTest {};

// Each situation where replacing the file would lose something, and the plain one where it does
// not: the new content arrives and what belonged to the file is still there.
TEST_F(FileIOSaveTest, ASaveKeepsWhatBelongsToTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "the situations need root to set up";
  struct TSituation {
    const char* Name;
    bool AsNobody;  // who saves
    std::function<void(const std::string& file)> Prepare;
    std::function<void(const std::string& file)> Check;
  };
  const std::string other = PathOf("other-name.gcs");
  const std::string acl = NobodyMayReadAcl();
  // Prepare runs after the file has been written with mode 0640 and before the save; Check runs
  // once the new content has been confirmed. The lambdas capture other and acl by reference, so
  // both must outlive this table.
  const TSituation situations[] = {
      {"plain file with set-id bits", false,
       [](const std::string& f) { ASSERT_EQ(::chmod(f.c_str(), 06750), 0); },
       [](const std::string& f) { EXPECT_EQ(StatOf(f).st_mode & 07777, 06750u); }},
      {"hard link", false,
       [&](const std::string& f) { ASSERT_EQ(::link(f.c_str(), other.c_str()), 0); },
       [&](const std::string& f) {
         // Replacing the file by a rename would give it a new inode and leave the old content
         // under the second name. The same inode and a link count of 2 show that it was
         // overwritten in place.
         EXPECT_EQ(ReadAll(other), kLong);
         EXPECT_EQ(StatOf(f).st_ino, StatOf(other).st_ino);
         EXPECT_EQ(StatOf(f).st_nlink, 2u);
       }},
      {"extended attribute", false,
       [](const std::string& f) {
         ASSERT_EQ(::setxattr(f.c_str(), "user.comment", "mine", 4, 0), 0);
       },
       [](const std::string& f) { EXPECT_EQ(Attribute(f, "user.comment"), "mine"); }},
      {"ACL", false,
       [&](const std::string& f) {
         ASSERT_EQ(::setxattr(f.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0), 0);
       },
       [&](const std::string& f) {
         EXPECT_EQ(Attribute(f, "system.posix_acl_access"), acl);
         EXPECT_EQ(StatOf(f).st_mode & 0777, 0640u);
       }},
      {"another user's file, saved by root", false,
       [](const std::string& f) { ASSERT_EQ(::chown(f.c_str(), kNobody, kNobody), 0); },
       [](const std::string& f) {
         EXPECT_EQ(StatOf(f).st_uid, kNobody);
         EXPECT_EQ(StatOf(f).st_gid, kNobody);
       }},
      {"root's file, saved by another user", true,
       [](const std::string& f) { ASSERT_EQ(::chmod(f.c_str(), 0666), 0); },
       [](const std::string& f) {
         // The folder lets nobody create a temporary, but a file made by nobody could not be given
         // back to root. Owner 0 after the save therefore means the old inode was kept.
         EXPECT_EQ(StatOf(f).st_uid, 0u);
         EXPECT_EQ(StatOf(f).st_mode & 0777, 0666u);
       }},
      {"root's file in root's sticky folder, saved by another user", true,
       [&](const std::string& f) {
         ASSERT_EQ(::chmod(f.c_str(), 0666), 0);
         // In a sticky folder a file can be replaced just by its owner, the folder's owner or a
         // privileged process. Here nobody could create a temporary but not rename it over root's
         // file.
         ASSERT_EQ(::chmod(Dir.c_str(), 01777), 0);
       },
       [](const std::string& f) { EXPECT_EQ(StatOf(f).st_uid, 0u); }},
  };
  for (const TSituation& s : situations) {
    SCOPED_TRACE(s.Name);
    // Starting from an empty folder drops the second hard link and the sticky bit that an earlier
    // situation may have left.
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    ASSERT_EQ(::chmod(Dir.c_str(), 0777), 0);  // the user nobody may make temporaries here
    const std::string file = PathOf("font.gcs");
    WriteAll(file, kOld);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    s.Prepare(file);
    EXPECT_EQ(Save(s.AsNobody, file, kLong), "");
    ::chmod(Dir.c_str(), 0755);
    EXPECT_EQ(ReadAll(file), kLong);
    s.Check(file);
    // rfind with position 0 can match at the start of the name alone, so this is a test for the
    // prefix. Other names, such as the second hard link, may stay.
    for (const auto& entry : fs::directory_iterator(Dir))
      EXPECT_NE(entry.path().filename().string().rfind(".gx", 0), 0u) << "temporary left";
  }
}

// A folder where no temporary can be made: the file is overwritten where it is, never emptied
// first, and a save that fails there leaves the old content.
TEST_F(FileIOSaveTest, InPlaceTheOldContentSurvivesAFailedSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
  // The file offset tells the calls apart. The first call, at offset 0, writes 2 bytes; the next
  // finds offset 2 and fails with EIO. With kShort the file would at that moment read "ned
  // content", so the old bytes must be put back for the test to pass.
  auto failPartWay = [](int fd, const uint8_t* data, size_t) -> long {
    if (::lseek(fd, 0, SEEK_CUR) > 0) return errno = EIO, -1;
    return ::write(fd, data, 2);
  };
  TSaveOptions writeFails(failPartWay);
  TSaveOptions diskFull;
  // The error is the return value, not errno. The last case uses this option too and must succeed:
  // 4 bytes over 11 need no more room.
  diskFull.Reserve = [](int, off_t) { return ENOSPC; };
  struct TCase {
    const char* Name;
    const std::vector<uint8_t>& New;
    TSaveOptions Options;
    bool Fails;
  };
  const TCase cases[] = {
      {"shorter", kShort, {}, false},
      {"longer", kLong, {}, false},
      {"write fails part-way, shorter", kShort, writeFails, true},
      {"write fails part-way, longer", kLong, writeFails, true},
      {"no room for the longer file", kLong, diskFull, true},
      {"no room needed for a shorter one", kShort, diskFull, false},
  };
  const fs::path folder = Dir / "shut";
  fs::create_directories(folder);
  const std::string file = (folder / "font.gcs").string();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteAll(file, kOld);
    ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
    // Without write permission on the folder nobody can create no temporary, while mode 0666 still
    // lets it open the file itself. Root would pass both checks, so the save has to run as nobody.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const std::string error = Save(true, file, c.New, c.Options);
    ::chmod(folder.c_str(), 0755);
    if (c.Fails) {
      EXPECT_NE(error.find(file), std::string::npos) << error;
      EXPECT_EQ(ReadAll(file), kOld);
    } else {
      EXPECT_EQ(error, "");
      EXPECT_EQ(ReadAll(file), c.New);
    }
  }
}

// A real full disk: a small file system of its own, filled up.
TEST_F(FileIOSaveTest, InPlaceAFullDiskLeavesTheOldContent) {
  const fs::path disk = Dir / "disk";
  fs::create_directories(disk);
  // Mounting needs privileges that a container may withhold even from root, hence a skip and not a
  // failure.
  if (::mount("glyphorix-test", disk.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
    GTEST_SKIP() << "cannot mount a small file system here";
  struct TUnmount {
    std::string Path;
    // Runs on an early return from a failed ASSERT as well. MNT_DETACH takes the mount out of the
    // tree even while something in it is still open.
    ~TUnmount() { ::umount2(Path.c_str(), MNT_DETACH); }
  } unmount{disk.string()};
  const std::string file = (disk / "font.gcs").string();
  const std::string other = (disk / "other-name.gcs").string();
  WriteAll(file, kOld);
  ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);  // so the save is in place
  {
    std::vector<char> block(4096, 'x');
    const int filler = ::open((disk / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    // Writes until the file system refuses more, which uses up the 64k that font.gcs has left
    // over.
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
  }
  // Much larger than the 11 bytes in place, so the save has to ask for blocks that the filler has
  // taken.
  const std::vector<uint8_t> big(16384, 'B');
  EXPECT_THROW(WriteFileAtomically(file, big), EFileError);
  EXPECT_EQ(ReadAll(file), kOld);
  EXPECT_EQ(ReadAll(other), kOld);
}

TEST_F(FileIOSaveTest, APipeNobodyReadsIsRefusedAtOnce) {
  const std::string pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // Opening a pipe for writing normally waits for a reader, so the attempt runs in a child that
  // can be given up on. The child's code tells a block, a missing error and an unclear message
  // apart.
  const int code = InChildWithTimeLimit([&] {
    try {
      WriteFileAtomically(pipe, kShort);
    } catch (const EFileError& e) {
      const std::string text = e.what();
      return text.find(pipe) != std::string::npos &&
                     text.find("nothing is reading") != std::string::npos
                 ? 0
                 : 2;
    }
    return 1;
  });
  EXPECT_EQ(code, 0) << "-1: blocked, 1: no error, 2: the message does not say why";
  EXPECT_TRUE(S_ISFIFO(StatOf(pipe).st_mode));
}

// /dev/stdout and /proc/self/fd/N lead to "pipe:[...]", which no folder lists.
TEST_F(FileIOSaveTest, AProcLinkToAPipeIsWrittenTo) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Four bytes fit into the pipe's buffer, so the save can finish before this same thread starts
  // to read.
  WriteFileAtomically("/proc/self/fd/" + std::to_string(fds[1]), kShort);
  ::close(fds[1]);
  std::vector<uint8_t> got(16);
  // A failed read gives -1, which would turn into a huge size when cast; it is raised to 0 first.
  got.resize(size_t(std::max<ssize_t>(::read(fds[0], got.data(), got.size()), 0)));
  ::close(fds[0]);
  EXPECT_EQ(got, kShort);
}

TEST_F(FileIOSaveTest, RegularFilesOnlyRefusesAPipeEvenWithAReader) {
  const std::string pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // A non-blocking open for reading succeeds without a writer. With this reader present, the
  // refusal must come from RegularFilesOnly and not from the check for a pipe nobody reads.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  TSaveOptions options;
  options.RegularFilesOnly = true;
  try {
    WriteFileAtomically(pipe, kShort, options);
    ADD_FAILURE() << "a pipe was accepted";
  } catch (const EFileError& e) {
    EXPECT_NE(std::string(e.what()).find("named pipe"), std::string::npos) << e.what();
  }
  char c;
  // Zero is end of file, so no write end is open any more either; an open but silent one would
  // make this read fail.
  EXPECT_EQ(::read(reader, &c, 1), 0);  // nothing was written
  ::close(reader);
}

// Root may write any file, but one without write permission bits was protected on purpose.
TEST_F(FileIOSaveTest, AWriteProtectedFileIsKeptUnlessTheUserInsists) {
  if (::geteuid() != 0) GTEST_SKIP() << "for anyone else the permission itself refuses";
  const std::string file = PathOf("theirs.gcs");
  WriteAll(file, kOld);
  ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_THROW(WriteFileAtomically(file, kShort), EWriteProtected);
  EXPECT_EQ(ReadAll(file), kOld);
  TSaveOptions force;
  force.OverwriteWriteProtected = true;
  WriteFileAtomically(file, kShort, force);
  EXPECT_EQ(ReadAll(file), kShort);
  // The override lets the save through but does not loosen the file: mode and owner stay as they
  // were.
  EXPECT_EQ(StatOf(file).st_mode & 07777, 0444u);
  EXPECT_EQ(StatOf(file).st_uid, kNobody);
}

// Folders nested deeper than PATH_MAX: a relative name saves there as it reads there.
TEST_F(FileIOSaveTest, ARelativeNameSavesInAFolderDeeperThanPathMax) {
  // The names must be relative, because an absolute path to this folder would be longer than a
  // system call accepts. The lambda's codes separate the failures, with 10 for a link that could
  // not be made.
  const int code = InDeepFolder(Dir.string(), {"link.gcs", "t.gcs"}, [] {
    try {
      WriteFileAtomically("t.gcs", kShort);
      if (::symlink("t.gcs", "link.gcs") != 0) return 10;
      WriteFileAtomically("link.gcs", kLong);  // replaces t.gcs, through the link
      struct stat st {};
      if (::lstat("link.gcs", &st) != 0 || !S_ISLNK(st.st_mode)) return 3;
      // The limit is above the 300 bytes expected, so surplus bytes at the end would show up as a
      // difference.
      if (ReadFileBytes("t.gcs", 1000) != kLong) return 4;
    } catch (const EFileError&) {
      return 2;
    }
    return 0;
  });
  EXPECT_EQ(code, 0) << "2: the save failed, 3: the link was replaced, 4: wrong content";
}

TEST_F(FileIOSaveTest, AStampTellsWhetherTheFileChangedSince) {
  const std::string file = PathOf("font.gcs");
  const TFileStamp saved = WriteFileAtomically(file, kOld);
  ASSERT_TRUE(saved.Known);
  EXPECT_FALSE(FileChangedSince(file, saved));
  EXPECT_FALSE(FileChangedSince(file, StampFile(file)));
  // The save and a later reading of the disk must arrive at the same hash, or an untouched file
  // would look changed.
  EXPECT_EQ(StampFile(file).Hash, saved.Hash);

  struct TChange {
    const char* Name;
    std::function<void()> Make;
    bool Changed;
  };
  const std::string copy = PathOf("copy");
  const TChange changes[] = {
      {"touched, same bytes", [&] { ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0); }, false},
      {"replaced by the same bytes",
       [&] {
         // The rename brings in another inode with equal bytes, which must not count as a change.
         WriteAll(copy, kOld);
         fs::rename(copy, file);
       },
       false},
      {"same length, other bytes",
       [&] {
         std::vector<uint8_t> other = kOld;
         // The length stays 11, so the hash has to tell the difference.
         other[0] = 'O';
         WriteAll(file, other);
       },
       true},
      {"longer", [&] { WriteAll(file, kLong); }, true},
      {"removed", [&] { fs::remove(file); }, false},
  };
  for (const TChange& c : changes) {
    SCOPED_TRACE(c.Name);
    // Saving again before each change gives a fresh stamp and the old content, so the cases do not
    // depend on one another.
    const TFileStamp stamp = WriteFileAtomically(file, kOld);
    c.Make();
    EXPECT_EQ(FileChangedSince(file, stamp), c.Changed);
  }
  EXPECT_FALSE(FileChangedSince(file, TFileStamp{}));
}

}  // namespace
