// glyphorix-cli: the batch converter for build scripts. Never needs a display.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/CliCommands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunCli(args, stdout, stderr);
}
