#include "Engine/Physics/PhysicalMaterial.h"

KP_IMPLEMENT_CLASS(UPhysicalMaterial)

UPhysicalMaterial* UPhysicalMaterial::GetDefaultMaterial()
{
    // Lives for the process; marked so nothing collects it.
    static UPhysicalMaterial* Default = NewObject<UPhysicalMaterial>(nullptr, FName("DefaultPhysicalMaterial"), RF_Standalone);
    return Default;
}
