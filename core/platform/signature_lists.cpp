#include "core/platform/signature_lists.h"

#include <algorithm>

namespace qx {
namespace {

constexpr size_t kSmallestList = 45;

constexpr EFI_GUID kAcceptedTypes[] = {
    "3BD2A492-96C0-4079-B420-FCF98EF103ED"_guid,  // X.509 SHA-256
    "7076876E-80C2-4EE6-AAD2-28B349A6865B"_guid,  // X.509 SHA-384
    "446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"_guid,  // X.509 SHA-512
    "C1C41626-504C-4092-ACA9-41F936934328"_guid,  // SHA-256
    EFI_CERT_X509_GUID,
    EFI_CERT_RSA2048_GUID,
    "E2B36190-879B-4A3D-AD8D-F2E7BBA32784"_guid,  // RSA-2048 SHA-256
    "67F8444F-8743-48F1-A328-1EAAB8736080"_guid,  // RSA-2048 SHA-1
    "452E8CED-DFFF-4B8C-AE01-5118862E682C"_guid,  // external management
};

bool IsAcceptable(const EFI_SIGNATURE_LIST& list) {
  return std::ranges::find(kAcceptedTypes, list.SignatureType) != std::end(kAcceptedTypes) &&
         list.SignatureListSize >= kSmallestList && list.SignatureListSize <= kLargestKeyVariable &&
         list.SignatureHeaderSize == 0 && list.SignatureSize != 0;
}

}  // namespace

std::vector<SignatureList> SplitSignatureLists(ByteView value) {
  std::vector<SignatureList> lists;
  for (size_t at = 0; value.size() - at >= sizeof(EFI_SIGNATURE_LIST);) {
    const auto header = RecordFrom<EFI_SIGNATURE_LIST>(value.subspan(at));
    if (header.SignatureListSize > value.size() - at) break;
    lists.push_back({header, value.subspan(at, header.SignatureListSize)});
    // One that cannot hold its own header cannot lead to the next; whoever checks refuses it.
    if (header.SignatureListSize < sizeof header) break;
    at += header.SignatureListSize;
  }
  return lists;
}

EFI_STATUS CountSignatureListEntries(const uint8_t* data, size_t size, size_t* count) {
  if (!data || size > kLargestKeyVariable) return EFI_SECURITY_VIOLATION;
  size_t signatures = 0;
  EFI_STATUS result = EFI_SECURITY_VIOLATION;
  for (const SignatureList& list : SplitSignatureLists({data, size})) {
    if (!IsAcceptable(list.header)) return EFI_SECURITY_VIOLATION;
    const size_t payload = list.header.SignatureListSize - sizeof(EFI_SIGNATURE_LIST);
    signatures += (payload + list.header.SignatureSize - 1) / list.header.SignatureSize;
    result = EFI_SUCCESS;
  }
  if (count) *count = signatures;
  return result;
}

}  // namespace qx
