/*
 * Looks up a collection's parameters and their defaults by name. Scalars and vectors are kept in
 * separate arrays that are searched in order, so a lookup costs time in proportion to the array's
 * length. The default-value getters build on the by-name lookups.
 */
#include "Engine/Render/MaterialParameterCollection.h"

KP_IMPLEMENT_CLASS(UMaterialParameterCollection)

const FCollectionScalarParameter* UMaterialParameterCollection::GetScalarParameterByName(FName ParameterName) const
{
    // With duplicate names the first entry wins. The pointer refers into the array, so it must not
    // be kept across changes to ScalarParameters.
    return ScalarParameters.FindByPredicate([&](const FCollectionScalarParameter& P) { return P.ParameterName == ParameterName; });
}

const FCollectionVectorParameter* UMaterialParameterCollection::GetVectorParameterByName(FName ParameterName) const
{
    return VectorParameters.FindByPredicate([&](const FCollectionVectorParameter& P) { return P.ParameterName == ParameterName; });
}

float UMaterialParameterCollection::GetScalarParameterDefaultValue(FName ParameterName, bool& bParameterFound) const
{
    const FCollectionScalarParameter* P = GetScalarParameterByName(ParameterName);
    // The flag tells a missing parameter apart from one whose default really is 0.
    bParameterFound = P != nullptr;
    return P ? P->DefaultValue : 0.f;
}

FLinearColor UMaterialParameterCollection::GetVectorParameterDefaultValue(FName ParameterName, bool& bParameterFound) const
{
    const FCollectionVectorParameter* P = GetVectorParameterByName(ParameterName);
    bParameterFound = P != nullptr;
    // A miss returns zero in all four channels, which is also the struct's initial default, so
    // callers need the flag here too.
    return P ? P->DefaultValue : FLinearColor(0.f, 0.f, 0.f, 0.f);
}

TArray<FName> UMaterialParameterCollection::GetScalarParameterNames() const
{
    // Names come out in array order with duplicates kept; an empty collection gives an empty
    // array.
    TArray<FName> Names;
    for (const FCollectionScalarParameter& P : ScalarParameters)
        Names.Add(P.ParameterName);
    return Names;
}

TArray<FName> UMaterialParameterCollection::GetVectorParameterNames() const
{
    TArray<FName> Names;
    for (const FCollectionVectorParameter& P : VectorParameters)
        Names.Add(P.ParameterName);
    return Names;
}
