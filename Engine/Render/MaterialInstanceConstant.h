#pragma once
// A material instance authored as an asset: its overrides are fixed at load.
#include "Engine/Render/MaterialInstance.h"

class UMaterialInstanceConstant : public UMaterialInstance
{
    KP_CLASS(UMaterialInstanceConstant, UMaterialInstance)
};
