// Times the forms engine on formsets of two sizes, in ticks of the time-stamp counter.
#include <algorithm>

#include "core/strings/hii_protocols.h"
#include "core/variables/variable_cache.h"
#include "forms/builder/builder.h"
#include "forms/controls/conditions.h"
#include "forms/model/setup_data.h"
#include "runtime/debug.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "tests/host/support/ifr_writer.h"
#include "tests/host/support/placeholder_blob.h"

namespace qx {
namespace {

using namespace ifr;

constexpr uint16_t kQuestionsPerPage = 50;
constexpr int kRuns = 15;

// The worst case for a page's conditions: one lies around all forms, and each question's own tests
// the very last question.
Ifr FormSetOf(uint16_t questions) {
  const uint16_t pages = questions / kQuestionsPerPage;
  Ifr forms;
  for (uint16_t page = 1, id = 1; page <= pages; ++page) {
    Ifr rows = Ref(page % pages + 1);
    for (uint16_t row = 0; row < kQuestionsPerPage; ++row, ++id) {
      rows += SuppressIf(Equals(questions, 1),
                         OneOf({id, id})(Option(0, EFI_IFR_OPTION_DEFAULT), Option(1)));
    }
    forms += Form(page)(rows);
  }
  return FormSet()(EfiVarStore(questions + 1), GrayOutIf(Equals(1, 1), forms));
}

template <typename Work>
uint64_t Fastest(Work work) {
  uint64_t fastest = UINT64_MAX;
  for (int run = 0; run < kRuns; ++run) {
    const uint64_t start = hardware::ReadTimeStampCounter();
    work();
    fastest = std::min(fastest, hardware::ReadTimeStampCounter() - start);
  }
  return fastest;
}

void Measure(uint16_t questions) {
  const Bytes list = PackageList(FormsPackage(FormSetOf(questions)));
  EFI_HII_HANDLE handle = nullptr;
  gHiiDatabase->NewPackageList(gHiiDatabase, list.data(), nullptr, &handle);
  gSendFormRequest = SendFormRequest{{handle}};

  const uint64_t build = Fastest(BuildSetupData);
  const SETUP_PAGE& page = SetupPages()[SetupPages().size() - 2];
  SetVariableCacheRange(page.controls.back()->variableIndex, 0, Bytes(questions + 1));
  const uint64_t conditions = Fastest([&page] {
    for (const SETUP_CONTROL* control : page.controls) EvaluateControlConditions(*control);
  });
  DebugPrint("speed %u %lu %lu\n", CountControlRecords(), build, conditions);

  FreeBuiltSetupData();
  gHiiDatabase->RemovePackageList(gHiiDatabase, handle);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  LocateHiiProtocols();
  InstallSetupBlob(PlaceholderBlob());
  InitializeVariableCache();
  Measure(500);
  Measure(5000);
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
