#include "core/platform/secure_boot_keys.h"

#include <algorithm>
#include <array>
#include <string>

#include "build_settings.h"
#include "core/library/browser_data.h"
#include "core/platform/key_variable_contents.h"
#include "core/platform/signature_lists.h"
#include "forms/controls/driver_call.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "runtime/variable.h"
#include "uefi/hash.h"

namespace qx {
namespace {

constexpr EFI_GUID kImageSecurityDatabase = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid;
constexpr EFI_GUID kSecureBootSetupGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;
constexpr VariableId kSecureVarPresent{u"SecureVarPresent", kSecureBootSetupGuid};

struct KeyVariable {
  VariableId value;
  VariableId standardDefault;
};

// In the order of "SecureVarPresent".
constexpr KeyVariable kKeyVariables[] = {
    {{u"dbx", kImageSecurityDatabase}, {u"dbxDefault", EFI_GLOBAL_VARIABLE}},
    {{u"dbt", kImageSecurityDatabase}, {u"dbtDefault", EFI_GLOBAL_VARIABLE}},
    {{u"dbr", kImageSecurityDatabase}, {u"dbrDefault", EFI_GLOBAL_VARIABLE}},
    {{u"db", kImageSecurityDatabase}, {u"dbDefault", EFI_GLOBAL_VARIABLE}},
    {{u"KEK", EFI_GLOBAL_VARIABLE}, {u"KEKDefault", EFI_GLOBAL_VARIABLE}},
    {{u"PK", EFI_GLOBAL_VARIABLE}, {u"PKDefault", EFI_GLOBAL_VARIABLE}},
};

constexpr VariableId kSecureBootState[] = {
    {u"SetupMode", EFI_GLOBAL_VARIABLE},    {u"SecureBoot", EFI_GLOBAL_VARIABLE},
    {u"VendorKeys", EFI_GLOBAL_VARIABLE},   {u"AuditMode", EFI_GLOBAL_VARIABLE},
    {u"DeployedMode", EFI_GLOBAL_VARIABLE},
};

// Two digits a byte, in the order of the bytes.
std::optional<Sha256Digest> DigestFromHex(std::string_view text) {
  if (text.size() != 2 * kSha256DigestSize) return std::nullopt;
  Sha256Digest digest{};
  for (size_t i = 0; i < digest.size(); ++i) {
    const auto high = HexDigitValue(text[2 * i]);
    const auto low = HexDigitValue(text[2 * i + 1]);
    if (!high || !low) return std::nullopt;
    digest[i] = static_cast<uint8_t>(*high << 4 | *low);
  }
  return digest;
}

std::vector<Sha256Digest> TestCertificateDigests() {
  std::vector<Sha256Digest> digests;
  for (const std::string_view hex : Split(settings::kTestCertificateDigests, ' ')) {
    if (const auto digest = DigestFromHex(hex)) digests.push_back(*digest);
  }
  return digests;
}

bool Exists(const VariableId& id) {
  size_t size = 0;
  uint32_t attributes = 0;
  return gRT->GetVariable(id.name, &id.guid, &attributes, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

std::optional<Sha256Digest> HashCertificate(ByteView certificate) {
  const auto* hash = LocateProtocol<EFI_HASH_PROTOCOL>();
  if (!hash) return std::nullopt;
  Sha256Digest digest{};
  EFI_HASH_OUTPUT output{.Sha256Hash = reinterpret_cast<EFI_SHA256_HASH*>(digest.data())};
  if (EFI_ERROR(hash->Hash(hash, &EFI_HASH_ALGORITHM_SHA256_GUID, false, certificate.data(),
                           certificate.size(), &output))) {
    return std::nullopt;
  }
  return digest;
}

}  // namespace

EFI_STATUS ClassifySecureBootVariables() {
  std::array<KEY_VARIABLE_STATE, std::size(kKeyVariables)> states{};
  const std::vector<Sha256Digest> known = TestCertificateDigests();
  for (size_t i = 0; i < std::size(kKeyVariables); ++i) {
    if (!Exists(kKeyVariables[i].value)) continue;
    states[i] = KEY_VARIABLE_STATE::Present;
    const Bytes value = ReadVariableAllocated(kKeyVariables[i].value).ValueOr({});
    if (EFI_ERROR(CountSignatureListEntries(value.data(), value.size(), nullptr))) {
      return EFI_SECURITY_VIOLATION;
    }
    const Bytes standardDefault =
        ReadVariableAllocated(kKeyVariables[i].standardDefault).ValueOr({});
    states[i] = CompareWithDefault(value, standardDefault);
    if (HoldsTestCertificate(value, known, HashCertificate))
      states[i] = KEY_VARIABLE_STATE::TestCertificate;
  }
  WriteVariable(kSecureVarPresent, kVolatileBootVariable, BytesOf(states));
  return ReadSecureBootState();
}

EFI_STATUS ReadSecureBootState() {
  const bool wasInCallback = std::exchange(gInDriverCallback, true);
  EFI_STATUS status = EFI_SUCCESS;
  const auto push = [&](const VariableId& id) {
    const auto value = ReadVariableAllocated(id);
    if (value) status = SetBrowserDataBlock(id, *value);
  };
  push(kSecureVarPresent);
  for (const VariableId& id : kSecureBootState) push(id);
  gInDriverCallback = wasInCallback;
  return status;
}

}  // namespace qx
