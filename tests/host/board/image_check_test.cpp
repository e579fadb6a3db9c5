/*
 * Builds a signed capsule in memory, spoils one property at a time and compares the fault that
 * CheckImage reports. The facts go into a file, the file into a volume and the volume behind the
 * capsule header; Sign comes last because header fields are covered as well as the volume. A case
 * meant to get past the signature check signs again after its damage, while the others leave the
 * old signature in place. The good capsule is checked first, so that the refusals can be put down
 * to the damage.
 */
#include "board/flash/image_check.h"

#include <bearssl_ec.h>
#include <bearssl_hash.h>
#include <gtest/gtest.h>

#include <functional>

#include "tests/host/update/image_builder.h"
#include "uefi/board/signed_capsule.h"

namespace qx::flash {
namespace {

using namespace test;

constexpr std::string_view kModel = "NERIX B810Q-K R1.0";

// The public point is computed from the secret, so a fixed seed byte gives the same pair on each
// run. The repeated bytes 0x11 and 0x22 form numbers that are above zero and below the order of
// P-256, as a private key must be.
struct KEY_PAIR {
  std::array<uint8_t, 32> secret;
  std::array<uint8_t, kPublicKeySize> point{};

  explicit KEY_PAIR(uint8_t seed) {
    secret.fill(seed);
    br_ec_prime_i31.mulgen(point.data(), secret.data(), secret.size(), BR_EC_secp256r1);
  }
};

const KEY_PAIR kBoardKey(0x11);
const KEY_PAIR kOtherKey(0x22);

// Writes model, version and date in that order, each with a zero byte behind it, because a
// string_view brings no terminator of its own.
Bytes FactsSection(std::string_view model, std::string_view version) {
  Bytes text;
  for (std::string_view part : {model, version, std::string_view("01/15/2027")}) {
    Append(text, BytesOfElements(part));
    text.push_back(0);
  }
  return Section(0x19, text);
}

// Takes the capsule by value, so the caller's bytes stay as they were. The digest is computed
// before the new signature goes in, and some cases sign a capsule that already carries one; both
// work only if the 64 signature bytes do not count towards the digest.
Bytes Sign(Bytes capsule, const KEY_PAIR& key) {
  const auto digest = CapsuleDigest(capsule);
  // BearSSL's key structure holds a non-const pointer although signing just reads the secret,
  // hence the cast.
  br_ec_private_key secret{BR_EC_secp256r1, const_cast<uint8_t*>(key.secret.data()),
                           key.secret.size()};
  uint8_t signature[64];
  // A raw P-256 signature is two 32-byte numbers, 64 bytes together; BearSSL returns 0 on failure.
  EXPECT_EQ(
      br_ecdsa_i31_sign_raw(&br_ec_prime_i31, &br_sha256_vtable, digest.data(), &secret, signature),
      sizeof signature);
  std::memcpy(capsule.data() + 32, signature, sizeof signature);
  return capsule;
}

// A capsule of the volume with the facts that the image is to carry.
Bytes Capsule(std::string_view model = kModel, const KEY_PAIR& key = kBoardKey) {
  const Bytes facts = File(FIRMWARE_FACTS_FILE, 0x02, FactsSection(model, "1202"));
  // This file lies before the facts, so the facts have to be found by their GUID. Its 40 bytes and
  // a 24-byte file header make 64, which the case with the oversized facts file counts on.
  const Bytes other = File("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0"_guid, 0x02, Bytes(40, 7));
  // The bytes start as zeros, so fields not written below, such as the flags at 20, are zero.
  Bytes capsule(SIGNED_CAPSULE_IMAGE_OFFSET);
  Put(capsule, 0, SIGNED_CAPSULE_GUID);
  Put<uint32_t>(capsule, 16, SIGNED_CAPSULE_IMAGE_OFFSET);
  Put<uint32_t>(capsule, 24, SIGNED_CAPSULE_IMAGE_OFFSET + kVolumeSize);
  Put<uint16_t>(capsule, 28, SIGNED_CAPSULE_IMAGE_OFFSET);
  Put<uint16_t>(capsule, 30, 64);
  Append(capsule, Volume({other, facts}, kVolumeSize));
  return Sign(std::move(capsule), key);
}

ImageFault Check(ByteView capsule) {
  return CheckImage(capsule, kBoardKey.point, kModel).fault;
}

TEST(ImageCheck, AcceptsASignedImageOfThisBoard) {
  const Bytes capsule = Capsule();
  const auto verdict = CheckImage(capsule, kBoardKey.point, kModel);
  ASSERT_EQ(verdict.fault, ImageFault::None);
  EXPECT_EQ(verdict.facts.version, "1202");
  EXPECT_EQ(verdict.facts.date, "01/15/2027");
  // The volume is a view into the capsule's own buffer, so the capsule has to outlive the verdict.
  EXPECT_EQ(verdict.volume.data(), capsule.data() + SIGNED_CAPSULE_IMAGE_OFFSET);
  EXPECT_EQ(verdict.volume.size(), kVolumeSize);
}

TEST(ImageCheck, RefusesDamagedImages) {
  const size_t volume = SIGNED_CAPSULE_IMAGE_OFFSET;
  const struct {
    const char* what;
    std::function<Bytes()> make;
    ImageFault fault;
  } cases[] = {
      {"a byte of the volume changed",
       [=] {
         Bytes b = Capsule();
         b[volume + 5000] ^= 1;
         return b;
       },
       ImageFault::Signature},
      {"a header flag changed",
       [] {
         Bytes b = Capsule();
         // The flags are otherwise zero; changing them without signing again shows that the
         // signature covers the header too.
         b[20] = 1;
         return b;
       },
       ImageFault::Signature},
      {"unsigned",
       [] {
         Bytes b = Capsule();
         std::fill_n(b.begin() + 32, 64, 0);
         return b;
       },
       ImageFault::Signature},
      {"signed by another key", [] { return Capsule(kModel, kOtherKey); }, ImageFault::Signature},
      {"truncated",
       [] {
         Bytes b = Capsule();
         // The size field still gives the full length, and the fault is Size although the
         // signature no longer fits either.
         b.resize(b.size() - 4096);
         return b;
       },
       ImageFault::Size},
      {"truncated, size field to match",
       [] {
         Bytes b = Capsule();
         b.resize(b.size() - 4096);
         // Now the size field agrees with the buffer and the signature is good; what remains wrong
         // is a volume 4096 bytes short.
         Put<uint32_t>(b, 24, static_cast<uint32_t>(b.size()));
         return Sign(b, kBoardKey);
       },
       ImageFault::Size},
      {"size field beyond the buffer",
       [] {
         Bytes b = Capsule();
         Put<uint32_t>(b, 24, static_cast<uint32_t>(b.size() + 1));
         return b;
       },
       ImageFault::Size},
      {"only the header",
       [] {
         Bytes b = Capsule();
         // 96 is where the signature ends, 32 + 64, so the header fields can be read but the
         // volume is gone.
         b.resize(96);
         return b;
       },
       ImageFault::Size},
      {"cut inside the header",
       [] {
         Bytes b = Capsule();
         b.resize(40);
         return b;
       },
       ImageFault::Header},
      {"another capsule GUID",
       [] {
         Bytes b = Capsule();
         b[0] ^= 1;
         return b;
       },
       ImageFault::Header},
      {"image offset inside the header",
       [] {
         Bytes b = Capsule();
         // Both offset fields agree with each other, yet 40 lies inside the signature at 32 to 95.
         Put<uint16_t>(b, 28, 40);
         Put<uint32_t>(b, 16, 40);
         return b;
       },
       ImageFault::Header},
      {"signature size",
       [] {
         Bytes b = Capsule();
         Put<uint16_t>(b, 30, 72);
         return b;
       },
       ImageFault::Header},
      {"volume length",
       [=] {
         Bytes b = Capsule();
         // A firmware volume keeps its own length 32 bytes in; the new signature lets the check
         // get that far.
         Put<uint64_t>(b, volume + 32, kVolumeSize / 2);
         return Sign(b, kBoardKey);
       },
       ImageFault::Volume},
      {"facts file size beyond",
       [=] {
         Bytes b = Capsule();
         // Skips the volume header and the first file's 64 bytes; the 24-bit size lies 20 bytes
         // into the next file's header, that of the facts.
         PutU24(b, volume + kVolumeHeaderLength + 64 + 20, 0xFFFFF0);
         return Sign(b, kBoardKey);
       },
       ImageFault::Facts},
      {"for another board", [] { return Capsule("OTHER BOARD"); }, ImageFault::Model},
  };
  for (const auto& c : cases) EXPECT_EQ(Check(c.make()), c.fault) << c.what;
}

}  // namespace
}  // namespace qx::flash
