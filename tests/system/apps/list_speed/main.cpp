// Times a settings list of 100 rows and one of 1,000, each up to the pixels on the screen. Prints
// "speed <rows> <filling> <focus step> <scrolling step>" in time-stamp ticks.
#include "runtime/debug.h"
#include "runtime/hardware.h"
#include "runtime/services.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/focus_list.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/text/font_host.h"
#include "toolkit/widgets/containers/flow_container.h"
#include "toolkit/widgets/containers/vertical_list_container.h"
#include "toolkit/widgets/controls/setting_row.h"

namespace qx {
namespace {

using namespace Property;

constexpr PROPERTY_RECORD kListStyle[] = {{Y, 100}, {Width, 700}, {Height, 560}, {Gap, 2}};
constexpr PROPERTY_RECORD kRowStyle[] = {
    {Width, 680}, {FitHeight, true}, {FocusBackground, 0xFF303640}};
constexpr PROPERTY_RECORD kItemStyle[] = {
    {Width, 600}, {Height, 32}, {TextColor, kWhite}, {FocusTextColor, kAccentColor}};

// In the front end's passes: every widget is made, then styled, then given its value.
CVerticalListContainer* FillList(size_t rowCount) {
  auto* list =
      CreateController<CVerticalListContainer>(CRootController::GetInstance().GetElement());
  std::vector<std::pair<CWidget*, CWidget*>> rows;
  while (rows.size() < rowCount) {
    auto* row = CreateController<CFlowContainer>(list->GetChildHost());
    rows.emplace_back(row, CreateController<CSettingRow>(row->GetChildHost()));
  }
  list->ApplyProperties(BuildPropertyList(kListStyle));
  for (const auto& [row, item] : rows) {
    row->ApplyProperties(BuildPropertyList(kRowStyle));
    item->ApplyProperties(BuildPropertyList(kItemStyle));
  }
  for (const auto& [row, item] : rows) {
    item->SetValueKind(VALUE_KIND::Text);
    item->SetValueData(u"Memory frequency and timings");
    item->SetState(WIDGET_STATE::Normal);
    item->RegisterFocusItem();
  }
  return list;
}

// The quickest round, which load on the host disturbs least.
template <typename Prepare, typename Work>
uint64_t Time(int rounds, Prepare prepare, Work work) {
  uint64_t best = UINT64_MAX;
  for (int round = 0; round < rounds; ++round) {
    prepare();
    CCompositor::GetInstance().Flush();
    const uint64_t start = hardware::ReadTimeStampCounter();
    work();
    CCompositor::GetInstance().Flush();
    best = std::min(best, hardware::ReadTimeStampCounter() - start);
  }
  return best;
}

void Measure(size_t rowCount) {
  CFocusList& focus = CFocusList::GetInstance();
  CVerticalListContainer* list = nullptr;
  const auto clear = [&] {
    focus.Clear();
    if (list) list->GetElement()->GetParent()->RemoveChild(list->GetElement());
  };
  const uint64_t filling = Time(5, clear, [&] { list = FillList(rowCount); });

  // At the far end, where any search from the first row costs most. Asking for the hidden length
  // finishes the scrolling.
  const auto toEnd = [&] {
    list->OnKeyAction(KEY_ACTION::End);
    list->HiddenLength(Step::Forward);
  };
  const uint64_t focusStep = Time(41, toEnd, [&] { focus.OnKey(KEY_ACTION::Up); });
  const uint64_t scrollStep = Time(41, toEnd, [&] { focus.OnKey(KEY_ACTION::PageUp); });
  clear();
  DebugPrint("speed %lu %lu %lu %lu\n", rowCount, filling, focusStep, scrollStep);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  auto* graphics = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (!graphics) return EFI_NOT_FOUND;
  CGopBlitter::GetInstance().Initialize(graphics);
  if (!CRootController::BringUp(CGopBlitter::GetInstance().GetScreenSize())) {
    return EFI_OUT_OF_RESOURCES;
  }
  LoadVolumeFonts();
  Measure(100);
  Measure(1000);
  gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr);
  return EFI_SUCCESS;
}

}  // namespace qx
