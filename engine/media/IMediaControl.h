#pragma once

namespace engine {

// Playback control of an open file.
class IMediaControl {
public:
    virtual ~IMediaControl() = default;

    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    // A file that does not loop reached its end.
    virtual bool IsFinished() const = 0;

    // Starts or resumes; a finished file starts again from its beginning.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Halts where it is (not a pause: IsPaused stays false).
    virtual void Stop() = 0;
    // To 0 seconds, playing on if it played.
    virtual void Rewind() = 0;
    // To a time in seconds, clamped to the file.
    virtual void Seek(double seconds) = 0;

    virtual double CurrentTime() const = 0;
    // Seconds; 0 while unknown.
    virtual double Duration() const = 0;
};

}  // namespace engine
