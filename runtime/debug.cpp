#include "runtime/debug.h"

#include "runtime/services.h"
#include "uefi/status_code.h"

namespace qx {
namespace {

constexpr size_t kDebugBufferSize = 2008;
constexpr std::string_view kOverflowNote = "... DEBUG BUFFER OVERFLOW!!!\n";

EFI_STATUS_CODE_PROTOCOL* LocateStatusCodeProtocol() {
  static EFI_STATUS_CODE_PROTOCOL* protocol;
  if (!protocol) protocol = LocateProtocol<EFI_STATUS_CODE_PROTOCOL>();
  return protocol;
}

EFI_STATUS Report(uint32_t type, uint32_t value, const EFI_STATUS_CODE_DATA* data) {
  const auto* protocol = LocateStatusCodeProtocol();
  return protocol ? protocol->ReportStatusCode(type, value, 0, nullptr, data) : EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS ReportStatusCodeEx(uint32_t type, uint32_t value) {
  return Report(type, value, nullptr);
}

void ReportDebugText(std::string text) {
  if (text.size() >= kDebugBufferSize) {
    text.resize(kDebugBufferSize - 1 - kOverflowNote.size());
    text += kOverflowNote;
  }
  using Data = EFI_STATUS_CODE_STRING_DATA;
  constexpr uint16_t kHeaderSize = sizeof(EFI_STATUS_CODE_DATA);
  const Data data{
      {kHeaderSize, sizeof(Data) - kHeaderSize, Data::kGuid}, EfiStringAscii, text.c_str()};
  Report(EFI_DEBUG_CODE, 0, &data.DataHeader);
}

}  // namespace qx
