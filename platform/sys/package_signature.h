// Publisher signature of installer packages, in place of Authenticode: an
// Ed25519 signature appended to the package as a fixed trailer, so a package
// stays one file behind one download URL.
//
// Package = payload, then the 80-byte trailer:
//   signature   64 bytes  Ed25519 over the signed message below
//   length       8 bytes  payload size, little-endian
//   magic        8 bytes  "BDPKSIG1"
// Signed message = "Brightdesk package v1" NUL, SHA-256 of the payload, then
// the payload size (8 bytes, little-endian).
//
// Public keys are pinned in the settings as base64 (or hex) of the raw 32-byte
// key; private keys are PEM files (`openssl genpkey -algorithm ed25519`).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/unique_fd.h"

namespace bd::sys {

inline constexpr size_t kSignatureTrailerSize = 80;

using SignerKey = std::array<unsigned char, 32>;

enum class SignatureStatus {
    Valid,
    NoKey,         // no trusted key configured
    NoTrailer,     // the file carries no signature trailer
    BadSignature,  // the trailer is there, but no trusted key made it
    IoError,       // the package could not be read, or the copy not written
    NoRoom,        // the file system has no room for the copy
};

// Keys from a setting: entries separated by blanks, commas or semicolons.
// Entries that are no 32-byte key are skipped.
std::vector<SignerKey> ParseSignerKeys(std::string_view setting);

// Checks the package in place; on Valid, `payloadSize` (when given) is set.
SignatureStatus VerifyPackage(const std::string& packagePath, const std::vector<SignerKey>& keys,
                              uint64_t* payloadSize = nullptr);

// Checks the package and copies exactly the bytes that were verified into a
// new file without a name on the file system of `folder`: no path leads to it,
// so nothing can be renamed over it or written into it between the check and
// the start. On Valid `payload` holds it open read-only (mode 0500,
// close-on-exec); otherwise nothing is left behind. `error` receives the errno
// behind an IoError or NoRoom.
SignatureStatus ExtractVerifiedPayload(const std::string& packagePath, const std::string& folder,
                                       const std::vector<SignerKey>& keys, UniqueFd& payload,
                                       int* error = nullptr);

// Signing side (tools/sign-package and tests).
// A new Ed25519 private key as PEM.
std::string GenerateSigningKeyPem();
// The base64 public key of a PEM private key; empty when the PEM is no Ed25519 key.
std::string PublicKeyText(const std::string& privateKeyPem);
// Writes `outputPath` = the input followed by its trailer (the two paths may be
// equal: the trailer is then appended in place). False with `error` set on failure.
bool SignPackage(const std::string& inputPath, const std::string& outputPath,
                 const std::string& privateKeyPem, std::string* error = nullptr);

}  // namespace bd::sys
