// The floor of the batch tool's benchmark: a plain C++ program that reads a file and writes its
// bytes to another, which is all a conversion has to do besides its own work.
//
//   copy-bytes IN OUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: copy-bytes IN OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::ofstream out(argv[2], std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  return in && out ? 0 : 1;
}
