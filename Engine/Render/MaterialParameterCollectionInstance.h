#pragma once
// One world's current values of a parameter collection; unset parameters read as the collection's
// defaults, and names the collection lacks are refused.
#include "Engine/Core/Map.h"
#include "Engine/Render/MaterialParameterCollection.h"

class UMaterialParameterCollectionInstance : public UObject
{
    KP_CLASS(UMaterialParameterCollectionInstance, UObject)

public:
    UMaterialParameterCollection* Collection = nullptr;
    TMap<FName, float> ScalarParameterValues;
    TMap<FName, FLinearColor> VectorParameterValues;

    UMaterialParameterCollection* GetCollection() const { return Collection; }
    // False (and nothing stored) when the collection has no such parameter.
    bool SetScalarParameterValue(FName ParameterName, float ParameterValue);
    bool SetVectorParameterValue(FName ParameterName, const FLinearColor& ParameterValue);
    bool GetScalarParameterValue(FName ParameterName, float& OutParameterValue) const;
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutParameterValue) const;
};
