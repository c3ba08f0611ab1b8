#pragma once
// Object handles; they are defined with the object model itself (see SoftObjectPtrTypes.h).
#include "Engine/Object/Object.h"
