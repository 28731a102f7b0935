// Importing a 320 x 200 screen picture of 1000 distinct cells (so 744 merges) against decoding
// its PNG file alone: the import should cost at most a few decodes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "document/FileIO.h"
#include "transfer/PngFile.h"
#include "transfer/ScreenPicture.h"

namespace {

// Every cell its own random shape, white on black, in one of four colors.
const std::string& PictureFile() {
  static const std::string name = [] {
    TRgbImage image(320, 200);
    std::mt19937 random(1);
    for (int cell = 0; cell < 1000; ++cell) {
      const TRgb ink = PaletteColor(uint8_t(1 + cell % 4));
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
          if (random() & 1) image.Set(8 * (cell % 40) + x, 8 * (cell / 40) + y, ink);
    }
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("glyphorix-bench-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    WriteFileAtomically(file, EncodePngFile(image, file));
    return file;
  }();
  return name;
}

void BM_ScreenPicturePngDecode(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadScreenPictureFile(PictureFile()));
}
BENCHMARK(BM_ScreenPicturePngDecode)->Unit(benchmark::kMicrosecond);

void BM_ScreenPictureImport(benchmark::State& state) {
  const TRgbImage picture = ReadScreenPictureFile(PictureFile());
  TScreenPictureOptions options;
  for (auto _ : state)
    benchmark::DoNotOptimize(ConvertScreenPicture(IndexPicture(picture), options));
}
BENCHMARK(BM_ScreenPictureImport)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
