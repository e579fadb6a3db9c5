#include "core/passwords/password_encoding.h"

#include "build_settings.h"
#include "runtime/text.h"

namespace qx {

void EncodePasswordDefault(std::span<char16_t> field) {
  uint16_t key = 0;
  for (char16_t& character : field) {
    key += settings::kPasswordMultiplier;
    character = ToUpper(character) ^ key;
  }
}

}  // namespace qx
