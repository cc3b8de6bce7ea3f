/*
 * Checks that a FunctionRef calls the original callable, state and all, and hands its arguments
 * over in the form the signature gives.
 */
#include "core/function_ref.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vi {
namespace {

int CallTwice(FunctionRef<int(int)> next) { return next(next(1)); }

TEST(FunctionRef, CallsTheCallableItselfNotACopy) {
  int calls = 0;
  auto counter = [calls](int value) mutable { return value + ++calls; };
  EXPECT_EQ(CallTwice(counter), 4);  // 1 + 1, then 2 + 2
  EXPECT_EQ(counter(0), 3) << "the lambda's own state moved on";
}

TEST(FunctionRef, PassesArgumentsAsTheSignatureSays) {
  std::vector<std::u16string> seen;
  // The generic `programs` takes the signature's vector by value, and `owned` can only be moved: a
  // wrapper that copied its arguments would not compile here.
  const auto record = [&](const std::u16string& name, auto programs, std::unique_ptr<int> owned) {
    seen = std::move(programs);
    seen.push_back(name);
    return *owned == 7;
  };
  const FunctionRef<bool(const std::u16string&, std::vector<std::u16string>, std::unique_ptr<int>)>
      take = record;
  EXPECT_TRUE(take(u"a.dll", {u"Veltrano"}, std::make_unique<int>(7)));
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"Veltrano", u"a.dll"}));
}

}  // namespace
}  // namespace vi
