// Prepares a data folder for the whole-program tests: make_prefs DATA_DIR [KEY TYPE VALUE]...
// TYPE is int, float, string or file (a string read from the file VALUE names, for long documents such as a
// saved progress). Writes through the preference store, as the game would.
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

template <typename T>
T Number(const std::string& key, const std::string& text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("value '" + text + "' of " + key + " is not a number of its type");
    return value;
}

void Set(engine::PreferenceStore& store, const std::string& key, const std::string& type,
         const std::string& value) {
    if (type == "int") {
        store.SetInt(key, Number<std::int32_t>(key, value));
    } else if (type == "float") {
        store.SetFloat(key, Number<float>(key, value));
    } else if (type == "string") {
        store.SetString(key, value);
    } else if (type == "file") {
        std::ifstream in(value, std::ios::binary);
        if (!in) throw std::invalid_argument("cannot read '" + value + "' for " + key);
        std::ostringstream text;
        text << in.rdbuf();
        store.SetString(key, text.str());
    } else {
        throw std::invalid_argument("type '" + type + "' of " + key + " is not int, float, string or file");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args.size() % 3 != 1) {
        std::fputs("usage: make_prefs DATA_DIR [KEY int|float|string|file VALUE]...\n", stderr);
        return 2;
    }
    try {
        engine::Log log;
        log.AddSink(std::make_shared<engine::StreamLogSink>(stderr));
        const std::filesystem::path file = std::filesystem::path(args.front()) / "prefs.sqlite3";
        engine::PreferenceStore store(file, log);
        for (std::size_t i = 1; i < args.size(); i += 3) Set(store, args[i], args[i + 1], args[i + 2]);
        if (!store.Flush()) return 1;
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_prefs: %s\n", e.what());
        return 1;
    }
}
