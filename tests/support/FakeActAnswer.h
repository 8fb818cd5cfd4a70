#pragma once

#include "ActAutomation.h"

#include <utility>

// What the ACT! fakes answer a call: Value when the call is to succeed, else Status alone.
template <typename T> TActResult<T> FakeActAnswer(TActStatus Status, T Value)
{
    TActResult<T> result;
    result.Status = std::move(Status);
    if (result.Ok())
        result.Value = std::move(Value);
    return result;
}
