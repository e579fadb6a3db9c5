// The screen that the front end lays its pages out on. Layouts and styles are written for
// 1024 x 768; every length in a style is scaled by these factors when the style is applied.
#pragma once

#include "toolkit/desktop/desktop_host.h"

namespace qx {

inline constexpr int kLayoutWidth = 1024;
inline constexpr int kLayoutHeight = 768;

extern int gScreenWidth;
extern int gScreenHeight;
extern float gUiScaleX;
extern float gUiScaleY;

// Sets the four globals for a screen of that size.
void SetUiScreenSize(int width, int height);

// What the front end's desktop host answers to GetUiScale.
inline UiScale FrontEndUiScale() {
  return {gUiScaleX, gUiScaleY};
}

}  // namespace qx
