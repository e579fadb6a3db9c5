// HII Config Routing: requests go to the Config Access of the handle that their PATH names.
#include "runtime/hex_text.h"
#include "runtime/pool.h"
#include "runtime/text.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/service_tables.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_config_routing.h"

namespace qx::fake {
namespace {

using Routing = const EFI_HII_CONFIG_ROUTING_PROTOCOL;

size_t NumberAfter(std::u16string_view key, std::u16string_view element) {
  return RecordFrom<size_t>(HexStringToBuffer(element.substr(key.size())));
}

EFI_HII_CONFIG_ACCESS_PROTOCOL* OwnerOf(std::u16string_view configuration) {
  for (EFI_HANDLE handle : LocateHandles<EFI_HII_CONFIG_ACCESS_PROTOCOL>()) {
    const std::u16string path =
        u"&path=" + BufferToConfigHexString(DevicePath::OfHandle(handle).AsBytes());
    if (ToLower(configuration).find(path) != std::u16string::npos)
      return HandleProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(handle);
  }
  return nullptr;
}

EFI_STATUS EFIAPI ExtractConfig(Routing*, const char16_t* request, const char16_t** progress,
                                char16_t** results) {
  *progress = request;
  const auto* owner = OwnerOf(request);
  return owner ? owner->ExtractConfig(owner, request, progress, results) : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI RouteConfig(Routing*, const char16_t* configuration, const char16_t** progress) {
  *progress = configuration;
  const auto* owner = OwnerOf(configuration);
  return owner ? owner->RouteConfig(owner, configuration, progress) : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI BlockToConfig(Routing*, const char16_t* request, const uint8_t* block,
                                size_t blockSize, char16_t** configuration,
                                const char16_t** progress) {
  *progress = request;
  std::u16string answer;
  size_t offset = 0;
  for (const std::u16string_view element : Split(request, u'&')) {
    answer.append(answer.empty() ? u"" : u"&").append(element);
    if (element.starts_with(u"OFFSET=")) offset = NumberAfter(u"OFFSET=", element);
    if (!element.starts_with(u"WIDTH=")) continue;
    const size_t width = NumberAfter(u"WIDTH=", element);
    if (!FitsInside(offset, width, blockSize)) return EFI_DEVICE_ERROR;
    answer += u"&VALUE=" + ToLower(BufferToHexString({block + offset, width}));
  }
  *configuration = CopyTextToPool(answer).release();
  *progress += std::u16string_view(request).size();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI ConfigToBlock(Routing*, const char16_t* configuration, uint8_t* block,
                                size_t* blockSize, const char16_t** progress) {
  *progress = configuration;
  size_t offset = 0;
  size_t width = 0;
  size_t end = 0;
  for (const std::u16string_view element : Split(configuration, u'&')) {
    if (element.starts_with(u"OFFSET=")) offset = NumberAfter(u"OFFSET=", element);
    if (element.starts_with(u"WIDTH=")) width = NumberAfter(u"WIDTH=", element);
    if (!element.starts_with(u"VALUE=")) continue;
    end = std::max(end, offset + width);
    Bytes value = HexStringToBuffer(element.substr(element.find(u'=') + 1));
    value.resize(width);
    if (end <= *blockSize) CopyBytes({block + offset, width}, value);
  }
  *progress += std::u16string_view(configuration).size();
  const bool fits = end <= *blockSize;
  *blockSize = fits ? end - 1 : end;  // On success the standard asks for the last index written.
  return fits ? EFI_SUCCESS : EFI_BUFFER_TOO_SMALL;
}

}  // namespace

void InstallConfigRouting() {
  static EFI_HII_CONFIG_ROUTING_PROTOCOL routing{.ExtractConfig = ExtractConfig,
                                                 .RouteConfig = RouteConfig,
                                                 .BlockToConfig = BlockToConfig,
                                                 .ConfigToBlock = ConfigToBlock};
  InstallProtocol(routing);
}

}  // namespace qx::fake
