#include "engine/json/JsonFile.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace engine::json {

namespace {

std::string ReadPlain(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
    std::string text;
    char block[1 << 16];
    while (text.size() < limit && in) {
        in.read(block, static_cast<std::streamsize>(std::min(sizeof block, limit - text.size())));
        text.append(block, static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) throw std::runtime_error(file.string() + ": cannot be read");
    return text;
}

// A gzip file, inflated up to `limit` bytes of text, so a small file that inflates to gigabytes is
// refused like a large one.
std::string ReadGzip(const std::filesystem::path& file, std::size_t limit) {
    gzFile in = gzopen(file.c_str(), "rb");
    if (!in) throw std::runtime_error(file.string() + ": cannot be opened");
    std::string text;
    char block[1 << 16];
    int read = 0;
    while (text.size() < limit &&
           (read = gzread(in, block, static_cast<unsigned>(std::min(sizeof block, limit - text.size())))) > 0)
        text.append(block, static_cast<std::size_t>(read));
    // A file cut short reads as far as it goes and then reports a buffer error rather than failing.
    int code = Z_OK;
    const std::string reason = gzerror(in, &code);
    gzclose(in);
    if (read < 0 || code == Z_BUF_ERROR)
        throw std::runtime_error(
            file.string() + ": cannot be inflated: " +
            (code == Z_BUF_ERROR ? std::string("the compressed data ends early") : reason));
    return text;
}

}  // namespace

std::string ReadJsonFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const std::string name = file.string();
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) throw std::runtime_error(name + ": cannot be opened");
    if (std::filesystem::is_directory(status)) throw std::runtime_error(name + ": is a folder, not a file");
    if (!std::filesystem::is_regular_file(status))
        throw std::runtime_error(name + ": is not a regular file (a device or a pipe), so it is not read");
    // One byte more than allowed tells a file at the limit from a larger one without reading the rest.
    std::string text =
        file.extension() == ".gz" ? ReadGzip(file, maxBytes + 1) : ReadPlain(file, maxBytes + 1);
    if (text.size() > maxBytes)
        throw std::runtime_error(name + ": is larger than " + std::to_string(maxBytes >> 20) +
                                 " MB, more than any drawings or patterns file");
    return text;
}

}  // namespace engine::json
