/*
 * Runs a window in which each finished drawing becomes a sample of one gesture pattern.
 * RunGestureRecord checks the arguments and reads the files before it starts the application, then
 * registers a scene whose builder creates the RecordScreen. From there the events drive
 * everything: a finished drawing is rounded, judged against the file and appended to it, and the
 * button removes the last sample again. The pattern file holds the samples; the screen keeps only
 * their count and whether a save has failed, which decides the exit code of a scripted run.
 */
#include "app/GestureRecord.h"

#include <SDL_keycode.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GestureCheck.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptError.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/runtime/Application.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/GestureRecognizer.h"
#include "engine/stroke/StrokeSurface.h"
#include "engine/text/Text.h"
#include "engine/widgets/Button.h"
#include "game/Scenes/SceneKit.h"

namespace reelplay {

namespace {

constexpr const char* kSceneName = "Gesture Record";

// Samples already in the file for `id`; throws std::runtime_error for a file that is there and unfit.
std::size_t SamplesInFile(const std::filesystem::path& file, const std::string& id) {
    // With the error code, exists does not throw: a path that cannot be examined counts as absent
    // and gives 0, as does an id the file does not have.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return 0;
    const engine::GesturePatterns patterns = engine::GesturePatterns::Load(file);
    const engine::GesturePattern* pattern = patterns.Find(id);
    return pattern ? pattern->samples.size() : 0;
}

// Canvas points to a tenth of a unit: finer than a finger, and the file stays readable.
engine::GestureDrawing Rounded(const std::vector<engine::Stroke>& strokes) {
    engine::GestureDrawing drawing;
    for (const engine::Stroke& stroke : strokes) {
        std::vector<engine::Vec2> points;
        // Scaling by 10, rounding and scaling back keeps one decimal: 12.34 becomes 123.4, then
        // 123, then 12.3. Strokes and points are kept one for one, in order.
        for (const engine::Vec2 p : stroke.points)
            points.push_back({std::round(p.x * 10) / 10, std::round(p.y * 10) / 10});
        drawing.push_back(std::move(points));
    }
    return drawing;
}

// Tells a drawing from a tap: true as soon as any point of any stroke differs from the very first
// one. OnDrawing passes rounded points, so a jitter from 100.02 to 100.04 is still a tap, while
// two taps in different places do count as a drawing. A drawing without strokes gives false.
bool HasExtent(const engine::GestureDrawing& drawing) {
    for (const auto& stroke : drawing)
        for (const engine::Vec2 p : stroke)
            if (!(p == drawing.front().front())) return true;
    return false;
}

std::string CountText(const std::string& id, std::size_t count) {
    return "\"" + id + "\": " + std::to_string(count) + (count == 1 ? " sample saved" : " samples saved");
}

// A long path on screen, broken before a slash rather than inside a name (the text wraps only at
// spaces, and splits a word longer than a line anywhere).
std::string BrokenAtSlashes(const std::string& text, std::size_t lineLength = 60) {
    std::string out;
    // The number of characters already on the current output line.
    std::size_t line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t next = text.find('/', i + 1);
        // The length from here to the next slash or the end; at a slash, that is the slash with
        // the name after it.
        const std::size_t part = (next == std::string::npos ? text.size() : next) - i;
        // With 50 characters on the line, a part of 10 still fits (60) and one of 11 starts a new
        // line. The test on line keeps a part that is too long by itself from leaving an empty
        // line before it; such a part is not split.
        if (text[i] == '/' && line > 0 && line + part > lineLength) {
            out += '\n';
            line = 0;
        }
        out += text[i];
        line = text[i] == '\n' ? 0 : line + 1;
    }
    return out;
}

// How a new drawing lies against what the file has: its score against the pattern's own samples, and
// whether another pattern lies nearer (a sample like that would teach the recognizer to confuse them).
std::string Judge(const engine::GesturePatterns& patterns, const std::string& id,
                  const engine::GestureDrawing& drawing) {
    const engine::GesturePattern* own = patterns.Find(id);
    if (!own) return "the first sample of \"" + id + "\"";
    char text[240];
    const char* samples = own->samples.size() == 1 ? "sample" : "samples";
    // A recognizer built from this one pattern gives the score against its own samples, even when
    // another pattern would win among them all.
    const auto mine = engine::GestureRecognizer(engine::GesturePatterns{{*own}}).Best(drawing);
    const auto best = engine::GestureRecognizer(patterns).Best(drawing);
    // The other pattern has to score strictly higher; on a tie the drawing passes as the pattern's
    // own.
    if (best.patternId != id && best.score > mine.score) {
        std::snprintf(text, sizeof text,
                      "score %.2f against the %zu %s of \"%s\", but nearer to \"%s\" (%.2f): a poor sample, "
                      "drop it?",
                      static_cast<double>(mine.score), own->samples.size(), samples, id.c_str(),
                      best.patternId.c_str(), static_cast<double>(best.score));
    } else {
        std::snprintf(text, sizeof text, "score %.2f against the %zu %s of \"%s\"%s",
                      static_cast<double>(mine.score), own->samples.size(), samples, id.c_str(),
                      mine.score < engine::GestureRecognizer::DefaultThreshold
                          ? ": unlike them, drop it if it was a slip"
                          : "");
    }
    return text;
}

// The screen: what to do, the drawing area, how many samples there are, what the last drawing did and
// a button that takes the last sample back.
class RecordScreen {
public:
    // Builds the controls from top to bottom and connects the surface and the button to this
    // object's handlers. The count comes from the caller, who has read the file already, so the
    // first text is right before anything is drawn.
    RecordScreen(engine::Scene& scene, std::filesystem::path file, std::string id, std::size_t count,
                 std::ostream& log)
        : _file(std::move(file)), _id(std::move(id)), _count(count), _log(log) {
        namespace kit = game::SceneKit;
        engine::GameObject& root = kit::CanvasRoot(scene, "Canvas", kit::kBackground);
        engine::Text& hint = kit::Label(
            root, "Hint",
            "Draw \"" + _id +
                "\" in the box and lift your finger: each drawing is saved as a "
                "sample.\nDraw it the ways players will: either way round, from any start. Escape quits.",
            {60, 60, 960, 260}, 40);
        hint.wrap = true;
        engine::GameObject& area = kit::Place(root, "DrawArea", {60, 340, 960, 1160});
        auto& surface = area.AddComponent<engine::StrokeSurface>();
        surface.color = kit::kPanel;
        surface.lineColor = kit::kAccent;
        surface.keepFinishedLines = true;  // the sample just saved stays in view until the next one
        // The surface calls back into this object, so the screen has to exist for as long as
        // drawings can finish.
        surface.DrawingFinished().Add(this, &RecordScreen::OnDrawing);
        _counter = &kit::Label(root, "SampleCount", CountText(_id, _count), {60, 1530, 540, 80}, 44, true);
        _counter->color = kit::kGold;
        kit::TextButton(root, "DropLast", "Drop last", {620, 1520, 400, 100}, false)
            .OnClick()
            .Add(this, &RecordScreen::OnDrop);
        _status = &kit::Label(root, "Status", "", {60, 1640, 960, 150}, 32);
        _status->wrap = true;
        _status->color = kit::kTextDim;
        kit::Label(root, "File", BrokenAtSlashes("File: " + _file.string()), {60, 1800, 960, 110}, 28).color =
            kit::kTextDim;
    }

    // Stays true once a drawing could not be saved, even if later ones are. A tap or a failed drop
    // does not set it.
    bool Failed() const { return _failed; }

private:
    // On screen without the file, which has its own label; in the log with it.
    void Say(const std::string& text, const std::string& where = "") {
        _status->SetText(text);
        _log << "gesture-record: " << text << where << "\n";
    }

    void OnDrawing(const std::vector<engine::Stroke>& strokes) {
        // Rounding comes first, so the drawing that is tested and judged is exactly the one handed
        // over for saving.
        const engine::GestureDrawing drawing = Rounded(strokes);
        if (!HasExtent(drawing)) {
            Say("A tap is no drawing: nothing saved");
            return;
        }
        try {
            std::error_code missing;
            // Judged before it is appended: afterwards the drawing would be among the samples and
            // be compared with itself. The file is loaded anew for each drawing, so the verdict
            // takes in the samples saved and dropped so far.
            const std::string judged = std::filesystem::exists(_file, missing)
                                           ? Judge(engine::GesturePatterns::Load(_file), _id, drawing)
                                           : "the first sample of \"" + _id + "\"";
            // The count is the one the call returns, not the old one plus one, so the text follows
            // the file. If the call throws, the count and its text stay as they were.
            _count = engine::GesturePatterns::AppendSample(_file, _id, drawing);
            _counter->SetText(CountText(_id, _count));
            Say("Saved sample " + std::to_string(_count) + ": " + judged, " (" + _file.string() + ")");
        } catch (const std::runtime_error& error) {
            // The file cannot be read or written: say so and keep the window; the file stays as it was.
            Say(std::string("Not saved, the sample is lost: ") + error.what());
            _failed = true;
        }
    }

    // A drop that fails is only reported; since no drawing is lost by it, _failed is left alone.
    void OnDrop() {
        try {
            _count = engine::GesturePatterns::DropLastSample(_file, _id);
            _counter->SetText(CountText(_id, _count));
            Say("Dropped the last sample of \"" + _id + "\"", " (" + _file.string() + ")");
        } catch (const std::runtime_error& error) {
            Say(std::string("Nothing dropped: ") + error.what());
        }
    }

    std::filesystem::path _file;
    std::string _id;
    std::size_t _count;
    std::ostream& _log;
    // These two point to labels of the scene, set by the constructor; this class does not delete
    // them.
    engine::Text* _counter = nullptr;
    engine::Text* _status = nullptr;
    bool _failed = false;
};

}  // namespace

int RunGestureRecord(const Options& options, std::ostream& err) {
    if (options.arguments.size() != 1 || options.arguments[0].empty()) {
        err << "reelplay: gesture-record takes one pattern id\n" << Usage();
        return 2;
    }
    // A headless run has no window in which to press Escape, so a script or a number of frames has
    // to end it. A negative number stands for no limit given.
    if (options.headless && options.script.empty() && options.frames < 0) {
        err << "reelplay: gesture-record --headless needs --script FILE or --frames N\n" << Usage();
        return 2;
    }
    const std::string id = options.arguments[0];
    const std::filesystem::path file = GesturePatternsFile(options);
    std::size_t count = 0;
    std::optional<engine::Script> script;
    try {
        // Reading the pattern file and the script here reports an unfit one with exit code 1
        // before a window opens.
        count = SamplesInFile(file, id);
        if (!options.script.empty()) script = engine::Script::Load(options.script);
    } catch (const std::exception& error) {
        err << "reelplay: " << error.what() << "\n";
        return 1;
    }

    engine::ApplicationConfig config = engine::ApplicationConfig::For(options.contentDir, options.headless);
    config.audio.openOutput = false;  // recording samples makes no sound
    if (!options.logFile.empty())
        config.engine.logSinks.push_back(std::make_shared<engine::FileLogSink>(options.logFile.string()));
    config.runtime.platform.windowWidth = options.windowWidth;
    config.runtime.platform.windowHeight = options.windowHeight;
    config.runtime.platform.title = "Reelplay: record \"" + id + "\"";
    config.runtime.screenshotDir = options.screenshotDir;
    // The configuration is moved from here, so every setting has to be made above this line.
    engine::Application application(std::move(config));
    engine::Engine& engine = application.GetEngine();
    engine::Runtime& runtime = application.GetRuntime();
    runtime.GetPlatform().KeyDown().Add([&engine](std::int32_t key) {
        if (key == SDLK_ESCAPE) engine.Quit();
    });
    // Declared after the application and so destroyed before it, while the labels' owner still
    // exists. The scene builder below fills it in.
    std::unique_ptr<RecordScreen> screen;
    // The builder captures the locals by reference, which holds because the application it is
    // registered with ends within this function. The scene has to be registered before LoadScene
    // can find it by name.
    engine.Scenes().Register(kSceneName, [&](engine::Scene& scene) {
        screen = std::make_unique<RecordScreen>(scene, file, id, count, err);
    });
    engine.Scenes().LoadScene(kSceneName);

    if (script) {
        engine::ScriptRunner runner(runtime, {options.fixedDeltaTime, options.frames});
        const engine::ScriptResult result = runner.Run(*script);
        if (!result.ok) err << "reelplay: " << result.Describe() << "\n";
        // A script that ran to its end still gives 1 if one of its drawings could not be saved.
        return result.ok && !screen->Failed() ? 0 : 1;
    }
    engine::RunOptions run;
    run.fixedDeltaTime = options.fixedDeltaTime;
    run.frames = options.frames;
    runtime.Run(run);
    return 0;
}

}  // namespace reelplay
