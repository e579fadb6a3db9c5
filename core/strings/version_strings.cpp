#include "core/strings/version_strings.h"

#include "build_settings.h"
#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "uefi/board/firmware_version.h"

namespace qx {
namespace {

// The lines print their numbers in hexadecimal, so decimal digits are kept one to a nibble.
uint32_t PackDigits(std::string_view text, size_t position, size_t count) {
  uint32_t packed = 0;
  for (size_t i = position; i < position + count && i < text.size(); ++i) {
    packed = packed << 4 | HexDigitValue(text[i]).value_or(0);
  }
  return packed;
}

uint32_t YearOf(std::string_view version) {
  return PackDigits(version, 10, 4);
}

std::u16string PrintVersion(std::u16string_view format, std::string_view version) {
  return Format(format, PackDigits(version, 0, 1), PackDigits(version, 2, 2),
                PackDigits(version, 5, 4), YearOf(version));
}

std::u16string PrintVersionLine(std::u16string_view format) {
  return GetFirmwareVersionText(format).ValueOr(PrintVersion(format, settings::kEngineVersion));
}

std::u16string PrintTitleLine(std::u16string_view format) {
  return Format(format, YearOf(settings::kEngineVersion));
}

bool RewriteLine(StringId line, const LANGUAGE_ENTRY& language,
                 std::u16string (*print)(std::u16string_view)) {
  const auto format = HiiGetStringCurrentLanguage(gOwnHiiHandle, IdOf(line), language.code);
  if (format) HiiSetStringLanguage(gOwnHiiHandle, IdOf(line), language.code, print(*format));
  return format.has_value();
}

}  // namespace

Result<std::u16string> GetFirmwareVersionText(std::u16string_view format) {
  auto* records = LocateProtocol<FIRMWARE_VERSION_PROTOCOL>();
  if (!records) return Failure{EFI_NOT_FOUND};
  const char* version = "";
  const EFI_STATUS status = records->GetRecord(records, FIRMWARE_RECORD_SETUP_VERSION, &version);
  if (EFI_ERROR(status)) return Failure{status};
  return PrintVersion(format, version);
}

void PatchTitleStringAllLanguages() {
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    if (!RewriteLine(StringId::VersionLine, language, PrintVersionLine)) return;
  }
}

void FillVersionStrings() {
  for (const LANGUAGE_ENTRY& language : gLanguages) {
    if (!RewriteLine(StringId::VersionLine, language, PrintVersionLine)) return;
    if (!RewriteLine(StringId::TitleLine, language, PrintTitleLine)) return;
  }
}

}  // namespace qx
