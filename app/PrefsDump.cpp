/*
 * Lists a preference store as text: the path is checked, the store is opened read-only, and its
 * entries go to `out` one per line. The checks come first, so an unreadable path, a missing file
 * and a folder each get their own message before the store is opened. What the store logs while
 * opening is held in memory and passed on to `err`, which keeps the listing free of messages.
 */
#include "app/PrefsDump.h"

#include <memory>
#include <string>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace reelplay {

namespace {

// Doubling the backslash keeps the escaping reversible: a real tab becomes \t, while a backslash
// followed by the letter t becomes \\t, so the two can be told apart.
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

std::filesystem::path PreferenceFile(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.sqlite3";
}

int DumpPreferences(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = PreferenceFile(dataDir);
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // A missing file can set the error too; it is let through to the exists() check, which has its
    // own message.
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
        auto sink = std::make_shared<engine::MemoryLogSink>();
        engine::Log log;
        log.AddSink(sink);
        const engine::PreferenceStore store(file, log, engine::PreferenceStore::Access::ReadOnly);
        // The sink was attached before the store was constructed, so messages from opening it are
        // here; informational ones are dropped.
        for (const auto& entry : sink->Entries())
            if (entry.level != engine::LogLevel::Info) err << "reelplay: " << entry.message << "\n";
        for (const auto& entry : store.Entries())
            out << Escaped(entry.key) << '\t' << entry.type << '\t' << Escaped(entry.value) << '\n';
        return 0;
    } catch (const std::exception& e) {
        err << "reelplay: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace reelplay
