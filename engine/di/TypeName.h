#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// Readable form of a mangled type name ("game::SaveLoadService"); the input itself if it cannot be
// demangled.
std::string DemangleTypeName(const char* mangled);

// Demangled name of T, computed once per type.
template <typename T>
const std::string& TypeName() {
    static const std::string name = DemangleTypeName(typeid(T).name());
    return name;
}

}  // namespace engine
