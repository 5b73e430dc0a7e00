#include "engine/json/JsonFile.h"

#include <fstream>
#include <stdexcept>

namespace engine::json {

std::string ReadJsonFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const std::string name = file.string();
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) throw std::runtime_error(name + ": cannot be opened");
    if (std::filesystem::is_directory(status)) throw std::runtime_error(name + ": is a folder, not a file");
    if (!std::filesystem::is_regular_file(status))
        throw std::runtime_error(name + ": is not a regular file (a device or a pipe), so it is not read");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(name + ": cannot be opened");
    // One byte more than allowed tells a file at the limit from a larger one without reading the rest.
    std::string text(maxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw std::runtime_error(name + ": cannot be read");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > maxBytes)
        throw std::runtime_error(name + ": is larger than " + std::to_string(maxBytes >> 20) +
                                 " MB, more than any drawings or patterns file");
    return text;
}

}  // namespace engine::json
