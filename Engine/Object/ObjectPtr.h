#pragma once
// Object handles; they are defined with the object model itself (see ObjectPtrTypes.h).
#include "Engine/Object/Object.h"
