// A number box on the board's mouse and keys, with the on-screen input panel that a click on the
// box opens. The box's commits go to the debug log as "committed <number>".
#include "runtime/debug.h"
#include "runtime/services.h"
#include "runtime/text.h"
#include "scene_start.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/widgets/controls/edit_box.h"
#include "toolkit/widgets/input_panel/input_panel_bridge.h"
#include "uefi/board/mouse.h"

namespace qx {
namespace {

constexpr Color kGround = 0xFF1C1F24;

class CScene final : public CDesktopHost, public CPointerDevice {
 public:
  explicit CScene(MOUSE_PROTOCOL* mouse) : mouse_(mouse) {}

  // As the front end maps the keys that the panel and the keyboard type.
  KEY_ACTION MapKeyToAction(const KEY_RECORD& key) override {
    if (key.scanCode != SCAN_NULL) return KEY_ACTION::None;
    switch (key.character) {
      case CHAR_CARRIAGE_RETURN: return KEY_ACTION::Enter;
      case CHAR_BACKSPACE: return KEY_ACTION::Backspace;
      case u'+': return KEY_ACTION::Plus;
      case u'-': return KEY_ACTION::Minus;
      case u' ': return KEY_ACTION::Space;
      default: return IsDigit(key.character) ? KEY_ACTION::Digit : KEY_ACTION::Letter;
    }
  }

  // Over the panel the toolkit sees where the pointer is, but not its buttons.
  std::optional<POINTER_SAMPLE> GetState() override {
    POINTER_SAMPLE sample;
    int32_t unused = 0;
    MOUSE_STATE state = MouseNoButton;
    mouse_->Update(mouse_);
    mouse_->GetPosition(mouse_, &sample.position.x, &sample.position.y, &unused);
    mouse_->GetButtonState(mouse_, &state);
    if (state == MouseLeftButton) sample.state = PointerState::Left;
    if (sample == std::exchange(last_, sample)) return std::nullopt;
    if (IsPointerOverPanel(sample.position.x, sample.position.y)) {
      sample.state = PointerState::None;
    }
    return sample;
  }

 private:
  MOUSE_PROTOCOL* mouse_;
  POINTER_SAMPLE last_;
};

void ReportCommit(void*, WIDGET_EVENT event, WidgetValue& value) {
  if (event == WIDGET_EVENT::Activate) DebugPrint("committed %llu\n", value.Number());
}

CEditBox* AddNumberBox(CViewElement* page) {
  using namespace Property;
  auto* box = CreateController<CEditBox>(page);
  box->ApplyProperties({{X, 100},
                        {Y, 100},
                        {Width, 240},
                        {Height, 40},
                        {InsetX, 10},
                        {InputEnabled, true},
                        {TextAlignment, Alignment::Centre},
                        {TextColor, 0xFFECEEF1}});
  box->BindControl(box);
  box->SetCallback(ReportCommit);
  box->SetValueRecord(NumberRange{0, 255, 1, NumberFormat::UnsignedDecimal});
  box->SetValueKind(VALUE_KIND::Unsigned8);
  box->SetValueData(7);
  box->RegisterFocusItem();
  return box;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  MOUSE_PROTOCOL* mouse = nullptr;
  Size screen{};
  if (const EFI_STATUS status = StartScene(&mouse, &screen); EFI_ERROR(status)) return status;
  CViewElement* page = CViewElement::Create(CRootController::GetInstance().GetElement());
  page->SetSize(screen);
  page->SetBackgroundColor(kGround);
  AddNumberBox(page);
  CDesktop::GetInstance().FocusFirstItem();

  CScene scene(mouse);
  RunScene(scene, scene);
  return EFI_SUCCESS;
}

}  // namespace qx
