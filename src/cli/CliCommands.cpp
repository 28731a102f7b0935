#include "cli/CliCommands.h"

#include <exception>

#include "document/CharsetDocument.h"
#include "document/CharsetFile.h"

#ifndef GLYPHORIX_VERSION
#define GLYPHORIX_VERSION "0.1.0"
#endif

namespace {

const char* const kUsage =
    "Usage: glyphorix-cli COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  info FILE          print the settings and contents of a character set\n"
    "  convert IN OUT     read IN and write it as OUT\n"
    "\n"
    "Options:\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n";

struct TUsageError : std::exception {
  explicit TUsageError(std::string m) : Message(std::move(m)) {}
  const char* what() const noexcept override { return Message.c_str(); }
  std::string Message;
};

const char* YesNo(bool value) { return value ? "yes" : "no"; }

const char* ViewModeName(TCharsetViewMode mode) {
  static const char* const names[] = {"1x1", "1x2", "2x1", "2x2"};
  return names[mode & 3];
}

void LoadDocument(TCharsetDocument& doc, const std::string& fileName, TC64CharsetFile* info) {
  TC64CharsetFile file;
  file.LoadFromFile(fileName);
  file.ApplyTo(doc);
  doc.ClearModified();
  if (info) *info = file;
}

int Info(const std::vector<std::string>& args, FILE* out) {
  if (args.size() != 2) throw TUsageError("info needs exactly one FILE");
  TCharsetDocument doc;
  TC64CharsetFile file;
  LoadDocument(doc, args[1], &file);
  int setPixels = 0;
  for (uint8_t p : doc.PixelPlane) setPixels += p & 1;
  std::fprintf(out, "format: gcs %d.%d\n", file.MajorVersion, file.MinorVersion);
  std::fprintf(out, "multicolor: %s\n", YesNo(doc.Multicolor));
  std::fprintf(out, "line-based-color: %s\n", YesNo(doc.LineBasedColor));
  std::fprintf(out, "view-mode: %s\n", ViewModeName(doc.ViewMode()));
  std::fprintf(out, "background: %d\n", doc.GlobalBackgroundColor);
  std::fprintf(out, "d022: %d\n", doc.GlobalColor1);
  std::fprintf(out, "d023: %d\n", doc.GlobalColor2);
  std::fprintf(out, "paint-color: %d\n", doc.PaintColor);
  std::fprintf(out, "set-pixels: %d\n", setPixels);
  return kExitOk;
}

int Convert(const std::vector<std::string>& args) {
  if (args.size() != 3) throw TUsageError("convert needs IN and OUT");
  TCharsetDocument doc;
  LoadDocument(doc, args[1], nullptr);
  doc.SaveToFile(args[2]);
  return kExitOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, FILE* out, FILE* err) {
  // Every input named on the command line; a native file's error names the file it came from.
  const std::string inputFile = args.size() >= 2 ? args[1] : std::string();
  try {
    if (args.empty()) throw TUsageError("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
      std::fputs(kUsage, out);
      return kExitOk;
    }
    if (command == "--version") {
      std::fprintf(out, "glyphorix-cli %s\n", GLYPHORIX_VERSION);
      return kExitOk;
    }
    if (command == "info") return Info(args, out);
    if (command == "convert") return Convert(args);
    throw TUsageError("unknown command '" + command + "'");
  } catch (const TUsageError& e) {
    std::fprintf(err, "glyphorix-cli: %s\n\n%s", e.what(), kUsage);
    return kExitUsage;
  } catch (const ECharsetFileException& e) {
    // The native file's own message, as the desktop program shows it.
    std::fprintf(err, "glyphorix-cli: %s: %s\n", inputFile.c_str(), e.what());
    return kExitBadFile;
  } catch (const std::exception& e) {
    std::fprintf(err, "glyphorix-cli: %s\n", e.what());
    return kExitBadFile;
  }
}
