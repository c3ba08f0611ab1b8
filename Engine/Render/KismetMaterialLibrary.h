#pragma once
// One-call helpers for parameter collections (the world's current values) and dynamic materials.
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/Object.h"

class UMaterialInstanceDynamic;
class UMaterialInterface;
class UMaterialParameterCollection;

class UKismetMaterialLibrary : public UObject
{
    KP_CLASS(UKismetMaterialLibrary, UObject)

public:
    // Unknown parameters are ignored (and logged).
    static void SetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName, float ParameterValue);
    static void SetVectorParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName,
                                        const FLinearColor& ParameterValue);
    // The world's value, the default when unset, 0 / black for an unknown parameter.
    static float GetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName);
    static FLinearColor GetVectorParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection, FName ParameterName);
    static UMaterialInstanceDynamic* CreateDynamicMaterialInstance(UObject* WorldContextObject, UMaterialInterface* Parent,
                                                                   FName OptionalName = NAME_None);
};
