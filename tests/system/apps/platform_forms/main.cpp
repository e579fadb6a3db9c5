// Runs the forms engine over the forms of the platform's own drivers, and reports each package
// beside the pages that were made of it: once as found, and once after a VLAN has been added, which
// makes its driver rewrite its forms.
#include "core/strings/hii_protocols.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_cache.h"
#include "forms/browser/form_browser.h"
#include "forms/builder/builder.h"
#include "forms/builder/handle_entry.h"
#include "forms/builder/package_changes.h"
#include "forms/config/config_access.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/conditions.h"
#include "forms/editing/changes.h"
#include "forms/expression/evaluator.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/model/setup_data.h"
#include "runtime/debug.h"
#include "runtime/services.h"
#include "tests/host/support/placeholder_blob.h"
#include "uefi/board/setup_forms.h"

namespace qx {
namespace {

void ReportPackage(ByteView package) {
  constexpr size_t kBytesPerLine = 32;
  while (!package.empty()) {
    const ByteView line = package.first(std::min(kBytesPerLine, package.size()));
    std::string digits;
    for (const uint8_t byte : line) digits += FormatAscii("%02x", byte);
    DebugPrint("forms bytes %a\n", digits);
    package = package.subspan(line.size());
  }
}

void ReportPage(const SETUP_PAGE& page) {
  DebugPrint("forms page %u\n", page.formId);
  for (const SETUP_CONTROL* control : page.controls) {
    if (const auto value = EvaluateIfrExpression(*control, control->condition); !value) {
      DebugPrint("forms failure condition of question %u: %r\n", control->questionId,
                 value.Status());
    }
    if (!IsQuestion(control->ifr)) continue;
    DebugPrint("forms question %u %u %s\n", control->questionId,
               EvaluateControlConditions(*control), HiiText(control->handle, control->prompt));
  }
}

void ReportFormSets(const char* round) {
  DebugPrint("forms round %a\n", round);
  for (const HII_HANDLE_ENTRY& entry : gHiiHandleEntries) {
    const SharedIfr package = ExportFormsPackage(entry.handle);
    DebugPrint("forms formset %s\n", HiiText(entry.handle, IfrGetTitleStringId(package.FormSet())));
    ReportPackage(package.View());
    for (const SETUP_PAGE& page : SetupPages()) {
      if (page.handle == entry.handle) ReportPage(page);
    }
  }
}

const SETUP_CONTROL& QuestionCalled(std::u16string_view prompt) {
  for (const SETUP_PAGE& page : SetupPages()) {
    for (const SETUP_CONTROL* control : page.controls) {
      if (page.handle && HiiText(page.handle, control->prompt).ends_with(prompt)) return *control;
    }
  }
  return *SetupPages()[kRootPageKey].controls.front();
}

// The driver reads the number back through BrowserCallback.
void AddVlan(uint16_t id) {
  const SETUP_CONTROL& number = QuestionCalled(u"VLAN ID");
  SetVariableCacheRange(number.variableIndex, IfrGetVarOffset(number), BytesOf(id));
  InvokeControlCallback(QuestionCalled(u"Add VLAN"), CallbackSelector::Change);
}

// What a save does: every varstore goes back to its driver.
void RouteVarStoresBack() {
  for (const SETUP_VARIABLE& variable : SetupVariables()) {
    if (!variable.handle || variable.scratch) continue;
    const auto value = ExtractVarStoreValue(variable, 0, variable.size);
    DebugPrint("forms varstore %s %r\n", variable.name,
               value ? RouteVarStoreValue(variable, *value) : value.Status());
  }
}

// The board's forms make sense only with the blob that belongs to them.
std::vector<EFI_HII_HANDLE> PlatformHandles() {
  BuildSetupData();
  std::vector<EFI_HII_HANDLE> handles;
  for (const HII_HANDLE_ENTRY& entry : gHiiHandleEntries) {
    if (entry.package.FormSet().Operand<EFI_GUID>() != kBoardFormSetGuid) {
      handles.push_back(entry.handle);
    }
  }
  return handles;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  LocateHiiProtocols();
  InstallSetupBlob(PlaceholderBlob());
  RemoveExistingFormBrowser2();
  InstallProtocol(gFormBrowser2);
  gSendFormRequest = SendFormRequest{PlatformHandles()};
  BuildSetupData();
  InitializeVariableCache();
  ReportFormSets("found");

  SendActionToCallbackControls(CallbackSelector::FormOpen);
  SendActionToCallbackControls(CallbackSelector::Retrieve);
  ApplyPackageChanges();
  AddVlan(1234);
  ApplyPackageChanges();
  ReportFormSets("changed");

  RouteVarStoresBack();
  DebugPrint("forms save %r\n", SaveAllSetupChanges());
  SendActionToCallbackControls(CallbackSelector::FormClose);
  FreeBuiltSetupData();
  DebugPrint("forms done\n");
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
