#include "cli/CliOptions.h"

#include <cctype>

#include "document/CharsetFile.h"
#include "transfer/NumberText.h"

namespace {

std::string LowerExtension(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = fileName.substr(dot);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

TInputFormat InputFormatNamed(const std::string& name) {
  static const struct {
    const char* name;
    TInputFormat format;
  } names[] = {{"gcs", TInputFormat::Native},  {"prg", TInputFormat::PRG},
               {"p00", TInputFormat::P00},     {"c64", TInputFormat::C64},
               {"ccs64", TInputFormat::CCS64}, {"raw", TInputFormat::Raw},
               {"bmp", TInputFormat::BMP}};
  for (const auto& n : names)
    if (name == n.name) return n.format;
  throw ECliUsage("unknown input format '" + name + "' (gcs, prg, p00, c64, ccs64, raw, bmp)");
}

TOutputFormat OutputFormatNamed(const std::string& name) {
  static const struct {
    const char* name;
    TOutputFormat format;
  } names[] = {{"gcs", TOutputFormat::Native},
               {"prg", TOutputFormat::PRG},
               {"raw", TOutputFormat::Raw},
               {"viewer", TOutputFormat::Viewer},
               {"bmp", TOutputFormat::BMP}};
  for (const auto& n : names)
    if (name == n.name) return n.format;
  throw ECliUsage("unknown output format '" + name + "' (gcs, prg, raw, viewer, bmp)");
}

TCharsetViewMode ViewModeNamed(const std::string& name) {
  const char* const names[] = {"1x1", "1x2", "2x1", "2x2"};
  for (int m = 0; m < 4; ++m)
    if (name == names[m]) return TCharsetViewMode(m);
  throw ECliUsage("unknown view mode '" + name + "' (1x1, 1x2, 2x1, 2x2)");
}

// The value the dialogs' number fields give the same text once they have normalised it.
int64_t NumberNamed(const std::string& option, const std::string& text) {
  if (text.empty()) throw ECliUsage(option + " needs a number");
  return ParseNumberText(NormalizeNumberText(text)).value_or(0);
}

}  // namespace

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      o.Positional.push_back(arg);
      continue;
    }
    std::string name = arg, value;
    bool hasValue = false;
    if (const size_t eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    auto takeValue = [&]() -> std::string {
      if (hasValue) return value;
      if (i + 1 >= args.size()) throw ECliUsage(name + " needs a value");
      return args[++i];
    };
    auto flag = [&](bool& target) {
      if (hasValue) throw ECliUsage(name + " takes no value");
      target = true;
    };
    if (name == "--from")
      o.From = InputFormatNamed(takeValue());
    else if (name == "--to")
      o.To = OutputFormatNamed(takeValue());
    else if (name == "--offset")
      o.Offset = NumberNamed(name, takeValue());
    else if (name == "--start")
      o.Start = NumberNamed(name, takeValue());
    else if (name == "--view-mode")
      o.ViewMode = ViewModeNamed(takeValue());
    else if (name == "--multicolor")
      flag(o.Multicolor);
    else if (name == "--dither")
      flag(o.Dither);
    else if (name == "--normalize")
      flag(o.Normalize);
    else if (name == "--screen-data")
      flag(o.ScreenData);
    else if (name == "--color-ram")
      flag(o.ColorRAM);
    else if (name == "--line-colors")
      flag(o.LineColors);
    else
      throw ECliUsage("unknown option '" + name + "'");
  }
  return o;
}

TInputFormat DetectInputFormat(const std::string& fileName, const std::vector<uint8_t>& head) {
  const std::string ext = LowerExtension(fileName);
  if (ext == ".gcs" || HasCharsetFileHeader(head.data(), head.size())) return TInputFormat::Native;
  if (ext == ".prg" || ext == ".64c") return TInputFormat::PRG;
  if (ext == ".p00") return TInputFormat::P00;
  if (ext == ".c64") return TInputFormat::C64;
  if (ext == ".bmp") return TInputFormat::BMP;
  return TInputFormat::Raw;
}

TOutputFormat DetectOutputFormat(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  if (ext == ".gcs") return TOutputFormat::Native;
  if (ext == ".prg") return TOutputFormat::PRG;
  if (ext == ".bmp") return TOutputFormat::BMP;
  return TOutputFormat::Raw;
}

const char* InputFormatName(TInputFormat format) {
  switch (format) {
    case TInputFormat::Native:
      return "gcs";
    case TInputFormat::PRG:
      return "prg";
    case TInputFormat::P00:
      return "p00";
    case TInputFormat::C64:
      return "c64";
    case TInputFormat::CCS64:
      return "ccs64";
    case TInputFormat::Raw:
      return "raw";
    case TInputFormat::BMP:
      return "bmp";
  }
  return "raw";
}
