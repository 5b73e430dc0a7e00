/*
 * Allocates FFmpeg frames and packets straight into their owners, turning a null result into
 * std::bad_alloc.
 */
#include "engine/media/FfmpegHandles.h"

#include <new>

namespace engine {

FramePtr MakeFrame() {
    FramePtr frame(av_frame_alloc());
    if (!frame) throw std::bad_alloc();
    return frame;
}

PacketPtr MakePacket() {
    PacketPtr packet(av_packet_alloc());
    if (!packet) throw std::bad_alloc();
    return packet;
}

}  // namespace engine
