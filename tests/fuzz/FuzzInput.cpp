/*
 * Writes the verdict to stderr and aborts, which runs no destructors.
 */
#include "tests/fuzz/FuzzInput.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}

}  // namespace fuzz
