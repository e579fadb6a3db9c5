// Typed properties, and the lists of them that configure a widget. A style is constant data:
//
//   constexpr PROPERTY_RECORD kTitleStyle[] = {{Property::Height, 24}, {Property::TextColor,
//   kWhite}}; widget->ApplyProperties(BuildPropertyList(kTitleStyle));
//
// The properties themselves are in "toolkit/widgets/properties.h".
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include "uefi/base.h"

namespace qx {

enum class PropertyId : uint16_t {};

// Which of the screen's scale factors BuildPropertyList applies to a length.
enum class Scaling : uint8_t { None, Horizontal, Vertical };

// Names a property and fixes the type of its value. It also serves as a case label.
template <typename T>
struct PropertyKey {
  uint16_t id;
  Scaling scaling = Scaling::None;

  constexpr operator PropertyId() const { return PropertyId{id}; }
};

class PROPERTY_RECORD {
 public:
  template <typename T>
  constexpr PROPERTY_RECORD(PropertyKey<T> key, std::type_identity_t<T> value)
      : id_(key), scaling_(key.scaling), value_(Store(value)) {}

  constexpr PropertyId Id() const { return id_; }

  // The value, as the type of `key`, which must be this record's key or one of the same type.
  template <typename T>
  constexpr T As(PropertyKey<T> /*key*/) const {
    if constexpr (std::is_same_v<T, EFI_GUID>) {
      return value_.guid;
    } else if constexpr (std::is_pointer_v<T>) {
      return static_cast<T>(value_.pointer);
    } else {
      return static_cast<T>(value_.number);
    }
  }

  PROPERTY_RECORD ScaledToScreen() const;

 private:
  union Value {
    int64_t number;
    EFI_GUID guid;
    const void* pointer;
  };

  template <typename T>
  static constexpr Value Store(T value) {
    if constexpr (std::is_same_v<T, EFI_GUID>) {
      return {.guid = value};
    } else if constexpr (std::is_pointer_v<T>) {
      return {.pointer = value};
    } else {
      return {.number = static_cast<int64_t>(value)};
    }
  }

  PropertyId id_;
  Scaling scaling_;
  Value value_;
};

// Records in the order in which they take effect, with lengths in pixels of the screen. A later
// record overrides an earlier one of the same property.
class PropertyList {
 public:
  PropertyList() = default;
  PropertyList(std::initializer_list<PROPERTY_RECORD> records) : records_(records) {}

  void Append(const PROPERTY_RECORD& record) { records_.push_back(record); }

  template <typename T>
  void Set(PropertyKey<T> key, std::type_identity_t<T> value) {
    Put({key, value});
  }

  template <typename T>
  std::optional<T> Get(PropertyKey<T> key) const {
    const PROPERTY_RECORD* record = Find(key);
    return record ? std::optional<T>(record->As(key)) : std::nullopt;
  }

  // Leaves `field` alone when the list lacks the property.
  template <typename T, typename Field>
  void Read(PropertyKey<T> key, Field& field) const {
    if (const PROPERTY_RECORD* record = Find(key)) field = record->As(key);
  }

  bool Has(PropertyId id) const { return Find(id) != nullptr; }
  bool empty() const { return records_.empty(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  const PROPERTY_RECORD* Find(PropertyId id) const;
  void Put(const PROPERTY_RECORD& record);

  std::vector<PROPERTY_RECORD> records_;
};

// The list of a style whose lengths are written for a screen of 1024 x 768.
PropertyList BuildPropertyList(std::span<const PROPERTY_RECORD> style);

}  // namespace qx
