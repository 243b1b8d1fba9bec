#pragma once
#include <gtest/gtest.h>

#include <optional>

#include "platform/backend/BackendTypes.h"
#include "tests/support/LocalServer.h"

namespace kv::test {

// Collects what a call's handlers report.
template <class Result>
struct Outcome {
    int calls = 0;
    std::optional<Result> result;
    std::optional<BackendError> error;

    BackendSuccess<Result> ok() {
        return [this](const Result& r) {
            ++calls;
            result = r;
        };
    }
    BackendFailure fail() {
        return [this](const BackendError& e) {
            ++calls;
            error = e;
        };
    }
};

// Polls until a handler ran, then a few frames more to see that no second one runs.
template <class Result>
void Await(Outcome<Result>& outcome) {
    ASSERT_TRUE(PollUntil([&] { return outcome.calls > 0; }));
    for (int i = 0; i < 3; ++i) WebRequests::Poll();
    ASSERT_EQ(outcome.calls, 1);
}

}  // namespace kv::test
