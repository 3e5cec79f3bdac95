/*
 * Checks how a remembered login line is turned back into text, from the hex digits up to the
 * finished wide string. HexTextToBytes fills a fixed buffer, DesDecryptString decrypts such a line
 * under a given key, and DecryptLoginStoreLine takes the key and code page from the service
 * settings and names the reason when it refuses. Outputs are preset with a marker, so the tests
 * can tell a result that was written from one left alone.
 */
#include "common/login_store_cipher.h"

#include <gtest/gtest.h>

#include "common/service_settings.h"

namespace {

// Test keys only. The cipher lines below were made once with an independent
// DES under the first 8 characters of the key ("TestKey1" is 546573744b657931),
// for "t01" with:
//   printf 't01\0\0\0\0\0' | openssl enc -des-ecb -nopad -provider legacy
//     -provider default -K 546573744b657931 | xxd -p
constexpr const char* kKey1 = "TestKey12";
constexpr const char* kKey2 = "TestPass34";

TEST(HexTextToBytes, FollowsTheDigitRuleAndRoundsUpToFourDigits) {
    // The digit count is rounded up to a multiple of four with zeros, then halved: "ABC" is read
    // as ABC0 and gives 2 bytes, "123456" as 12345600 and gives 4. In "G:g@" the digits are 0, 10,
    // 0 and 0, hence 0A 00.
    struct Case {
        const char* text;
        int count;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"", 0, {}},
        {"0123456789ABCDEF", 8, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
        {"abcdef00", 4, {0xAB, 0xCD, 0xEF, 0x00}},
        {"ABC", 2, {0xAB, 0xC0}},
        {"1", 2, {0x10, 0x00}},
        {"123456", 4, {0x12, 0x34, 0x56, 0x00}},
        // Not hex digits: 'G' and 'g' give 0, ':' gives 10, '@' 16 -> 0.
        {"G:g@", 2, {0x0A, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CipherBuffer buffer;
        // A nonzero fill makes bytes that the call failed to clear show up in the check of the
        // rest.
        buffer.fill(0x5A);
        EXPECT_EQ(HexTextToBytes(c.text, buffer), c.count);
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            EXPECT_EQ(buffer[i], c.bytes[i]) << i;
        }
        for (size_t i = c.bytes.size(); i < buffer.size(); ++i) {
            ASSERT_EQ(buffer[i], 0) << "the rest is cleared, at " << i;
        }
    }
}

TEST(HexTextToBytes, RefusesTextLongerThanTheBufferTakes) {
    CipherBuffer buffer;
    buffer.fill(0x5A);
    std::string longest(kMaxCipherDigits, 'F');
    EXPECT_EQ(HexTextToBytes(longest.c_str(), buffer), int(kMaxCipherDigits / 2));
    // The successful call above overwrote the buffer, so the marker is set again before the
    // refusal is tested.
    buffer.fill(0x5A);
    std::string tooLong(kMaxCipherDigits + 1, 'F');
    EXPECT_EQ(HexTextToBytes(tooLong.c_str(), buffer), -1);
    EXPECT_EQ(buffer[0], 0x5A) << "untouched";
}

TEST(DesDecryptString, TableOfRememberedLoginLines) {
    // The plain text ends at the first zero byte of the decrypted data. "t01" takes 3 of 8 bytes,
    // and the 17 characters of "Secret-Pass_2024!" need three blocks, which is 48 digits.
    struct Case {
        const char* line;
        const char* key;
        std::string plain;
    } cases[] = {
        {"53F95F277072FE7E", kKey1, "teacher1"},  // 8 characters fill the block, no padding
        {"105846778930159A", kKey1, "t01"},
        {"1034056d0ac7fbb4", kKey1, "t01"},       // lower case digits
        {"105846778930159A", "TestKey1", "t01"},  // only 8 characters of a key count
        {"105846778930159A", "TestKey1XYZ", "t01"},
        {"7EAE8F9456B016299902C0ADC8A60D16678195B3E62F59A1", kKey2, "Secret-Pass_2024!"},
        {"D59669020F39F46C", kKey1, ""},  // a plain block that starts with a zero byte
        // 18 digits are 20: one block, then 2 bytes decrypted with 6 zero bytes
        // after them (D(AB00000000000000) starts A7 36).
        {"53F95F277072FE7EAB", kKey1, "teacher1\xA7\x36"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Success must replace the marker even when the plain text is empty, as in the row that
        // expects "".
        std::string plain = "<unchanged>";
        EXPECT_TRUE(DesDecryptString(c.line, c.key, plain));
        EXPECT_EQ(plain, c.plain);
    }
}

TEST(DesDecryptString, EmptyOrOverlongLineLeavesTheOutput) {
    std::string plain = "<unchanged>";
    EXPECT_FALSE(DesDecryptString("", kKey1, plain));
    EXPECT_FALSE(DesDecryptString(std::string(kMaxCipherDigits + 16, '0'), kKey1, plain));
    EXPECT_EQ(plain, "<unchanged>");
}

class LoginStoreTest : public testing::Test {
protected:
    LoginStoreTest() {
        settings_.loginStoreKey1 = kKey1;
        settings_.loginStoreKey2 = kKey2;
    }
    ServiceSettings settings_;
};

TEST_F(LoginStoreTest, EachLineUsesItsOwnKeyAndTheWritersCodePage) {
    // Account lines are decrypted with Key1 and password lines with Key2, and a trailing line end
    // does not change the result. The code page decides how the bytes are read: 王老师 is 9 bytes in
    // UTF-8, so two blocks or 32 digits, but 6 bytes in GBK, so one block or 16 digits.
    struct Case {
        LoginStoreLine line;
        const char* codePage;
        const char* cipher;
        std::wstring plain;
    } cases[] = {
        {LoginStoreLine::Account, "UTF-8", "105846778930159A\r\n", L"t01"},
        {LoginStoreLine::Account, "UTF-8", "F70A3DCD3D94C5B373C7BAC6C2B61DA8", L"王老师"},
        {LoginStoreLine::Account, "GBK", "6863F10B15B48CB2", L"王老师"},
        {LoginStoreLine::Password, "UTF-8", "7EAE8F9456B016299902C0ADC8A60D16678195B3E62F59A1\n",
         L"Secret-Pass_2024!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cipher);
        settings_.loginStoreCodePage = c.codePage;
        std::wstring plain = L"<unchanged>";
        EXPECT_EQ(DecryptLoginStoreLine(settings_, c.line, c.cipher, plain),
                  LoginStoreResult::Decrypted);
        EXPECT_EQ(plain, c.plain);
    }
}

TEST_F(LoginStoreTest, RefusalsLeaveThePlainTextAndSayWhy) {
    std::wstring plain = L"<unchanged>";
    std::wstring error;
    // A line holding nothing but its line end counts as empty.
    EXPECT_EQ(DecryptLoginStoreLine(settings_, LoginStoreLine::Account, "\r\n", plain, &error),
              LoginStoreResult::EmptyLine);
    EXPECT_EQ(DecryptLoginStoreLine(settings_, LoginStoreLine::Account,
                                    std::string(kMaxCipherDigits + 1, 'A'), plain, &error),
              LoginStoreResult::LineTooLong);

    settings_.loginStoreCodePage = "NO-SUCH-CODE-PAGE";
    EXPECT_EQ(DecryptLoginStoreLine(settings_, LoginStoreLine::Account, "105846778930159A", plain,
                                    &error),
              LoginStoreResult::UnknownCodePage);
    EXPECT_NE(error.find(L"NO-SUCH-CODE-PAGE"), std::wstring::npos);
    // An empty code page name is refused like an unknown one. This call also leaves out the error
    // argument, which is optional.
    settings_.loginStoreCodePage = "";
    EXPECT_EQ(DecryptLoginStoreLine(settings_, LoginStoreLine::Account, "105846778930159A", plain),
              LoginStoreResult::UnknownCodePage);

    // The code page is still empty from the step above, yet the missing key is what gets reported,
    // so the key check takes precedence over the code page. Only Key2 is cleared, which is why a
    // password line is used.
    settings_.loginStoreKey2.clear();
    EXPECT_EQ(DecryptLoginStoreLine(settings_, LoginStoreLine::Password, "105846778930159A", plain,
                                    &error),
              LoginStoreResult::MissingKey);
    EXPECT_EQ(error, L"Service.ini 缺少设置 [LoginStore] Key2");
    // The same string went through every refusal above, so this one check covers them all.
    EXPECT_EQ(plain, L"<unchanged>");
}

}  // namespace
