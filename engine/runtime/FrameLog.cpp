/*
 * Writes the trace from one engine event: the constructor switches on FrameWork listening and
 * subscribes OnFrameStart to the engine's input step. Each call takes the work marked since the
 * call before, so a line describes the frame that has just ended. The destructor stops both, then
 * adds the totals and the worst frames gathered on the way.
 */
#include "engine/runtime/FrameLog.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "engine/core/Engine.h"

namespace engine {

namespace {

std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1000);
    return text;
}

}  // namespace

FrameLog::FrameLog(Engine& engine, const std::filesystem::path& file)
    : _engine(engine), _file(file), _out(file, std::ios::trunc) {
    // Checked before listening starts and the handler is added: a constructor that throws gets no
    // destructor call to undo them.
    if (!_out) throw std::runtime_error("the frame log '" + file.string() + "' cannot be written");
    _out << "# frame  length  work (longest first)\n";
    FrameWork::Listen(true);
    _engine.InputStep().Add(this, &FrameLog::OnFrameStart);
}

FrameLog::~FrameLog() {
    _engine.InputStep().Remove(this, &FrameLog::OnFrameStart);
    FrameWork::Listen(false);
    _out << "# " << _stats.Describe() << '\n';
    for (const Frame& frame : _worst)
        _out << "# worst: frame " << frame.index << ", " << Milliseconds(frame.seconds)
             << (frame.work.empty() ? "" : ": " + frame.work) << '\n';
    _out.flush();
    if (!_out) _engine.GetLog().Error("the frame log '" + _file.string() + "' could not be written whole");
}

std::string FrameLog::Describe(std::vector<FrameWork::Entry> work) {
    std::stable_sort(work.begin(), work.end(), [](const FrameWork::Entry& a, const FrameWork::Entry& b) {
        return a.seconds > b.seconds;
    });
    std::string text;
    for (const FrameWork::Entry& entry : work)
        if (entry.seconds >= kShownSeconds)
            text += (text.empty() ? "" : "; ") + entry.what + " " + Milliseconds(entry.seconds);
    return text;
}

void FrameLog::OnFrameStart() {
    // Read before the work is sorted and written, so the log's own cost counts towards the next
    // frame.
    const auto now = std::chrono::steady_clock::now();
    std::string work = Describe(FrameWork::Take());
    if (!_last) {
        // What ran before the first frame: the start.
        if (!work.empty()) _out << "start  " << work << '\n';
        _last = now;
        return;
    }
    Frame frame{++_frames, std::chrono::duration<double>(now - *_last).count(), std::move(work)};
    _last = now;
    _stats.Add(frame.seconds);
    _out << frame.index << "  " << Milliseconds(frame.seconds)
         << (frame.work.empty() ? "" : "  " + frame.work) << '\n';
    // The first shorter frame marks the place, so equal lengths keep their order: with 30, 20, 20,
    // 10, 9 ms kept, a new 20 goes in fourth and the 9 drops out.
    const auto at = std::find_if(_worst.begin(), _worst.end(),
                                 [&frame](const Frame& f) { return f.seconds < frame.seconds; });
    if (at == _worst.end() && _worst.size() >= kWorstShown) return;
    _worst.insert(at, std::move(frame));
    if (_worst.size() > kWorstShown) _worst.pop_back();
}

}  // namespace engine
