#include "core/passwords/boot_passwords.h"

#include <algorithm>

#include "core/hooks/hook_table.h"
#include "core/platform/post_key.h"
#include "core/post/post_state.h"
#include "tests/host/core/power_on_fixture.h"
#include "tests/host/core/typist.h"

namespace qx {
namespace {

constexpr VariableId kSystemAccess{u"SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};
constexpr VariableId kCheckUserPassword{u"CheckUserPSW",
                                        "EF08280A-BC68-491B-AB3B-592562DAE583"_guid};
constexpr uint32_t kInvalidPasswordCode = 0x03051001;

class BootPasswords : public PowerOnFixture {
 protected:
  void Install(std::u16string_view first, std::u16string_view second) {
    record = {};
    CopyPassword(first, record.userPassword);
    CopyPassword(second, record.administratorPassword);
    fake::Plant(kVariableOf<PASSWORD_RECORD>, BytesOf(record));
  }

  static void CopyPassword(std::u16string_view text, char16_t (&field)[20]) {
    if (text.empty()) return;
    std::ranges::copy(text, field);
    DispatchHookWithArgs(HOOK_ENCODE_PASSWORD, field);
  }

  // Brings the console up, which asks for the first password; false when the machine stopped.
  bool PowerOn() {
    try {
      BringUpConsole(LogoMode::Off);
    } catch (fake::Halted) {
      return false;
    }
    return true;
  }

  static std::optional<uint8_t> StoredAccess() {
    const Bytes value = fake::Stored(kSystemAccess);
    if (value.size() != 1) return std::nullopt;
    return value[0];
  }
};

TEST_F(BootPasswords, TheFirstPromptDecidesTheAccess) {
  const struct {
    const char16_t* first;
    const char16_t* second;
    Script typed;
    AccessLevel level;
    std::optional<uint8_t> stored;
  } kCases[] = {
      {u"", u"", {}, AccessLevel::Undecided, std::nullopt},
      {u"ALPHA", u"", {{u"ALPHA\r"}}, AccessLevel::Full, 0},
      {u"ALPHA", u"BRAVO", {{u"alpha\r"}}, AccessLevel::Restricted, 1},
      {u"ALPHA", u"BRAVO", {{u"BrAvO\r"}}, AccessLevel::Full, 0},
      // Escape begins anew and costs no try; Backspace takes back a character.
      {u"ALPHA",
       u"BRAVO",
       {{u"x\r"}, {u"\r"}, Key(SCAN_ESC), {u"alphx\bA\r"}},
       AccessLevel::Restricted,
       1},
      // The twenty-first character is not taken.
      {u"ABCDEFGHIJKLMNOPQRST", u"", {{u"abcdefghijklmnopqrstU\r"}}, AccessLevel::Full, 0},
  };
  for (const auto& row : kCases) {
    SCOPED_TRACE(testing::Message() << int(row.level) << " after " << row.typed.size());
    Install(row.first, row.second);
    gSystemAccessLevel = AccessLevel::Undecided;
    DeleteVariable(kSystemAccess);
    Typist typist(row.typed);
    ASSERT_EQ(PromptFirstPassword(), row.level == AccessLevel::Undecided ? 0 : 1);
    EXPECT_EQ(gSystemAccessLevel, row.level);
    EXPECT_EQ(StoredAccess(), row.stored);
    EXPECT_EQ(typist.Done(), row.level != AccessLevel::Undecided);
  }
}

TEST_F(BootPasswords, ThreeWrongPasswordsStopTheMachineOnTheMessage) {
  Install(u"ALPHA", u"BRAVO");
  Typist typist({{u"one\r"}, {u"\r"}, {u"two\r"}, {u"\r"}, {u"three\r"}});
  EXPECT_FALSE(PowerOn());
  EXPECT_TRUE(typist.Done());
  EXPECT_TRUE(console.Shows(u"Enter Password"));
  EXPECT_TRUE(console.Shows(u"Invalid Password"));
  EXPECT_EQ(gSystemAccessLevel, AccessLevel::Undecided);
  EXPECT_FALSE(StoredAccess());
  EXPECT_EQ(std::ranges::count(fake::StatusCodes(), kInvalidPasswordCode,
                               &std::pair<uint32_t, uint32_t>::second),
            1);
  EXPECT_EQ(fake::DebugText().find("three"), std::string::npos);
}

TEST_F(BootPasswords, NoHotKeyGetsRoundThePrompt) {
  Install(u"ALPHA", u"BRAVO");
  Typist typist({Key(SCAN_DELETE),
                 Key(SCAN_F8),
                 Key(SCAN_F2),
                 Key(SCAN_ESC),
                 {u".alpha\r"},
                 {u"\r"},
                 {u"alpha\r"}});
  ASSERT_TRUE(PowerOn());
  EXPECT_TRUE(typist.Done());
  EXPECT_EQ(gSystemAccessLevel, AccessLevel::Restricted);
  // The keys went to the prompt, not to the hot keys.
  EXPECT_FALSE(gSetupRequested);
  EXPECT_EQ(gPendingBootFlow, BootFlow::Normal);
}

TEST_F(BootPasswords, TheBoardDecidesWhetherTheFirstPasswordIsAsked) {
  static POST_KEY_STATUS_PROTOCOL status{};
  const struct {
    bool board;
    uint8_t skipped;
    uint8_t forced;
    std::optional<uint8_t> checkVariable;
    bool asked;
  } kCases[] = {
      {false, 0, 0, {}, true}, {true, 0, 0, {}, true}, {true, 1, 0, {}, false},
      {true, 1, 1, {}, true},  {true, 1, 0, 0, false}, {true, 1, 0, 1, true},
  };
  Install(u"ALPHA", u"");
  for (const auto& row : kCases) {
    SCOPED_TRACE(testing::Message() << row.board << int(row.skipped) << int(row.forced));
    status.PasswordPromptSkipped = row.skipped;
    status.PasswordPromptForced = row.forced;
    gPostKeyStatus = row.board ? &status : nullptr;
    if (row.checkVariable) {
      fake::Plant(kCheckUserPassword, BytesOf(*row.checkVariable));
    } else {
      DeleteVariable(kCheckUserPassword);
    }
    gSystemAccessLevel = AccessLevel::Undecided;
    Typist typist(row.asked ? Script{{u"alpha\r"}} : Script{});
    EXPECT_EQ(CheckUserPasswordHook(), row.asked ? 1 : 0);
    EXPECT_EQ(gSystemAccessLevel, row.asked ? AccessLevel::Full : AccessLevel::Undecided);
  }
}

TEST_F(BootPasswords, TheSecondPromptGuardsSetupOnce) {
  Install(u"ALPHA", u"BRAVO");
  {
    Typist typist({{u"wrong\r"}, {u"\r"}, {u"bravo\r"}});
    PromptSecondPassword();
    EXPECT_TRUE(typist.Done());
  }
  EXPECT_EQ(gSystemAccessLevel, AccessLevel::Full);
  EXPECT_EQ(StoredAccess(), 0);
  // Decided once; nobody is asked again.
  Typist nobody({});
  PromptSecondPassword();
  EXPECT_EQ(PromptFirstPassword(), 0);
}

TEST_F(BootPasswords, WithoutASecondPasswordSetupIsOpen) {
  Install(u"ALPHA", u"");
  Typist nobody({});
  PromptSecondPassword();
  EXPECT_EQ(gSystemAccessLevel, AccessLevel::Full);
  EXPECT_EQ(StoredAccess(), 0);
}

}  // namespace
}  // namespace qx
