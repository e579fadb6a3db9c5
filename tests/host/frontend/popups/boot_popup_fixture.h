// Setup's screen with the driver started on the board and a few boot options planted: the
// fixture of the start page's and the boot popups' tests. Loaders that are started only note
// which option they were.
#pragma once

#include <vector>

#include "core/boot/enumeration.h"
#include "frontend/layout_table.h"
#include "frontend/page_display.h"
#include "frontend/popups/popup_roles.h"
#include "frontend/theme.h"
#include "runtime/load_option.h"
#include "tests/host/frontend/front_end_fixture.h"
#include "tests/host/support/firmware.h"
#include "tests/host/support/started_driver.h"
#include "uefi/device_path.h"

namespace qx {

class BootPopupTest : public FrontEndTest {
 protected:
  BootPopupTest() {
    fake::StartDriverOnBoard();
    RegisterPopupRoles();
    page_ = BuildLayoutTree(kPageRows, kPageStyles);
    gCurrentPage = &page_.Root();
    ShowUiPage(gCurrentPage, nullptr);
    gBooted.clear();
    fake::gImageLoader = [](const DevicePath&, ByteView) -> Result<fake::ImageEntry> {
      return fake::ImageEntry([](EFI_HANDLE) {
        gBooted.push_back(ReadOptionOrder(kBootCurrentVariable).at(0));
        return EFI_LOAD_ERROR;
      });
    };
  }
  ~BootPopupTest() override {
    fake::gImageLoader = nullptr;
    gCurrentPage = nullptr;
  }

  static VariableId OptionId(uint16_t number) {
    const auto& name =
        fake::Permanent<std::u16string>(OptionVariableName(kBootOptionPrefix, number));
    return {name.c_str(), EFI_GLOBAL_VARIABLE};
  }

  static void PlantOption(uint16_t number, std::u16string description, DevicePath path,
                          uint32_t attributes = LOAD_OPTION_ACTIVE) {
    fake::Plant(OptionId(number),
                SerializeLoadOption({attributes, std::move(description), std::move(path)}));
  }

  static DevicePath FilePath() { return BuildFileDevicePath(nullptr, u"\\loader.efi"); }

  // A legacy option of a BBS device type.
  static DevicePath BbsPath(uint16_t deviceType) {
    const Bytes node{static_cast<uint8_t>(deviceType), 0, 0, 0, 'L', 0};
    return DevicePath().AppendNode(BBS_DEVICE_PATH, BBS_BBS_DP, node);
  }

  static DevicePath CdRomPath() {
    return DevicePath().AppendNode(MEDIA_DEVICE_PATH, MEDIA_CDROM_DP, Bytes(24));
  }

  // The option numbers that loaders were started for, in turn.
  static inline std::vector<uint16_t> gBooted;

 private:
  static constexpr LAYOUT_TABLE_ROW kPageRows[] = {
      {.widget = WIDGET_TYPE::PageContainer, .own = 1, .node = 1},
  };
  static constexpr auto kPageStyle = theme::Join(
      theme::look::kPage,
      theme::Style(PROPERTY_RECORD{Property::X, 0}, PROPERTY_RECORD{Property::Y, 0},
                   PROPERTY_RECORD{Property::Width, 1024}, PROPERTY_RECORD{Property::Height, 768}));
  static constexpr STYLE_RUN kPageStyles[] = {{1, kPageStyle}};

  UiNodeBlock page_;
};

}  // namespace qx
