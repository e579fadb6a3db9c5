/*
 * Stands in for a driver with forms and gives the tests short ways to build pages and to find,
 * read and change questions. A TestDriver puts its config access protocol on a new handle and
 * registers its forms and strings for it. Build then makes the pages and fills the cache, and it
 * must run before the lookups below, which search those pages.
 */
#include "tests/host/forms/test_driver.h"

#include "core/strings/hii_protocols.h"
#include "core/strings/languages.h"
#include "forms/builder/builder.h"
#include "forms/expression/question_values.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"

namespace qx {
namespace {

// The counter makes every path different. Its low byte comes first in the node's data, where
// NumberInPath reads it, so the number it returns starts again at 0 after 255.
DevicePath NextDriverPath() {
  constexpr uint8_t kHardware = 1;
  constexpr uint8_t kController = 5;
  static uint32_t count = 0;
  return DevicePath().AppendNode(kHardware, kController, BytesOf(++count));
}

}  // namespace

TestDriver::TestDriver(const ifr::Ifr& formSet, const std::vector<std::u16string>& texts)
    : driver_(fake::NewHandle(NextDriverPath())) {
  ExtractConfig = [](Self*, const char16_t*, const char16_t**, char16_t**)
                      EFIAPI { return EFI_NOT_FOUND; };
  RouteConfig = [](Self* self, const char16_t* configuration, const char16_t**)
                    EFIAPI { return static_cast<const TestDriver*>(self)->route(configuration); };
  // The protocol's functions are plain pointers, so the object is recovered from `self`. The call
  // refers to the caller's value and request, which lets `answer` change both.
  Callback = [](Self* self, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t type,
                EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) EFIAPI {
    Call call{action, question, type, *value, *request};
    return static_cast<const TestDriver*>(self)->answer(call);
  };
  InstallProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver_, *this);

  fake::InstallHii();
  LocateHiiProtocols();
  // The list is global and outlives a driver, so English is added only once.
  if (gLanguages.empty()) gLanguages.push_back({kEnglish});
  std::map<EFI_STRING_ID, std::u16string> strings{{ifr::kFormSetTitle, u"Title"},
                                                  {ifr::kPrompt, u"Prompt"}};
  // The title and the prompt are already in the map, so the first text gets id 2 + 1 = 3, which is
  // kFirstText.
  for (const std::u16string& text : texts) strings.emplace(strings.size() + 1, text);
  hii_ = fake::AddPackageList(fake::MakePackageList({ifr::FormsPackage(formSet),
                                                     fake::MakeStringPackage(kEnglish, strings)}),
                              driver_);
}

TestDriver::~TestDriver() {
  gHiiDatabase->RemovePackageList(gHiiDatabase, hii_);
  UninstallProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(driver_, *this);
}

uint8_t TestDriver::NumberInPath(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const DevicePath copy(path);
  return copy.Nodes().front().Data().front();
}

void TestDriver::Update(const ifr::Ifr& formSet) {
  // The new list holds only a forms package. An update replaces packages of the types it contains,
  // so the strings stay.
  gHiiDatabase->UpdatePackageList(gHiiDatabase, hii_,
                                  fake::MakePackageList({ifr::FormsPackage(formSet)}).data());
}

void Build(SetupBlob blob) {
  InstallSetupBlob(std::move(blob));
  ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
  VARIABLE_CACHE zeros;
  for (const SETUP_VARIABLE& variable : SetupVariables()) {
    zeros.emplace_back(variable.scratch ? 0 : variable.size);
  }
  InitializeVariableCache(&zeros);
}

SETUP_PAGE& PageOf(EFI_FORM_ID form) {
  for (SETUP_PAGE& page : SetupPages()) {
    // Pages without a handle may have the same form id, so they are passed over.
    if (page.handle && page.formId == form) return page;
  }
  throw std::out_of_range("no page has that form id");
}

SETUP_CONTROL& QuestionOf(EFI_QUESTION_ID id) {
  for (const SETUP_PAGE& page : SetupPages()) {
    if (SETUP_CONTROL* question = FindQuestion(id, page.key)) return *question;
  }
  throw std::out_of_range("no question has that id");
}

uint64_t ValueOf(EFI_QUESTION_ID id) {
  // A failed read gives UINT64_MAX, which no expected value should therefore use.
  return GetQuestionValueById(id, QuestionOf(id).pageKey).ValueOr({.number = UINT64_MAX}).number;
}

void SetValue(EFI_QUESTION_ID id, uint64_t value) {
  EXPECT_EQ(SetQuestionValueById(id, QuestionOf(id).pageKey, value), EFI_SUCCESS);
}

EFI_STATUS Edit(EFI_QUESTION_ID id, uint64_t value) {
  // The old value must be kept before the new one is set, or the callback would find no difference
  // between them.
  KeepControlOldValue(&QuestionOf(id));
  SetValue(id, value);
  return InvokeControlCallback(QuestionOf(id), CallbackSelector::Change);
}

}  // namespace qx
