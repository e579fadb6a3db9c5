/*
 * Checks the text that is exchanged with a driver's config access protocol when a variable store
 * is written or read. RouteVarStoreValue turns bytes into a configuration string, and
 * ExtractVarStoreValue sends a request and turns the answer back into bytes. The driver here
 * records what it receives in gReceived and answers with gAnswer, so a test sets the answer before
 * the call and reads the record after it. Both directions are tried for stores addressed by offset
 * and for name/value stores.
 */
#include "forms/config/config_access.h"

#include <gtest/gtest.h>

#include "forms/controls/driver_call.h"
#include "runtime/pool.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "uefi/hii_config_access.h"

namespace qx {
namespace {

constexpr EFI_GUID kGuid = "00112233-4455-6677-8899-AABBCCDDEEFF"_guid;
// The GUID is written byte by byte as it lies in memory, which reverses its first three fields.
// NAME is "A" as a four-digit UTF-16 unit, and PATH is the vendor node with its byte AB, followed
// by the end node.
const std::u16string kHeader =
    u"GUID=33221100554477668899aabbccddeeff&NAME=0041&PATH=01040500ab7fff0400";

std::u16string gReceived;
std::u16string gAnswer;

EFI_STATUS EFIAPI Extract(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* request,
                          const char16_t**, char16_t** results) {
  EXPECT_TRUE(gInConfigCall);
  // The request is copied because the caller's text need not outlive the call. The answer comes
  // from the pool, and its ownership passes to the caller.
  gReceived = request;
  *results = CopyTextToPool(gAnswer).release();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Route(const EFI_HII_CONFIG_ACCESS_PROTOCOL*, const char16_t* configuration,
                        const char16_t**) {
  EXPECT_TRUE(gInConfigCall);
  gReceived = configuration;
  return EFI_SUCCESS;
}

// The variable finds its driver through the package list's handle, and that handle's device path
// supplies PATH. The protocol is static since it stays installed after the function returns.
SETUP_VARIABLE VariableOfADriver() {
  static EFI_HII_CONFIG_ACCESS_PROTOCOL access{Extract, Route};
  fake::InstallHii();
  EFI_HANDLE driver =
      fake::NewHandle(DevicePath().AppendNode(HARDWARE_DEVICE_PATH, HW_VENDOR_DP, Bytes{0xAB}));
  InstallProtocol(driver, access);
  return {.guid = kGuid,
          .name = u"A",
          .handle = fake::AddPackageList(fake::MakePackageList({}), driver)};
}

TEST(ConfigAccess, RoutesWholeValues) {
  SETUP_VARIABLE variable = VariableOfADriver();
  // Values are written with the highest byte first, so 1, 2, AB becomes AB0201, and the width is
  // in hex: ten bytes give "a". In the name/value form the ten-byte value is sent as text, one
  // unit at a time, and ends at the first null, which drops the "x".
  const struct {
    bool nameValue;
    Bytes value;
    std::u16string sent;
  } cases[] = {
      {false, {1, 2, 0xAB}, u"&OFFSET=0&WIDTH=3&VALUE=AB0201"},
      {false, Bytes(10), u"&OFFSET=0&WIDTH=a&VALUE=00000000000000000000"},
      {true, {1, 2, 3}, u"&A=030201&"},
      {true, {'A', 0, 'z', 0, 0, 0, 'x', 0, 0, 0}, u"&A=0041007A&"},
  };
  for (const auto& [nameValue, value, sent] : cases) {
    variable.nameValue = nameValue;
    EXPECT_EQ(RouteVarStoreValue(variable, value), EFI_SUCCESS);
    EXPECT_EQ(gReceived, kHeader + sent);
    EXPECT_FALSE(gInConfigCall);
  }
}

TEST(ConfigAccess, SendsNothingForTheNetworkCardsStoreOrWithoutAnOwner) {
  SETUP_VARIABLE variable = VariableOfADriver();
  variable.name = u"UndiNVData";
  variable.guid = "A31ABB16-C627-475B-988E-7EE0776740F3"_guid;
  EXPECT_EQ(RouteVarStoreValue(variable, Bytes{1}), EFI_SUCCESS);
  EXPECT_TRUE(EFI_ERROR(RouteVarStoreValue({.guid = kGuid, .name = u"A"}, Bytes{1})));
  EXPECT_EQ(gReceived, u"");

  // The name alone does not make it the network card's store: with another GUID the value is sent.
  variable.guid = kGuid;
  RouteVarStoreValue(variable, Bytes{1});
  EXPECT_NE(gReceived, u"");
}

// Digits end at the first other character and are read from the right: "123" in four bytes gives
// 23 01 00 00, and "010203" in one byte gives 3. A missing header, an empty value, a WIDTH that
// comes after VALUE, or a name that merely ends in "A" is a failure. In text, an incomplete last
// group of digits is dropped.
TEST(ConfigAccess, ExtractsExactlyTheWidthOrFails) {
  SETUP_VARIABLE variable = VariableOfADriver();
  const struct {
    bool nameValue;
    size_t width;
    std::u16string answer;
    Bytes value;  // Empty for a failure.
  } cases[] = {
      {false, 2, kHeader + u"&OFFSET=1f&WIDTH=2&VALUE=0a0B&GUID=00", {0x0B, 0x0A}},
      {false, 4, kHeader + u"&OFFSET=1f&WIDTH=4&VALUE=123", {0x23, 1, 0, 0}},
      {false, 1, kHeader + u"&OFFSET=1f&WIDTH=1&VALUE=010203", {3}},
      {false, 1, kHeader + u"&OFFSET=1f&WIDTH=1&VALUE="},
      {false, 1, kHeader + u"&OFFSET=1f&VALUE=01&WIDTH=1"},
      {false, 1, u"&OFFSET=1f&WIDTH=1&VALUE=01"},
      {true, 2, kHeader + u"&A=0102", {2, 1}},
      {true, 10, kHeader + u"&A=00410042004", {'A', 0, 'B', 0, 0, 0, 0, 0, 0, 0}},
      {true, 2, kHeader + u"&BA=0102"},
  };
  for (const auto& [nameValue, width, answer, value] : cases) {
    variable.nameValue = nameValue;
    gAnswer = answer;
    // A failure becomes an empty value here, which matches the cases that give none.
    EXPECT_EQ(ExtractVarStoreValue(variable, 0x1F, width).ValueOr({}), value);
    EXPECT_TRUE(gReceived.starts_with(kHeader + (nameValue ? u"&A" : u"&OFFSET=1f&WIDTH=")));
  }
}

}  // namespace
}  // namespace qx
