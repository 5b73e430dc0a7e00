// engine/log: the engine's log, thread-safe, with entries of five levels written to sinks (stderr, a
// file, memory for tests). Each engine owns one; EngineConfig says which sinks hear it from the start.
// Depends on the standard library alone.

#pragma once

#include <cstdint>
#include <exception>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

// Debug entries are for the log file: the console shows from Info up.
enum class LogLevel : std::uint8_t { Debug, Info, Warning, Error, Exception };

std::string_view LogLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Receives every entry written to a Log.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

// Keeps entries in memory so tests can read what was logged.
class MemoryLogSink final : public ILogSink {
public:
    void Write(const LogEntry& entry) override;
    std::vector<LogEntry> Entries() const;
    // Entries of one level whose message contains the text.
    std::vector<LogEntry> Find(LogLevel level, std::string_view contains = {}) const;
    bool Contains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
};

// Writes entries of `lowest` level and above to a stream.
class StreamLogSink final : public ILogSink {
public:
    explicit StreamLogSink(std::FILE* stream, LogLevel lowest = LogLevel::Info)
        : _stream(stream), _lowest(lowest) {}
    void Write(const LogEntry& entry) override;

private:
    std::FILE* _stream;
    LogLevel _lowest;
};

class FileLogSink final : public ILogSink {
public:
    // Throws std::runtime_error naming the path and the reason when it cannot be opened for appending.
    explicit FileLogSink(const std::string& path);
    // An entry that cannot be written (a full disk) is reported once on stderr; later entries are tried
    // again.
    void Write(const LogEntry& entry) override;

private:
    std::string _path;
    std::ofstream _file;
    bool _failureReported = false;
};

// The engine's log. Thread-safe: decoder threads may log too.
class Log {
public:
    void AddSink(std::shared_ptr<ILogSink> sink);
    void RemoveSink(const std::shared_ptr<ILogSink>& sink);

    void Debug(std::string_view message);
    void Info(std::string_view message);
    void Warning(std::string_view message);
    void Error(std::string_view message);
    void Exception(std::string_view message);
    // Writes the exception's type and message as an exception entry.
    void Exception(const std::exception_ptr& error);
    void Write(LogLevel level, std::string_view message);

private:
    std::mutex _mutex;
    std::vector<std::shared_ptr<ILogSink>> _sinks;
};

// Readable C++ type name ("engine::Scene" rather than its mangled form).
std::string DemangledName(const std::type_info& type);

// "std::runtime_error: what()" for an exception pointer; "unknown exception" otherwise.
std::string DescribeException(const std::exception_ptr& error);

}  // namespace engine
