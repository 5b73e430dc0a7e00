/*
 * Prints a data folder's preference store as tab-separated lines. DumpPreferences first rules out
 * a path that is missing, unreadable or not a regular file, each with its own message, then opens
 * the store read-only and writes its entries. Values pass through TabCell, or through Indented
 * when pretty output is asked for.
 */
#include "app/PrefsDump.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>

#include "app/TabCell.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace reelplay {

namespace {

// The value indented when it is a JSON object or array; nothing otherwise.
std::optional<std::string> Indented(const std::string& value) {
    // Looks at the first character that is not a space, so plain values such as 12 or true, though
    // valid JSON, stay ordinary cells.
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || (value[first] != '{' && value[first] != '[')) return std::nullopt;
    // Parsing without exceptions yields a discarded document for broken text, which is then
    // printed as a cell. The ordered type keeps the keys in their stored order.
    const nlohmann::ordered_json document = nlohmann::ordered_json::parse(value, nullptr, false);
    if (document.is_discarded()) return std::nullopt;
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::filesystem::path PreferenceFile(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.sqlite3";
}

int DumpPreferences(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err, bool pretty) {
    const std::filesystem::path file = PreferenceFile(dataDir);
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file may also be reported as an error; it is let through to the next test, which
    // has a clearer message.
    if (error && error != std::errc::no_such_file_or_directory) {
        err << "reelplay: cannot read the preference store '" << file.string() << "': " << error.message()
            << "\n";
        return 1;
    }
    if (!std::filesystem::exists(status)) {
        err << "reelplay: no preference store at '" << file.string() << "'\n";
        return 1;
    }
    if (!std::filesystem::is_regular_file(status)) {
        err << "reelplay: the preference store '" << file.string() << "' is not a file\n";
        return 1;
    }

    // A read-only store reads a private copy (with the write-ahead log, which holds the latest
    // flushes), so the listing leaves the folder as it is even when the file cannot be read.
    try {
        // Collects what the store logs while opening, so that anything above or below Info goes to
        // `err` and `out` holds entries only.
        auto sink = std::make_shared<engine::MemoryLogSink>();
        engine::Log log;
        log.AddSink(sink);
        const engine::PreferenceStore store(file, log, engine::PreferenceStore::Access::ReadOnly);
        for (const auto& entry : sink->Entries())
            if (entry.level != engine::LogLevel::Info) err << "reelplay: " << entry.message << "\n";
        for (const auto& entry : store.Entries()) {
            const std::optional<std::string> indented = pretty ? Indented(entry.value) : std::nullopt;
            out << TabCell(entry.key) << '\t' << entry.type << '\t' << indented.value_or(TabCell(entry.value))
                << '\n';
        }
        return 0;
    } catch (const std::exception& e) {
        err << "reelplay: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace reelplay
