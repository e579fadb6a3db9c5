/*
 * Runs the driver health pages against drivers made up in the test. HealthDriver keeps a status
 * for each controller and child and changes it when asked to repair, Names supplies readable
 * names, and Boxes records message boxes and answers them. A test installs these protocols, builds
 * the health list and then checks the lines shown, the action that a status leads to, or the
 * repair of a boot device. The list, the pages and the recorded boxes are global, so tests clear
 * them between cases.
 */
#include "forms/health/driver_health.h"

#include <gtest/gtest.h>

#include <map>

#include "core/strings/hii_strings.h"
#include "core/strings/languages.h"
#include "forms/model/setup_data.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/hii.h"
#include "uefi/board/post_services.h"
#include "uefi/component_name.h"
#include "uefi/form_browser2.h"

namespace qx {
namespace {

using Key = std::pair<EFI_HANDLE, EFI_HANDLE>;

// A driver that reports what `statuses` holds and repairs by following `repairs`.
struct HealthDriver : EFI_DRIVER_HEALTH_PROTOCOL {
  // The key is controller and child; a null child means the controller itself.
  std::map<Key, EFI_DRIVER_HEALTH_STATUS> statuses;
  // Maps a status to the one that a repair leaves behind. A status without an entry stays as it
  // is, which is how a repair that does not help is played.
  std::map<EFI_DRIVER_HEALTH_STATUS, EFI_DRIVER_HEALTH_STATUS> repairs = {
      {EfiDriverHealthStatusRepairRequired, EfiDriverHealthStatusHealthy}};
  // The protocol has no count, so a list must end with an empty message.
  std::vector<EFI_DRIVER_HEALTH_HII_MESSAGE> messages;
  EFI_HII_HANDLE form = nullptr;
  std::vector<Key> repaired;
  EFI_HANDLE handle = nullptr;

  // Fills in the protocol's functions and installs the object itself. The lambdas cast the
  // protocol pointer back to HealthDriver to reach its maps, so the object must stay at its
  // address while it is installed.
  explicit HealthDriver(EFI_HANDLE on = fake::NewHandle()) : handle(on) {
    GetHealthStatus = [](Self* self, EFI_HANDLE controller, EFI_HANDLE child,
                         EFI_DRIVER_HEALTH_STATUS* status, EFI_DRIVER_HEALTH_HII_MESSAGE** list,
                         EFI_HII_HANDLE* form) EFIAPI {
      auto& driver = *static_cast<HealthDriver*>(self);
      const auto found = driver.statuses.find({controller, child});
      // A controller that was not given a status is refused, which keeps it out of the health
      // list. Without a controller the question is about the driver itself, and that is healthy.
      if (controller && found == driver.statuses.end()) return EFI_UNSUPPORTED;
      *status = controller ? found->second : EfiDriverHealthStatusHealthy;
      // The caller receives a copy that it owns, so the driver's own messages can be handed out
      // again on the next call.
      if (list && !driver.messages.empty()) {
        *list = static_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(
            Buffer::Copy(BytesOfElements(driver.messages)).Release());
      }
      if (form) *form = driver.form;
      return EFI_SUCCESS;
    };
    Repair = [](Self* self, EFI_HANDLE controller, EFI_HANDLE child,
                EFI_DRIVER_HEALTH_REPAIR_NOTIFY*) EFIAPI {
      auto& driver = *static_cast<HealthDriver*>(self);
      // Throws for a pair that has no status, so a repair of the wrong controller does not go
      // unnoticed.
      auto& status = driver.statuses.at({controller, child});
      driver.repaired.emplace_back(controller, child);
      if (const auto next = driver.repairs.find(status); next != driver.repairs.end()) {
        status = next->second;
      }
      return EFI_SUCCESS;
    };
    InstallProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(handle, *this);
  }
};

// Names the driver and, with its own words, some controllers.
struct Names : EFI_COMPONENT_NAME2_PROTOCOL {
  std::map<Key, std::u16string> controllers;
  std::u16string driver = u"Disk Doctor";

  explicit Names(EFI_HANDLE on) {
    GetDriverName = [](Self* self, const char* language, const char16_t** name) EFIAPI {
      // Other languages are refused, so a caller whose current language is German has to ask again
      // in one that the driver supports.
      if (std::string_view(language) != "en-US") return EFI_UNSUPPORTED;
      *name = static_cast<Names*>(self)->driver.c_str();
      return EFI_SUCCESS;
    };
    GetControllerName = [](Self* self, EFI_HANDLE controller, EFI_HANDLE child, const char*,
                           const char16_t** name) EFIAPI {
      const auto& all = static_cast<Names*>(self)->controllers;
      const auto found = all.find({controller, child});
      // Without a name of its own, a controller is shown by its handle and its child's.
      if (found == all.end()) return EFI_UNSUPPORTED;
      *name = found->second.c_str();
      return EFI_SUCCESS;
    };
    SupportedLanguages = "en-US;fr-FR";
    InstallProtocol<EFI_COMPONENT_NAME2_PROTOCOL>(on, *this);
  }
};

// The message box that the user answers.
struct Boxes {
  // Static because the message box function cannot capture. The record outlives a single Boxes
  // object, so tests clear it before they count.
  static inline std::vector<std::u16string> shown;
  static inline uint8_t answer = 0;

  Boxes() {
    static POST_SERVICES_PROTOCOL services{};
    services.MessageBox = [](const char16_t* title, const char16_t* text, MESSAGE_BOX_TYPE type,
                             uint8_t* choice) EFIAPI {
      // Title, text and type are joined into one string, so one comparison covers the whole box.
      shown.push_back(Format(u"%s|%s|%u", title, text, static_cast<unsigned>(type)));
      *choice = answer;
      return EFI_SUCCESS;
    };
    InstallProtocol(services);
    // The engine takes titles and status words from its own string package, which must be there
    // before a box or a line is put together.
    gOwnHiiHandle = fake::AddDriverStrings();
  }
};

EFI_HANDLE Handle(uintptr_t value) {
  return reinterpret_cast<EFI_HANDLE>(value);
}

constexpr uint8_t kHardwarePath = 1;
constexpr uint8_t kPciNode = 1;

// Only handles that carry something are listed, so a controller has its path.
EFI_HANDLE NewController() {
  // Counts up so that two controllers do not end up with the same device path.
  static uint8_t device = 0;
  return fake::NewHandle(DevicePath().AppendNode(kHardwarePath, kPciNode, Bytes{0, ++device}));
}

TEST(DriverHealth, LinesNameEachDriverAndControllerWithItsStatus) {
  gOwnHiiHandle = fake::AddDriverStrings();
  // Installed first, so it is driver 0 and the named one is driver 1.
  const HealthDriver anonymous;
  HealthDriver named;
  Names names(named.handle);
  const EFI_HANDLE disk = NewController();
  const EFI_HANDLE partition = NewController();
  names.controllers[{disk, nullptr}] = u"Disk 0";
  // One controller with a name, one pair without, and a status of 9 that has no word and leaves
  // the end of the line blank.
  named.statuses = {{{disk, nullptr}, EfiDriverHealthStatusRepairRequired},
                    {{disk, partition}, EfiDriverHealthStatusHealthy},
                    {{partition, nullptr}, static_cast<EFI_DRIVER_HEALTH_STATUS>(9)}};

  // The fallback line has the handle and no status, while a driver with a name shows both. An
  // index past the last driver gives no text, which tells the caller where to stop.
  EXPECT_EQ(GetDriverHealthDriverText(0), Format(u"Driver At Handle %x", anonymous.handle));
  EXPECT_EQ(GetDriverHealthDriverText(1), u"Disk Doctor     Healthy");
  EXPECT_EQ(GetDriverHealthDriverText(2), std::nullopt);

  ASSERT_EQ(RefreshDriverHealthList(1), EFI_SUCCESS);
  // The refresh also publishes the number of entries as a variable, and it must agree with the
  // list.
  EXPECT_EQ(
      GetEfiVariable<uint64_t>({u"DrvHealthCtrlCnt", "58279C2D-FB19-466E-B42E-CD437016DC25"_guid})
          .ValueOr(0),
      3u);
  ASSERT_EQ(gDriverHealthList.size(), 3u);
  std::vector<std::u16string> lines;
  for (DRIVER_HEALTH_ENTRY& entry : gDriverHealthList) {
    lines.push_back(GetDriverHealthControllerText(entry).value_or(u"?"));
  }
  EXPECT_EQ(lines, (std::vector<std::u16string>{
                       u"Disk 0     Repair Required",
                       Format(u"Controller %x Child %x     Healthy", disk, partition),
                       Format(u"Controller %x Child %x     ", partition, 0)}));

  // The states and the fallback names are the driver's own strings, in the current language.
  const struct {
    const char* code;
    const char16_t* driver;
    const char16_t* anonymous;
    const char16_t* controller;
  } languages[] = {
      {"de-DE", u"Disk Doctor     Fehlerfrei", u"Treiber an Handle %x",
       u"Controller %x Kind %x     Fehlerfrei"},
      {"ja-JP", u"Disk Doctor     正常", u"ハンドル %x のドライバー",
       u"コントローラー %x 子 %x     正常"},
      {"ru-RU", u"Disk Doctor     Исправен", u"Драйвер с дескриптором %x",
       u"Контроллер %x, дочерний %x     Исправен"},
  };
  for (const auto& language : languages) {
    SCOPED_TRACE(language.code);
    // The status word and the fallback text follow this language. The driver's own name stays the
    // same, since it exists in en-US alone.
    gCurrentLanguageCode = language.code;
    EXPECT_EQ(GetDriverHealthDriverText(0), Format(language.anonymous, anonymous.handle));
    EXPECT_EQ(GetDriverHealthDriverText(1), language.driver);
    EXPECT_EQ(GetDriverHealthControllerText(gDriverHealthList[1]),
              Format(language.controller, disk, partition));
  }
  // Goes back to English for whatever runs next.
  gCurrentLanguageCode = kEnglish;

  RefreshDriverHealthList(0);
  EXPECT_TRUE(gDriverHealthList.empty()) << "the list is the current driver's alone";
}

// A repair is followed by a look at the new status: if that asks for configuration, the driver's
// form is opened in the same action. A failure changes nothing, and a refused reconnect leaves the
// status alone after one box.
TEST(DriverHealth, EachStatusLeadsToItsAction) {
  const Boxes boxes;
  const EFI_HANDLE device = NewController();
  const EFI_HII_HANDLE settings = Handle(0x5E7);
  const struct {
    const char* name;
    EFI_DRIVER_HEALTH_STATUS status;
    EFI_DRIVER_HEALTH_STATUS afterRepair;
    uint8_t answer;
    EFI_DRIVER_HEALTH_STATUS statusAfter;
    bool repaired;
    bool formOpened;
    size_t boxes;
  } cases[] = {
      {"a repair that works", EfiDriverHealthStatusRepairRequired, EfiDriverHealthStatusHealthy, 0,
       EfiDriverHealthStatusHealthy, true, false, 0},
      {"a repair that leaves settings to make", EfiDriverHealthStatusRepairRequired,
       EfiDriverHealthStatusConfigurationRequired, 0, EfiDriverHealthStatusConfigurationRequired,
       true, true, 0},
      {"settings to make", EfiDriverHealthStatusConfigurationRequired, EfiDriverHealthStatusHealthy,
       0, EfiDriverHealthStatusConfigurationRequired, false, true, 0},
      {"a failure is only looked at", EfiDriverHealthStatusFailed, EfiDriverHealthStatusHealthy, 0,
       EfiDriverHealthStatusFailed, false, false, 0},
      {"a reconnect that is refused", EfiDriverHealthStatusReconnectRequired,
       EfiDriverHealthStatusHealthy, 1, EfiDriverHealthStatusReconnectRequired, false, false, 1},
  };
  for (const auto& c : cases) {
    HealthDriver driver;
    driver.statuses = {{{device, nullptr}, c.status}};
    driver.repairs = {{EfiDriverHealthStatusRepairRequired, c.afterRepair}};
    driver.form = settings;
    SetupPages().clear();
    // Page 0 is where the control is. Page 1 belongs to the driver's form and starts hidden;
    // opening the form must reveal it and make it the control's target.
    SetupPages().push_back({.formId = 1, .key = 0});
    SetupPages().push_back({.handle = settings, .formId = 7, .key = 1, .hidden = true});
    SETUP_CONTROL control{.pageKey = 0, .targetPageKey = kNoPageKey};
    Boxes::shown.clear();
    // In the reconnect case, 1 is the answer that refuses.
    Boxes::answer = c.answer;

    ASSERT_EQ(BuildDriverHealthList(0), 1u) << c.name;
    RunDriverHealthAction(control, 0);
    EXPECT_EQ(driver.statuses.at({device, nullptr}), c.statusAfter) << c.name;
    EXPECT_EQ(driver.repaired.size(), c.repaired ? 1u : 0u) << c.name;
    EXPECT_EQ(control.targetPageKey, c.formOpened ? 1 : kNoPageKey) << c.name;
    EXPECT_EQ(SetupPages()[1].hidden, !c.formOpened) << c.name;
    EXPECT_EQ(Boxes::shown.size(), c.boxes) << c.name;
    // The driver ends with this round, so its protocol must go first. Otherwise the next case
    // would find a destroyed object as driver 0.
    UninstallProtocol<EFI_DRIVER_HEALTH_PROTOCOL>(driver.handle, driver);
    gDriverHealthList.clear();
  }
}

TEST(DriverHealth, MessagesAreShownAndARebootRepairsFirst) {
  const Boxes boxes;
  HealthDriver driver;
  const EFI_HANDLE disk = NewController();
  const EFI_HANDLE other = NewController();
  const EFI_HII_HANDLE strings = fake::AddPackageList(fake::MakePackageList(
      {fake::MakeStringPackage("en-US", {{1, u"Cable loose"}, {2, u"Check the fan"}})}));
  // The second message names a string that does not exist and is skipped without leaving an empty
  // line. The last, empty one ends the list.
  driver.messages = {{strings, 1, 0}, {strings, 0xFFFF, 0}, {strings, 2, 0}, {}};
  driver.statuses = {{{disk, nullptr}, EfiDriverHealthStatusRebootRequired},
                     {{other, nullptr}, EfiDriverHealthStatusRepairRequired}};
  SETUP_CONTROL control;
  ASSERT_EQ(BuildDriverHealthList(0), 2u);
  // The list's order depends on the handles, so the position of the controller to repair is looked
  // up; the one to reboot for is at 1 - first.
  const size_t first = gDriverHealthList[0].controller == other ? 0 : 1;

  RunDriverHealthAction(control, first);
  EXPECT_EQ(Boxes::shown,
            std::vector<std::u16string>{u"Driver Health|Cable loose\nCheck the fan\n|1"});

  Boxes::shown.clear();
  // The fake firmware throws instead of resetting, because a real reset does not return. The box
  // asks about the reboot and does not repeat the driver's messages.
  EXPECT_THROW(RunDriverHealthAction(control, 1 - first), fake::Reset);
  EXPECT_EQ(Boxes::shown,
            std::vector<std::u16string>{u"Driver Health|Proceed with Sytem Reboot|2"});
  // The first action has already made the other controller healthy, so the repairs before the
  // reboot find nothing left to do.
  EXPECT_EQ(driver.repaired.size(), 1u) << "the repaired one needs no second repair";
}

TEST(DriverHealth, ABootDeviceIsRepairedOnlyWhenAHealthDriverManagesIt) {
  static EFI_FORM_BROWSER2_PROTOCOL browser{};
  InstallProtocol(browser);
  // The counter in NewController starts at 1, so 0xFF keeps this path apart from the controllers
  // made there.
  const DevicePath path = DevicePath().AppendNode(kHardwarePath, kPciNode, Bytes{0, 0xFF});
  const EFI_HANDLE device = fake::NewHandle(path);
  HealthDriver health(device);
  health.statuses = {{{device, nullptr}, EfiDriverHealthStatusRepairRequired}};
  EXPECT_EQ(RepairBootDeviceHealth(path), EFI_UNSUPPORTED) << "nobody manages it";

  // Two drivers that open each other's protocols, and neither leads to the device.
  const EFI_HANDLE a = fake::NewHandle();
  const EFI_HANDLE b = fake::NewHandle();
  // Each handle is opened by the other as its driver. A search that follows the agents upwards
  // comes back to its start and must still end.
  gBS->OpenProtocol(a, &EFI_DEVICE_PATH_PROTOCOL::kGuid, nullptr, b, a,
                    EFI_OPEN_PROTOCOL_BY_DRIVER);
  gBS->OpenProtocol(b, &EFI_DEVICE_PATH_PROTOCOL::kGuid, nullptr, a, b,
                    EFI_OPEN_PROTOCOL_BY_DRIVER);
  EXPECT_FALSE(IsControllerManagedBy(a, device));

  const EFI_HANDLE bus = fake::NewHandle();
  // Opening the device's path by driver is what records the bus as its manager; the same call to
  // RepairBootDeviceHealth that failed before now gets through.
  gBS->OpenProtocol(device, &EFI_DEVICE_PATH_PROTOCOL::kGuid, nullptr, bus, device,
                    EFI_OPEN_PROTOCOL_BY_DRIVER);
  EXPECT_TRUE(IsControllerManagedBy(device, bus));
  EXPECT_EQ(RepairBootDeviceHealth(path), EFI_SUCCESS);
  EXPECT_EQ(health.repaired.size(), 1u);
  EXPECT_EQ(RepairBootDeviceHealth(path), EFI_SUCCESS) << "a healthy device needs no repair";
  EXPECT_EQ(health.repaired.size(), 1u);

  // With no follow-up status the repair runs but the device still needs one, and the result must
  // say so.
  health.repairs.clear();
  health.statuses[{device, nullptr}] = EfiDriverHealthStatusRepairRequired;
  EXPECT_EQ(RepairBootDeviceHealth(path), EFI_UNSUPPORTED) << "the repair did not help";
}

}  // namespace
}  // namespace qx
