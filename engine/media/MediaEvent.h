#pragma once

#include <string_view>

namespace engine {

// What a streaming player reports, in the order a file normally produces them: MetaDataReady (the
// file is open and its streams are known), ReadyToPlay (the first picture is decoded), Started
// (playback began, again after each pause or stop), FirstFrameReady (the first picture is on its
// surface), FinishedPlaying (a file that does not loop reached its end), Closing (the file is being
// closed), Error (the file cannot be played).
enum class MediaEventKind {
    MetaDataReady,
    ReadyToPlay,
    Started,
    FirstFrameReady,
    FinishedPlaying,
    Closing,
    Error
};

// The error code an event carries: None but for Error events. LoadFailed: the file is missing or no
// container format reads it. DecodeFailed: it opens but holds no picture that can be decoded.
enum class MediaError { None, LoadFailed, DecodeFailed };

std::string_view MediaEventKindName(MediaEventKind kind);
std::string_view MediaErrorName(MediaError error);

}  // namespace engine
