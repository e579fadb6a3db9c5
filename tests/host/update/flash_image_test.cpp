#include "update/flash_image.h"

#include <gtest/gtest.h>

#include "tests/host/support/firmware.h"
#include "tests/host/update/image_builder.h"
#include "uefi/board/signed_capsule.h"
#include "uefi/console_control.h"
#include "uefi/firmware_volume.h"

namespace qx {
namespace {

using namespace test;

const Bytes kDriverBody = CopyOf(BytesOfElements(std::string_view("MZ-new-flash-driver")));

// A flash driver that refuses or accepts every image, and fails every write with a long text.
struct FAKE_FLASH {
  static uint32_t EFIAPI Flash(const void*, IMAGE_FLASH_PROGRESS progress, uint32_t) {
    gRemaining = 0;
    progress();
    std::memset(gError, 'x', sizeof gError - 1);
    return IMAGE_FLASH_WRITE_FAILED;
  }
  static uint32_t EFIAPI Write(const void*, IMAGE_FLASH_PROGRESS, uint32_t) {
    return IMAGE_FLASH_OK;
  }
  static uint32_t EFIAPI Refuse(const void*, IMAGE_FLASH_PROGRESS, uint32_t,
                                IMAGE_FLASH_PROTOCOL*) {
    return IMAGE_FLASH_REFUSED;
  }
  static uint32_t EFIAPI Accept(const void*, IMAGE_FLASH_PROGRESS, uint32_t,
                                IMAGE_FLASH_PROTOCOL*) {
    return IMAGE_FLASH_OK;
  }

  static inline uint32_t gOptions = 0;
  static inline uint32_t gRemaining = 10;
  static inline char gError[IMAGE_FLASH_ERROR_TEXT_SIZE] = "";

  IMAGE_FLASH_INFO info{.Options = &gOptions, .RemainingBlocks = &gRemaining, .ErrorText = gError};
  IMAGE_FLASH_PROTOCOL protocol{0, &info, Flash, Refuse};
};

Bytes Image() {
  const Bytes file = File(IMAGE_FLASH_DRIVER_FILE, EFI_FV_FILETYPE_FREEFORM,
                          Sections({Section(EFI_SECTION_PE32, kDriverBody)}));
  return Volume({file});
}

Bytes Capsule(ByteView image, uint16_t offset) {
  Bytes capsule(SIGNED_CAPSULE_IMAGE_OFFSET);
  Put(capsule, 0, SIGNED_CAPSULE_GUID);
  Append(capsule, image);
  Put<uint32_t>(capsule, 24, static_cast<uint32_t>(capsule.size()));
  Put<uint16_t>(capsule, 28, offset);
  return capsule;
}

class PrepareFlashImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (FAKE_FLASH* flash : {&first, &second}) {
      handles.push_back(fake::NewHandle());
      ASSERT_EQ(InstallProtocol(handles.back(), flash->protocol), EFI_SUCCESS);
    }
  }

  // Which interface each of the two handles carries now.
  std::vector<void*> Installed() const {
    return {HandleProtocol<IMAGE_FLASH_PROTOCOL>(handles[0]),
            HandleProtocol<IMAGE_FLASH_PROTOCOL>(handles[1])};
  }
  std::vector<void*> Originals() { return {&first.protocol, &second.protocol}; }

  FAKE_FLASH first, second, loaded;
  std::vector<EFI_HANDLE> handles;
};

TEST_F(PrepareFlashImageTest, PutsTheOldDriversBackWhenTheNewOneFails) {
  const struct {
    const char* what;
    EFI_STATUS load, start;
  } cases[] = {{"load fails", EFI_LOAD_ERROR, EFI_SUCCESS},
               {"start fails", EFI_SUCCESS, EFI_DEVICE_ERROR}};
  for (const auto& c : cases) {
    fake::gImageLoader = [&](const DevicePath&, ByteView source) -> Result<fake::ImageEntry> {
      EXPECT_EQ(CopyOf(source), kDriverBody) << c.what;
      if (EFI_ERROR(c.load)) return Failure{c.load};
      return fake::ImageEntry([&](EFI_HANDLE) { return c.start; });
    };
    const EFI_STATUS expected = EFI_ERROR(c.load) ? c.load : c.start;
    EXPECT_EQ(PrepareFlashImage(Image()), expected) << c.what;
    EXPECT_EQ(Installed(), Originals()) << c.what;
  }
}

TEST_F(PrepareFlashImageTest, TheNewDriverReplacesEveryOldOne) {
  fake::gImageLoader = [&](const DevicePath&, ByteView source) -> Result<fake::ImageEntry> {
    EXPECT_EQ(CopyOf(source), kDriverBody);
    return fake::ImageEntry(
        [&](EFI_HANDLE image) { return InstallProtocol(image, loaded.protocol); });
  };
  EXPECT_EQ(PrepareFlashImage(Capsule(Image(), SIGNED_CAPSULE_IMAGE_OFFSET)), EFI_SUCCESS);
  EXPECT_EQ(Installed(), std::vector<void*>(2, nullptr));
  EXPECT_EQ(LocateProtocol<IMAGE_FLASH_PROTOCOL>(), &loaded.protocol);
  EXPECT_EQ(LocateHandles<IMAGE_FLASH_PROTOCOL>().size(), 1u);
}

TEST_F(PrepareFlashImageTest, RefusedImagesLeaveTheOldDrivers) {
  bool loaded = false;
  fake::gImageLoader = [&](const DevicePath&, ByteView) -> Result<fake::ImageEntry> {
    loaded = true;
    return Failure{EFI_LOAD_ERROR};
  };
  Bytes truncated = Capsule(Image(), SIGNED_CAPSULE_IMAGE_OFFSET);
  truncated.resize(29);
  Put<uint32_t>(truncated, 24, 29);
  const struct {
    const char* what;
    Bytes image;
  } cases[] = {
      {"no driver file", Volume({})},
      {"offset field outside a 29-byte capsule", truncated},
      {"offset beyond the capsule", Capsule(Image(), 0xFFFF)},
      {"capsule without the driver", Capsule(Volume({}), SIGNED_CAPSULE_IMAGE_OFFSET)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PrepareFlashImage(c.image), EFI_NOT_FOUND) << c.what;
    EXPECT_EQ(Installed(), Originals()) << c.what;
  }
  // A downloaded image that the running firmware's driver refuses is never loaded.
  EXPECT_EQ(PrepareDownloadedFlashImage(Image()), EFI_SECURITY_VIOLATION);
  EXPECT_EQ(Installed(), Originals());
  EXPECT_FALSE(loaded);
}

TEST_F(PrepareFlashImageTest, ADownloadedImageNeedsTheRunningDriversVerdict) {
  first.protocol.Verify = FAKE_FLASH::Accept;
  fake::gImageLoader = [&](const DevicePath&, ByteView) -> Result<fake::ImageEntry> {
    return fake::ImageEntry(
        [&](EFI_HANDLE image) { return InstallProtocol(image, loaded.protocol); });
  };
  EXPECT_EQ(PrepareDownloadedFlashImage(Image()), EFI_SUCCESS);
  EXPECT_EQ(LocateProtocol<IMAGE_FLASH_PROTOCOL>(), &loaded.protocol);
  // The remembered driver is still the running firmware's, not the one just loaded.
  EXPECT_EQ(RunningFlashProtocol(), &first.protocol);
}

// Console control whose lock the flash takes and must give back.
struct FAKE_CONSOLE_CONTROL {
  static EFI_STATUS EFIAPI GetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE*,
                                   BOOLEAN*, BOOLEAN* locked) {
    *locked = gLocked;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI SetMode(EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE) {
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Lock(EFI_CONSOLE_CONTROL_PROTOCOL*, const char16_t*) {
    gLocked = !gLocked;
    return EFI_SUCCESS;
  }
  static inline bool gLocked = false;
  EFI_CONSOLE_CONTROL_PROTOCOL protocol{GetMode, SetMode, Lock};
};

TEST_F(PrepareFlashImageTest, AFailedFlashCutsTheErrorAndReleasesTheLock) {
  FAKE_CONSOLE_CONTROL console;
  ASSERT_EQ(InstallProtocol(console.protocol), EFI_SUCCESS);
  static uint32_t advanced = 0;
  static const FLASH_PROGRESS_VIEW view{[] {},
                                        [](uint32_t done, uint32_t total) {
                                          advanced = done;
                                          EXPECT_EQ(total, 10u);
                                          EXPECT_TRUE(FAKE_CONSOLE_CONTROL::gLocked);
                                        }};
  SetFlashProgressView(&view);
  std::array<char16_t, 16> errorText{};
  EXPECT_EQ(FlashImage(Image(), errorText), EFI_UNSUPPORTED);
  EXPECT_EQ(std::u16string(errorText.data()), std::u16string(15, u'x'));
  EXPECT_EQ(advanced, 10u);
  EXPECT_EQ(FAKE_FLASH::gOptions, IMAGE_FLASH_OPTIONS_DEFAULT);
  EXPECT_FALSE(FAKE_CONSOLE_CONTROL::gLocked);
}

TEST(ResetAfterFlash, TheTimerResetsFiveSecondsLaterAndTheKeysAreFree) {
  FAKE_CONSOLE_CONTROL console;
  FAKE_CONSOLE_CONTROL::gLocked = true;
  ASSERT_EQ(InstallProtocol(console.protocol), EFI_SUCCESS);
  // The lock is released only when the flash took it.
  BeginResetAfterFlash();
  EXPECT_TRUE(FAKE_CONSOLE_CONTROL::gLocked);
  FAKE_CONSOLE_CONTROL::gLocked = false;
  static const FLASH_PROGRESS_VIEW view{[] {}, [](uint32_t, uint32_t) {}};
  SetFlashProgressView(&view);
  FAKE_FLASH flash;
  flash.protocol.Flash = FAKE_FLASH::Write;
  ASSERT_EQ(InstallProtocol(flash.protocol), EFI_SUCCESS);
  std::array<char16_t, 8> errorText{};
  ASSERT_EQ(FlashImage(Image(), errorText), EFI_SUCCESS);
  EXPECT_TRUE(FAKE_CONSOLE_CONTROL::gLocked);
  BeginResetAfterFlash();
  EXPECT_FALSE(FAKE_CONSOLE_CONTROL::gLocked);
  try {
    fake::AdvanceTime(4'900'000);
    SUCCEED();
    fake::AdvanceTime(200'000);
    ADD_FAILURE() << "no reset";
  } catch (const fake::Reset& reset) {
    EXPECT_EQ(reset.type, EfiResetCold);
    EXPECT_GE(fake::MicrosecondsSincePowerOn(), 5'000'000u);
  }
}

}  // namespace
}  // namespace qx
