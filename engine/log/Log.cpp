/*
 * Delivers log entries to sinks and puts exceptions into words. The level methods all end in
 * Log::Write, which builds one entry and hands it to the sinks in the order they were added,
 * holding the log's mutex throughout. The stream and file sinks have no lock of their own and rely
 * on that mutex; the memory sink has one, because its entries are also read directly, past the
 * log.
 */
#include "engine/log/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <typeinfo>

#include <cxxabi.h>

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return "?";
}

void MemoryLogSink::Write(const LogEntry& entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(entry);
}

std::vector<LogEntry> MemoryLogSink::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

// The level must match exactly, not "this or above". An empty text is found at position 0 of every
// message, so the default argument selects the whole level.
std::vector<LogEntry> MemoryLogSink::Find(LogLevel level, std::string_view contains) const {
    std::lock_guard lock(_mutex);
    std::vector<LogEntry> found;
    for (const auto& e : _entries) {
        if (e.level == level && e.message.find(contains) != std::string::npos) found.push_back(e);
    }
    return found;
}

bool MemoryLogSink::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const LogEntry& e) { return e.message.find(text) != std::string::npos; });
}

void MemoryLogSink::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

void StreamLogSink::Write(const LogEntry& entry) {
    if (entry.level < _lowest) return;
    // A string_view need not end in a null character, so its length is passed along with its data.
    std::fprintf(_stream, "[%.*s] %s\n", static_cast<int>(LogLevelName(entry.level).size()),
                 LogLevelName(entry.level).data(), entry.message.c_str());
    std::fflush(_stream);
}

FileLogSink::FileLogSink(const std::string& path) : _path(path) {
    std::error_code error;
    // With an error code the check does not throw: a path that does not exist yet counts as no
    // folder and goes on to open, which creates the file.
    if (std::filesystem::is_directory(path, error))
        throw std::runtime_error("cannot open log file '" + path + "': it is a folder");
    // Cleared so that a failure left over from some earlier call is not given as the reason. If it
    // is still 0 after a failed open, the message uses the general text.
    errno = 0;
    _file.open(path, std::ios::app);
    if (!_file) {
        const int reason = errno;
        throw std::runtime_error("cannot open log file '" + path +
                                 "': " + (reason != 0 ? std::strerror(reason) : "it cannot be written"));
    }
}

void FileLogSink::Write(const LogEntry& entry) {
    errno = 0;
    _file << '[' << LogLevelName(entry.level) << "] " << entry.message << '\n';
    _file.flush();
    if (_file) return;
    const int reason = errno;
    // A stream in a failed state ignores further output, so without this no later entry would be
    // tried. The reason is saved first, before other calls can change errno.
    _file.clear();
    if (_failureReported) return;
    _failureReported = true;
    std::fprintf(stderr, "cannot write log file '%s': %s; entries are missing from it\n", _path.c_str(),
                 reason != 0 ? std::strerror(reason) : "writing failed");
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    std::lock_guard lock(_mutex);
    _sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    std::lock_guard lock(_mutex);
    // Compares the pointers, not the sinks' contents. A sink added twice is removed twice over,
    // and one that was not added changes nothing.
    std::erase(_sinks, sink);
}

void Log::Debug(std::string_view message) {
    Write(LogLevel::Debug, message);
}
void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Log::Exception(std::string_view message) {
    Write(LogLevel::Exception, message);
}
void Log::Exception(const std::exception_ptr& error) {
    Write(LogLevel::Exception, DescribeException(error));
}

void Log::Write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    // Held while the sinks run, so every sink gets the entries in the same order. A sink must not
    // write to this same log: the mutex is not recursive.
    std::lock_guard lock(_mutex);
    for (auto& sink : _sinks) sink->Write(entry);
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    const char* mangled = type.name();
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return "no exception";
    try {
        // An exception_ptr can only be looked into by throwing it again; a null one must not get
        // here.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // typeid on the reference gives the type actually thrown, so a std::runtime_error is not
        // described as a plain std::exception.
        return DemangledName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace engine
