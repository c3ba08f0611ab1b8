#pragma once
// Holds a world's parameter-collection instances, made on first use.
#include "Engine/Core/Map.h"
#include "Engine/Framework/WorldSubsystem.h"

class UMaterialParameterCollection;
class UMaterialParameterCollectionInstance;

class UMaterialParameterCollectionSubsystem : public UWorldSubsystem
{
    KP_CLASS(UMaterialParameterCollectionSubsystem, UWorldSubsystem)

public:
    // Nullptr without a collection.
    UMaterialParameterCollectionInstance* GetInstance(const UMaterialParameterCollection* Collection);
    void Deinitialize() override;

private:
    TMap<const UMaterialParameterCollection*, UMaterialParameterCollectionInstance*> Instances;
};
