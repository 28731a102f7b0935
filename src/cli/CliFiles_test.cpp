// glyphorix-cli on the files around a build: protected targets, links, standard output, pipes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>

#include "cli/CliCommands.h"
#include "cli/CliTestSupport_test.h"
#include "document/CharsetDocument.h"
#include "document/TestUser_test.h"
#include "testing/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Each test gets in.gcs, a small native file, as a good input, so that a refusal can be put down
// to the output or to the file the test itself sets up.
class CliFilesTest : public TCliTest {
 protected:
  void SetUp() override {
    TCliTest::SetUp();
    TCharsetDocument doc;
    // One dot per column on a repeating diagonal, column 17 in row 1 for instance, so the set is
    // not empty and a lost or shifted output differs from it.
    for (int x = 0; x < 64; ++x) doc.SetBit(x, x % 16, 1);
    In = PathOf("in.gcs");
    doc.SaveToFile(In);
  }
  std::string In;
};

TEST_F(CliFilesTest, AWriteProtectedOutputIsRefusedAndKept) {
  const std::string out = PathOf("locked.gcs");
  WriteAll(out, {1, 2, 3});
  ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
  // The folder is opened to everyone so that the refusal can come from the file's own mode 0444
  // and not from a folder the test user may not enter or write.
  ASSERT_EQ(::chmod(Dir.c_str(), 0777), 0);
  // Root passes over permission bits, so the command runs in a child as an ordinary user, and its
  // messages come back through text.
  const TTestUserResult r = RunAsTestUser([&](std::string& text) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* err = ::open_memstream(&buffer, &size);
    FILE* none = std::fopen("/dev/null", "w");
    const int code = RunCli({"convert", In, out}, none, err);
    // Closing the memory stream is what brings buffer and size up to date, so it must happen
    // before they are read. The buffer then belongs to the caller and is freed after the copy.
    std::fclose(err);
    std::fclose(none);
    text.assign(buffer, size);
    std::free(buffer);
    return code;
  });
  if (!r.Ran) GTEST_SKIP() << "cannot run a child as an ordinary user";
  EXPECT_EQ(r.Code, kExitBadFile);
  EXPECT_EQ(r.Text, "glyphorix-cli: Cannot create file \"" + out + "\": Permission denied\n");
  EXPECT_EQ(ReadAll(out), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(CliFilesTest, AnOutputThroughALinkUpdatesItsTarget) {
  fs::create_directories(Dir / "real");
  WriteAll(PathOf("real/font.bin"), {1, 2, 3});
  // A relative link target is resolved from the folder the link is in, so this one leads to
  // Dir/real/font.bin whatever the working folder is.
  fs::create_symlink("real/font.bin", Dir / "font.bin");
  ASSERT_EQ(Run({"convert", In, PathOf("font.bin")}), kExitOk) << Err;
  // Writing a new file and renaming it over the name would turn the link into a plain file and
  // leave the target with its three old bytes. This line and the next catch both.
  EXPECT_TRUE(fs::is_symlink(Dir / "font.bin"));
  EXPECT_EQ(ReadAll(PathOf("real/font.bin")).size(), 2048u);
}

TEST_F(CliFilesTest, DashWritesTheOutputToStandardOutput) {
  // Each format is converted twice, to a file and to "-", and the two must agree byte for byte; a
  // message mixed into standard output would break that.
  for (const char* format : {"gcs", "prg", "raw", "viewer", "bmp"}) {
    const std::string file = PathOf(std::string("out.") + format);
    ASSERT_EQ(Run({"convert", In, file, "--to", format}), kExitOk) << Err;
    ASSERT_EQ(Run({"convert", In, "-", "--to", format}), kExitOk) << Err;
    const std::vector<uint8_t> expected = ReadAll(file);
    EXPECT_EQ(std::vector<uint8_t>(Out.begin(), Out.end()), expected) << format;
  }
  // A "-" taken as a plain name would have left a file called that in the working folder.
  EXPECT_FALSE(fs::exists("-"));
  // "-" has no extension to take a format from, so --to is required.
  EXPECT_EQ(Run({"convert", In, "-"}), kExitUsage);
  EXPECT_NE(Err.find("--to"), std::string::npos) << Err;

  // The program itself, into a pipe.
  const std::string exe = std::string(GLYPHORIX_BIN_DIR) + "/glyphorix-cli";
  // The quotes keep paths with spaces in one piece. The shell returns the status of the last
  // command in a pipeline, here cat, so it is the comparison with out.raw, written by the loop
  // above, that checks the program's output.
  const std::string command =
      exe + " convert '" + In + "' - --to raw | cat > '" + PathOf("piped.bin") + "'";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
  EXPECT_EQ(ReadAll(PathOf("piped.bin")), ReadAll(PathOf("out.raw")));
}

TEST_F(CliFilesTest, APipeAsInputIsAnErrorNotAWait) {
  const std::string pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"info", pipe, "--from", "raw"},
        {"info", pipe, "--from", "prg"},
        {"info", pipe, "--from", "gcs"},
        {"info", pipe, "--from", "bmp"},
        {"info", pipe},
        {"convert", pipe, PathOf("out.gcs"), "--from", "raw"}}) {
    // Opening a named pipe for reading waits until someone opens it for writing, so the command
    // runs on its own thread and the test can give up on it after 20 seconds.
    auto run = std::async(std::launch::async, [&] { return Run(args); });
    if (run.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets the blocked open go on
      // The thread uses args and the fixture's Out and Err, so it has to end before the loop goes
      // on to the next case.
      run.wait();
      ADD_FAILURE() << "blocked reading a pipe: " << args[0] << " " << args.back();
      continue;
    }
    EXPECT_EQ(run.get(), kExitBadFile) << args.back();
    EXPECT_EQ(Err, "glyphorix-cli: Cannot open file \"" + pipe +
                       "\": it is a named pipe, not a regular file\n")
        << args.back();
  }
  EXPECT_FALSE(fs::exists(PathOf("out.gcs")));
}

// Root may write anything, but a file without write permission was protected on purpose.
TEST_F(CliFilesTest, AWriteProtectedOutputIsRefusedForRootTooUnlessForced) {
  if (::geteuid() != 0) GTEST_SKIP() << "for anyone else the permission itself refuses";
  const std::string out = PathOf("theirs.gcs");
  WriteAll(out, {1, 2, 3});
  // The file is given to an owner other than root, so that the checks after --force can tell
  // whether the owner was kept.
  ASSERT_EQ(::chown(out.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(out.c_str(), 0444), 0);
  EXPECT_EQ(Run({"convert", In, out}), kExitBadFile);
  EXPECT_EQ(Err, "glyphorix-cli: Cannot save \"" + out +
                     "\": it is write-protected (nobody has permission to write it); --force "
                     "overwrites it\n");
  EXPECT_EQ(ReadAll(out), (std::vector<uint8_t>{1, 2, 3}));

  ASSERT_EQ(Run({"convert", In, out, "--force"}), kExitOk) << Err;
  EXPECT_EQ(ReadAll(out), ReadAll(In));
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  // Forcing replaces the contents but must leave the file protected and with its owner. The mask
  // drops the file type bits from st_mode, leaving the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(st.st_uid, 65534u);
  // --force is a known option to the parser, so it is the info command that has to refuse it.
  EXPECT_EQ(Run({"info", In, "--force"}), kExitUsage);
}

TEST_F(CliFilesTest, APipeWithoutAReaderAsOutputIsAnErrorNotAWait) {
  const std::string pipe = PathOf("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // Opening a pipe for writing can wait forever for a reader, so this runs in a child that can be
  // given up on when its time is over.
  const int code = InChildWithTimeLimit([&] {
    FILE* none = std::fopen("/dev/null", "w");
    FILE* err = std::tmpfile();
    const int result = RunCli({"convert", In, pipe, "--to", "raw"}, none, err);
    char line[512] = {};
    // A stream that was written must be repositioned before it is read, and the message starts at
    // the beginning.
    std::rewind(err);
    const bool says = std::fgets(line, sizeof line, err) &&
                      std::string(line).find("nothing is reading") != std::string::npos;
    return result == kExitBadFile && says ? 0 : 1;
  });
  EXPECT_EQ(code, 0) << "-1: blocked; 1: not refused with a reason";
}

// In a folder deeper than PATH_MAX, relative names are read and written there.
TEST_F(CliFilesTest, RelativeNamesWorkInAFolderDeeperThanPathMax) {
  const std::string in = In;
  const int code = InDeepFolder(Dir.string(), {"t.gcs", "t.prg"}, [&] {
    FILE* none = std::fopen("/dev/null", "w");
    if (RunCli({"convert", in, "t.gcs"}, none, none) != kExitOk) return 1;
    if (RunCli({"convert", "t.gcs", "t.prg"}, none, none) != kExitOk) return 2;
    struct stat st {};
    // 2050 bytes are the 2-byte load address and the 2048 bytes of the set.
    return ::stat("t.prg", &st) == 0 && st.st_size == 2050 ? 0 : 3;
  });
  EXPECT_EQ(code, 0) << "1: writing failed, 2: reading back failed, 3: wrong output";
}

}  // namespace
