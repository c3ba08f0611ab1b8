/*
 * Overrides for a collection's parameters live in two maps, one for scalars and one for vectors,
 * beside a pointer to the collection that declares them. Setters check the name against the
 * collection before storing. Getters look for the declaration first, then an override, then fall
 * back to the declared default. A world hands these objects out through its subsystem, so callers
 * asking one world for the same collection normally share one set of values.
 */
#include "Engine/Render/MaterialParameterCollectionInstance.h"

#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialParameterCollectionSubsystem.h"

KP_IMPLEMENT_CLASS(UMaterialParameterCollectionInstance)

bool UMaterialParameterCollectionInstance::SetScalarParameterValue(FName ParameterName, float ParameterValue)
{
    if (!Collection || !Collection->GetScalarParameterByName(ParameterName))
        return false;
    ScalarParameterValues.Add(ParameterName, ParameterValue);
    return true;
}

bool UMaterialParameterCollectionInstance::SetVectorParameterValue(FName ParameterName, const FLinearColor& ParameterValue)
{
    if (!Collection || !Collection->GetVectorParameterByName(ParameterName))
        return false;
    VectorParameterValues.Add(ParameterName, ParameterValue);
    return true;
}

bool UMaterialParameterCollectionInstance::GetScalarParameterValue(FName ParameterName, float& OutParameterValue) const
{
    const FCollectionScalarParameter* P = Collection ? Collection->GetScalarParameterByName(ParameterName) : nullptr;
    // A failed lookup leaves the output untouched, so the caller's own value survives a false
    // return.
    if (!P)
        return false;
    const float* Set = ScalarParameterValues.Find(ParameterName);
    // The test is on the pointer, not the value, so an override of 0 still wins over a non-zero
    // default.
    OutParameterValue = Set ? *Set : P->DefaultValue;
    return true;
}

bool UMaterialParameterCollectionInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutParameterValue) const
{
    const FCollectionVectorParameter* P = Collection ? Collection->GetVectorParameterByName(ParameterName) : nullptr;
    if (!P)
        return false;
    const FLinearColor* Set = VectorParameterValues.Find(ParameterName);
    OutParameterValue = Set ? *Set : P->DefaultValue;
    return true;
}

// The world keeps its instances in a subsystem; this is the world's accessor for them.
UMaterialParameterCollectionInstance* UWorld::GetParameterCollectionInstance(const UMaterialParameterCollection* Collection)
{
    UMaterialParameterCollectionSubsystem* Subsystem = GetSubsystem<UMaterialParameterCollectionSubsystem>();
    return Subsystem ? Subsystem->GetInstance(Collection) : nullptr;
}
