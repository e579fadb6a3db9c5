#include "core/platform/key_variable_contents.h"

#include <algorithm>

#include "core/platform/signature_lists.h"

namespace qx {
namespace {

constexpr size_t kSmallestList = 45;
constexpr size_t kSmallestCertificateList = 76;
constexpr size_t kOwnerSize = sizeof(EFI_GUID);

bool InBounds(const EFI_SIGNATURE_LIST& list, size_t smallest) {
  return list.SignatureListSize >= smallest && list.SignatureListSize <= kLargestKeyVariable;
}

// The bytes of the first signature behind its owner, when it has bytes of its own and lies wholly
// inside its list.
std::optional<ByteView> FirstCertificate(const SignatureList& list) {
  const size_t signatureSize = list.header.SignatureSize;
  const size_t start = sizeof(EFI_SIGNATURE_LIST) + size_t{list.header.SignatureHeaderSize};
  if (signatureSize <= kOwnerSize || !FitsInside(start, signatureSize, list.whole.size())) {
    return std::nullopt;
  }
  return list.whole.subspan(start + kOwnerSize, signatureSize - kOwnerSize);
}

}  // namespace

KEY_VARIABLE_STATE CompareWithDefault(ByteView value, ByteView standardDefault) {
  if (standardDefault.empty()) return KEY_VARIABLE_STATE::Present;
  size_t at = 0;
  for (const SignatureList& list : SplitSignatureLists(value)) {
    if (!InBounds(list.header, kSmallestList)) break;
    // Only a default that fits into what is left can be there.
    if (standardDefault.size() <= value.size() - at &&
        std::ranges::equal(value.subspan(at, standardDefault.size()), standardDefault)) {
      return value.size() == standardDefault.size() ? KEY_VARIABLE_STATE::AsDefault
                                                    : KEY_VARIABLE_STATE::DefaultAndMore;
    }
    at += list.whole.size();
  }
  return KEY_VARIABLE_STATE::Present;
}

bool HoldsTestCertificate(ByteView value, std::span<const Sha256Digest> known,
                          CertificateHasher hash) {
  for (const SignatureList& list : SplitSignatureLists(value)) {
    if (!InBounds(list.header, kSmallestCertificateList)) break;
    if (list.header.SignatureType != EFI_CERT_X509_GUID &&
        list.header.SignatureType != EFI_CERT_RSA2048_GUID) {
      continue;
    }
    const auto certificate = FirstCertificate(list);
    const auto digest = certificate ? hash(*certificate) : std::nullopt;
    if (digest && std::ranges::find(known, *digest) != known.end()) return true;
  }
  return false;
}

}  // namespace qx
