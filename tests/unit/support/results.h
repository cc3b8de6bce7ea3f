#pragma once
// What an operation returned, for checks: the value where it must succeed, the failure's message
// where it must fail. Each fails the test when the other came.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/error.h"
#include "core/text/convert.h"

namespace vi {

// The value; after a failure T's default.
template <typename T>
T ValueOf(Result<T> result) {
  if (result) return std::move(*result);
  ADD_FAILURE() << "failed: " << Utf16ToUtf8(result.error().message());
  return T{};
}

// The failure's message; empty after a success.
template <typename Outcome>
std::u16string FailureOf(const Outcome& outcome) {
  if (!outcome) return outcome.error().message();
  ADD_FAILURE() << "succeeded where a failure was expected";
  return {};
}

// Fails the test with the message of a failure.
inline void ExpectSuccess(const Status& status) {
  if (!status) ADD_FAILURE() << "failed: " << Utf16ToUtf8(status.error().message());
}

}  // namespace vi
