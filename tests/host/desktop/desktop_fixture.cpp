#include "tests/host/desktop/desktop_fixture.h"

#include <algorithm>

#include "runtime/text.h"
#include "tests/host/support/firmware.h"
#include "toolkit/desktop/clock.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/text/font_host.h"

namespace qx {
namespace {

// A queued key carries its action in a scan code that no keyboard has.
constexpr uint16_t kActionScanBase = 0x8000;
constexpr int kTurnMilliseconds = 10;

}  // namespace

DesktopTest::DesktopTest() {
  fake::Keyboard();
  fake::Display();
  fake::InstallArtwork();
  GetTscFrequency();
  CGopBlitter::GetInstance().Initialize(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>());
  Desktop().SetHost(this);
  Desktop().SetPointerDevice(this);
  CRootController::BringUp(CGopBlitter::GetInstance().GetScreenSize());
  LoadVolumeFonts();
  // It would be in the way of the pixels that tests look at.
  CCompositor::GetInstance().GetCursorElement()->SetVisible(false);
}

DesktopTest::~DesktopTest() {
  if (!HasFailure()) return;
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
  std::ranges::replace(name, '/', '_');
  std::printf("The screen: %s\n", fake::SaveScreen(name).c_str());
}

CViewElement* DesktopTest::Place(CViewElement* element, const Rect& area) {
  element->SetPosition(area.Origin());
  element->SetSize(area.GetSize());
  return element;
}

CViewElement* DesktopTest::AddBox(CViewElement* parent, const Rect& area, Color color) {
  CViewElement* box = Place(CViewElement::Create(parent), area);
  box->SetBackgroundColor(color);
  return box;
}

void DesktopTest::Settle() {
  do {
    Desktop().RunTurn();
  } while (!samples_.empty() || !fake::Keyboard().waiting.empty());
  CCompositor::GetInstance().Flush();
}

void DesktopTest::Wait(int milliseconds) {
  for (; milliseconds > 0; milliseconds -= kTurnMilliseconds) {
    fake::AdvanceTime(std::min(milliseconds, kTurnMilliseconds) * 1000);
    Desktop().RunTurn();
  }
  Settle();
}

void DesktopTest::QueueKey(KEY_ACTION action, char16_t character) {
  const uint16_t scanCode = kActionScanBase + static_cast<uint16_t>(action);
  fake::Keyboard().waiting.push_back({{scanCode, character}, {}});
}

void DesktopTest::Press(KEY_ACTION action, char16_t character) {
  QueueKey(action, character);
  Settle();
}

void DesktopTest::Type(std::u16string_view text) {
  for (const char16_t character : text) {
    fake::Keyboard().waiting.push_back({{SCAN_NULL, character}, {}});
    Settle();
  }
}

// Characters are mapped as the front end maps them.
KEY_ACTION DesktopTest::MapKeyToAction(const KEY_RECORD& key) {
  if (key.scanCode == SCAN_UP) return KEY_ACTION::Up;
  if (key.scanCode == SCAN_DOWN) return KEY_ACTION::Down;
  if (key.scanCode == SCAN_NULL) {
    switch (key.character) {
      case 0: return KEY_ACTION::None;
      case u' ': return KEY_ACTION::Space;
      case u'+': return KEY_ACTION::Plus;
      case u'-': return KEY_ACTION::Minus;
      case CHAR_CARRIAGE_RETURN: return KEY_ACTION::Enter;
      case CHAR_BACKSPACE: return KEY_ACTION::Backspace;
      case CHAR_TAB:
        return MatchShiftState(key.shiftState, kEitherShift) ? KEY_ACTION::ShiftTab
                                                             : KEY_ACTION::Tab;
      default: return IsDigit(key.character) ? KEY_ACTION::Digit : KEY_ACTION::Letter;
    }
  }
  if (key.scanCode < kActionScanBase) return KEY_ACTION::None;
  return static_cast<KEY_ACTION>(key.scanCode - kActionScanBase);
}

void DesktopTest::QueuePointer(Point position, PointerState state) {
  samples_.push_back({position, state});
}

void DesktopTest::Pointer(Point position, PointerState state) {
  QueuePointer(position, state);
  Settle();
}

void DesktopTest::Click(Point position) {
  QueuePointer(position);
  QueuePointer(position, PointerState::Left);
  Pointer(position);
}

void DesktopTest::Drag(Point from, Point to, int steps) {
  Pointer(from);
  for (int step = 0; step <= steps; ++step) {
    QueuePointer({from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps},
                 PointerState::Left);
    Wait(kTurnMilliseconds);
  }
  Pointer(to);
}

std::optional<POINTER_SAMPLE> DesktopTest::GetState() {
  if (samples_.empty()) return std::nullopt;
  const POINTER_SAMPLE sample = samples_.front();
  samples_.pop_front();
  return sample;
}

Point DesktopTest::CentreOf(const CViewElement* element) {
  const Rect bounds = element->GetBounds();
  return {bounds.left + bounds.Width() / 2, bounds.top + bounds.Height() / 2};
}

Color DesktopTest::ScreenAt(Point position) {
  return WithAlpha(fake::Display().Rgb(position.x, position.y), kOpaque);
}

int DesktopTest::CountOnScreen(Color color, const Rect& area) {
  int count = 0;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) count += ScreenAt({x, y}) == color;
  }
  return count;
}

bool DesktopTest::EqualsFullRepaint(const std::function<void()>& beforeRepaint) {
  CCompositor& compositor = CCompositor::GetInstance();
  Settle();
  const auto fromDirtyRectangles = fake::Display().pixels;
  if (beforeRepaint) beforeRepaint();
  compositor.GetScreenRoot()->DropSurface();
  compositor.ScheduleRender();
  compositor.InvalidateScreen();
  Settle();
  return fromDirtyRectangles == fake::Display().pixels;
}

bool DesktopTest::HoldsSurface(const CViewElement* element) {
  if (element->GetSurface()) return true;
  for (auto* child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
    if (HoldsSurface(child)) return true;
  }
  return false;
}

const CViewElement* DesktopTest::FindMisplaced() {
  const CViewElement* root = CCompositor::GetInstance().GetScreenRoot();
  for (const CViewElement* node = root; node;) {
    Point expected;
    for (const CViewElement* step = node; step; step = step->GetPositionReference()) {
      expected = {expected.x + step->GetX(), expected.y + step->GetY()};
    }
    if (node->GetAbsolutePosition() != expected) return node;
    if (node->GetFirstChild()) {
      node = node->GetFirstChild();
      continue;
    }
    while (node && node != root && !node->GetNextSibling()) node = node->GetParent();
    node = node && node != root ? node->GetNextSibling() : nullptr;
  }
  return nullptr;
}

}  // namespace qx
