#include "classlink/link_frame.h"

#include <gtest/gtest.h>

#include "tests/classlink/wire_bytes.h"

namespace {

using bdtest::Hex;
using bdtest::WireBytes;

struct HeaderCase {
    std::int32_t cmd;
    std::int32_t lenOrParam;
    std::string wire;
};

TEST(LinkFrameHeader, EncodesBothFieldsLittleEndian) {
    const HeaderCase cases[] = {
        {CMD_BROADCAST, kBroadcastParam, WireBytes({0x05, 0, 0, 0, 0x01, 0x01, 0, 0})},
        {CMD_LOCK_SCREEN, 0, WireBytes({0x06, 0, 0, 0, 0, 0, 0, 0})},
        {CMD_UNLOCK_SCREEN, 0, WireBytes({0x07, 0, 0, 0, 0, 0, 0, 0})},
        {CMD_SHARE_SCREEN, 10, WireBytes({0x04, 0, 0, 0, 0x0A, 0, 0, 0})},
        {0x12345678, 0x7FFFFFFF, WireBytes({0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0x7F})},
        {-1, -2, WireBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF})},
    };
    for (const HeaderCase& c : cases) {
        const auto bytes = LinkFrameHeader{c.cmd, c.lenOrParam}.Encode();
        const std::string got(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        EXPECT_EQ(Hex(got), Hex(c.wire)) << "cmd " << c.cmd << " param " << c.lenOrParam;
    }
}

TEST(LinkFrameHeader, FrameIsHeaderThenPayloadUnchanged) {
    const std::string payload("a\0b\xff", 4);
    EXPECT_EQ(Hex(BuildLinkFrame({CMD_SHARE_SCREEN, 4}, payload)),
              Hex(WireBytes({0x04, 0, 0, 0, 0x04, 0, 0, 0, 'a', 0, 'b', 0xFF})));
    EXPECT_EQ(BuildLinkFrame({CMD_LOCK_SCREEN, 0}).size(), LinkFrameHeader::kSize);
}

}  // namespace
