// The version and date that the header and the board's information form give are the running ROM's,
// from its facts file, which a flashed capsule rewrites; the build's own only without that file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/settings/information.h"
#include "board/settings/settings_driver.h"
#include "board_forms.h"
#include "build_settings.h"
#include "core/strings/hii_strings.h"
#include "frontend/board/board_facts.h"
#include "runtime/pool.h"
#include "runtime/text.h"
#include "tests/host/frontend/board/board_fixture.h"
#include "tests/host/support/facts_volume.h"
#include "tests/host/support/hii.h"
#include "uefi/hii.h"
#include "uefi/hii_database.h"

namespace qx {
namespace {

// Passes null for the raw value, which this code must accept. The text is copied before its pool
// memory is freed.
std::u16string HeaderText() {
  char16_t* text = nullptr;
  EXPECT_EQ(BoardGetInfoText(kInfoBoard, &text, nullptr), EFI_SUCCESS);
  std::u16string result = text ? std::u16string(text) : u"(null)";
  if (text) PoolDeleter{}(text);
  return result;
}

std::vector<EFI_HII_HANDLE> PackageLists() {
  auto* database = LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
  size_t size = 0;
  // The first call has no room for handles and only reports the size needed in bytes; the second
  // fills the vector made from it.
  database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, nullptr);
  std::vector<EFI_HII_HANDLE> handles(size / sizeof(EFI_HII_HANDLE));
  database->ListPackageLists(database, EFI_HII_PACKAGE_TYPE_ALL, nullptr, &size, handles.data());
  return handles;
}

// The information form's version and date, from whichever package list holds the board's forms.
std::pair<std::u16string, std::u16string> InformationForm() {
  // Has to run before the strings are read, since it puts the current version and date into the
  // form.
  ShowSystemInformation();
  for (const EFI_HII_HANDLE handle : PackageLists()) {
    const std::u16string model = HiiText(handle, board_forms::kBoardModelText);
    // String ids count only within their own package list, so the same id elsewhere may name
    // another text. The board model tells the right list.
    if (model != settings::kBoardModel) continue;
    return {HiiText(handle, board_forms::kFirmwareVersionText),
            HiiText(handle, board_forms::kFirmwareDateText)};
  }
  // When no list matches, the empty pair fails the caller's comparisons, as each row expects a
  // version and a date.
  return {};
}

TEST(RunningFirmware, HeaderAndInformationFormTellTheRomsFactsFile) {
  fake::BoardBench bench;
  bench.InstallAll();
  // The HII database must be there before the settings driver starts, as the form's strings are
  // later read from it.
  fake::InstallHii();
  ASSERT_EQ(StartSettingsDriver(), EFI_SUCCESS);
  const std::string model = UnicodeToAscii(settings::kBoardModel);
  const std::string builtVersion = settings::kFirmwareVersion;
  const std::string builtDate = settings::kFirmwareDate;

  // The row without a facts file comes first because the loop never removes a volume. The
  // malformed rows follow a good one, so they also show that 1305 does not linger. Version and
  // date fall back together: the three-digit version discards its well-formed date too.
  const struct {
    const char* what;
    Bytes section;  // Empty: no facts file yet.
    std::string version;
    std::string date;
  } kCases[] = {
      {"no facts file", {}, builtVersion, builtDate},
      {"a flashed capsule's", fake::FactsTexts(model, "1305", "03/02/2027"), "1305", "03/02/2027"},
      {"a version out of shape", fake::FactsTexts(model, "130", "03/02/2027"), builtVersion,
       builtDate},
      {"a date without its end", Bytes{'M', 0, '1', '3', '0', '5', 0, '0', '3'}, builtVersion,
       builtDate},
  };
  for (const auto& c : kCases) {
    if (!c.section.empty()) fake::InstallFactsVolume(c.section);
    // The driver is not started again between rows, so the header, the facts and the form must
    // each follow the volume just installed.
    EXPECT_EQ(HeaderText(), AsciiToUnicode(model + "    BIOS Ver. " + c.version)) << c.what;
    EXPECT_EQ(BoardRunningFirmware().date, c.date) << c.what;
    const auto [version, date] = InformationForm();
    EXPECT_EQ(version, AsciiToUnicode(c.version)) << c.what;
    EXPECT_EQ(date, AsciiToUnicode(c.date)) << c.what;
  }
}

}  // namespace
}  // namespace qx
