/*
 * Puts questions to a scripted driver and checks what the engine sends it and what the value cache
 * holds afterwards. A test describes a form in IFR, gives it to a TestDriver, calls Build and then
 * sets, edits or reloads values. The driver's answer function sees the calls made in between and
 * may change the value, the status or the request. Several tests collect the calls in a string or
 * list, so that order, type and value are compared together. The cache and the globals that mark a
 * running call are shared, so starting values are set before the step under test.
 */
#include "core/passwords/password_encoding.h"
#include "core/strings/hii_strings.h"
#include "forms/controls/driver_call.h"
#include "forms/controls/refresh_events.h"
#include "forms/controls/values.h"
#include "forms/front_end.h"
#include "runtime/event.h"
#include "runtime/variable.h"
#include "tests/host/forms/test_driver.h"

namespace qx {
namespace {

using namespace ifr;
using Call = TestDriver::Call;

constexpr uint8_t kCalls = EFI_IFR_FLAG_CALLBACK;

// Success keeps the driver's 3 and sends CHANGED with it. Unsupported drops that 3, keeps the
// edited 2 and still counts as success. Not found returns its error and sends no CHANGED, yet the
// 3 stays in the cache. Access denied leaves the old 1.
TEST(Callbacks, TheDriversAnswerToChangingDecidesWhatIsKept) {
  const struct {
    EFI_STATUS answer;
    EFI_STATUS result;
    uint64_t kept;
    const char* heard;  // Action, value given, value in the cache.
  } cases[] = {
      {EFI_SUCCESS, EFI_SUCCESS, 3, "0:2/1 1:3/3 "},
      {EFI_UNSUPPORTED, EFI_SUCCESS, 2, "0:2/1 1:2/2 "},
      {EFI_NOT_FOUND, EFI_NOT_FOUND, 3, "0:2/1 "},
      {EFI_ACCESS_DENIED, EFI_ACCESS_DENIED, 1, "0:2/1 "},
  };
  TestDriver driver(OneForm(Numeric<uint16_t>({1, 2, kCalls})));
  Build();
  for (const auto& each : cases) {
    std::string heard;
    driver.answer = [&](Call& call) {
      EXPECT_TRUE(gInConfigCall && gCallbackHandle == driver.Handle());
      EXPECT_EQ(call.type, EFI_IFR_TYPE_NUM_SIZE_16);
      // In "0:2/1" the driver is offered the edited 2 while the cache still has 1: the cache is
      // written after the answer to CHANGING, and before CHANGED.
      heard += FormatAscii("%u:%u/%u ", call.action, uint16_t{call.value.u16}, ValueOf(1));
      call.value.u16 = 3;
      return each.answer;
    };
    // The case before leaves 3 or 2 in the cache, so every case starts again from 1.
    SetValue(1, 1);
    EXPECT_EQ(Edit(1, 2), each.result);
    EXPECT_EQ(heard, each.heard);
    EXPECT_EQ(ValueOf(1), each.kept);
    EXPECT_FALSE(gInConfigCall || gInDriverCallback || gCallbackHandle);
  }
}

// A CHANGED goes out with no CHANGING before it and for an id, 0xFFFE, that the form does not
// have. 0x123456789 needs more than 32 bits, so a narrower value would show in the text. Neither
// the driver's error nor its request to exit alters the successful result.
TEST(Callbacks, AChangeThatTheEngineMadeIsSentAsA64BitValue) {
  TestDriver driver(OneForm(Numeric({1, 0, kCalls})));
  Build();
  std::string heard;
  driver.answer = [&](Call& call) {
    EXPECT_TRUE(gInConfigCall);
    heard += FormatAscii("%u:%u:%u=%lX ", call.action, call.question, call.type, call.value.u64);
    call.request = EFI_BROWSER_ACTION_REQUEST_EXIT;
    return EFI_DEVICE_ERROR;
  };
  EXPECT_EQ(SendQuestionChangedCallback(driver.Handle(), 0xFFFE, 0x123456789), EFI_SUCCESS);
  EXPECT_EQ(heard, "1:65534:3=123456789 ");
  EXPECT_FALSE(gInConfigCall);
  EXPECT_TRUE(EFI_ERROR(SendQuestionChangedCallback(nullptr, 1, 0)));
  EXPECT_EQ(heard, "1:65534:3=123456789 ") << "nobody is called without a driver";
}

// Question 9 has no callback flag and is therefore left out of both rounds. On opening, the type
// is 9 (undefined) and the value 0, even for the checkbox that holds 1.
TEST(Callbacks, EachKindOfQuestionIsSentWithItsType) {
  TestDriver driver(OneForm(
      Checkbox({1, 0, kCalls}), Checkbox({9, 0}),
      QuestionOp(EFI_IFR_REF_OP, {2, 0, kCalls, 0}, uint16_t{1}),
      QuestionOp(EFI_IFR_ACTION_OP, {3, 0, kCalls, 0}, uint16_t{44}),
      QuestionOp(EFI_IFR_ORDERED_LIST_OP, {4, 0, kCalls}, uint8_t{2}, uint8_t{0})(Option(1))));
  Build();
  SetValue(1, 1);
  std::string heard;
  driver.answer = [&](Call& call) {
    heard += FormatAscii("%u:%u:%u=%u ", call.action, call.question, call.type,
                         uint16_t{call.value.u16});
    return EFI_SUCCESS;
  };
  SendActionToCallbackControls(CallbackSelector::FormOpen);
  EXPECT_EQ(std::exchange(heard, {}), "3:1:9=0 3:2:9=0 3:3:9=0 3:4:9=0 ");
  // The reference gets CHANGING without a CHANGED; the other three get both. The action question
  // carries its configuration string id, 44, as the value.
  SendActionToCallbackControls(CallbackSelector::Change);
  EXPECT_EQ(std::exchange(heard, {}),
            "0:1:4=1 1:1:4=1 0:2:12=0 0:3:8=44 1:3:8=44 0:4:11=1 1:4:11=1 ");
  // Called directly, the action question gets a single CHANGING, and its value is 2 instead of the
  // string id.
  SendActionControlCallback(QuestionOf(3));
  SendQuestionChangedCallback(driver.Handle(), 0xFFFE, 6);
  EXPECT_EQ(heard, "0:3:8=2 1:65534:3=6 ");
}

// The string field has room for two characters, four bytes, and the number follows at offset 4. A
// longer answer that was copied whole would overwrite the 77.
TEST(Callbacks, ATextTravelsAsAStringThatIsEmptiedAndStaysInsideItsField) {
  TestDriver driver(OneForm(String({1, 0, kCalls}, 2), Numeric({2, 4})));
  Build();
  SetValue(2, 77);
  EFI_STRING_ID carrier = 0;
  driver.answer = [&](Call& call) {
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    carrier = call.value.string;
    EXPECT_EQ(HiiText(driver.Handle(), carrier), u"ab");
    PutStringAllLanguages(driver.Handle(), carrier, u"wxyz");
    return EFI_SUCCESS;
  };
  // Two UTF-16 units packed into one number, the first in the low half: this is the text "ab".
  Edit(1, 'a' | 'b' << 16);
  EXPECT_EQ(ValueOf(1), uint64_t{'w' | 'x' << 16});
  EXPECT_EQ(ValueOf(2), 77u);
  // The id is kept from the call because the text behind it must be gone once the exchange is
  // over.
  EXPECT_EQ(HiiGetStringCurrentLanguage(driver.Handle(), carrier), u"");
}

TEST(Callbacks, TheEnginesPasswordIsEncodedOnceAndOnlyWhenEntered) {
  SetupBlob blob = PlaceholderBlob();
  // Naming the form set's own store as the password record makes question 1 the password that the
  // engine encodes itself.
  blob.variables[variable_index::kPasswordRecord] = {.guid = kFormSetGuid, .name = u"Store"};
  const TestDriver driver(OneForm(Password({1, 0, kCalls}, 4)));
  Build(blob);
  const auto enter = [](std::u16string_view text) {
    // The typed text must be in place as the new value before the Change callback runs, since that
    // is the step that encodes it.
    KeepControlNewValue(&QuestionOf(1), BytesOfElements(text));
    InvokeControlCallback(QuestionOf(1), CallbackSelector::Change);
    return ValueOf(1);
  };
  std::array<char16_t, 4> encoded{u'a', u'b'};
  EncodePasswordDefault(encoded);

  EXPECT_EQ(enter(u"ab"), std::bit_cast<uint64_t>(encoded));
  // A retrieve comes with a value that is already encoded. Encoding it again would make the
  // password unrecognizable.
  InvokeControlCallback(QuestionOf(1), CallbackSelector::Retrieve);
  EXPECT_EQ(ValueOf(1), std::bit_cast<uint64_t>(encoded));
  // An empty entry is kept as zeros and is not encoded, so it can be told from a password that is
  // set.
  EXPECT_EQ(enter(u""), 0u);
}

// The driver answers with success, so the request alone keeps the new 1 out of the cache. The
// front end turns the request into gCallbackValuesDiscarded, which the engine looks at after the
// call.
TEST(Callbacks, AfterARequestToDiscardTheValueIsNotStored) {
  struct Discarder : FormsFrontEnd {
    EFI_STATUS GuiHandleActionRequest(EFI_BROWSER_ACTION_REQUEST request) override {
      gCallbackValuesDiscarded = request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
      return EFI_SUCCESS;
    }
    void OnPageRemoved(const SETUP_PAGE&) override {}
    void RefreshPageControls() override {}
    void RefreshGuiAfterFormsParse(EFI_HII_HANDLE, size_t) override {}
  } frontEnd;
  gFormsFrontEnd = &frontEnd;
  TestDriver driver(OneForm(Checkbox({1, 0, kCalls})));
  driver.answer = [](Call& call) {
    call.request = EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD;
    return EFI_SUCCESS;
  };
  Build();
  Edit(1, 1);
  EXPECT_EQ(ValueOf(1), 0u);
}

// A driver that stores another question's value while it is called signals that question's group.
// The exchange it is in goes on undisturbed; the question is read again when the main loop asks.
TEST(Callbacks, AGroupThatTheDriverSignalsWhileItIsCalledIsReadAgainAfterTheExchange) {
  TestDriver driver(
      OneForm(Numeric({1, 0})(Op(EFI_IFR_REFRESH_ID_OP, kOtherGuid)), Numeric({2, 1, kCalls})));
  // Static, so that the lambda can reach it without a capture; it is emptied first because it
  // outlives the test body.
  static std::vector<std::pair<EFI_BROWSER_ACTION, EFI_QUESTION_ID>> calls;
  calls.clear();
  driver.answer = [](Call& call) {
    calls.emplace_back(call.action, call.question);
    if (call.action != EFI_BROWSER_ACTION_CHANGING) return EFI_SUCCESS;
    // The stored bytes give 7 to question 1 and 0 to question 2. The second must not reach the
    // cache, where the edit puts 5.
    WriteVariable({u"Store", kFormSetGuid}, kVolatileBootVariable, Bytes{7, 0});
    SignalEventGroup(kOtherGuid);
    return EFI_SUCCESS;
  };
  Build();
  // Building may already call the driver, and just the calls of the edit are compared.
  calls.clear();
  EXPECT_EQ(Edit(2, 5), EFI_SUCCESS);
  EXPECT_EQ(std::pair(ValueOf(1), ValueOf(2)), std::pair(0ul, 5ul));
  using Calls = std::vector<std::pair<EFI_BROWSER_ACTION, EFI_QUESTION_ID>>;
  EXPECT_EQ(calls, (Calls{{EFI_BROWSER_ACTION_CHANGING, 2}, {EFI_BROWSER_ACTION_CHANGED, 2}}));
  EXPECT_TRUE(gControlRefreshPending);
  RefreshSignalledControls();
  EXPECT_FALSE(gControlRefreshPending);
  // Question 1 belongs to the signalled group and takes the stored 7. Question 2 is outside it and
  // keeps its 5, although the store has 0.
  EXPECT_EQ(std::pair(ValueOf(1), ValueOf(2)), std::pair(7ul, 5ul));
}

TEST(Callbacks, AReloadTakesWhatIsStoredOrElseAsksTheDriver) {
  TestDriver driver(OneForm(Numeric({1, 0, kCalls})));
  driver.answer = [](Call& call) {
    if (call.action == EFI_BROWSER_ACTION_RETRIEVE) call.value.u8 = 42;
    return EFI_SUCCESS;
  };
  Build();
  SetValue(1, 5);
  // The cached 5 differs from the stored value, so the stored one is taken and the driver's 42 is
  // not used. On the second reload the cache already equals the store, and the driver's answer
  // counts.
  ReloadControlValue(QuestionOf(1));
  EXPECT_EQ(ValueOf(1), 0u) << "a variable that does not exist counts as zeros";
  ReloadControlValue(QuestionOf(1));
  EXPECT_EQ(ValueOf(1), 42u);
}

}  // namespace
}  // namespace qx
