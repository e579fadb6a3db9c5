// The password popup, driven by keys and clicks on the desktop: set, change, clear and refuse a
// question's password, and a drive password that only the drive may take.
#include "frontend/popups/password_popup.h"

#include "core/passwords/drive_list.h"
#include "core/passwords/drive_passwords.h"
#include "core/strings/hii_strings.h"
#include "core/variables/variable_index.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/commands/setup_commands.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/page_services.h"
#include "frontend/popups/message_box.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/theme.h"
#include "tests/host/desktop/artwork.h"
#include "tests/host/forms/test_driver.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "tests/host/support/one_button_page.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "uefi/board/drive_security.h"
#include "uefi/disk_info.h"

namespace qx {
namespace {

using namespace ifr;
namespace node = password_node;

constexpr EFI_QUESTION_ID kQuestion = 1;
// The cases below are built on these limits: "a" is one character too short, and "123456789" is
// one too long.
constexpr uint16_t kMinimumLength = 2;
constexpr uint16_t kMaximumLength = 8;
constexpr uint16_t kUserPasswordOffset = 18;

struct MESSAGE {
  StringId title;
  StringId text;
  uint32_t command;
  // Lets the tests compare whole lists of messages, so an extra or a missing message fails as well
  // as a wrong one.
  bool operator==(const MESSAGE&) const = default;
};
std::vector<MESSAGE> gMessages;

// Stands in for the message box: it notes the request and shows nothing, so a test that needs the
// command behind the message must call that function itself.
void RecordMessage(StringId title, StringId text, uint32_t command) {
  gMessages.push_back({title, text, command});
}

// A drive with the security feature, unlocked by "USER1" and, unless told otherwise, willing.
struct FakeDrive {
  // Must stay the first member: the callbacks get only the protocol's address, and Of() turns that
  // back into the drive.
  DRIVE_SECURITY_PROTOCOL protocol{ReturnStatus, SetPassword, Unlock,     Disable,
                                   Secure,       nullptr,     ReturnFlags};
  EFI_DISK_INFO_PROTOCOL diskInfo{.WhichIde = WhichIde};
  bool locked = true;
  bool refuses = false;
  // What SetPassword was sent, including passwords that the drive then refused.
  std::vector<std::string> passwordsSet;
  std::array<uint8_t, 512> identify{};

  // The installed protocols and the IdentifyData pointer refer to this object's own memory, so a
  // drive must be neither moved nor destroyed while they are in use.
  FakeDrive() {
    protocol.BusKind = DRIVE_BUS_KIND::Ata;
    protocol.IdentifyData = identify.data();
    protocol.IdentifySize = identify.size();
    DevicePath path;
    const PCI_DEVICE_PATH pci{};
    // AppendNode is given the type and subtype separately, so the 4-byte device path header at the
    // start of the structure is left out.
    path.AppendNode(HARDWARE_DEVICE_PATH, HW_PCI_DP, BytesOf(pci).subspan(4));
    EFI_HANDLE handle = fake::NewHandle(path);
    InstallProtocol(handle, protocol);
    InstallProtocol(handle, diskInfo);
  }

  static FakeDrive& Of(DRIVE_SECURITY_PROTOCOL* self) {
    return *reinterpret_cast<FakeDrive*>(self);
  }
  // Reads up to the first null byte, so padding after the password doesn't count.
  static std::string Text(const uint8_t* password) {
    return reinterpret_cast<const char*>(password);
  }
  static EFI_STATUS EFIAPI ReturnStatus(DRIVE_SECURITY_PROTOCOL* self, uint16_t* status) {
    *status = kDriveSecuritySupported | kDriveSecurityEnabled |
              (Of(self).locked ? kDriveSecurityLocked : 0);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI ReturnFlags(DRIVE_SECURITY_PROTOCOL*, uint32_t* flags) {
    *flags = kDriveUserPasswordSet;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Unlock(DRIVE_SECURITY_PROTOCOL* self, DRIVE_PASSWORD_CONTROL,
                                  const uint8_t* password) {
    // The comparison is exact. The tests type "user1" in small letters, so the drive opens only if
    // the popup sends capitals.
    if (Text(password) != "USER1") return EFI_ACCESS_DENIED;
    Of(self).locked = false;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetPassword(DRIVE_SECURITY_PROTOCOL* self, DRIVE_PASSWORD_CONTROL,
                                       const uint8_t* password, uint16_t) {
    // Noted before the answer is chosen, so a test can tell a refused password from one that was
    // never sent.
    Of(self).passwordsSet.push_back(Text(password));
    return Of(self).refuses ? EFI_DEVICE_ERROR : EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Disable(DRIVE_SECURITY_PROTOCOL*, DRIVE_PASSWORD_CONTROL,
                                   const uint8_t*) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Secure(DRIVE_SECURITY_PROTOCOL*) { return EFI_SUCCESS; }
  static EFI_STATUS EFIAPI WhichIde(EFI_DISK_INFO_PROTOCOL*, uint32_t* channel, uint32_t*) {
    *channel = 0;
    return EFI_SUCCESS;
  }
};
static_assert(offsetof(FakeDrive, protocol) == 0);

class PasswordPopupTest : public FrontEndTest {
 protected:
  // The members are built in the order of their declaration: the string handle is set before the
  // driver is created, and the driver's form with its one password question is there before
  // Build() runs.
  PasswordPopupTest()
      : strings_(gOwnHiiHandle = fake::AddDriverStrings()),
        driver_(OneForm(
            QuestionOp(EFI_IFR_PASSWORD_OP, {.id = kQuestion}, kMinimumLength, kMaximumLength))) {
    Build();
    page_ = fake::BuildOneButtonPage();
    gCurrentPage = &page_.Root();
    gFocusBinding = nullptr;
    ShowUiPage(gCurrentPage, nullptr);
    RegisterPasswordPopup();
    gPageServices.showMessageBox = RecordMessage;
    // The list is global and would otherwise carry messages over from the test before.
    gMessages.clear();
  }
  ~PasswordPopupTest() override {
    // Only showMessageBox is put back here; a test that sets another page service has to reset it
    // itself.
    gPageServices.showMessageBox = nullptr;
    gCurrentPage = nullptr;
  }

  static SETUP_CONTROL& Control() { return QuestionOf(kQuestion); }

  // As a commit of the control's row opens it.
  void Open(const BoundControl& control) {
    // Held by the fixture because the popup is given a reference to it and may be answered long
    // after this function has returned. The next Open replaces it.
    binding_ = NewControlBinding(control, UI_ROLE::Value);
    OpenPasswordPopup(*binding_);
    Settle();
  }

  UI_NODE& Node(UiNodeId id) { return *FindUiNodeById(*PasswordPopupRoot(), id); }
  bool Shows(UiNodeId id) { return Node(id).element->IsVisible(); }

  // Each entry's text ends with Enter, which moves on to the next entry; then Ok.
  void Answer(std::u16string_view keys) {
    Type(keys);
    Click(Node(node::kOk).element);
  }

  static void Store(std::u16string_view text) {
    // The text goes into a field of zeros as wide as the storage, so a short password leaves no
    // tail of a longer one, and an empty text means that no password is set.
    Bytes field(IfrGetStorageWidth(Control().ifr), 0);
    CopyBytes(field, {reinterpret_cast<const uint8_t*>(text.data()), text.size() * 2});
    ASSERT_EQ(SetVariableCacheRange(Control().variableIndex, IfrGetVarOffset(Control()), field),
              EFI_SUCCESS);
  }
  static Bytes StoredField(const SETUP_CONTROL& control) {
    // Filled with a value other than zero, so that a read that delivers nothing can't pass for a
    // cleared password.
    Bytes field(IfrGetStorageWidth(control.ifr), 0xEE);
    GetVariableCacheRange(control.variableIndex, IfrGetVarOffset(control), field);
    return field;
  }
  static std::u16string Stored() {
    const Bytes field = StoredField(Control());
    std::u16string text(reinterpret_cast<const char16_t*>(field.data()), field.size() / 2);
    // If the password fills the field there is no null to find; find then returns npos and substr
    // keeps the whole text.
    return text.substr(0, text.find(u'\0'));
  }

  EFI_HII_HANDLE strings_;
  TestDriver driver_;
  UiNodeBlock page_;
  std::unique_ptr<UI_NODE_BINDING> binding_;
};

TEST_F(PasswordPopupTest, OkStoresOnlyWhatTheRulesAllow) {
  const MESSAGE kInvalid{StringId::Error, StringId::InvalidPassword, UI_CMD_RETRY_PASSWORD};
  const MESSAGE kWrongCurrent{StringId::Error, StringId::InvalidCurrentPassword,
                              UI_CMD_RETRY_PASSWORD};
  const MESSAGE kClear{StringId::Warning, StringId::ClearOldPassword, UI_CMD_CLEAR_PASSWORD};
  // Empty new entries mean two things: on a fresh question they are too short, but after a correct
  // current password they ask to clear it. A current entry left empty gives the general message, a
  // wrong one its own. "123456789" is cut to "12345678" and so matches its confirmation.
  const struct {
    const char* name;
    std::u16string before;
    std::u16string keys;
    std::u16string after;
    std::vector<MESSAGE> messages;
  } kCases[] = {
      {"set on a fresh question", u"", u"secret\rsecret\r", u"secret", {}},
      {"a mismatched confirmation", u"", u"secret\rsecreT\r", u"", {kInvalid}},
      {"shorter than the minimum", u"", u"a\ra\r", u"", {kInvalid}},
      {"nothing typed, minimum above 0", u"", u"\r\r", u"", {kInvalid}},
      {"longer than the maximum is cut", u"", u"123456789\r12345678\r", u"12345678", {}},
      {"backspace takes back a key", u"", u"abcx\b\rabc\r", u"abc", {}},
      {"changed with the current one", u"old1", u"old1\rnew2\rnew2\r", u"new2", {}},
      {"changed without the current one", u"old1", u"\rnew2\rnew2\r", u"old1", {kInvalid}},
      {"a wrong current one", u"old1", u"old2\rnew2\rnew2\r", u"old1", {kWrongCurrent}},
      {"clearing asks first", u"old1", u"old1\r\r\r", u"old1", {kClear}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    gMessages.clear();
    Store(c.before);
    Open(BoundControl::OfEngine(Control()));
    // The current password is asked for only if one is stored.
    EXPECT_EQ(Shows(node::kCurrentRow), !c.before.empty());
    Answer(c.keys);
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(gMessages, c.messages);
    // The popup gives way to the page only on success; after a message it has not been left,
    // because the same entries may be tried again.
    EXPECT_EQ(gShownPage == gCurrentPage, c.messages.empty());
  }
}

// Enter in the last entry leads on to Ok, so the popup is answered by the keys alone.
TEST_F(PasswordPopupTest, EnterInTheLastEntryLeadsToOk) {
  Open(BoundControl::OfEngine(Control()));
  Type(u"secret\rsecret\r");
  Settle();
  // The Enter after the confirmation only moves the focus; the password is stored by the next one,
  // which presses Ok.
  EXPECT_TRUE(Node(node::kOk).widget->IsFocused());
  Press(KEY_ACTION::Enter);
  Settle();
  EXPECT_EQ(Stored(), u"secret");
  EXPECT_EQ(gShownPage, gCurrentPage);
}

TEST_F(PasswordPopupTest, ClearingWritesTheStorageWidthOfZeros) {
  Store(u"old1");
  Open(BoundControl::OfEngine(Control()));
  Answer(u"old1\r\r\r");
  ASSERT_EQ(gMessages.size(), 1u);
  // Called directly because the recorded message runs no command. Until then "old1" is still
  // stored; the question alone clears nothing.
  EXPECT_TRUE(ClearBoundPassword());
  // Compares the whole width: a null in the first character alone would read as empty but leave
  // the rest of the old password behind.
  EXPECT_EQ(StoredField(Control()), Bytes(IfrGetStorageWidth(Control().ifr), 0));
  EXPECT_EQ(gShownPage, gCurrentPage);

  // With nothing stored, the next popup asks for no current password.
  Open(BoundControl::OfEngine(Control()));
  EXPECT_FALSE(Shows(node::kCurrentRow));
}

TEST_F(PasswordPopupTest, AStoredValueThatCannotBeReadCountsAsAPassword) {
  constexpr VariableIndex kMissingVariable = 999;
  // The changes go into a copy, so the question's own control still points at its real variable.
  SETUP_CONTROL copy = Control();
  copy.variableIndex = kMissingVariable;
  EXPECT_TRUE(StoredPasswordIsSet(copy));
  Open(BoundControl::OfCopy(copy));
  EXPECT_TRUE(Shows(node::kCurrentRow));
  // With the value unreadable the popup still insists on the current password, so leaving that
  // entry empty is refused and the new one is not accepted.
  Answer(u"\rnew2\rnew2\r");
  EXPECT_EQ(
      gMessages,
      (std::vector<MESSAGE>{{StringId::Error, StringId::InvalidPassword, UI_CMD_RETRY_PASSWORD}}));
}

// A driver that refuses the new password leaves the old one in the cache, and the popup says so.
TEST_F(PasswordPopupTest, APasswordRefusedByItsDriverIsNotReportedAsStored) {
  const MESSAGE kInvalid{StringId::Error, StringId::InvalidPassword, UI_CMD_RETRY_PASSWORD};
  SETUP_CONTROL copy = Control();
  // With this set the driver is asked about the new password, and driver_.answer decides the
  // outcome.
  copy.callback = true;
  const BoundControl control = BoundControl::OfCopy(copy);
  const struct {
    const char* name;
    EFI_STATUS answer;
    std::u16string after;
    std::vector<MESSAGE> messages;
  } kCases[] = {
      {"taken", EFI_SUCCESS, u"new2", {}},
      {"refused", EFI_ACCESS_DENIED, u"old1", {kInvalid}},
      {"refused by a failing driver", EFI_DEVICE_ERROR, u"old1", {kInvalid}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    gMessages.clear();
    Store(u"old1");
    driver_.answer = [&c](TestDriver::Call&) { return c.answer; };
    Open(control);
    Answer(u"old1\rnew2\rnew2\r");
    EXPECT_EQ(Stored(), c.after);
    EXPECT_EQ(gMessages, c.messages);
  }
  // The answer set in the loop refers to a case of the table, which ends with this test, while
  // driver_ lives on until the fixture is destroyed.
  driver_.answer = [](TestDriver::Call&) { return EFI_SUCCESS; };
}

TEST_F(PasswordPopupTest, ARetryShowsEmptyEntriesBoundAnew) {
  Store(u"old1");
  Open(BoundControl::OfEngine(Control()));
  Answer(u"bad\rnew2\rnew2\r");
  // This is the retry that the message offers, called directly because the recorder offers none.
  RebindPasswordPopup();
  Settle();
  EXPECT_EQ(gShownPage, PasswordPopupRoot());
  // All three entries must be empty, or the next answer would be typed behind what was left of
  // "bad" or "new2".
  for (const UiNodeId id : {node::kCurrentEntry, node::kNewEntry, node::kConfirmEntry}) {
    EXPECT_TRUE(static_cast<CEditBox*>(Node(id).widget)->GetEditText().empty());
  }
  // Shows that the entries work after rebinding and are not merely empty: the full answer is
  // accepted and stored.
  Answer(u"old1\rnew2\rnew2\r");
  EXPECT_EQ(Stored(), u"new2");
}

// Answered by keys alone, through the real message box: the retry it offers, then Esc, leaves
// the page as it was, and the popup opens on it again.
TEST_F(PasswordPopupTest, ARetryLeftWithEscLetsThePopupOpenAgain) {
  RegisterPopupRoles();
  BuildMessageBoxLayout();
  // Replaces the recorder with the real box, which needs its layout built first, and connects the
  // command so that its button has an effect.
  gPageServices.showMessageBox = ShowPromptBox;
  gPageServices.messageBoxCommand = MessageBoxCommand;
  Store(u"old1");
  Open(BoundControl::OfEngine(Control()));
  Type(u"bad\rnew2\rnew2\r");
  // The typed keys have left the focus on Ok, so this Enter submits the wrong password; the one
  // after it accepts the retry in the message box.
  Press(KEY_ACTION::Enter);
  Settle();
  EXPECT_EQ(gShownPage, MessageBoxRoot());
  Press(KEY_ACTION::Enter);
  Settle();
  EXPECT_EQ(gShownPage, PasswordPopupRoot());
  Press(KEY_ACTION::Escape);
  Settle();
  EXPECT_EQ(gShownPage, gCurrentPage);

  // Opening again shows that Esc left no state behind that would block the popup or spoil its
  // entries.
  Open(BoundControl::OfEngine(Control()));
  EXPECT_EQ(gShownPage, PasswordPopupRoot());
  Answer(u"old1\rnew2\rnew2\r");
  EXPECT_EQ(Stored(), u"new2");
  // The fixture's destructor doesn't reset this one.
  gPageServices.messageBoxCommand = nullptr;
}

TEST_F(PasswordPopupTest, ADrivePasswordIsStoredOnlyWhenTheDriveTakesIt) {
  // Its protocols stay installed by address, so the drive must outlive this test.
  FakeDrive& drive = fake::Permanent<FakeDrive>();
  ASSERT_EQ(BuildHddSecurityEntries(), 1);
  // Selects the only drive in the list just built.
  gCurrentHddIndex = 0;
  DRIVE_SECURITY_RECORD record{.supported = 1, .enabled = 1, .userPasswordSet = 1};
  ASSERT_EQ(SetVariableCacheRange(variable_index::kDriveSecurity, 0, BytesOf(record)), EFI_SUCCESS);
  // The copy points the question at the drive's record instead of its own variable, while its
  // length limits stay as they were.
  SETUP_CONTROL copy = Control();
  copy.variableIndex = variable_index::kDriveSecurity;
  copy.scratchOffset = kUserPasswordOffset;
  const BoundControl control = BoundControl::OfCopy(copy);

  const struct {
    const char* name;
    bool refuses;
    std::u16string keys;
    std::vector<std::string> sent;
    bool stored;
  } kCases[] = {
      {"taken, in capitals", false, u"user1\rnext\rnext\r", {"NEXT"}, true},
      {"refused", true, u"user1\rnext\rnext\r", {"NEXT"}, false},
      {"a wrong current one", false, u"user2\rnext\rnext\r", {}, false},
  };
  // The current password is proved by unlocking the drive. "user1" arrives as "USER1" and opens
  // it, then "NEXT" is sent; "user2" is denied, so SetPassword is never reached and the list of
  // sent passwords stays empty.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    gMessages.clear();
    drive.passwordsSet.clear();
    // A correct current password unlocks the drive, so it is locked again for the next case.
    drive.locked = true;
    drive.refuses = c.refuses;
    Open(control);
    // The current password is asked for although the field in the cache holds only zeros.
    EXPECT_TRUE(Shows(node::kCurrentRow));
    Answer(c.keys);
    EXPECT_EQ(drive.passwordsSet, c.sent);
    EXPECT_EQ(gMessages.empty(), c.stored);
    // The drive keeps its passwords; none of them reaches the cache.
    EXPECT_EQ(StoredField(*control.Get()), Bytes(IfrGetStorageWidth(Control().ifr), 0));
  }
}

TEST_F(PasswordPopupTest, ThePopupIsReadable) {
  Store(u"old1");
  Open(BoundControl::OfEngine(Control()));
  // Stops in the middle of the second entry, so the picture shows a finished entry, a half-typed
  // one and an empty one.
  Type(u"old1\rne");
  std::printf("The popup: %s\n", fake::SaveScreen("frontend_password_popup").c_str());
  // Leaves the popup without storing, before the password is removed for the second picture.
  Click(Node(node::kCancel).element);
  Store(u"");
  Open(BoundControl::OfEngine(Control()));
  std::printf("Without a password: %s\n",
              fake::SaveScreen("frontend_password_popup_fresh").c_str());
  EXPECT_FALSE(Shows(node::kCurrentRow));
}

}  // namespace
}  // namespace qx
