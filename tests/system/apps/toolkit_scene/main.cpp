// A scene that shows what the toolkit draws: five scripts, pictures with alpha, a rotated element
// and the cursor. The label reports keys and clicks; the key T takes the timings.
#include "runtime/debug.h"
#include "runtime/services.h"
#include "scene_start.h"
#include "timings.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/elements/root_controller.h"
#include "toolkit/picture_ids.h"
#include "uefi/board/mouse.h"

namespace qx {
namespace {

constexpr Color kGround = 0xFF14161A;
constexpr Color kPanel = 0x14FFFFFF;
constexpr Color kAmber = 0xFFF2B700;

struct Sample {
  const char16_t* text;
  Color color;
};

// The pointers refer to string literals, which last for the whole program, so a Sample can be
// copied freely.
constexpr Sample kSamples[] = {
    {u"Boot priority and fan control, größer, configuración", kWhite},
    {u"Приоритет загрузки и вентиляторы", 0xFFFF4040},
    {u"启动顺序与风扇控制 開機順序與風扇控制", 0xFF40FF40},
    {u"起動の優先順位とファン制御", 0xFF40A0FF},
    {u"부팅 우선 순위와 팬 제어", kAmber},
};

// The area holds edges, not a size: {40, 80, 984, 400} makes a box of 944 by 320 at (40, 80).
CViewElement* AddBox(CViewElement* parent, const Rect& area, Color color) {
  CViewElement* box = CViewElement::Create(parent);
  box->SetPosition(area.Origin());
  box->SetSize(area.GetSize());
  box->SetBackgroundColor(color);
  return box;
}

CTextView* AddText(CViewElement* parent, const Rect& area, const Sample& sample, int size) {
  auto* view = CreateController<CTextView>(parent);
  view->GetElement()->SetPosition(area.Origin());
  view->GetElement()->SetSize(area.GetSize());
  view->GetElement()->SetForegroundColor(sample.color);
  view->SetTextSize(size);
  view->SetText(sample.text);
  return view;
}

// Builds the page, answers input and polls the mouse, so ImageMain passes it to RunScene twice.
class CScene final : public CElementController, public CDesktopHost, public CPointerDevice {
 public:
  // The parent needs its final size by now, because the page copies it once.
  CScene(CViewElement* parent, MOUSE_PROTOCOL* mouse) : CElementController(parent), mouse_(mouse) {
    CViewElement* page = GetElement();
    page->SetSize(parent->GetSize());
    page->SetBackgroundColor(kGround);
    page->SetAcceptsPointer(true);
    label_ = AddText(page, {60, 30, 560, 62}, {u"Toolkit scene", kWhite}, 22);
    AddScripts(AddBox(page, {40, 80, 984, 400}, kPanel));
    AddPictures(AddBox(page, {40, 420, 984, 620}, kPanel));
  }

  KEY_ACTION MapKeyToAction(const KEY_RECORD& key) override {
    // ReportTimings runs to its end inside this call, turning the desktop itself and rewriting the
    // label.
    if (key.character == u't') ReportTimings(*label_);
    if (key.scanCode != 0) label_->SetText(Format(u"Scan code %u", key.scanCode));
    return KEY_ACTION::None;
  }

  void OnClick(const PointerEvent&) override { label_->SetText(u"Clicked"); }

  std::optional<POINTER_SAMPLE> GetState() override {
    POINTER_SAMPLE sample;
    int32_t unused = 0;
    MOUSE_STATE state = MouseNoButton;
    mouse_->Update(mouse_);
    mouse_->GetPosition(mouse_, &sample.position.x, &sample.position.y, &unused);
    mouse_->GetButtonState(mouse_, &state);
    if (state == MouseLeftButton) sample.state = PointerState::Left;
    if (state == MouseWheelDown) sample.state = PointerState::WheelDown;
    // The new sample replaces last_ while the old one is compared, so an unchanged mouse gives
    // nullopt and only changes are returned.
    if (sample == std::exchange(last_, sample)) return std::nullopt;
    return sample;
  }

 private:
  // A row takes 34 pixels for size 26 and 22 for size 15, and leaves 4 free. The tops run from 10
  // to 250, so the fifth row ends at 306 in a panel 320 high; a sixth would not fit.
  static void AddScripts(CViewElement* panel) {
    int top = 10;
    for (const Sample& sample : kSamples) {
      AddText(panel, {20, top, 900, top + 34}, sample, 26);
      AddText(panel, {20, top + 34, 900, top + 56}, sample, 15);
      top += 60;
    }
  }

  static void AddPictures(CViewElement* panel) {
    CViewElement* hand = AddBox(panel, {20, 20, 180, 180}, 0xFF2040C0);
    hand->SetImageById(PictureId::CursorHand);
    hand->SetDrawImage(true);
    // The colour itself is opaque; the element's alpha of 128 out of 255 lets about half of the
    // panel through.
    AddBox(panel, {200, 20, 360, 180}, kAmber)->SetAlpha(128);

    CViewElement* turned = AddBox(panel, {400, 80, 560, 120}, 0xFF305070);
    AddText(turned, {10, 0, 150, 40}, {u"Rotated", kWhite}, 22);
    // (80, 20) is the middle of the 160 by 40 box, so it turns about its centre, and its child
    // text turns with it.
    turned->SetPivotX(80);
    turned->SetPivotY(20);
    turned->SetRotation(30);

    CViewElement* card = AddBox(panel, {600, 20, 920, 180}, 0xFF8090A0);
    // The hexadecimal escape ends after 1b, since [ is no such digit. The m closes the colour
    // sequence and is not part of the next word.
    const Sample wrapped{u"A text with a shadow, long enough to wrap \x1b[1;33;40min colour",
                         kWhite};
    CTextView* shadowed = AddText(card, {10, 0, 310, 160}, wrapped, 22);
    shadowed->SetHorizontalAlignment(Alignment::Centre);
    shadowed->GetElement()->SetBoxShadow(true);
  }

  MOUSE_PROTOCOL* mouse_;
  CTextView* label_;
  POINTER_SAMPLE last_;
};

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
  MOUSE_PROTOCOL* mouse = nullptr;
  Size screen{};
  // The scene comes only after this succeeds, since its parent is the root element that StartScene
  // brings up.
  if (const EFI_STATUS status = StartScene(&mouse, &screen); EFI_ERROR(status)) return status;
  auto* scene = CreateController<CScene>(CRootController::GetInstance().GetElement(), mouse);
  RunScene(*scene, *scene);
  return EFI_SUCCESS;
}

}  // namespace qx
