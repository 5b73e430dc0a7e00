/*
 * Turns a compiler-mangled type name into readable text with the C++ ABI demangler, whose malloc'd
 * result must be released with free.
 */
#include "engine/di/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace engine {

std::string DemangleTypeName(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    if (status != 0 || !demangled) return mangled;
    return demangled.get();
}

}  // namespace engine
