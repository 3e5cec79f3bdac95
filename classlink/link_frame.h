// Command frames to the class's devices: an 8-byte header of two 32-bit
// little-endian integers, then the payload for the commands that carry one.
// Nothing ever comes back from a device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int CMD_LOCAL_FILE_SEND = 0;
inline constexpr int CMD_SHARE_SCREEN = 4;
inline constexpr int CMD_BROADCAST = 5;
inline constexpr int CMD_LOCK_SCREEN = 6;
inline constexpr int CMD_UNLOCK_SCREEN = 7;

// The broadcast frame's fixed parameter; it is not a length.
inline constexpr int kBroadcastParam = 0x101;
// A device's status after a command went out whole.
inline constexpr int kClientStatusSuccess = 5;

struct LinkFrameHeader {
    static constexpr std::size_t kSize = 8;

    std::int32_t cmd = 0;
    // The payload's byte count for commands with payload, a fixed parameter otherwise.
    std::int32_t lenOrParam = 0;

    // Written byte by byte so the wire order never depends on the host's.
    std::array<unsigned char, kSize> Encode() const;
};

// One frame as one buffer: the header, then the payload's bytes as they are.
std::string BuildLinkFrame(LinkFrameHeader header, std::string_view payload = {});
