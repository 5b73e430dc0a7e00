#include "app/PrefsDump.h"

#include <unistd.h>

#include <atomic>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace reelplay {

namespace {

// A private folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<unsigned> counter{0};
        const auto base = std::filesystem::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto candidate = base / ("reelplay-prefs-dump-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(counter++) + "-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate)) {
                _path = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot make a scratch folder in '" + base.string() + "'");
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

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

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The store's reason for giving up on the copy, as " (reason)"; empty when it cannot be told.
std::string Reason(const engine::MemoryLogSink& sink) {
    constexpr std::string_view open = " cannot be read (", close = "); moved it";
    for (const auto& entry : sink.Find(engine::LogLevel::Error, open)) {
        const std::size_t from = entry.message.find(open);
        const std::size_t to = entry.message.rfind(close);
        if (to != std::string::npos && to > from)
            return " (" + entry.message.substr(from + open.size(), to - from - open.size()) + ")";
    }
    return {};
}

}  // namespace

std::filesystem::path PreferenceFile(const std::filesystem::path& dataDir) {
    return dataDir / "prefs.sqlite3";
}

int DumpPreferences(const std::filesystem::path& dataDir, std::ostream& out, std::ostream& err) {
    const std::filesystem::path file = PreferenceFile(dataDir);
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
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

    // The store may create, convert or move aside the file it opens; a listing must do none of that,
    // so it reads a copy (with its write-ahead log, which holds the latest flushes).
    std::string copyText;
    const auto tell = [&](const std::string& message) {
        return copyText.empty() ? message : Replaced(message, copyText, file.string());
    };
    try {
        ScratchFolder scratch;
        const std::filesystem::path copy = scratch.Path() / file.filename();
        copyText = copy.string();
        std::filesystem::copy_file(file, copy);
        const std::filesystem::path wal = file.string() + "-wal";
        if (std::filesystem::is_regular_file(wal, error))
            std::filesystem::copy_file(wal, copy.string() + "-wal");

        auto sink = std::make_shared<engine::MemoryLogSink>();
        engine::Log log;
        log.AddSink(sink);
        std::vector<engine::PreferenceEntry> entries;
        {
            engine::PreferenceStore store(copy, log);
            entries = store.Entries();
        }
        // A copy the store could not read was moved aside and replaced by an empty store: anything in
        // the scratch folder besides the copy and SQLite's own files next to it is what was moved.
        const std::string name = copy.filename().string();
        bool unreadable = false;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
            const std::string found = entry.path().filename().string();
            unreadable = unreadable || (found != name && found != name + "-wal" && found != name + "-shm");
        }
        if (unreadable) {
            err << "reelplay: cannot read the preference store '" << file.string() << "'" << Reason(*sink)
                << "; it was left as it is\n";
            return 1;
        }
        for (const auto& entry : sink->Entries())
            if (entry.level != engine::LogLevel::Info) err << "reelplay: " << tell(entry.message) << "\n";
        for (const auto& entry : entries)
            out << Escaped(entry.key) << '\t' << entry.type << '\t' << Escaped(entry.value) << '\n';
        return 0;
    } catch (const std::exception& e) {
        err << "reelplay: cannot read the preference store '" << file.string() << "': " << tell(e.what())
            << "\n";
        return 1;
    }
}

}  // namespace reelplay
