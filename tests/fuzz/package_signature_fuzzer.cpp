// libFuzzer target: the signer-key setting, and the signature trailer of any
// package checked against those keys and a real one. No input may verify:
// that would be a forged signature.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/sys/package_signature.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const std::vector<bd::sys::SignerKey>& RealKey() {
    static const auto keys =
        bd::sys::ParseSignerKeys(bd::sys::PublicKeyText(bd::sys::GenerateSigningKeyPem()));
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto text = bdfuzz::AsText(data, size);
    std::vector<bd::sys::SignerKey> keys = bd::sys::ParseSignerKeys(text);
    keys.insert(keys.end(), RealKey().begin(), RealKey().end());
    const std::string package = bdfuzz::WriteInputFile("package.run", text);
    uint64_t payloadSize = 0;
    const auto checked = bd::sys::VerifyPackage(package, RealKey(), &payloadSize);
    bd::sys::UniqueFd payload;
    const auto extracted =
        bd::sys::ExtractVerifiedPayload(package, bdfuzz::WorkFolder(), keys, payload);
    if (checked == bd::sys::SignatureStatus::Valid) {
        std::abort();
    }
    (void)extracted;  // a key taken from the input itself may well verify it
    return 0;
}
