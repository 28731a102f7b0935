#pragma once
// Runs glyphorix-cli's commands in-process in a test's own folder and keeps what they printed.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "testing/FileTest.h"

class TCliTest : public TFileTest {
 protected:
  int Run(const std::vector<std::string>& args) {
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    const int code = RunCli(args, out, err);
    Out = Slurp(out);
    Err = Slurp(err);
    return code;
  }

  std::string Out, Err;

 private:
  static std::string Slurp(FILE* f) {
    std::rewind(f);
    std::string s;
    for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
    std::fclose(f);
    return s;
  }
};
