// A careless user for the whole graphical setup: a seeded stream of keys, pointer moves, clicks
// and drags, aimed more often than not at the widgets that are on the screen, so that it finds its
// way into pages and popups without knowing any of them. The stream is the same for the same seed,
// and the last events are kept, so a failure can be told and replayed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/base/geometry.h"
#include "uefi/board/mouse.h"

namespace qx::monkey {

// A pseudo-random sequence that is the same on every host.
class SEEDED_RANDOM {
 public:
  explicit SEEDED_RANDOM(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // In [0, bound); 0 when bound is 0.
  uint32_t Below(uint32_t bound) { return bound ? static_cast<uint32_t>(Next() % bound) : 0; }
  bool Chance(uint32_t percent) { return Below(100) < percent; }

 private:
  uint64_t state_;
};

// The board's pointer as the user holds it.
struct POINTER_READING {
  Point position;
  MOUSE_STATE buttons = MouseNoButton;
};

class CCarelessUser {
 public:
  static constexpr size_t kRememberedEvents = 24;

  CCarelessUser(uint64_t seed, uint64_t events);

  // Once each time the driver finds no key waiting: lets a little time pass and, when the user
  // is due, presses a key or moves the pointer. False once every event has been given.
  bool Tick();

  const POINTER_READING& Pointer() const { return pointer_; }
  uint64_t Seed() const { return seed_; }
  uint64_t EventsGiven() const { return given_; }
  bool Done() const { return given_ >= events_ && steps_ == 0; }
  // How many of the pointer events found a widget to aim at.
  uint64_t AimedEvents() const { return aimed_; }

  // The seed, the index of the event in progress and the last events, oldest first.
  std::string Story() const;

 private:
  enum class GESTURE : uint8_t { Key, Move, Click, RightClick, Wheel, Drag };

  void Begin();
  void BeginKey();
  void BeginPointer();
  void Step();
  Point AnyPoint();
  // The centre of a widget that takes input and is the topmost there, when there is one.
  bool AimAtWidget(Point& point);
  void Remember(std::string event);

  SEEDED_RANDOM random_;
  uint64_t seed_;
  uint64_t events_;
  uint64_t given_ = 0;
  uint64_t aimed_ = 0;
  uint32_t idleTicks_ = 0;
  // The gesture in progress: the readings still to give, one a tick.
  GESTURE gesture_ = GESTURE::Key;
  uint32_t steps_ = 0;
  Point from_;
  Point to_;
  POINTER_READING pointer_;
  std::array<std::string, kRememberedEvents> last_;
};

}  // namespace qx::monkey
