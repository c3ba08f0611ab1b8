#pragma once
// The game module's general log category.
#include "Engine/Core/Logging.h"

DECLARE_LOG_CATEGORY_EXTERN(LogKelpmoor, Log, All);
