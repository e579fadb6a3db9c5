// What the flash driver checks before it accepts an image: the capsule's header and sizes, its
// signature by the board's update key, the volume inside, and the board model that the image is
// for. Bytes in, verdict out; no firmware service is touched.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>

#include "runtime/bytes.h"
#include "runtime/firmware_facts.h"

namespace qx::flash {

inline constexpr size_t kVolumeSize = 12u << 20;
inline constexpr size_t kPublicKeySize = 65;  // An uncompressed P-256 point.
using PublicKey = std::span<const uint8_t, kPublicKeySize>;

using IMAGE_FACTS = ROM_FACTS;

enum class ImageFault { None, Header, Size, Signature, Volume, Facts, Model };

struct IMAGE_VERDICT {
  ImageFault fault = ImageFault::Header;
  ByteView volume;  // Within the file; kVolumeSize bytes when accepted.
  IMAGE_FACTS facts;
};

// `file` is the whole capsule as far as its buffer goes.
IMAGE_VERDICT CheckImage(ByteView file, PublicKey key, std::string_view model);

// The facts file of a volume, found by a bounded walk of its top-level files.
std::optional<IMAGE_FACTS> FindImageFacts(ByteView volume);

// What the capsule's signature covers: everything but the signature itself.
std::array<uint8_t, 32> CapsuleDigest(ByteView file);

}  // namespace qx::flash
