#pragma once
// A set of named scalar and vector parameters with defaults that every material can read; each world
// holds its own current values (UMaterialParameterCollectionInstance).
#include "Engine/Core/Math/Color.h"
#include "Engine/Object/Object.h"

struct FCollectionScalarParameter
{
    FName ParameterName;
    float DefaultValue = 0.f;
};

struct FCollectionVectorParameter
{
    FName ParameterName;
    FLinearColor DefaultValue = FLinearColor(0.f, 0.f, 0.f, 0.f);
};

class UMaterialParameterCollection : public UObject
{
    KP_CLASS(UMaterialParameterCollection, UObject)

public:
    TArray<FCollectionScalarParameter> ScalarParameters;
    TArray<FCollectionVectorParameter> VectorParameters;

    const FCollectionScalarParameter* GetScalarParameterByName(FName ParameterName) const;
    const FCollectionVectorParameter* GetVectorParameterByName(FName ParameterName) const;
    float GetScalarParameterDefaultValue(FName ParameterName, bool& bParameterFound) const;
    FLinearColor GetVectorParameterDefaultValue(FName ParameterName, bool& bParameterFound) const;
    TArray<FName> GetScalarParameterNames() const;
    TArray<FName> GetVectorParameterNames() const;
};
