#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

// Reads a fuzz input front to back; past its end every read gives zeros or an empty text.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    std::uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }
    // Up to `length` bytes as text.
    std::string_view Text(std::size_t length) {
        const std::size_t n = length < Left() ? length : Left();
        const std::string_view text(reinterpret_cast<const char*>(_data + _at), n);
        _at += n;
        return text;
    }
    std::string_view Rest() { return Text(Left()); }
    std::size_t Left() const { return _size - _at; }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fuzz target's verdict on something that must never happen: prints it and stops the run, so
// libFuzzer keeps the input.
[[noreturn]] void Broken(const std::string& what);

}  // namespace fuzz
