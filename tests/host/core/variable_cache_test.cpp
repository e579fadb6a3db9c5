#include "core/variables/variable_cache.h"

#include "core/boot/boot_option.h"
#include "core/boot/legacy/device_group.h"
#include "core/variables/snapshot.h"
#include "core/variables/snapshot_format.h"
#include "forms/model/setup_data.h"
#include "runtime/byte_writer.h"
#include "runtime/record_variable.h"
#include "runtime/text.h"
#include "tests/host/support/started_driver.h"
#include "uefi/board/setup_variables.h"
#include "uefi/legacy_bios.h"

namespace qx {
namespace {

using namespace variable_index;
using VariableCache = fake::BoardTest;

constexpr VariableId kTimeout{u"Timeout", EFI_GLOBAL_VARIABLE};

Bytes Read(uint32_t index, size_t offset, size_t width) {
  Bytes data(width, 0xEE);
  return EFI_ERROR(GetVariableCacheRange(index, offset, data)) ? Bytes() : data;
}

TEST_F(VariableCache, RangesReadZerosBeyondTheValueAndGrowItInTheCacheOnly) {
  EXPECT_EQ(Read(kBootTimeout, 0, 4), (Bytes{3, 0, 0, 0}));
  EXPECT_EQ(Read(kBootTimeout, 2, 2), (Bytes{0, 0}));
  EXPECT_EQ(SetVariableCacheRange(kBootTimeout, 3, Bytes{7, 8}), EFI_SUCCESS);
  EXPECT_EQ(GetCachedSetupVariable(kBootTimeout), (Bytes{3, 0, 0, 7, 8}));
  EXPECT_EQ(fake::Stored(kTimeout), (Bytes{3, 0}));

  EXPECT_EQ(SetVariableCacheRange(SetupVariables().size(), 0, Bytes{1}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetVariableCacheRange(kBootTimeout, 0, {}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetVariableCacheRange(kBootTimeout, SIZE_MAX, Bytes{1, 2}), EFI_INVALID_PARAMETER);

  // A variable that had no value is looked for in storage again.
  EXPECT_EQ(Read(kBootOrder, 0, 2), Bytes());
  fake::Plant(kBootOrderVariable, Bytes{5, 0});
  EXPECT_EQ(Read(kBootOrder, 0, 2), (Bytes{5, 0}));
}

TEST_F(VariableCache, AnEmptyEntryOfAnyCacheIsReadFromStorageButWrittenWithoutIt) {
  VARIABLE_CACHE written, read;
  Bytes four{4};
  EXPECT_EQ(AccessVariableCacheRange(CacheAccess::Write, written, kBootTimeout, 1, four),
            EFI_SUCCESS);
  EXPECT_EQ(CacheEntry(written, kBootTimeout), (Bytes{0, 4}));

  Bytes value(3, 0xEE);
  EXPECT_EQ(AccessVariableCacheRange(CacheAccess::Read, read, kBootTimeout, 0, value), EFI_SUCCESS);
  EXPECT_EQ(value, (Bytes{3, 0, 0}));
  EXPECT_EQ(CacheEntry(read, kBootTimeout), (Bytes{3, 0}));
  EXPECT_EQ(AccessVariableCacheRange(CacheAccess::Read, read, kBootOrder, 0, value),
            EFI_INVALID_PARAMETER);
}

TEST_F(VariableCache, OnlyChangesOfSettingsAreAnnounced) {
  SetVariableCacheRange(kDeleteBootOption, 0, Bytes{1});
  SetVariableCacheRangeQuiet(kSetup, 0, Bytes{0});
  EXPECT_FALSE(gVariableCacheChanged);
  SetVariableCacheRange(kSetup, 0, Bytes{0});
  EXPECT_TRUE(gVariableCacheChanged);
}

TEST_F(VariableCache, AWriteKeepsTheStoredAttributesAndRespectsTheVariablesFlags) {
  DeleteVariable(kTimeout);
  fake::Plant(kTimeout, Bytes{1, 0}, kStoredBootVariable);
  InitializeVariableCache();
  EXPECT_EQ(WriteSetupVariableById(kBootTimeout, Bytes{9, 0}), EFI_SUCCESS);
  EXPECT_EQ(GetCachedSetupVariable(kBootTimeout), (Bytes{9, 0}));

  const Bytes stored(sizeof(DRIVE_SECURITY_RECORD), 1);
  fake::Plant(kVariableOf<DRIVE_SECURITY_RECORD>, stored);
  SetVariableCacheRange(kDriveSecurity, 0, Bytes{2});
  EXPECT_EQ(WriteSetupVariableById(kDriveSecurity, Bytes{2}), EFI_SUCCESS);
  EXPECT_EQ(GetCachedSetupVariable(kDriveSecurity), stored);
}

TEST_F(VariableCache, EachLanguageIsStoredAtOnceAndAnUnknownOneHarmsNothing) {
  LoadLanguageList();
  ASSERT_EQ(gLanguages.size(), 9u);
  for (uint16_t choice = 0; choice < gLanguages.size(); ++choice) {
    EXPECT_EQ(SetVariableCacheRange(kLanguage, 0, BytesOf(choice)), EFI_SUCCESS);
    EXPECT_EQ(AsciiFromBytes(fake::Stored(kPlatformLangVariable)), gLanguages[choice].code);
    EXPECT_EQ(*GetVariableCacheValue<uint32_t>(kLanguage), choice);
  }

  const Bytes korean = fake::Stored(kPlatformLangVariable);
  EXPECT_EQ(SetVariableCacheRange(kLanguage, 0, Bytes{9, 0}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(SetVariableCacheRangeQuiet(kLanguage, 0, Bytes{9, 0}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GetCachedSetupVariable(kLanguage), korean);
  EXPECT_EQ(SetVariableCacheRangeQuiet(kLanguage, 0, Bytes{1, 0}), EFI_SUCCESS);
  EXPECT_EQ(fake::Stored(kPlatformLangVariable), korean);
}

TEST_F(VariableCache, TheBootOrderIsCachedWithMarkersAndEditedAsAWhole) {
  gUnusedBootNumber = 0xFFFF;
  gBootOptions = {{{LOAD_OPTION_ACTIVE}, 1}, {{LOAD_OPTION_ACTIVE}, 2}, {{0}, 3}};
  fake::Plant(kBootOrderVariable, Bytes{1, 0, 2, 0, 3, 0});
  InitializeVariableCache();
  EXPECT_EQ(GetCachedSetupVariable(kBootOrder), (Bytes{1, 0, 2, 0, 0xFF, 0xFF}));
  SetVariableCacheRange(kBootOrder, 2, Bytes{1, 0});
  EXPECT_EQ(GetCachedSetupVariable(kBootOrder), (Bytes{2, 0, 1, 0, 0xFF, 0xFF}));
}

TEST_F(VariableCache, DisabledLegacyDevicesAreMarkedUpToTheFirstDamagedGroup) {
  gUnusedBootNumber = 0x1234;
  const auto group = [](uint16_t length, std::initializer_list<uint16_t> entries) {
    ByteWriter out;
    out.U32(BBS_HARDDISK).U16(length);
    for (const uint16_t entry : entries) out.U16(entry);
    return out.Take();
  };
  const auto joined = [](const Bytes& first, const Bytes& second) {
    return ByteWriter().Append(first).Append(second).Take();
  };
  const Bytes good = group(6, {0x0001, 0xFF02}), marked = group(6, {0x0001, 0x1234});
  const struct {
    const char* what;
    Bytes stored, cached;
  } cases[] = {
      {"whole groups", joined(good, good), joined(marked, marked)},
      {"a late group that runs past the value", joined(good, group(6, {0xFF03})),
       joined(marked, group(6, {0xFF03}))},
      {"no length", joined(group(0, {0xFF03}), good), joined(group(0, {0xFF03}), good)},
      {"a length shorter than its field", joined(group(1, {0xFF03}), good),
       joined(group(1, {0xFF03}), good)},
  };
  for (const auto& [what, stored, cached] : cases) {
    fake::Plant(kLegacyDevOrderVariable, stored);
    InitializeVariableCache();
    EXPECT_EQ(GetCachedSetupVariable(kLegacyDevOrder), cached) << what;
  }
}

TEST_F(VariableCache, UserDefaultsComeBackFromStorageWithoutTheBootOrder) {
  fake::Plant(kBootOrderVariable, Bytes{1, 0});
  InitializeVariableCache();
  SetVariableCacheRange(kBootTimeout, 0, Bytes{20});
  ASSERT_EQ(TakeVariableSnapshot(), EFI_SUCCESS);

  fake::Plant(kBootOrderVariable, Bytes{2, 0});
  InitializeVariableCache();
  RestoreVariableSnapshot();
  EXPECT_EQ(GetCachedSetupVariable(kBootTimeout), (Bytes{20, 0}));
  EXPECT_EQ(GetCachedSetupVariable(kBootOrder), (Bytes{2, 0}));
  EXPECT_EQ(fake::Stored(kTimeout), (Bytes{3, 0}));
  EXPECT_TRUE(gResetRequired);
}

TEST_F(VariableCache, ASnapshotRestoresOnlyWholeRecordsThatStillFitTheirVariable) {
  const Bytes twenty{20, 0}, longer{20, 0, 0}, untouched{3, 0};
  const auto snapshot = [](uint32_t index, const char16_t* name, ByteView value) {
    return SerializeSnapshot(std::array{SNAPSHOT_RECORD{index, EFI_GLOBAL_VARIABLE, name, value}});
  };
  const Bytes good = snapshot(kBootTimeout, u"Timeout", twenty);
  Bytes endless = good, unterminated = good;
  std::fill_n(endless.begin(), 4, 0xFF);
  std::fill(unterminated.begin() + 26, unterminated.end(), 'x');

  const std::pair<Bytes, Bytes> cases[] = {
      {snapshot(5000, u"Timeout", twenty), twenty},
      {endless, twenty},
      {snapshot(kBootTimeout, u"Timeout", longer), untouched},
      {snapshot(kBootTimeout, u"Other", twenty), untouched},
      {Bytes(good.begin(), good.end() - 1), untouched},
      {unterminated, untouched},
  };
  for (const auto& [stored, timeout] : cases) {
    WriteSetupVariableById(kUserDefaults, stored);
    InitializeVariableCache();
    RestoreVariableSnapshot();
    EXPECT_EQ(GetCachedSetupVariable(kBootTimeout), timeout);
  }
}

}  // namespace
}  // namespace qx
