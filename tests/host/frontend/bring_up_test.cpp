// The bring-up's readers of outside state: the update capsule that an earlier boot left in
// memory, and the board's pointer driver.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>

#include "board/input_panel/input_panel.h"
#include "frontend/bring_up/pointer_device.h"
#include "frontend/bring_up/update_capsule.h"
#include "runtime/services.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"
#include "uefi/hob.h"

namespace qx {
namespace {

// A GUID of 16 bytes and three 32-bit fields: header size, flags and image size.
constexpr uint32_t kCapsuleHeaderSize = 28;
// The GUID fills bytes 0 to 15 and the claimed size sits at byte 24. The claim counts this header
// too, so 100 bytes of payload make 132.
constexpr uint32_t kImageHeaderSize = 32;

void Append(Bytes& bytes, ByteView more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// An update image of `payload` bytes that claims `claimed` bytes, behind a capsule header of
// `headerSize` when there is one.
Bytes Capsule(std::optional<uint32_t> headerSize, uint32_t payload, uint32_t claimed) {
  Bytes bytes;
  if (headerSize) {
    Append(bytes, BytesOf(kUpdateCapsuleGuid));
    Append(bytes, BytesOf(*headerSize));
    // Pads the header with zeros to the size it names, but to 28 bytes at most, so that a claim of
    // 0xFFFFFFF0 does not allocate that much. The outer maximum keeps the 20 bytes already written
    // when a smaller size is named.
    bytes.resize(std::max<size_t>(bytes.size(), std::min(*headerSize, kCapsuleHeaderSize)));
  }
  const size_t image = bytes.size();
  Append(bytes, BytesOf(kUpdateImageGuid));
  // Skips the eight bytes between the GUID and the size field, leaving them zero.
  bytes.resize(image + 24);
  Append(bytes, BytesOf(claimed));
  // Counts from the image's start, so the rest of the image header and the payload are zeros
  // whatever size was claimed.
  bytes.resize(image + kImageHeaderSize + payload);
  return bytes;
}

TEST(UpdateCapsule, OnlyASoundImageIsFound) {
  struct Case {
    const char* name;
    Bytes capsule;
    std::optional<size_t> imageAt;  // Where the image starts, when one is found.
  };
  const Bytes sound = Capsule(kCapsuleHeaderSize, 100, 132);
  // The sound capsule is 28 + 32 + 100 = 160 bytes. A claim of 132 fits exactly and 133 is one too
  // many. The cut at 18 falls within the header size field, and the cut at 40 leaves 12 bytes of
  // the image header.
  const Case cases[] = {
      {"behind its capsule header", sound, kCapsuleHeaderSize},
      {"without a capsule header", Capsule(std::nullopt, 100, 100), 0},
      {"claiming more than it holds", Capsule(kCapsuleHeaderSize, 100, 133), std::nullopt},
      {"a header size past the end", Capsule(0xFFFFFFF0, 100, 100), std::nullopt},
      {"a header that is all there is", Bytes(sound.begin(), sound.begin() + kCapsuleHeaderSize),
       std::nullopt},
      {"cut inside the capsule header", Bytes(sound.begin(), sound.begin() + 18), std::nullopt},
      {"cut inside the image header", Bytes(sound.begin(), sound.begin() + 40), std::nullopt},
      {"another image",
       [&] {
         Bytes other = sound;
         // One changed bit in the image's GUID is enough to make it another image.
         other[kCapsuleHeaderSize] ^= 1;
         return other;
       }(),
       std::nullopt},
      {"nothing", Bytes(), std::nullopt},
  };
  for (const Case& test : cases) {
    const auto found = FindUpdateImage(test.capsule, kUpdateCapsuleGuid);
    // Stops the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(found.has_value(), test.imageAt.has_value()) << test.name;
    if (!found) continue;
    // The result is a view into the capsule's own bytes, not a copy, so it lasts only as long as
    // they do.
    EXPECT_EQ(found->data(), test.capsule.data() + *test.imageAt) << test.name;
    // The view runs to the end of the capsule, not to the claimed size: the image that claims 100
    // bytes is still given with all 132.
    EXPECT_EQ(found->size(), test.capsule.size() - *test.imageAt) << test.name;
  }
}

// A HOB list is walked by adding each header's length to its address, so the entries must lie back
// to back in this order and finish with the end marker.
struct CAPSULE_HOB_LIST {
  EFI_HOB_HANDOFF_INFO_TABLE handoff;
  EFI_HOB_UEFI_CAPSULE capsules[2];
  EFI_HOB_GENERIC_HEADER end;
};

TEST(UpdateCapsule, TheFirstSoundCapsuleOfTheHobListIsHandedOver) {
  // The damaged capsule goes first, so the search has to pass over it instead of giving up.
  Bytes damaged = Capsule(0xFFFFFFF0, 100, 100);
  Bytes sound = Capsule(kCapsuleHeaderSize, 100, 132);
  // The entry holds only the address and length of the bytes, so both buffers must outlive the
  // calls that read the list.
  const auto capsuleHob = [](const Bytes& bytes) {
    return EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE)},
                                reinterpret_cast<uintptr_t>(bytes.data()),
                                bytes.size()};
  };
  CAPSULE_HOB_LIST hobs{};
  hobs.handoff.Header = {EFI_HOB_TYPE_HANDOFF, sizeof hobs.handoff};
  hobs.capsules[0] = capsuleHob(damaged);
  hobs.capsules[1] = capsuleHob(sound);
  hobs.end = {EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof hobs.end};

  const uint8_t* image = nullptr;
  size_t size = 0;
  FindFirmwareUpdateCapsule(&image, &size);
  EXPECT_EQ(image, nullptr) << "no HOB list";

  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, &hobs);
  FindFirmwareUpdateCapsule(&image, &size);
  EXPECT_EQ(image, sound.data() + kCapsuleHeaderSize);
  EXPECT_EQ(size, sound.size() - kCapsuleHeaderSize);
  // Installing a null table removes the entry. Without this the system table would keep pointing
  // at a list on this function's stack.
  gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, nullptr);
}

// The board's driver, as the test moves it.
struct MOUSE_READING {
  int32_t x;
  int32_t y;
  MOUSE_STATE state;
};
// What the driver callbacks below report. Assigning to it is how a test moves the mouse or presses
// a button.
MOUSE_READING gMouse{};

EFI_STATUS EFIAPI Update(MOUSE_PROTOCOL*) {
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Position(MOUSE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
  *x = gMouse.x;
  *y = gMouse.y;
  *z = 0;
  return EFI_SUCCESS;
}
EFI_STATUS EFIAPI Buttons(MOUSE_PROTOCOL*, MOUSE_STATE* state) {
  *state = gMouse.state;
  return EFI_SUCCESS;
}

MOUSE_PROTOCOL gBoardMouse{.Update = Update, .GetPosition = Position, .GetButtonState = Buttons};

TEST(PointerDevice, ReportsChangesAndTheButtonsByTheirCodes) {
  // Set before the device is made, so that the first reading equals the starting one and counts as
  // no change.
  gMouse = {10, 20, MouseNoButton};
  POINTER_DEVICE device(&gBoardMouse);
  POINTER_SAMPLE sample;
  EXPECT_EQ(PointerDeviceGetState(device, sample), EFI_NOT_READY) << "as it started";

  struct Step {
    MOUSE_READING reading;
    EFI_STATUS status;
    PointerState state;
  };
  // Each row is compared with the row before it. The position stays at 11, 20 after the first, so
  // from then on only a new button state makes a reading ready. The unknown code 5 is a change
  // from WheelDown and is reported once, as no button.
  const Step steps[] = {
      {{11, 20, MouseNoButton}, EFI_SUCCESS, PointerState::None},
      {{11, 20, MouseNoButton}, EFI_NOT_READY, PointerState::None},
      {{11, 20, MouseLeftButton}, EFI_SUCCESS, PointerState::Left},
      {{11, 20, MouseRightButton}, EFI_SUCCESS, PointerState::Right},
      {{11, 20, MouseThirdButton}, EFI_SUCCESS, PointerState::Third},
      {{11, 20, MouseWheelUp}, EFI_SUCCESS, PointerState::WheelUp},
      {{11, 20, MouseWheelDown}, EFI_SUCCESS, PointerState::WheelDown},
      {{11, 20, static_cast<MOUSE_STATE>(5)}, EFI_SUCCESS, PointerState::None},
      {{11, 20, static_cast<MOUSE_STATE>(5)}, EFI_NOT_READY, PointerState::None},
  };
  for (const Step& step : steps) {
    gMouse = step.reading;
    // Cleared so that a value left from the previous step cannot satisfy the checks.
    sample = {};
    ASSERT_EQ(PointerDeviceGetState(device, sample), step.status)
        << static_cast<int>(step.reading.state);
    if (step.status != EFI_SUCCESS) continue;
    EXPECT_EQ(sample.position, (Point{11, 20}));
    EXPECT_EQ(sample.state, step.state) << static_cast<int>(step.reading.state);
  }

  // A device without a driver must answer with an error and not call through the null pointer.
  POINTER_DEVICE detached(nullptr);
  EXPECT_TRUE(EFI_ERROR(PointerDeviceGetState(detached, sample)));
}

using PointerOverPanelTest = FrontEndTest;

TEST_F(PointerOverPanelTest, ThePanelTakesTheButtons) {
  // Both protocols have to be in place before the panel is toggled on. The input panel's key
  // callback does nothing, as no key matters here.
  InstallProtocol(gBoardMouse);
  InstallProtocol(InputPanel([](const EFI_INPUT_KEY&) {}));
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);
  INPUT_PANEL_PROTOCOL* panel = GetPointerPanelDriver();
  int32_t panelX = 0;
  int32_t panelY = 0;
  // This interface takes the vertical position before the horizontal one.
  panel->GetPosition(panel, 0, &panelY, &panelX);
  // Makes sure that the point used below really lies on the panel; otherwise the missing button
  // would prove nothing.
  ASSERT_TRUE(IsPointerOverPanel(panelX + 5, panelY + 5));

  gMouse = {5, 5, MouseNoButton};
  POINTER_DEVICE device(&gBoardMouse);
  POINTER_SAMPLE sample;
  gMouse = {panelX + 5, panelY + 5, MouseLeftButton};
  ASSERT_EQ(PointerDeviceGetState(device, sample), EFI_SUCCESS);
  EXPECT_EQ(sample.position, (Point{panelX + 5, panelY + 5}));
  // The position is passed on but the press is held back, so a click on the panel does not also
  // reach the page beneath it.
  EXPECT_EQ(sample.state, PointerState::None);
  // Every reading over the panel is given, held button or not.
  EXPECT_EQ(PointerDeviceGetState(device, sample), EFI_SUCCESS);

  // Off the panel with the button still held, the toolkit sees it pressed.
  gMouse = {5, 5, MouseLeftButton};
  // Only the position has changed since the last reading, yet the held button now comes through.
  ASSERT_EQ(PointerDeviceGetState(device, sample), EFI_SUCCESS);
  EXPECT_EQ(sample.state, PointerState::Left);
  StopPointerDriver();
}

// A board driver built to the interface's table, which ends with slot 19: the table is all that
// is allocated, so a read of a slot past it is caught.
constexpr size_t kMouseSlots = 20;
// Indexes of the driver slots that were called, each kept once however often it is used.
std::set<size_t> gSlotsCalled;

EFI_STATUS EFIAPI NotedUpdate(MOUSE_PROTOCOL* mouse) {
  // The table is an array of pointers, so a member's offset divided by the pointer size is its
  // slot number.
  gSlotsCalled.insert(offsetof(MOUSE_PROTOCOL, Update) / sizeof(void*));
  return Update(mouse);
}
EFI_STATUS EFIAPI NotedPosition(MOUSE_PROTOCOL* mouse, int32_t* x, int32_t* y, int32_t* z) {
  gSlotsCalled.insert(offsetof(MOUSE_PROTOCOL, GetPosition) / sizeof(void*));
  return Position(mouse, x, y, z);
}
EFI_STATUS EFIAPI NotedButtons(MOUSE_PROTOCOL* mouse, MOUSE_STATE* state) {
  gSlotsCalled.insert(offsetof(MOUSE_PROTOCOL, GetButtonState) / sizeof(void*));
  return Buttons(mouse, state);
}

using BoardMouseTest = FrontEndTest;

TEST_F(BoardMouseTest, NoSlotPastTheTableIsRead) {
  const MOUSE_PROTOCOL slots{
      .Update = NotedUpdate, .GetPosition = NotedPosition, .GetButtonState = NotedButtons};
  // Starts as null pointers and holds exactly 20 slots, on the heap, where a memory checker can
  // notice a read beyond the end.
  const auto table = std::make_unique<void*[]>(kMouseSlots);
  // Copies only the slots of the table, not the whole structure. From here the table must be used
  // through the pointer, since a copy by value could read past it.
  std::memcpy(table.get(), &slots, kMouseSlots * sizeof(void*));
  auto* mouse = reinterpret_cast<MOUSE_PROTOCOL*>(table.get());
  InstallProtocol(*mouse);
  InstallProtocol(InputPanel([](const EFI_INPUT_KEY&) {}));
  // The panel's driver gets a copy of the table with its own position and buttons.
  ASSERT_EQ(TogglePointerPanel(), EFI_SUCCESS);

  gMouse = {5, 5, MouseNoButton};
  POINTER_DEVICE device(mouse);
  Desktop().SetPointerDevice(&device);
  for (const MOUSE_READING& reading :
       {MOUSE_READING{6, 5, MouseNoButton}, {6, 5, MouseLeftButton}, {6, 5, MouseNoButton}}) {
    gMouse = reading;
    Desktop().RunTurn();
  }
  // Gives the desktop the fixture as its pointer device again before the local device and its
  // table go away.
  Desktop().SetPointerDevice(this);
  StopPointerDriver();
  // The exact set shows two things: all three noted functions were reached, and they sit at these
  // slots of the interface.
  EXPECT_EQ(gSlotsCalled, (std::set<size_t>{1, 6, 9}));
}

}  // namespace
}  // namespace qx
