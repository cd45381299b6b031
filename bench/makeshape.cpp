// makeshape SHAPE SIZE: writes a benchmark text to standard output, so that
// scripts time the programs on exactly the texts the benchmarks use.
#include "shapes.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeshape SHAPE SIZE\n");
        return 2;
    }
    try {
        const std::string text = bench::makeShape(argv[1], std::strtoul(argv[2], nullptr, 10));
        std::fwrite(text.data(), 1, text.size(), stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makeshape: %s\n", e.what());
        return 2;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
