/*
 * Turns a PNG or BMP into a document's set and screen, and merges equal characters in a document
 * that has a screen. LoadScreenPicture reads, converts and reports before it applies the result,
 * so a refused merge throws before ApplyScreenPicture runs, although --charset has already loaded
 * its set into the document by then. Both operations clear the document's modified mark and send
 * their messages to `err`.
 */
#include "cli/CliScreenPicture.h"

#include "editing/DuplicateCharacters.h"
#include "transfer/ScreenPicture.h"

namespace {

void Report(FILE* err, const std::string& fileName, const std::string& line) {
  std::fprintf(err, "glyphorix-cli: %s: %s\n", fileName.c_str(), line.c_str());
}

}  // namespace

void CheckScreenPictureOptions(const TCliOptions& o) {
  if (!o.ScreenPicture) {
    if (o.Charset) throw ECliUsage("--charset applies only to --screen-picture");
    if (o.AllowMerge) throw ECliUsage("--allow-merge applies only to --screen-picture");
    return;
  }
  const std::pair<bool, const char*> refused[] = {
      {o.Dither, "--dither"},
      {o.Offset.has_value(), "--offset"},
      {o.KeepChars.has_value(), "--keep-chars"},
      {o.Color.has_value(), "--color"},
      {o.ColorRAMFrom.has_value(), "--color-ram-from"},
      {o.LineColorsFrom.has_value(), "--line-colors-from"},
      {o.ViewMode.has_value(), "--view-mode"},
  };
  for (const auto& [given, name] : refused)
    if (given) throw ECliUsage(std::string(name) + " does not apply to --screen-picture");
  // An absent --from passes. Its value is not used after this test: LoadScreenPicture takes the
  // format from the file's first byte.
  if (o.From && *o.From != TInputFormat::PNG && *o.From != TInputFormat::BMP)
    throw ECliUsage("--screen-picture reads bmp and png input only");
}

TInputFormat LoadScreenPicture(TCharsetDocument& doc, const std::string& fileName,
                               const TCliOptions& o, const TSetLoader& loadSet, FILE* err) {
  if (fileName == "-")
    throw ECliUsage("- as input: standard input is not read; - is only OUT, standard output");
  std::vector<uint8_t> transparent;
  TRgbImage picture;
  try {
    picture = ReadScreenPictureFile(fileName, &transparent);
  } catch (const EScreenPicture& e) {
    throw ECliUsage(fileName + ": " + e.what());
  }
  const std::vector<uint8_t> head = ReadFileBytes(fileName, 1);
  // A PNG signature starts with 137 and a BMP with the letter B, so one byte tells them apart once
  // ReadScreenPictureFile has accepted the file.
  const TInputFormat format =
      !head.empty() && head[0] == 137 ? TInputFormat::PNG : TInputFormat::BMP;

  TScreenPictureOptions options;
  // C64Rule is tested first, so it wins when Multicolor is set too.
  options.Kind = o.C64Rule      ? TScreenPictureKind::C64Rule
                 : o.Multicolor ? TScreenPictureKind::Multicolor
                                : TScreenPictureKind::Hires;
  if (o.Background) options.Background = uint8_t(*o.Background);
  if (o.D022) options.D022 = uint8_t(*o.D022);
  if (o.D023) options.D023 = uint8_t(*o.D023);
  // Declared outside the `if` because options.OntoSet keeps a pointer to it, which must stay valid
  // until ConvertScreenPicture returns.
  TCharsetBytes set{};
  if (o.Charset) {
    loadSet(doc, *o.Charset);
    set = doc.PackCharset();
    options.OntoSet = &set;
  }
  const TScreenPicture result = ConvertScreenPicture(IndexPicture(picture, &transparent), options);
  // The report comes before the merge test, so a refused picture still gets its lines.
  for (const std::string& line : DescribeScreenPicture(result.Report)) Report(err, fileName, line);
  if (result.Report.MergedCells > 0 && !o.AllowMerge)
    throw std::runtime_error(
        fileName + ": " + std::to_string(result.Report.DistinctCells) +
        " distinct cells do not fit 256 characters; merging the closest changes " +
        std::to_string(result.Report.MergedCells) + " cells (" +
        std::to_string(result.Report.MergedPixels) + " pixels); --allow-merge accepts that");
  ApplyScreenPicture(doc, result);
  doc.ClearModified();
  return format;
}

void RemoveDuplicatesOption(TCharsetDocument& doc, const std::string& fileName,
                            const TCliOptions& o, FILE* err) {
  if (!o.RemoveDuplicates) return;
  if (!doc.Screen)
    throw ECliUsage("--remove-duplicates needs an input with a screen; " + fileName + " has none");
  const int merged = RemoveDuplicateCharacters(doc);
  doc.ClearModified();
  Report(err, fileName, "duplicate characters merged: " + std::to_string(merged));
}
