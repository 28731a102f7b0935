// Saving and reading on real files, folders, modes, links and pipes made in a temporary folder.
#include "document/FileIO.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "document/TestUser_test.h"
#include "testing/FileTest.h"

namespace fs = std::filesystem;

// Every folder a save flushes, by inode: fsync is taken over here for this test program only,
// and passes each call on.
static std::vector<ino_t> SyncedFolders;
// A definition in the program itself takes precedence over the C library's when the program is
// dynamically linked, so saves end up here. Folders alone are recorded; other descriptors are just
// passed on.
extern "C" int fsync(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) SyncedFolders.push_back(st.st_ino);
  // The raw system call avoids calling this function again without end. It returns -1 and sets
  // errno on failure, as fsync does.
  return int(::syscall(SYS_fsync, fd));
}

namespace {

const std::vector<uint8_t> kOld = {'o', 'l', 'd'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', '!'};

class FileIOTest : public TFileTest {
 protected:
  // The names in a folder other than the ones given: temporaries left behind.
  static std::vector<std::string> Others(const fs::path& folder,
                                         const std::vector<std::string>& known) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      // What is not in known counts as left behind, so an empty result means the save cleaned up.
      if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
  }
  static mode_t Mode(const std::string& path) {
    struct stat st {};
    // lstat keeps links visible as links, which the tests on S_ISLNK depend on.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
  }
};

// What a call did, run where a block would not hold up the test program: a read end that never
// gets a writer is freed by opening its other end once the limit has passed.
template <typename F>
auto WithinLimit(F&& call, const std::string& pipe) {
  // The call gets a thread of its own, so this one can stop waiting after 20 seconds.
  auto done = std::async(std::launch::async, std::forward<F>(call));
  const bool ended = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  // Opening and closing the write end gives a blocked reader its writer and then end of file.
  // Without it, get() below would wait for the stuck call forever.
  if (!ended) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));
  EXPECT_TRUE(ended) << "blocked on " << pipe;
  return done.get();
}

TEST_F(FileIOTest, AFileTheUserMayNotWriteIsRefusedAndKept) {
  // The folder is the user's to write, so only the file's own permission stands in the way.
  const std::string path = PathOf("locked.gcs");
  WriteAll(path, kOld);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(Dir.c_str(), 0777), 0);
  const TTestUserResult r = RunAsTestUser([&](std::string& text) {
    try {
      WriteFileAtomically(path, kNew);
    } catch (const EFileError& e) {
      text = e.what();
      // The codes are turned round here: being refused is the expected outcome and gives 0, while
      // a save that goes through gives 1.
      return 0;
    }
    return 1;
  });
  if (!r.Ran) GTEST_SKIP() << "cannot run a child as an ordinary user";
  EXPECT_EQ(r.Code, 0) << "saved over a write-protected file";
  EXPECT_NE(r.Text.find(path), std::string::npos) << r.Text;
  EXPECT_NE(r.Text.find("Permission denied"), std::string::npos) << r.Text;
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_EQ(Mode(path) & 07777, 0444u);
  EXPECT_EQ(Others(Dir, {"locked.gcs"}), std::vector<std::string>{});
}

TEST_F(FileIOTest, ALinkStaysALinkAndItsTargetIsSaved) {
  const fs::path real = Dir / "real", links = Dir / "links";
  fs::create_directories(real);
  fs::create_directories(links);
  WriteAll((real / "font.gcs").string(), kOld);
  // A relative target is resolved from the folder that holds the link, so this one leads from
  // links to real. "twice" adds a second step, and "dangling" names a file that does not exist yet
  // and that the save has to create.
  fs::create_symlink("../real/font.gcs", links / "direct");
  fs::create_symlink("direct", links / "twice");
  fs::create_symlink(real / "new.gcs", links / "dangling");
  const struct {
    const char* link;
    const char* target;
  } cases[] = {{"direct", "font.gcs"}, {"twice", "font.gcs"}, {"dangling", "new.gcs"}};
  for (const auto& c : cases) {
    // Put back before each round, so "twice" cannot pass on the bytes that "direct" has just
    // written.
    WriteAll((real / "font.gcs").string(), kOld);
    const std::string link = (links / c.link).string();
    WriteFileAtomically(link, kNew);
    EXPECT_TRUE(S_ISLNK(Mode(link))) << c.link;
    EXPECT_EQ(ReadAll((real / c.target).string()), kNew) << c.link;
  }
  EXPECT_EQ(Others(links, {"direct", "twice", "dangling"}), std::vector<std::string>{});
  // Temporaries belong in the target's folder, so real is searched as well as links.
  EXPECT_EQ(Others(real, {"font.gcs", "new.gcs"}), std::vector<std::string>{});
}

TEST_F(FileIOTest, InAFolderWithoutRoomForATemporaryTheFileIsWrittenInPlace) {
  const fs::path folder = Dir / "shut";
  fs::create_directories(folder);
  const std::string writable = (folder / "open.gcs").string();
  const std::string missing = (folder / "missing.gcs").string();
  WriteAll(writable, kOld);
  ASSERT_EQ(::chmod(writable.c_str(), 0666), 0);
  // The folder now refuses new names, while open.gcs stays writable through its own mode 0666.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const TTestUserResult r = RunAsTestUser([&](std::string& text) {
    try {
      WriteFileAtomically(writable, kNew);
    } catch (const EFileError& e) {
      text = e.what();
      // Code 1 means the in-place save failed and 2 that the absent file was somehow created; 0 is
      // the expected refusal, whose text the parent examines.
      return 1;
    }
    // A file that is not there cannot be made either way; the error says what was tried.
    try {
      WriteFileAtomically(missing, kNew);
    } catch (const EFileError& e) {
      text = e.what();
      return 0;
    }
    return 2;
  });
  ::chmod(folder.c_str(), 0755);
  if (!r.Ran) GTEST_SKIP() << "cannot run a child as an ordinary user";
  EXPECT_EQ(r.Code, 0) << r.Text;
  EXPECT_EQ(ReadAll(writable), kNew);
  EXPECT_NE(r.Text.find(missing), std::string::npos) << r.Text;
  EXPECT_NE(r.Text.find("temporary"), std::string::npos) << r.Text;
  EXPECT_NE(r.Text.find("in place"), std::string::npos) << r.Text;
  EXPECT_NE(r.Text.find("Permission denied"), std::string::npos) << r.Text;
  EXPECT_EQ(Others(folder, {"open.gcs"}), std::vector<std::string>{});
}

TEST_F(FileIOTest, APipeIsWrittenToNotReplaced) {
  const std::string pipe = PathOf("pipe"), link = PathOf("out");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  fs::create_symlink("pipe", link);  // as /dev/stdout is a link to what it writes to
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // The one reader stays open across both rounds, so each save finds somebody reading. The second
  // round reaches the same pipe through the link.
  for (const std::string& name : {pipe, link}) {
    WriteFileAtomically(name, kNew);
    std::vector<uint8_t> got(16);
    const ssize_t n = ::read(reader, got.data(), got.size());
    got.resize(size_t(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(got, kNew) << name;
  }
  ::close(reader);
  EXPECT_TRUE(S_ISFIFO(Mode(pipe)));
  EXPECT_TRUE(S_ISLNK(Mode(link)));
  EXPECT_EQ(Others(Dir, {"pipe", "out"}), std::vector<std::string>{});
}

TEST_F(FileIOTest, TheFolderIsFlushedAfterTheRename) {
  // Other tests in this program add to the list too, so it is emptied right before the save.
  SyncedFolders.clear();
  WriteFileAtomically(PathOf("font.gcs"), kNew);
  struct stat folder {};
  ASSERT_EQ(::stat(Dir.c_str(), &folder), 0);
  // fsync sees a descriptor and not a path, so the folder is recognised by its inode number.
  EXPECT_NE(std::find(SyncedFolders.begin(), SyncedFolders.end(), folder.st_ino),
            SyncedFolders.end());
}

TEST_F(FileIOTest, TheLongestNameSaves) {
  // A name of 255 bytes leaves no room for a suffix, so a temporary named by lengthening it could
  // not be created. The first save creates the file and the second replaces it.
  const std::string path = PathOf(std::string(255, 'n'));  // NAME_MAX
  WriteFileAtomically(path, kNew);
  EXPECT_EQ(ReadAll(path), kNew);
  WriteFileAtomically(path, kOld);
  EXPECT_EQ(ReadAll(path), kOld);
}

TEST_F(FileIOTest, ATemporaryOfAKilledSaveGoesWithTheNextOneNotThatOfARunningSave) {
  const std::string path = PathOf("font.gcs");
  WriteAll(path, kOld);
  // A save that dies half-way leaves its temporary.
  const pid_t killed = ::fork();
  if (killed == 0) {
    // _exit ends the child inside the write callback, before the save can remove its temporary,
    // and keeps the child from running on into the rest of the test program.
    WriteFileAtomically(path, kNew, [](int fd, const uint8_t* data, size_t) -> long {
      if (::write(fd, data, 1) == 1) ::_exit(0);
      return -1;
    });
    ::_exit(1);
  }
  // Waiting first makes sure the child has ended before the folder is listed.
  ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
  const std::vector<std::string> left = Others(Dir, {"font.gcs"});
  ASSERT_EQ(left.size(), 1u);
  EXPECT_LT(left[0].size(), 20u) << left[0];

  // A save that is still writing when another save of the same file starts.
  int go[2], started[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(started), 0);
  const pid_t running = ::fork();
  if (running == 0) {
    try {
      // A handshake holds this save half-way: the byte on started says its temporary exists, then
      // the read on go waits for the parent. The parent sends a single byte, so the callback can
      // get through once; the 3 bytes of kOld fit into that one write.
      WriteFileAtomically(path, kOld, [&](int fd, const uint8_t* data, size_t n) -> long {
        char c = 0;
        if (::write(started[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) return -1;
        return ::write(fd, data, n);
      });
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  char c = 0;
  // Blocks until the child is inside its write, so the save below surely overlaps with it.
  ASSERT_EQ(::read(started[0], &c, 1), 1);
  WriteFileAtomically(path, kNew);
  EXPECT_EQ(ReadAll(path), kNew);
  const std::vector<std::string> during = Others(Dir, {"font.gcs"});
  EXPECT_EQ(during.size(), 1u);  // the running save's, not the dead one's
  EXPECT_EQ(std::find(during.begin(), during.end(), left[0]), during.end());
  // Lets the child finish after the parent's save. Its rename comes last, which is why the file
  // ends up holding kOld again.
  ASSERT_EQ(::write(go[1], &c, 1), 1);
  int status = 0;
  ASSERT_EQ(::waitpid(running, &status, 0), running);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the running save failed";
  EXPECT_EQ(ReadAll(path), kOld);
  EXPECT_EQ(Others(Dir, {"font.gcs"}), std::vector<std::string>{});
  for (int fd : {go[0], go[1], started[0], started[1]}) ::close(fd);
}

TEST_F(FileIOTest, RootSavingAnotherUsersFileKeepsItsOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const std::string path = PathOf("theirs.gcs");
  WriteAll(path, kOld);
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // A temporary made by root would belong to root, so the owner and group have to be carried over
  // before it takes the file's place.
  WriteFileAtomically(path, kNew);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadAll(path), kNew);
}

TEST_F(FileIOTest, OnlyRegularFilesAreRead) {
  const std::string pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const struct {
    std::string name;
    const char* words;
  } cases[] = {
      {pipe, "named pipe"}, {"/dev/zero", "character device"}, {Dir.string(), "Is a directory"}};
  for (const auto& c : cases) {
    // Opening the pipe could block, hence the time limit. If the read went through, the answer
    // would be "read", which contains neither the quoted name nor the expected words, so both
    // checks below would fail.
    const std::string message = WithinLimit(
        [&]() -> std::string {
          try {
            ReadFileBytes(c.name, 100);
          } catch (const EFileError& e) {
            return e.what();
          }
          return "read";
        },
        pipe);
    EXPECT_NE(message.find("\"" + c.name + "\""), std::string::npos) << message;
    EXPECT_NE(message.find(c.words), std::string::npos) << message;
  }
  WriteAll(PathOf("plain"), kOld);
  EXPECT_EQ(ReadFileBytes(PathOf("plain"), 100), kOld);
  // The file has 3 bytes, so the limit of 2 cuts it, while the limit of 100 above returns it
  // whole.
  EXPECT_EQ(ReadFileBytes(PathOf("plain"), 2).size(), 2u);
  EXPECT_NO_THROW(CheckRegularInputFile(PathOf("missing")));
  EXPECT_THROW(CheckRegularInputFile(pipe), EFileError);
}

}  // namespace
