// The gesture recognizer on drawings by people (tests/data/gestures), each person held out in turn:
// the shipped patterns' samples drawn by those people are set aside, as many are picked anew
// (PickRepresentatives, as `reelplay gesture-learn` picks them) from the other people's drawings
// only, and the held-out person's drawings are recognised. A threshold is also chosen without the
// held-out person (the lowest at which the others, held out among themselves, have at most 2.5% of
// other shapes accepted) to show what choosing one from a few people gives a new one.
//
// Prints per pattern and per other shape the answers at the shipped threshold, the chosen thresholds
// and the trade-off at every threshold; with REELPLAY_GESTURE_CURVE=FILE.png, draws the trade-off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/GestureData.h"
#include "bench/TradeoffPlot.h"
#include "engine/stroke/GestureDrawings.h"
#include "engine/stroke/GestureLearning.h"
#include "engine/stroke/GesturePatterns.h"
#include "engine/stroke/GestureRecognizer.h"

namespace {

using engine::GestureDrawing;
using engine::GesturePatterns;
using engine::GestureRecognizer;
using engine::LabelledDrawing;

constexpr float kShipped = GestureRecognizer::DefaultThreshold;
// Deliberate shapes that are no pattern, which must be refused. The logs' v, caret, arrow and delete
// mark are left out: they are a check or a zigzag by another name.
const std::set<std::string> kOthers = {"rectangle",        "x",
                                       "pigtail",          "question_mark",
                                       "left_sq_bracket",  "right_sq_bracket",
                                       "left_curly_brace", "right_curly_brace"};

struct Answer {
    std::string label, id;
    float score = 0;
};

// The shipped patterns without their samples drawn by the people of `human`, and how many each had.
struct Base {
    GesturePatterns patterns;
    std::map<std::string, std::size_t> learned;
};

Base WithoutHumanSamples(const GesturePatterns& shipped, const std::vector<LabelledDrawing>& human) {
    Base base{shipped, {}};
    for (auto& pattern : base.patterns.patterns) {
        auto& samples = pattern.samples;
        const auto end = std::remove_if(samples.begin(), samples.end(), [&](const GestureDrawing& sample) {
            return bench::IsHumanSample(sample, human);
        });
        base.learned[pattern.id] = static_cast<std::size_t>(samples.end() - end);
        samples.erase(end, samples.end());
    }
    return base;
}

// The base with `count` of each pattern's drawings in `train` picked as samples.
GestureRecognizer Learned(const Base& base, const std::vector<const LabelledDrawing*>& train, double share) {
    GesturePatterns patterns = base.patterns;
    for (auto& pattern : patterns.patterns) {
        std::vector<GestureDrawing> drawings;
        for (const LabelledDrawing* d : train)
            if (d->label == pattern.id) drawings.push_back(d->strokes);
        const auto count =
            static_cast<std::size_t>(std::lround(static_cast<double>(base.learned.at(pattern.id)) * share));
        for (const std::size_t i : engine::PickRepresentatives(drawings, pattern.samples, count))
            pattern.samples.push_back(drawings[i]);
    }
    return GestureRecognizer(patterns);
}

// Each of `subjects` held out in turn against samples learned from the rest of them.
std::vector<Answer> HeldOut(const Base& base, const std::vector<LabelledDrawing>& human,
                            const std::set<std::string>& subjects, std::size_t allSubjects) {
    std::vector<Answer> answers;
    for (const std::string& held : subjects) {
        std::vector<const LabelledDrawing*> train, test;
        for (const LabelledDrawing& d : human) {
            if (!subjects.contains(d.subject)) continue;
            (d.subject == held ? test : train).push_back(&d);
        }
        // As many samples a person as the shipped file has from all of them.
        const double share = static_cast<double>(subjects.size() - 1) / static_cast<double>(allSubjects);
        const GestureRecognizer recognizer = Learned(base, train, share);
        for (const LabelledDrawing* d : test) {
            if (!base.learned.contains(d->label) && !kOthers.contains(d->label)) continue;
            const auto match = recognizer.Best(d->strokes);
            answers.push_back({d->label, match.patternId, match.score});
        }
    }
    return answers;
}

struct Share {
    int recognised = 0, wrong = 0, patterns = 0, accepted = 0, others = 0;
};

Share At(const std::vector<Answer>& answers, float threshold) {
    Share s;
    for (const Answer& a : answers) {
        const bool accepted = !a.id.empty() && a.score >= threshold;
        if (kOthers.contains(a.label)) {
            ++s.others;
            s.accepted += accepted;
        } else {
            ++s.patterns;
            s.recognised += accepted && a.id == a.label;
            s.wrong += accepted && a.id != a.label;
        }
    }
    return s;
}

std::vector<float> Thresholds() {
    std::vector<float> out;
    for (int t = 50; t <= 95; ++t) out.push_back(static_cast<float>(t) / 100);
    return out;
}

float ChooseThreshold(const std::vector<Answer>& answers) {
    for (const float t : Thresholds()) {
        const Share s = At(answers, t);
        if (s.others > 0 && s.accepted * 40 <= s.others) return t;
    }
    return Thresholds().back();
}

double Of(int part, int whole) {
    return whole > 0 ? static_cast<double>(part) / whole : 0.0;
}

void PrintPerLabel(const std::vector<Answer>& answers, float threshold) {
    std::map<std::string, std::map<std::string, int>> table;
    for (const Answer& a : answers) ++table[a.label][!a.id.empty() && a.score >= threshold ? a.id : "?"];
    std::printf("%-18s %10s %8s\n", "drawn", "right", "share");
    for (const auto& [label, row] : table) {
        int total = 0;
        for (const auto& [id, count] : row) total += count;
        const bool other = kOthers.contains(label);
        const int right = other                 ? row.contains("?") ? row.at("?") : 0
                          : row.contains(label) ? row.at(label)
                                                : 0;
        std::printf("%-18s %6d/%-4d %7.1f%%  %s", label.c_str(), right, total, 100 * Of(right, total),
                    other ? "refused" : "recognised");
        for (const auto& [id, count] : row)
            if (id != "?" && id != label) std::printf("  as %s %d", id.c_str(), count);
        std::printf("\n");
    }
}

void HumanHeldOut(benchmark::State& state) {
    const std::vector<LabelledDrawing> human = bench::HumanDrawings();
    const GesturePatterns shipped = bench::ShippedPatterns();
    const Base base = WithoutHumanSamples(shipped, human);
    std::set<std::string> subjects;
    for (const LabelledDrawing& d : human) subjects.insert(d.subject);

    std::vector<Answer> answers;
    std::vector<std::pair<std::string, float>> chosen;
    std::vector<Answer> atChosen;
    for (auto _ : state) {
        answers = HeldOut(base, human, subjects, subjects.size());
        for (const std::string& held : subjects) {
            std::set<std::string> others = subjects;
            others.erase(held);
            const float t = ChooseThreshold(HeldOut(base, human, others, subjects.size()));
            chosen.emplace_back(held, t);
        }
    }
    // The held-out answers come a person at a time, in the order of `subjects`.
    std::printf("\nhuman drawings, each of %zu people held out (samples learned:", subjects.size());
    for (const auto& [id, count] : base.learned) std::printf(" %s %zu", id.c_str(), count);
    std::printf(")\nat the shipped threshold %.2f:\n", static_cast<double>(kShipped));
    PrintPerLabel(answers, kShipped);
    const Share shipped75 = At(answers, kShipped);
    std::printf(
        "recognised %d/%d (%.1f%%), answered with a wrong pattern %d, other shapes accepted %d/%d (%.1f%%)\n",
        shipped75.recognised, shipped75.patterns, 100 * Of(shipped75.recognised, shipped75.patterns),
        shipped75.wrong, shipped75.accepted, shipped75.others,
        100 * Of(shipped75.accepted, shipped75.others));

    Share byChosen;
    std::string perPerson;
    std::printf("thresholds chosen without the held-out person:");
    std::size_t next = 0;
    for (const auto& [held, t] : chosen) {
        std::vector<Answer> own;
        const std::size_t count = static_cast<std::size_t>(
            std::count_if(human.begin(), human.end(), [&, &h = held](const LabelledDrawing& d) {
                return d.subject == h && (base.learned.contains(d.label) || kOthers.contains(d.label));
            }));
        own.assign(answers.begin() + static_cast<std::ptrdiff_t>(next),
                   answers.begin() + static_cast<std::ptrdiff_t>(next + count));
        next += count;
        const Share s = At(own, t);
        const Share at75 = At(own, kShipped);
        perPerson += "  person " + held + " held out, at the shipped threshold: recognised " +
                     std::to_string(at75.recognised) + "/" + std::to_string(at75.patterns) + ", wrong " +
                     std::to_string(at75.wrong) + ", other shapes accepted " + std::to_string(at75.accepted) +
                     "/" + std::to_string(at75.others) + "\n";
        byChosen.recognised += s.recognised;
        byChosen.patterns += s.patterns;
        byChosen.wrong += s.wrong;
        byChosen.accepted += s.accepted;
        byChosen.others += s.others;
        std::printf(" person %s %.2f", held.c_str(), static_cast<double>(t));
    }
    std::printf("\n  at those: recognised %.1f%%, wrong %d, other shapes accepted %.1f%%\n%s",
                100 * Of(byChosen.recognised, byChosen.patterns), byChosen.wrong,
                100 * Of(byChosen.accepted, byChosen.others), perPerson.c_str());

    std::vector<bench::TradeoffPoint> curve;
    std::printf("trade-off (threshold: recognised, other shapes accepted):\n");
    for (const float t : Thresholds()) {
        const Share s = At(answers, t);
        curve.push_back({t, Of(s.recognised, s.patterns), Of(s.accepted, s.others)});
        std::printf("  %.2f: %5.1f%% %5.1f%%%s\n", static_cast<double>(t), 100 * curve.back().recognised,
                    100 * curve.back().othersAccepted, std::abs(t - kShipped) < 1e-4f ? "  (shipped)" : "");
    }
    if (const char* file = std::getenv("REELPLAY_GESTURE_CURVE")) {
        bench::WriteTradeoffPlot(file, "Drawings by people held out: the trade-off of the threshold", curve,
                                 kShipped);
        std::printf("curve written to %s\n", file);
    }
    std::printf("\n");
    state.counters["recognised"] = Of(shipped75.recognised, shipped75.patterns);
    state.counters["others"] = Of(shipped75.accepted, shipped75.others);
    state.counters["wrong"] = shipped75.wrong;
}
BENCHMARK(HumanHeldOut)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
