/*
 * Maps event kinds and error codes to fixed text spelled like their enumerators. The views point
 * at string literals, so they stay valid for the whole run and own nothing.
 */
#include "engine/media/MediaEvent.h"

namespace engine {

std::string_view MediaEventKindName(MediaEventKind kind) {
    switch (kind) {
        case MediaEventKind::MetaDataReady:
            return "MetaDataReady";
        case MediaEventKind::ReadyToPlay:
            return "ReadyToPlay";
        case MediaEventKind::Started:
            return "Started";
        case MediaEventKind::FirstFrameReady:
            return "FirstFrameReady";
        case MediaEventKind::FinishedPlaying:
            return "FinishedPlaying";
        case MediaEventKind::Closing:
            return "Closing";
        case MediaEventKind::Error:
            return "Error";
    }
    // Only a value outside the enumerators gets here; without a default case, compilers can warn
    // about an enumerator added without a name.
    return "Unknown";
}

std::string_view MediaErrorName(MediaError error) {
    switch (error) {
        case MediaError::None:
            return "None";
        case MediaError::LoadFailed:
            return "LoadFailed";
        case MediaError::DecodeFailed:
            return "DecodeFailed";
    }
    return "Unknown";
}

}  // namespace engine
