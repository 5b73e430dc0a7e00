/*
 * Sends entries through a Log into memory, file and stream sinks and compares the exact text that
 * comes out. The cases also cover what a sink leaves out, how it reports a file it cannot open or
 * write, and how exceptions are turned into messages. Files go into a temporary folder made by
 * each test that needs one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/Log.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

TEST(Log, EveryLevelReachesEverySink) {
    const test::TempFolder folder("log");
    Log log;
    auto memory = std::make_shared<MemoryLogSink>();
    const auto path = folder.Path() / "run.log";
    log.AddSink(memory);
    log.AddSink(std::make_shared<FileLogSink>(path.string()));
    log.Info("0.5");
    log.Warning("careful");
    log.Error("broken 'x'");
    // An exception pointer carries no text of its own, so the message is built from the type name
    // and what().
    log.Exception(std::make_exception_ptr(std::out_of_range("index 3")));

    auto entries = memory->Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[3].level, LogLevel::Exception);
    EXPECT_EQ(entries[3].message, "std::out_of_range: index 3");
    EXPECT_EQ(memory->Find(LogLevel::Error, "'x'").size(), 1u);

    // The log and its file sink are still alive here, so entries have to reach the file without
    // waiting for the sink to close.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(),
              "[info] 0.5\n[warning] careful\n[error] broken 'x'\n[exception] std::out_of_range: index 3\n");
}

TEST(Log, RemovedSinkHearsNothingAndBadFileIsNamed) {
    Log log;
    auto memory = std::make_shared<MemoryLogSink>();
    log.AddSink(memory);
    log.RemoveSink(memory);
    log.Info("lost");
    EXPECT_TRUE(memory->Entries().empty());
    const test::TempFolder folder("log");
    const std::string missing = (folder.Path() / "no-such-folder" / "x.log").string();
    try {
        FileLogSink sink(missing);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "cannot open log file '" + missing + "': No such file or directory");
    }
    try {
        FileLogSink sink(folder.Path().string());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "cannot open log file '" + folder.Path().string() + "': it is a folder");
    }
    // An int has no what(), so a fixed text stands in for the message.
    EXPECT_EQ(DescribeException(std::make_exception_ptr(42)), "unknown exception");
}

TEST(Log, DebugEntriesReachTheFileButNotTheConsole) {
    const test::TempFolder folder("log");
    const auto path = folder.Path() / "run.log";
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    Log log;
    log.AddSink(std::make_shared<StreamLogSink>(console));
    log.AddSink(std::make_shared<FileLogSink>(path.string()));
    log.Debug("library chatter");
    log.Warning("audio is off");

    // The same stream was just written to, and C requires a repositioning call before it is read.
    std::rewind(console);
    std::string consoleText(256, '\0');
    // Shrinks the buffer to the bytes really read, otherwise the trailing zeros would break the
    // comparison.
    consoleText.resize(std::fread(consoleText.data(), 1, consoleText.size(), console));
    // Log nothing after this line: the log still holds the sink that was given this stream.
    std::fclose(console);
    EXPECT_EQ(consoleText, "[warning] audio is off\n");
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "[debug] library chatter\n[warning] audio is off\n");
}

TEST(Log, AFileThatCannotBeWrittenIsReportedOnceOnStderr) {
    // This Linux device opens normally and fails writes with "no space left", which gets the sink
    // past its open check.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Log log;
    log.AddSink(std::make_shared<FileLogSink>("/dev/full"));
    auto memory = std::make_shared<MemoryLogSink>();
    log.AddSink(memory);
    ::testing::internal::CaptureStderr();
    log.Info("first");
    log.Info("second");
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    // Two entries failed but one line is expected, so the exact match also catches a repeated
    // report.
    EXPECT_EQ(stderrText,
              "cannot write log file '/dev/full': No space left on device; entries are missing from it\n");
    EXPECT_EQ(memory->Entries().size(), 2u) << "the other sinks still hear everything";
}

}  // namespace
}  // namespace engine
