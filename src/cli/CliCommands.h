#pragma once
// The commands of glyphorix-cli, callable from tests without starting a process.

#include <cstdio>
#include <string>
#include <vector>

// Exit codes: 0 success, 1 a bad or unreadable input or output file, 2 a usage error.
constexpr int kExitOk = 0;
constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

int RunCli(const std::vector<std::string>& args, FILE* out, FILE* err);
