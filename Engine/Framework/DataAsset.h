#pragma once
// Data assets: objects of designer data whose fields are listed by record reflection. Besides the class
// defaults, an asset can be read by content path ("/Game/Data/DA_X" or "/Game/Data/DA_X.DA_X" is
// Content/Data/DA_X.asset.json):
//   { "Class": "/Script/Kelpmoor.VehicleDamageSettings", "Properties": { <fields by name> } }
// Fields the file leaves out keep the class defaults; unknown fields are skipped.
#include "Engine/Object/Object.h"

class UDataAsset : public UObject
{
    KP_CLASS(UDataAsset, UObject)

public:
    // The asset at a content path, read on first use and the same object afterwards; nullptr when there is
    // no such file, the file names no data-asset class, or the asset is not an ExpectedClass.
    static UDataAsset* LoadAsset(const UClass* ExpectedClass, const FString& Path);
};

// A data asset the game finds by its own identity (type and name) rather than by a referencing field.
class UPrimaryDataAsset : public UDataAsset
{
    KP_CLASS(UPrimaryDataAsset, UDataAsset)
};
