/*
 * Checks CDesCipher's decryption against known DES results. Each test loads key text into a
 * numbered slot with SetKey, then decrypts with that slot and reads the plain bytes back from the
 * object. DecryptBlock leaves one block in OutputBlock, while Decrypt takes a whole run of blocks
 * and leaves its text in GetOutput. The hex helpers let keys, input and results be written as
 * text.
 */
#include "common/des_cipher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads two digits per byte; the bound i + 1 < size drops an odd last digit, so "ABC" gives only
// AB.
std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

std::string ToHex(const uint8_t* bytes, size_t count) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 15];
    }
    return text;
}

// The key bytes as the zero-terminated key text SetKey takes.
std::string KeyText(const std::string& hex) {
    // A 00 byte inside the key would end the text early once it is passed as c_str(), so the keys
    // used here contain none.
    auto bytes = FromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

// Published known-answer vectors (key, plain, cipher); together they drive
// every S-box through many entries.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};
constexpr Vector kVectors[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0101010101010101", "4000000000000000", "DD7F121CA5015619"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "7A389D10354BD271"},
    {"07A1133E4A0B2686", "0248D43806F67172", "868EBB51CAB4599A"},
    {"3849674C2602319E", "51454B582DDF440A", "7178876E01F19B2A"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "AF37FB421F8C4095"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "86A560F10EC6D85B"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "0CD3DA020021DC09"},
    {"43297FAD38E373FE", "762514B829BF486A", "EA676B2CB7DB2B7A"},
    {"07A7137045DA2A16", "3BDD119049372802", "DFD64A815CAF1A0F"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "5C513C9C4886C088"},
    {"37D06BB516CB7546", "164D5E404F275232", "0A2AEEAE3FF4AB77"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "EF1BF03E5DFA575A"},
    {"584023641ABA6176", "004BD6EF09176062", "88BF0DB6D70DEE56"},
    {"025816164629B007", "480D39006EE762F2", "A1F9915541020B56"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "6FBF1CAFCFFD0556"},
    {"4FB05E1515AB73A7", "072D43A077075292", "2F22E49BAB7CA1AC"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "5A6B612CC26CCE4A"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "5F4C038ED12B2E41"},
    {"1C587F1C13924FEF", "305532286D6F295A", "63FAC0D034D9F793"},
};

TEST(CDesCipher, PublishedVectorsDecryptOneBlockAtATime) {
    for (const auto& v : kVectors) {
        SCOPED_TRACE(v.key);
        CDesCipher des;
        des.SetKey(KeyText(v.key).c_str(), 0);
        auto cipher = FromHex(v.cipher);
        des.DecryptBlock(cipher.data(), 0);
        EXPECT_EQ(ToHex(des.OutputBlock().data(), 8), v.plain);
    }
}

TEST(CDesCipher, DecryptTakesBlocksInElectronicCodebookMode) {
    // Two blocks under one key, and the same block twice gives the same plain twice.
    CDesCipher des;
    des.SetKey(KeyText("133457799BBCDFF1").c_str(), 0);
    auto cipher = FromHex("85E813540F0AB40585E813540F0AB405");
    des.Decrypt(cipher.data(), cipher.size(), 0);
    // 17 bytes are compared, not 16: the last pair, 00, checks the terminator that lets GetOutput
    // be read as a C string.
    EXPECT_EQ(ToHex(reinterpret_cast<const uint8_t*>(des.GetOutput()), 17),
              "0123456789ABCDEF0123456789ABCDEF00");
}

TEST(CDesCipher, KeySlotsAreIndependent) {
    CDesCipher des;
    des.SetKey(KeyText("133457799BBCDFF1").c_str(), 0);
    // Loading slot 1 must not disturb slot 0. The blocks are then decrypted under slot 1 first and
    // slot 0 second, so a key schedule shared by the slots would spoil the second result.
    des.SetKey(KeyText("0123456789ABCDEF").c_str(), 1);
    auto cipher = FromHex("3FA40E8A984D4815");
    des.DecryptBlock(cipher.data(), 1);
    EXPECT_EQ(ToHex(des.OutputBlock().data(), 8), "4E6F772069732074");
    cipher = FromHex("85E813540F0AB405");
    des.DecryptBlock(cipher.data(), 0);
    EXPECT_EQ(ToHex(des.OutputBlock().data(), 8), "0123456789ABCDEF");
}

TEST(CDesCipher, ShortKeyTextIsCompletedWithZeroBytes) {
    // Made with an independent DES under the key bytes 61 62 63 00 00 00 00 00.
    CDesCipher des;
    // Three characters fill the first three key bytes and five zero bytes complete the eight. The
    // plain text "short" has five characters, so zero bytes in the rest of the block end the
    // string for the comparison.
    des.SetKey("abc", 0);
    auto cipher = FromHex("C5453DB2E766B2F2");
    des.Decrypt(cipher.data(), cipher.size(), 0);
    EXPECT_STREQ(des.GetOutput(), "short");
    CDesCipher empty;
    // Nothing is decrypted here; the test asks only that a null and an empty key return normally.
    empty.SetKey(nullptr, 0);
    empty.SetKey("", 0);
}

}  // namespace
