#include "frontend/screen.h"

namespace qx {

int gScreenWidth = kLayoutWidth;
int gScreenHeight = kLayoutHeight;
float gUiScaleX = 1;
float gUiScaleY = 1;

void SetUiScreenSize(int width, int height) {
  gScreenWidth = width;
  gScreenHeight = height;
  gUiScaleX = static_cast<float>(width) / kLayoutWidth;
  gUiScaleY = static_cast<float>(height) / kLayoutHeight;
}

}  // namespace qx
