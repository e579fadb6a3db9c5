// A hook is a list of functions, fixed at build time, that all run in order at one event. Members
// run on the caller's priority, and one that fails does not stop the others.
#pragma once

#include <array>
#include <span>
#include <type_traits>

namespace qx {

template <auto... kFunctions>
struct Members {};

template <typename Signature = void()>
class Hook;

template <typename Outcome, typename... Arguments>
class Hook<Outcome(Arguments...)> {
 public:
  using Member = Outcome (*)(Arguments...);

  template <auto... kFunctions>
  constexpr Hook(Members<kFunctions...>) : members_(kList<kFunctions...>) {}

  auto begin() const { return members_.begin(); }
  auto end() const { return members_.end(); }

 private:
  // A member may ignore the hook's arguments, and may give a result that the hook has no use for.
  template <auto kFunction>
  static Outcome Call([[maybe_unused]] Arguments... arguments) {
    if constexpr (std::is_invocable_v<decltype(kFunction), Arguments...>) {
      return static_cast<Outcome>(kFunction(arguments...));
    } else {
      return static_cast<Outcome>(kFunction());
    }
  }

  template <auto... kFunctions>
  static constexpr std::array<Member, sizeof...(kFunctions)> kList{&Call<kFunctions>...};

  std::span<const Member> members_;
};

inline void DispatchHook(const Hook<void()>& hook) {
  for (const auto member : hook) member();
}

// Each member gets the same arguments.
template <typename... Arguments>
requires(sizeof...(Arguments) >
         0) void DispatchHookWithArgs(const Hook<void(Arguments...)>& hook,
                                      std::type_identity_t<Arguments>... arguments) {
  for (const auto member : hook) member(arguments...);
}

// The last member's result; zero when the hook has none.
template <typename Outcome, typename... Arguments>
Outcome DispatchHookWithResult(const Hook<Outcome(Arguments...)>& hook,
                               std::type_identity_t<Arguments>... arguments) {
  Outcome outcome{};
  for (const auto member : hook) outcome = member(arguments...);
  return outcome;
}

}  // namespace qx
