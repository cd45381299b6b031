// makeshape SHAPE SIZE: writes a benchmark text to standard output, so that
// scripts time the programs on exactly the texts the benchmarks use.
#include "bench/shapes.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        (void)std::fputs("usage: makeshape SHAPE SIZE\n", stderr);
        return 2;
    }
    try {
        const std::string text = bench::makeShape(argv[1], std::strtoul(argv[2], nullptr, 10));
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
            return 1;
    } catch (const std::exception& e) {
        (void)std::fprintf(stderr, "makeshape: %s\n", e.what());
        return 2;
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
