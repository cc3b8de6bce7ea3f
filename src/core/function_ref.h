#pragma once
// A callable passed down a call without being kept: a pointer to it and one function that calls
// it. Unlike std::function it neither copies nor owns the callable, so it must not outlive it;
// each callable costs one small calling function and nothing else.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace vi {

template <typename Signature>
class FunctionRef;

template <typename Result, typename... Args>
class FunctionRef<Result(Args...)> {
 public:
  // Implicit, as std::function's constructor.
  template <typename Callable>
  FunctionRef(Callable&& callable) noexcept
      requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> &&
               std::is_invocable_r_v<Result, Callable&, Args...>)
      : callable_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_([](void* callable, Args... args) -> Result {
          return std::invoke(*static_cast<std::remove_reference_t<Callable>*>(callable),
                             std::forward<Args>(args)...);
        }) {}

  Result operator()(Args... args) const { return call_(callable_, std::forward<Args>(args)...); }

 private:
  void* callable_;
  Result (*call_)(void*, Args...);
};

}  // namespace vi
