// A value, or the UEFI status that says why there is none.
#pragma once

#include <optional>
#include <utility>

#include "uefi/base.h"

namespace qx {

// `return Failure{EFI_NOT_FOUND};` from a function that gives a Result.
struct Failure {
  EFI_STATUS status;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Failure failure) : status_(failure.status) {}

  explicit operator bool() const { return value_.has_value(); }
  EFI_STATUS Status() const { return status_; }

  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T&& operator*() && { return *std::move(value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  T ValueOr(T fallback) const& { return value_.value_or(std::move(fallback)); }
  T ValueOr(T fallback) && { return std::move(value_).value_or(std::move(fallback)); }

 private:
  std::optional<T> value_;
  EFI_STATUS status_ = EFI_SUCCESS;
};

// For work that goes on after an error and reports the first one at its end.
class FirstFailure {
 public:
  void Note(EFI_STATUS status) {
    if (EFI_ERROR(status) && !EFI_ERROR(status_)) status_ = status;
  }
  EFI_STATUS Status() const { return status_; }

 private:
  EFI_STATUS status_ = EFI_SUCCESS;
};

}  // namespace qx
