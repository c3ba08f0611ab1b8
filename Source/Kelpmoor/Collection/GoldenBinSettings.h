#pragma once
// What a golden bin pays and how it is announced. The game reads "/Game/Data/DA_GoldenBinSettings" and
// falls back to these defaults.
#include "Engine/Core/Math/Color.h"
#include "Engine/Framework/DataAsset.h"

class UGoldenBinSettings : public UDataAsset
{
    KP_CLASS(UGoldenBinSettings, UDataAsset)

public:
    static constexpr const TCHAR* AssetPath = TEXT("/Game/Data/DA_GoldenBinSettings.DA_GoldenBinSettings");

    // Cash paid per golden bin.
    float MoneyReward = 5000.f;
    // Share of each waste type's capacity added to the collecting truck.
    float SorvoFractionOfCapacity = 0.25f;
    // Golden bins per region: the target of the region tally.
    int32 BinsPerRegion = 10;
    FLinearColor FoundMessageColor = FLinearColor(1.f, 0.82f, 0.25f, 1.f);
    FLinearColor SorvoMessageColor = FLinearColor(0.85f, 0.85f, 0.85f, 1.f);

    // The asset when it loads, else the class defaults.
    static const UGoldenBinSettings* Get();
};
