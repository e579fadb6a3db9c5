/*
 * Turns a seeded random stream into key presses and pointer readings for a driver that runs on a
 * simulated clock. Tick is the one entry point: it moves the clock on, then gives the next reading
 * of the gesture in progress, or lets a pause run down, or begins a new event. A key goes straight
 * into the keyboard's queue, while a pointer gesture is spread over several ticks through steps_,
 * from_ and to_, and leaves its state in pointer_. Draws for events, targets and pauses share one
 * generator, so adding, dropping or reordering a draw changes every later event of a seed.
 */
#include "tests/host/monkey/careless_user.h"

#include <algorithm>
#include <vector>

#include "runtime/text.h"
#include "tests/host/support/console.h"
#include "tests/host/support/firmware.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/elements/view_element.h"
#include "uefi/simple_text_input.h"
#include "uefi/simple_text_input_ex.h"

namespace qx::monkey {
namespace {

// A turn of the driver's loop takes this long on the firmware's clock.
constexpr uint64_t kTickMicroseconds = 10'000;
// Between two events the user waits a few turns, and now and then long enough for timers.
constexpr uint32_t kMostShortPauseTicks = 5;
constexpr uint32_t kLongPausePercent = 4;
// A long pause is 50 ticks plus a draw of 0 to 149, so 0.5 to 1.99 seconds at 10 ms a tick.
constexpr uint32_t kShortestLongPauseTicks = 50;
constexpr uint32_t kLongPauseSpreadTicks = 150;
// Of all events, this many in a hundred are keys; the rest are the pointer's.
constexpr uint32_t kKeyPercent = 55;
// Of the pointer's, those aimed at a widget; the others go anywhere.
constexpr uint32_t kAimedPercent = 80;
constexpr uint32_t kDragSteps = 4;

// A key has either a scan code or a character, with SCAN_NULL or 0 in the other field. The weight
// is a share of the table's total, not a percentage.
struct NAMED_KEY {
  const char* name;
  uint16_t scanCode;
  char16_t character;
  uint32_t shiftState;
  uint32_t weight;
};

// What a careless hand presses, with how often; letters and digits are drawn apart.
constexpr NAMED_KEY kKeys[] = {
    {"Up", SCAN_UP, 0, 0, 8},
    {"Down", SCAN_DOWN, 0, 0, 10},
    {"Left", SCAN_LEFT, 0, 0, 5},
    {"Right", SCAN_RIGHT, 0, 0, 5},
    {"Home", SCAN_HOME, 0, 0, 1},
    {"End", SCAN_END, 0, 0, 1},
    {"Page Up", SCAN_PAGE_UP, 0, 0, 2},
    {"Page Down", SCAN_PAGE_DOWN, 0, 0, 2},
    {"Delete", SCAN_DELETE, 0, 0, 1},
    {"Tab", SCAN_NULL, CHAR_TAB, 0, 5},
    {"Shift+Tab", SCAN_NULL, CHAR_TAB, EFI_LEFT_SHIFT_PRESSED, 2},
    {"Enter", SCAN_NULL, CHAR_CARRIAGE_RETURN, 0, 12},
    {"Space", SCAN_NULL, u' ', 0, 2},
    {"Backspace", SCAN_NULL, CHAR_BACKSPACE, 0, 2},
    {"+", SCAN_NULL, u'+', 0, 3},
    {"-", SCAN_NULL, u'-', 0, 3},
    {"Esc", SCAN_ESC, 0, 0, 4},
    {"F1", SCAN_F1, 0, 0, 1},
    {"F2", SCAN_F2, 0, 0, 1},
    {"F3", SCAN_F3, 0, 0, 1},
    {"F4", SCAN_F4, 0, 0, 1},
    {"F5", SCAN_F5, 0, 0, 1},
    {"F6", SCAN_F6, 0, 0, 1},
    {"F7", SCAN_F7, 0, 0, 1},
    {"F8", SCAN_F8, 0, 0, 1},
    {"F9", SCAN_F9, 0, 0, 1},
    {"F10", SCAN_F10, 0, 0, 1},
    {"F11", SCAN_F11, 0, 0, 1},
    {"F12", SCAN_F12, 0, 0, 1},
    {"a letter", SCAN_NULL, u'a', 0, 4},
    {"a digit", SCAN_NULL, u'0', 0, 4},
};
constexpr uint32_t kLetters = 26;
constexpr uint32_t kDigits = 10;

constexpr uint32_t TotalWeight() {
  uint32_t total = 0;
  for (const NAMED_KEY& key : kKeys) total += key.weight;
  return total;
}

// Walks the table, taking each weight off the draw until it falls within one. With a draw of 20,
// Up leaves 12, Down leaves 2, and 2 is below Left's 5, so Left is pressed. The draw is below the
// total, so the loop finds a key and the last return only completes the function.
const NAMED_KEY& DrawKey(SEEDED_RANDOM& random) {
  uint32_t draw = random.Below(TotalWeight());
  for (const NAMED_KEY& key : kKeys) {
    if (draw < key.weight) return key;
    draw -= key.weight;
  }
  return kKeys[0];
}

// WidgetCentres prunes hidden elements on its way down but does not look at alpha, so this walk up
// is what drops a widget under a fully transparent ancestor.
bool IsShownThroughAncestors(const CViewElement* element) {
  for (; element; element = element->GetParent()) {
    if (!element->IsVisible() || element->GetAlpha() == 0) return false;
  }
  return true;
}

// An element counts as inside itself, and a null element, as from a hit test that finds nothing,
// is inside nothing.
bool IsInside(const CViewElement* element, const CViewElement* ancestor) {
  for (; element; element = element->GetParent()) {
    if (element == ancestor) return true;
  }
  return false;
}

// Every element that a widget owns, takes input and is the one that a click at its centre finds.
std::vector<Point> WidgetCentres(CViewElement* screen) {
  std::vector<Point> centres;
  const Rect screenArea = screen->GetBounds();
  std::vector<CViewElement*> pending{screen};
  while (!pending.empty()) {
    CViewElement* element = pending.back();
    pending.pop_back();
    // Skipping here drops the whole subtree, since the children have not been pushed yet.
    if (!element->IsVisible()) continue;
    for (CViewElement* child = element->GetFirstChild(); child; child = child->GetNextSibling()) {
      pending.push_back(child);
    }
    if (!element->GetOwner() || !(element->IsFocusable() || element->AcceptsPointer())) continue;
    // Clipping comes before the centre is taken, so a widget half off the screen is aimed at in
    // the middle of its visible part.
    const Rect area = element->GetBounds().Intersection(screenArea);
    if (area.IsEmpty()) continue;
    const Point centre{area.left + area.Width() / 2, area.top + area.Height() / 2};
    // The hit may be a child of the widget, such as its label, so a descendant is accepted too.
    // Something that covers the centre from another branch rules the widget out.
    if (!IsInside(screen->HitTest(centre.x, centre.y, true), element)) continue;
    if (IsShownThroughAncestors(element)) centres.push_back(centre);
  }
  return centres;
}

std::string Describe(Point point) {
  return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

}  // namespace

// splitmix64: small, and the same everywhere.
uint64_t SEEDED_RANDOM::Next() {
  // Only this addition changes the state; the mixing below works on a copy. Unsigned arithmetic
  // wraps by definition, so overflow gives the same numbers on every host.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
  return z ^ (z >> 31);
}

// The seed is kept apart from the generator, whose state moves on with each draw, so that Story
// can still name it.
CCarelessUser::CCarelessUser(uint64_t seed, uint64_t events)
    : random_(seed), seed_(seed), events_(events) {}

bool CCarelessUser::Tick() {
  fake::AdvanceTime(kTickMicroseconds);
  // Readings come before the pause, so idleTicks_, set when the event began, starts to run down
  // only after the gesture has ended.
  if (steps_ > 0) {
    Step();
    return true;
  }
  if (idleTicks_ > 0) {
    --idleTicks_;
    return true;
  }
  // Reached only with no reading or pause left, so the last event is played out in full before the
  // answer is false.
  if (given_ >= events_) return false;
  // Counted before Begin, because Remember takes the event's number and slot from given_.
  ++given_;
  Begin();
  idleTicks_ = random_.Chance(kLongPausePercent)
                   ? kShortestLongPauseTicks + random_.Below(kLongPauseSpreadTicks)
                   : random_.Below(kMostShortPauseTicks);
  return true;
}

void CCarelessUser::Begin() {
  if (random_.Chance(kKeyPercent)) return BeginKey();
  BeginPointer();
}

void CCarelessUser::BeginKey() {
  const NAMED_KEY& key = DrawKey(random_);
  char16_t character = key.character;
  std::string name = key.name;
  if (character == u'a') character = static_cast<char16_t>(u'a' + random_.Below(kLetters));
  if (character == u'0') character = static_cast<char16_t>(u'0' + random_.Below(kDigits));
  // Tests the table's character, since the local one may already have been replaced by the drawn
  // letter or digit. The story then names the key really pressed, not "a letter".
  if (key.character == u'a' || key.character == u'0') {
    name = std::string(1, static_cast<char>(character));
  }
  fake::Keyboard().Press(key.scanCode, key.shiftState);
  // Press is given no character, so it is written into the entry just queued; nothing may be
  // queued in between.
  fake::Keyboard().waiting.back().Key.UnicodeChar = character;
  gesture_ = GESTURE::Key;
  Remember("key " + name);
}

void CCarelessUser::BeginPointer() {
  // Mostly clicks, which open things; the rest in even shares.
  static constexpr GESTURE kGestures[] = {
      GESTURE::Click, GESTURE::Click, GESTURE::Click,      GESTURE::Click, GESTURE::Click,
      GESTURE::Click, GESTURE::Move,  GESTURE::RightClick, GESTURE::Wheel, GESTURE::Drag,
  };
  gesture_ = kGestures[random_.Below(std::size(kGestures))];
  // The chance is drawn first, and a target is looked for only if it succeeds. When no widget can
  // be aimed at, the event falls back to any point and is not counted as aimed.
  const bool aimed = random_.Chance(kAimedPercent) && AimAtWidget(to_);
  if (!aimed) to_ = AnyPoint();
  aimed_ += aimed;
  // Saved before the drag case draws a new to_, which would otherwise lose the starting point.
  from_ = to_;
  const char* onWhat = aimed ? " on a widget" : "";
  switch (gesture_) {
    case GESTURE::Move:
      steps_ = 1;
      Remember("move to " + Describe(to_) + onWhat);
      break;
    case GESTURE::Click:
    case GESTURE::RightClick:
      steps_ = 3;
      Remember(std::string(gesture_ == GESTURE::Click ? "click" : "right click") + " at " +
               Describe(to_) + onWhat);
      break;
    case GESTURE::Wheel:
      steps_ = 3;
      Remember("wheel at " + Describe(to_) + onWhat);
      break;
    default:
      // AimAtWidget writes to_ itself, and the assignment then keeps it. This second aim does not
      // add to aimed_.
      to_ = random_.Chance(kAimedPercent) && AimAtWidget(to_) ? to_ : AnyPoint();
      steps_ = kDragSteps + 3;
      Remember("drag from " + Describe(from_) + onWhat + " to " + Describe(to_));
      break;
  }
  // The first reading is given in the tick that begins the event, so a click of 3 steps ends two
  // ticks later.
  Step();
}

// One reading of the gesture in progress; the last one lets every button go.
void CCarelessUser::Step() {
  --steps_;
  // Buttons are cleared for every reading, so a case below sets one only while it is down.
  pointer_.buttons = MouseNoButton;
  pointer_.position = to_;
  if (steps_ == 0) return;
  switch (gesture_) {
    case GESTURE::Click:
    case GESTURE::RightClick:
      // A click's readings have steps_ at 2, 1 and 0: the pointer arrives, the button goes down,
      // the button is released.
      if (steps_ == 1)
        pointer_.buttons = gesture_ == GESTURE::Click ? MouseLeftButton : MouseRightButton;
      break;
    case GESTURE::Wheel:
      if (steps_ == 1) pointer_.buttons = random_.Chance(50) ? MouseWheelUp : MouseWheelDown;
      break;
    case GESTURE::Drag: {
      // Down at the start, then along the way to the end.
      const int done = static_cast<int>(kDragSteps + 2 - steps_);
      const int of = static_cast<int>(kDragSteps);
      pointer_.position = {from_.x + (to_.x - from_.x) * std::min(done, of) / of,
                           from_.y + (to_.y - from_.y) * std::min(done, of) / of};
      pointer_.buttons = steps_ <= kDragSteps + 1 ? MouseLeftButton : MouseNoButton;
      break;
    }
    default: break;
  }
}

Point CCarelessUser::AnyPoint() {
  const CViewElement* screen = CCompositor::GetInstance().GetScreenRoot();
  const Size size = screen ? screen->GetSize() : Size{};
  // The braces fix the order of the two draws, x before y. With no screen both bounds are 0, which
  // gives the origin and uses up no draw.
  return {static_cast<int>(random_.Below(size.width)),
          static_cast<int>(random_.Below(size.height))};
}

bool CCarelessUser::AimAtWidget(Point& point) {
  CViewElement* screen = CCompositor::GetInstance().GetScreenRoot();
  if (!screen) return false;
  const std::vector<Point> centres = WidgetCentres(screen);
  if (centres.empty()) return false;
  // Written only on success, so the caller's point is untouched when this returns false.
  point = centres[random_.Below(centres.size())];
  return true;
}

void CCarelessUser::Remember(std::string event) {
  // A ring: event #0 has given_ at 1 and goes to slot 1, and event #24 overwrites it.
  last_[given_ % kRememberedEvents] = "#" + std::to_string(given_ - 1) + " " + std::move(event);
}

std::string CCarelessUser::Story() const {
  std::string story = "seed " + std::to_string(seed_) + ", event #" +
                      std::to_string(given_ ? given_ - 1 : 0) + "; the last events:\n";
  // The index counts from 0 while slots follow given_, hence the + 1 below. After 30 events it
  // runs from 6 to 29 and reads slots 7 to 23, then 0 to 6.
  for (uint64_t index = given_ > kRememberedEvents ? given_ - kRememberedEvents : 0; index < given_;
       ++index) {
    story += "  " + last_[(index + 1) % kRememberedEvents] + "\n";
  }
  // The replay asks for only the events given so far, so it ends with the one in progress here.
  story += "Replay: QX_MONKEY_SEED=" + std::to_string(seed_) +
           " QX_MONKEY_EVENTS=" + std::to_string(given_) + "\n";
  return story;
}

}  // namespace qx::monkey
