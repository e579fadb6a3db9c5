/*
 * Measures drawing, desktop turns and font loading, and prints the results on the debug console.
 * ReportTimings runs the cases in a fixed order on the live scene, and Report times each one over
 * many rounds. The cases leave their marks: the cursor element and the label keep their last
 * values.
 */
#include "timings.h"

#include "runtime/debug.h"
#include "runtime/hardware.h"
#include "toolkit/desktop/clock.h"
#include "toolkit/desktop/compositor.h"
#include "toolkit/desktop/desktop.h"
#include "toolkit/desktop/gop_blitter.h"
#include "toolkit/imaging/raster.h"
#include "toolkit/text/font_host.h"

namespace qx {
namespace {

// Odd, so that the sorted times have a true middle: index 20, with 20 on either side.
constexpr int kRounds = 41;

// The median, which a moment of load on the host does not move.
template <typename Work>
void Report(const char* name, Work work) {
  std::array<uint64_t, kRounds> ticks;
  for (int round = 0; round < kRounds; ++round) {
    const uint64_t start = hardware::ReadTimeStampCounter();
    work(round);
    ticks[round] = hardware::ReadTimeStampCounter() - start;
  }
  std::ranges::sort(ticks);
  DebugPrint("timing %a %lu\n", name, TscToNanoseconds(ticks[kRounds / 2]));
}

void ReportFrame(const Rect& screen) {
  const Ref<CBitmap> layer = CBitmap::Create(screen.GetSize());
  const Ref<CBitmap> frame = CBitmap::Create(screen.GetSize());
  layer->SetOpaque(true);
  Report("frame", [&](int) {
    BlendBitmap(*frame, screen, *layer, {});
    CGopBlitter::GetInstance().BlitRects({&screen, 1}, *frame);
  });
}

// Counts the Blt calls of idle turns by putting a counting function in the protocol. It has no
// captures, as a plain function pointer requires, so the counter is static.
void ReportIdleBlits() {
  static int blits = 0;
  EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics = CGopBlitter::GetInstance().GetGraphicsOutput();
  const auto blt = graphics->Blt;
  graphics->Blt = [](EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL*,
                     EFI_GRAPHICS_OUTPUT_BLT_OPERATION, size_t, size_t, size_t, size_t, size_t,
                     size_t, size_t) EFIAPI {
    ++blits;
    return EFI_SUCCESS;
  };
  Report("idle_turn", [](int) { CDesktop::GetInstance().RunTurn(); });
  // Put back before the later cases, which need real output.
  graphics->Blt = blt;
  DebugPrint("timing idle_blit_count %u\n", blits);
}

}  // namespace

void ReportTimings(CTextView& label) {
  CDesktop& desktop = CDesktop::GetInstance();
  CCompositor& compositor = CCompositor::GetInstance();
  // Pending work is drawn first, or the idle turns would include it.
  compositor.Flush();
  ReportIdleBlits();
  ReportFrame(compositor.GetScreenRect());
  Report("full_screen", [&](int) {
    compositor.InvalidateScreen();
    desktop.RunTurn();
  });
  // The position differs in each round, from (100, 120) to (460, 320), so every turn has a move to
  // show.
  Report("cursor_move", [&](int round) {
    compositor.GetCursorElement()->SetPosition({100 + 9 * round, 120 + 5 * round});
    desktop.RunTurn();
  });
  Report("label_change", [&](int round) {
    label.SetText(Format(u"CPU fan speed %u RPM", 1200 + round));
    desktop.RunTurn();
  });
  Report("font_loading", [](int) { LoadVolumeFonts(); });
  DebugPrint("timings done\n");
}

}  // namespace qx
