#include "frontend/hii_formatted_string.h"

#include <string>

#include "runtime/result.h"
#include "runtime/services.h"
#include "uefi/hii_string.h"

namespace qx {
namespace {

// The formatting buffer of 2048 bytes, terminator included.
constexpr size_t kTextUnits = 2048 / sizeof(char16_t) - 1;

Result<std::string> PackageLanguages(EFI_HII_STRING_PROTOCOL* strings, EFI_HII_HANDLE handle) {
  size_t size = 0;
  EFI_STATUS status = strings->GetLanguages(strings, handle, nullptr, &size);
  if (status != EFI_BUFFER_TOO_SMALL) return Failure{EFI_ERROR(status) ? status : EFI_NOT_FOUND};
  std::string languages(size, '\0');
  status = strings->GetLanguages(strings, handle, languages.data(), &size);
  if (EFI_ERROR(status)) return Failure{status};
  languages.resize(languages.find('\0') == std::string::npos ? size : languages.find('\0'));
  return languages;
}

}  // namespace

EFI_STATUS HiiSetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::u16string text) {
  // Looked up at each call: the protocol may be reinstalled between two visits of setup.
  auto* strings = LocateProtocol<EFI_HII_STRING_PROTOCOL>();
  if (!strings) return EFI_NOT_FOUND;
  if (text.size() > kTextUnits) text.resize(kTextUnits);
  const Result<std::string> languages = PackageLanguages(strings, handle);
  if (!languages) return languages.Status();
  size_t start = 0;
  while (start < languages->size()) {
    size_t end = languages->find(';', start);
    if (end == std::string::npos) end = languages->size();
    const std::string language = languages->substr(start, end - start);
    start = end + 1;
    if (language.empty()) continue;
    const EFI_STATUS status =
        strings->SetString(strings, handle, id, language.c_str(), text.c_str(), nullptr);
    if (EFI_ERROR(status)) return status;
  }
  return EFI_SUCCESS;
}

}  // namespace qx
