#pragma once

#include "Engine/Core/Logging.h"

#include <limits>

// Lines written whatever their source sent before (a peer's disconnect, its log-out, a count of what was
// left out): while one is open no allowance holds a line back.
struct FUnboundedLogScope
{
    FLogAllowance Unbounded{std::numeric_limits<int32>::max(), 1.0};
    FLogAllowance::FScope Scope{Unbounded};
};
