// What a Secure Boot key variable holds, read from its bytes: whether it starts with its default,
// and whether one of its certificates is a known test certificate. The bytes come from the
// variable store, which an operating system can write.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "runtime/bytes.h"
#include "uefi/hash.h"

namespace qx {

// What "SecureVarPresent" says of each key variable.
enum class KEY_VARIABLE_STATE : uint8_t {
  Absent = 0,
  Present = 1,
  AsDefault = 2,
  DefaultAndMore = 3,
  TestCertificate = 4,
};

using Sha256Digest = std::array<uint8_t, kSha256DigestSize>;
// The digest of a certificate, or nothing when it cannot be had.
using CertificateHasher = std::optional<Sha256Digest> (*)(ByteView certificate);

// AsDefault when the value is the default, DefaultAndMore when one of its lists starts the whole
// default and more follows or went before, and otherwise Present.
KEY_VARIABLE_STATE CompareWithDefault(ByteView value, ByteView standardDefault);

// Whether the first certificate of an X.509 or RSA-2048 list has one of the known digests. The
// walk ends at the first list too small or too large for a certificate.
bool HoldsTestCertificate(ByteView value, std::span<const Sha256Digest> known,
                          CertificateHasher hash);

}  // namespace qx
