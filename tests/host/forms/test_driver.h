// A driver with forms, and the few steps that the tests of the forms engine take again and again.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "core/variables/variable_cache.h"
#include "forms/builder/package_changes.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/conditions.h"
#include "forms/model/setup_data.h"
#include "runtime/pool.h"
#include "runtime/services.h"
#include "tests/host/support/ifr_writer.h"
#include "tests/host/support/placeholder_blob.h"
#include "uefi/board/post_services.h"
#include "uefi/device_path.h"

namespace qx {

inline constexpr EFI_GUID kOtherGuid = "9D3C62B8-1E47-4A05-BF92-60A7D4E83C1B"_guid;
inline constexpr EFI_STRING_ID kFirstText = 3;

// Its forms are in the HII database for as long as it lives.
class TestDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  struct Call {
    EFI_BROWSER_ACTION action;
    EFI_QUESTION_ID question;
    uint8_t type;
    EFI_IFR_TYPE_VALUE& value;
    EFI_BROWSER_ACTION_REQUEST& request;
  };

  // The texts get the ids from kFirstText on.
  explicit TestDriver(const ifr::Ifr& formSet, const std::vector<std::u16string>& texts = {});
  TestDriver(const TestDriver&) = delete;
  ~TestDriver();

  // Drivers are numbered from 1 in their device paths.
  static uint8_t NumberInPath(const EFI_DEVICE_PATH_PROTOCOL* path);

  EFI_HII_HANDLE Handle() const { return hii_; }
  void Update(const ifr::Ifr& formSet);

  std::function<EFI_STATUS(Call&)> answer = [](Call&) { return EFI_SUCCESS; };
  // What it is sent to store; it stores nothing unless this says so.
  std::function<EFI_STATUS(std::u16string_view)> route = [](std::u16string_view) {
    return EFI_NOT_FOUND;
  };

 private:
  EFI_HANDLE driver_;
  EFI_HII_HANDLE hii_;
};

// Form 1, over a UEFI variable "Store".
template <typename... Rows>
ifr::Ifr OneForm(const Rows&... rows) {
  return ifr::FormSet()(ifr::EfiVarStore(16), ifr::Form(1)(rows...));
}

// Builds the pages, with zeros in every varstore.
void Build(SetupBlob blob = PlaceholderBlob());

SETUP_PAGE& PageOf(EFI_FORM_ID form);
SETUP_CONTROL& QuestionOf(EFI_QUESTION_ID id);
uint64_t ValueOf(EFI_QUESTION_ID id);
void SetValue(EFI_QUESTION_ID id, uint64_t value);

// What the front end does when somebody changes a value.
EFI_STATUS Edit(EFI_QUESTION_ID id, uint64_t value);

}  // namespace qx
