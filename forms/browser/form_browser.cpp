#include "forms/browser/form_browser.h"

#include "core/boot/legacy/device_order.h"
#include "core/console/graphics_screen.h"
#include "core/post/console_bring_up.h"
#include "core/post/front_end.h"
#include "core/post/post_state.h"
#include "core/strings/hii_strings.h"
#include "core/strings/version_strings.h"
#include "core/variables/variable_cache.h"
#include "forms/browser/browser_results.h"
#include "forms/builder/builder.h"
#include "forms/builder/package_changes.h"
#include "forms/controls/driver_call.h"
#include "forms/model/setup_data.h"
#include "runtime/event.h"
#include "runtime/services.h"

namespace qx {
namespace {

using Browser = const EFI_FORM_BROWSER2_PROTOCOL;

EFI_STATUS RefuseNestedSendForm() {
  if (auto* services = LocateProtocol<POST_SERVICES_PROTOCOL>()) {
    uint8_t button = 0;
    services->MessageBox(OwnText(StringId::SendFormUnsupported).c_str(),
                         OwnText(StringId::SendFormUnsupportedText).c_str(), MESSAGE_BOX_TYPE::Ok,
                         &button);
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS ShowForms(std::span<const EFI_HII_HANDLE> handles, const EFI_GUID* formSetGuid) {
  if (!gConsoleControl) InitializeConsole();

  SendFormRequest request;
  if (formSetGuid) request.formSetGuid = *formSetGuid;
  for (EFI_HII_HANDLE handle : handles) {
    if (ExportFormsPackage(handle)) request.handles.push_back(handle);
  }
  if (request.handles.empty()) return EFI_NOT_FOUND;
  const ScopedValue shownForms(gSendFormRequest, std::optional(request));

  if (gVariableCache.empty()) InitializeVariableCache();
  const ScopedApplicationTpl applicationLevel;
  // The POST flow, which fills them too, may not have run yet.
  FillVersionStrings();
  if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
  const ScopedValue keptRequest(gSetupRequested, gSetupRequested);
  const ScopedValue running(gSetupUiRunning, true);
  return RunSetupUi();
}

EFI_STATUS EFIAPI SendForm(Browser*, EFI_HII_HANDLE* handles, size_t handleCount,
                           const EFI_GUID* formSetGuid, EFI_FORM_ID, const EFI_SCREEN_DESCRIPTOR*,
                           EFI_BROWSER_ACTION_REQUEST* actionRequest) {
  if (actionRequest) *actionRequest = EFI_BROWSER_ACTION_REQUEST_NONE;
  if (gSetupUiRunning) return RefuseNestedSendForm();

  const EFI_STATUS status = handles && handleCount != 0
                                ? ShowForms({handles, handleCount}, formSetGuid)
                                : EFI_INVALID_PARAMETER;
  DropPackageNotifications();
  FreeVariableCache();
  return status;
}

// Two devices may publish the same buffer varstore; the caller means its own.
std::optional<VariableIndex> FindBufferVariable(const EFI_GUID& guid, const char16_t* name) {
  std::optional<VariableIndex> found;
  for (VariableIndex index = 0; name && index < SetupVariables().size(); ++index) {
    const SETUP_VARIABLE& variable = SetupVariables()[index];
    if (variable.efiVarStore || variable.nameValue) continue;
    if (variable.guid != guid || variable.name != name) continue;
    found = index;
    if (variable.handle == gCallbackHandle) break;
  }
  return found;
}

EFI_STATUS GiveValue(ByteView value, size_t& resultsSize, char16_t* results) {
  const std::u16string answer = BuildBrowserResults(value);
  const size_t needed = (answer.size() + 1) * sizeof(char16_t);
  if (std::exchange(resultsSize, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  std::memcpy(results, answer.c_str(), needed);
  return EFI_SUCCESS;
}

EFI_STATUS TakeValue(VariableIndex index, Bytes value, const char16_t* results) {
  if (!results || !ParseBrowserResultValue(value, results)) return EFI_INVALID_PARAMETER;
  if (index == variable_index::kLegacyDevOrder) {
    ReselectLegacyOption();
    if (!CurrentLegacyOption()) return EFI_NOT_FOUND;
  }
  return SetVariableCacheRange(index, 0, value);
}

EFI_STATUS EFIAPI BrowserCallback(Browser*, size_t* resultsSize, char16_t* results,
                                  BOOLEAN retrieve, const EFI_GUID* guid, const char16_t* name) {
  if (!gInDriverCallback && !gInConfigCall) return EFI_UNSUPPORTED;
  if (!resultsSize || (*resultsSize != 0 && !results)) return EFI_INVALID_PARAMETER;

  const auto index = guid ? FindBufferVariable(*guid, name) : gCallbackVariableIndex;
  const SETUP_VARIABLE* variable = index ? GetSetupVariable(*index) : nullptr;
  if (!variable) return EFI_NOT_FOUND;
  if (variable->efiVarStore) return EFI_INVALID_PARAMETER;

  Bytes value = GetCachedSetupVariable(*index);
  if (value.empty()) return EFI_NOT_FOUND;
  if (variable->nameValue) return EFI_UNSUPPORTED;

  // The driver knows its variable by the declared size, whatever the cache holds of it.
  const size_t declaredSize = variable->size != 0 ? variable->size : value.size();
  value.resize(std::max(value.size(), declaredSize));
  return retrieve ? GiveValue(ByteView(value).first(declaredSize), *resultsSize, results)
                  : TakeValue(*index, std::move(value), results);
}

}  // namespace

EFI_FORM_BROWSER2_PROTOCOL gFormBrowser2{SendForm, BrowserCallback};

void RemoveExistingFormBrowser2() {
  const auto handles = LocateHandles<EFI_FORM_BROWSER2_PROTOCOL>();
  if (handles.empty()) return;
  UninstallProtocol(handles.front(), *HandleProtocol<EFI_FORM_BROWSER2_PROTOCOL>(handles.front()));
}

}  // namespace qx
