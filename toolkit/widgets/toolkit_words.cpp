#include "toolkit/widgets/toolkit_words.h"

namespace qx {

TOOLKIT_WORDS gToolkitWords;

}  // namespace qx
