#include "core/library/browser_data.h"

#include "runtime/pool.h"
#include "runtime/services.h"
#include "runtime/sized_read.h"
#include "runtime/text.h"
#include "uefi/form_browser2.h"
#include "uefi/hii_config_routing.h"

namespace qx {
namespace {

// Config Routing insists on a header, though nothing reads it.
constexpr char16_t kAnyHeader[] = u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00";

std::u16string RemoveValueFields(std::u16string_view configuration) {
  std::u16string request;
  for (const std::u16string_view field : Split(configuration, u'&')) {
    if (!field.empty() && !field.starts_with(u"VALUE=")) request.append(u"&").append(field);
  }
  return request;
}

}  // namespace

EFI_STATUS SetBrowserDataBlock(const VariableId& varStore, ByteView value) {
  const auto* browser = LocateProtocol<EFI_FORM_BROWSER2_PROTOCOL>();
  const auto* routing = LocateProtocol<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
  if (!browser || !routing) return EFI_NOT_FOUND;

  const auto current = ReadSized([&](size_t* size, void* text) {
    return browser->BrowserCallback(browser, size, static_cast<char16_t*>(text), true,
                                    &varStore.guid, varStore.name);
  });
  if (!current) return current.Status();

  const std::u16string request = kAnyHeader + RemoveValueFields(TextFromBytes(*current));
  char16_t* response = nullptr;
  const char16_t* progress = nullptr;
  const EFI_STATUS status = routing->BlockToConfig(routing, request.c_str(), value.data(),
                                                   value.size(), &response, &progress);
  if (EFI_ERROR(status)) return status;

  const PoolPtr<char16_t> owner(response);
  size_t size = (std::u16string_view(response).size() + 1) * sizeof *response;
  return browser->BrowserCallback(browser, &size, response, false, &varStore.guid, varStore.name);
}

}  // namespace qx
