// Form Browser 2 as another driver meets it.

#include "core/post/front_end.h"
#include "core/strings/hii_strings.h"
#include "forms/browser/form_browser.h"
#include "forms/builder/builder.h"
#include "runtime/text.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/support/hii.h"

namespace qx {
namespace {

using namespace ifr;

EFI_STATUS Retrieve(std::u16string& results) {
  size_t size = 0;
  EFI_STATUS status =
      gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, nullptr, true, &kFormSetGuid, u"Store");
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  std::u16string buffer(size / sizeof(char16_t), u'\0');
  status = gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, buffer.data(), true, &kFormSetGuid,
                                         u"Store");
  results = buffer.c_str();
  return status;
}

EFI_STATUS Send(const std::u16string& results) {
  size_t size = (results.size() + 1) * sizeof(char16_t);
  return gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, const_cast<char16_t*>(results.data()),
                                       false, &kFormSetGuid, u"Store");
}

TEST(FormBrowser, ADriverReadsAndChangesItsVariableFromItsCallback) {
  TestDriver driver(FormSet()(VarStore(4), Form(1)(Checkbox({1, 0, EFI_IFR_FLAG_CALLBACK}),
                                                   Numeric({2, 1}), Numeric({3, 2}))));
  const struct {
    std::u16string sent;
    EFI_STATUS status;
    Bytes after;
  } cases[] = {
      {u"OFFSET=2&WIDTH=1&VALUE=07", EFI_SUCCESS, {1, 5, 7, 0}},
      {u"GUID=00&NAME=00&OFFSET=1&WIDTH=1&VALUE=09&OFFSET=3&WIDTH=1&VALUE=08",
       EFI_SUCCESS,
       {1, 9, 0, 8}},
      {u"OFFSET=3&WIDTH=2&VALUE=0909", EFI_INVALID_PARAMETER, {1, 5, 0, 0}},
      {u"NAME=00", EFI_INVALID_PARAMETER, {1, 5, 0, 0}},
  };
  for (const auto& [sent, status, after] : cases) {
    std::u16string retrieved;
    EFI_STATUS sendStatus = EFI_NOT_STARTED;
    driver.answer = [&](TestDriver::Call& call) {
      if (call.action != EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
      EXPECT_EQ(Retrieve(retrieved), EFI_SUCCESS);
      sendStatus = Send(sent);
      return EFI_SUCCESS;
    };
    Build();
    SetValue(2, 5);
    EXPECT_EQ(Edit(1, 1), EFI_SUCCESS);
    EXPECT_EQ(retrieved, u"OFFSET=0&WIDTH=4&VALUE=00000501") << UnicodeToAscii(sent);
    EXPECT_EQ(sendStatus, status) << UnicodeToAscii(sent);
    EXPECT_EQ(GetCachedSetupVariable(QuestionOf(1).variableIndex), after) << UnicodeToAscii(sent);
    FreeBuiltSetupData();
  }

  std::u16string outside;
  EXPECT_EQ(Retrieve(outside), EFI_UNSUPPORTED) << "only a driver that is being called";
}

TEST(FormBrowser, EachDriverIsGivenItsOwnCopyAndNothingForAVariableWithoutOne) {
  constexpr uint8_t kCalls = EFI_IFR_FLAG_CALLBACK;
  TestDriver first(FormSet()(VarStore(1), Form(1)(Checkbox({1, 0, kCalls}))));
  TestDriver second(FormSet()(VarStore(1), Form(2)(Checkbox({2, 0, kCalls}))));
  Build();
  std::vector<std::u16string> heard;
  bool uncached = false;
  const auto listen = [&](TestDriver::Call& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
    if (uncached) CacheEntry(gVariableCache, QuestionOf(1).variableIndex).clear();
    std::u16string results;
    const EFI_STATUS status = Retrieve(results);
    heard.push_back(EFI_ERROR(status) ? u"none" : results);
    size_t size = 0;
    EXPECT_EQ(
        gFormBrowser2.BrowserCallback(&gFormBrowser2, &size, nullptr, true, &kFormSetGuid, nullptr),
        EFI_NOT_FOUND);
    return EFI_SUCCESS;
  };
  first.answer = listen;
  second.answer = listen;

  EXPECT_EQ(Edit(1, 1), EFI_SUCCESS);
  EXPECT_EQ(Edit(2, 0), EFI_SUCCESS);
  uncached = true;
  EXPECT_EQ(Edit(1, 0), EFI_SUCCESS);
  EXPECT_EQ(heard, (std::vector<std::u16string>{u"OFFSET=0&WIDTH=1&VALUE=01",
                                                u"OFFSET=0&WIDTH=1&VALUE=00", u"none"}));
}

TEST(FormBrowser, SendFormShowsTheFormsOfTheHandlesThatHaveThemAndRefusesToNest) {
  static std::vector<std::u16string> shown;
  static POST_SERVICES_PROTOCOL services{};
  services.MessageBox = [](const char16_t* title, const char16_t*, MESSAGE_BOX_TYPE, uint8_t*)
                            EFIAPI {
                              shown.emplace_back(title);
                              return EFI_SUCCESS;
                            };
  InstallProtocol(services);
  gOwnHiiHandle = fake::AddDriverStrings();
  const TestDriver first(FormSet()(Form(1)()));
  const TestDriver second(FormSet(kOtherGuid)(Form(2)()));
  const TestDriver unasked(FormSet()(Form(3)()));
  static std::vector<EFI_HII_HANDLE> handles;
  handles = {first.Handle(), fake::AddPackageList(fake::MakePackageList({})), second.Handle()};

  static std::vector<EFI_FORM_ID> forms;
  static EFI_STATUS nested = EFI_NOT_STARTED;
  static std::u16string titleLine;
  gFrontEnd.startGraphicalSetup = [] {
    titleLine = OwnText(StringId::TitleLine);
    EXPECT_EQ(BuildSetupData(), EFI_SUCCESS);
    for (const SETUP_PAGE& page : SetupPages()) {
      if (page.handle) forms.push_back(page.formId);
    }
    EFI_BROWSER_ACTION_REQUEST request;
    nested =
        gFormBrowser2.SendForm(&gFormBrowser2, handles.data(), 1, nullptr, 0, nullptr, &request);
    FreeBuiltSetupData();
    return EFI_SUCCESS;
  };
  Build();
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_EXIT;
  EXPECT_EQ(gFormBrowser2.SendForm(&gFormBrowser2, handles.data(), handles.size(), nullptr, 0,
                                   nullptr, &request),
            EFI_SUCCESS);
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_NONE);
  EXPECT_EQ(forms, (std::vector<EFI_FORM_ID>{1, 2}));
  EXPECT_EQ(nested, EFI_UNSUPPORTED);
  EXPECT_EQ(shown, std::vector<std::u16string>{u"SendForm Unsupported"});
  EXPECT_EQ(titleLine.find(u'%'), std::u16string::npos) << "the year is filled in";
}

TEST(FormBrowser, SendFormAnswersNoActionWhenItShowsNothing) {
  EFI_BROWSER_ACTION_REQUEST request = EFI_BROWSER_ACTION_REQUEST_EXIT;
  EFI_HII_HANDLE none = nullptr;
  EXPECT_EQ(gFormBrowser2.SendForm(&gFormBrowser2, &none, 1, nullptr, 0, nullptr, &request),
            EFI_NOT_FOUND);
  EXPECT_EQ(request, EFI_BROWSER_ACTION_REQUEST_NONE);
}

}  // namespace
}  // namespace qx
