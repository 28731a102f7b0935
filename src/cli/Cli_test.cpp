/*
 * Runs the info and convert commands in-process on small native files and compares their output,
 * messages and exit codes, then starts the built program through the shell. Documents are built in
 * memory and saved to the test's folder first, since the commands take only paths. Each Run
 * replaces Out and Err, so checks belong right after the call they are about.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "cli/CliCommands.h"
#include "cli/CliTestSupport_test.h"
#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"

namespace fs = std::filesystem;

namespace {

using CliTest = TCliTest;

TEST_F(CliTest, InfoPrintsOneLineForEachSetting) {
  TCharsetDocument doc;
  doc.Multicolor = true;
  doc.SetViewMode(csvm2x2);
  doc.GlobalBackgroundColor = 6;
  doc.GlobalColor1 = 14;
  doc.GlobalColor2 = 9;
  doc.PaintColor = 5;
  // The three pixels lie in different 8 x 8 cells, at 0, 0, then 7, 7, then 4, 6 within the cell.
  // That makes three different characters, and the blank one is the fourth of distinct-chars.
  doc.SetBit(0, 0, 1);
  doc.SetBit(255, 63, 1);
  doc.SetBit(100, 30, 1);
  doc.SaveToFile(PathOf("a.gcs"));
  ASSERT_EQ(Run({"info", PathOf("a.gcs")}), kExitOk) << Err;
  // The whole text is compared, so a line added to info, or moved, has to be changed here too.
  EXPECT_EQ(Out,
            "format: gcs 0.1\n"
            "multicolor: yes\n"
            "c64-rule: no\n"
            "ecm: no\n"
            "line-based-color: no\n"
            "view-mode: 2x2\n"
            "background: 6\n"
            "d022: 14\n"
            "d023: 9\n"
            "d024: 3\n"
            "paint-color: 5\n"
            "set-pixels: 3\n"
            "distinct-chars: 4\n"
            "screen: none\n");
}

TEST_F(CliTest, ConvertRewritesANativeFileByteForByte) {
  TCharsetDocument doc;
  doc.SetBit(3, 3, 1);
  doc.LineBasedColor = true;
  doc.SaveToFile(PathOf("in.gcs"));
  ASSERT_EQ(Run({"convert", PathOf("in.gcs"), PathOf("out.gcs")}), kExitOk) << Err;
  std::ifstream a(PathOf("in.gcs"), std::ios::binary), b(PathOf("out.gcs"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
            std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(CliTest, ErrorsGoToStderrWithTheirExitCodes) {
  TCharsetDocument doc;
  doc.SaveToFile(PathOf("v.gcs"));
  {
    // Opened for reading and writing so that the rest of the file stays. The 2 at offset 12 makes
    // it ask for version 0.2, and the block's end closes the file before info reads it.
    std::fstream f(PathOf("v.gcs"), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(12);
    f.put(2);
  }
  EXPECT_EQ(Run({"info", PathOf("v.gcs")}), kExitBadFile);
  EXPECT_EQ(Err, "glyphorix-cli: " + PathOf("v.gcs") +
                     ": You need version 0.2 or greater to open this file\n");
  EXPECT_EQ(Out, "");

  EXPECT_EQ(Run({"info", PathOf("missing.gcs")}), kExitBadFile);
  EXPECT_NE(Err.find(PathOf("missing.gcs")), std::string::npos);

  EXPECT_EQ(Run({}), kExitUsage);
  EXPECT_EQ(Run({"frobnicate"}), kExitUsage);
  EXPECT_NE(Err.find("unknown command 'frobnicate'"), std::string::npos);
  EXPECT_EQ(Run({"info"}), kExitUsage);
  EXPECT_EQ(Run({"--help"}), kExitOk);
  EXPECT_NE(Out.find("Usage: glyphorix-cli"), std::string::npos);
  EXPECT_EQ(Run({"--version"}), kExitOk);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // version after it open.
  EXPECT_EQ(Out.rfind("glyphorix-cli ", 0), 0u);
}

TEST_F(CliTest, TheBuiltProgramRunsWithoutADisplay) {
  const std::string exe = std::string(GLYPHORIX_BIN_DIR) + "/glyphorix-cli";
  ASSERT_TRUE(fs::exists(exe)) << exe;
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= " + exe + " --help >/dev/null 2>&1";
  // The display variables are removed for the child process only. system returns a wait status,
  // from which WEXITSTATUS takes the exit code.
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
  EXPECT_EQ(WEXITSTATUS(std::system((exe + " nonsense >/dev/null 2>&1").c_str())), kExitUsage);
}

}  // namespace
