// A media file as the clip and streaming players open it: the input goes to a temporary file and the
// players' decoder reads it, as the clip player does (pictures as decoded) or as the streaming player
// does (pictures scaled to where they are shown, with the sound track), picked by the first byte. It
// plays a few seconds, seeks once and takes the sound; any file must end in pictures, an end or a
// named failure.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/PcmFormat.h"
#include "engine/media/AudioBlock.h"
#include "engine/media/MediaDecoder.h"
#include "engine/prefs/ScratchFolder.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::ScratchFolder folder("reelplay-fuzz-media");
    fuzz::FuzzInput input(data, size);
    const std::uint8_t mode = input.Byte();
    const std::filesystem::path file = folder.Path() / "input.mp4";
    fuzz::WriteFile(file, input.Rest());

    engine::MediaDecoder::Options options;
    options.file = file;
    options.looping = (mode & 1) != 0;
    if (mode & 2) {  // the streaming player's way
        options.audio = engine::PcmFormat{48000, 2, (mode & 4) != 0};
        options.scaleToShown = true;
        options.shownArea = {static_cast<float>(16 + (mode >> 3) * 8), 64};
    }
    engine::MediaDecoder decoder(options);
    using Clock = engine::MediaDecoder::Clock;
    decoder.WaitForStart(Clock::now() + std::chrono::seconds(5));
    if (decoder.GetStatus() == engine::MediaDecoder::Status::Failed) {
        if (decoder.ErrorText().empty()) fuzz::Broken("a failed open without a reason");
        return 0;
    }
    engine::AudioBlock block;
    for (int step = 0; step < 120 && !decoder.Ended(); ++step) {
        if (step == 60) decoder.Seek(0.5, 0);
        const double time = (step % 60) / 30.0;
        (void)decoder.TakeDue(0, time, Clock::now() + std::chrono::milliseconds(200));
        while (decoder.TakeAudio(1.0f, block)) {
        }
        (void)decoder.TakeWarning();
        if (decoder.GetStatus() == engine::MediaDecoder::Status::Failed) break;
    }
    return 0;
}
