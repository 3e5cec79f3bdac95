#include "classlink/link_frame.h"

namespace {

void PutLittleEndian(std::int32_t value, unsigned char* out) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFu);
    }
}

}  // namespace

std::array<unsigned char, LinkFrameHeader::kSize> LinkFrameHeader::Encode() const {
    std::array<unsigned char, kSize> bytes{};
    PutLittleEndian(cmd, bytes.data());
    PutLittleEndian(lenOrParam, bytes.data() + 4);
    return bytes;
}

std::string BuildLinkFrame(LinkFrameHeader header, std::string_view payload) {
    const auto head = header.Encode();
    std::string frame;
    frame.reserve(head.size() + payload.size());
    frame.append(reinterpret_cast<const char*>(head.data()), head.size());
    frame.append(payload);
    return frame;
}
