/*
 * Exposes the golden bin figures as editable properties; Get tries the data asset on each call and
 * uses the class default object when that asset is missing or of another type.
 */
#include "Kelpmoor/Collection/GoldenBinSettings.h"

#include "Engine/Object/Class.h"

KP_BEGIN_CLASS(UGoldenBinSettings)
KP_PROPERTY(MoneyReward, Editable)
KP_PROPERTY(SorvoFractionOfCapacity, Editable)
KP_PROPERTY(BinsPerRegion, Editable)
KP_PROPERTY(FoundMessageColor, Editable)
KP_PROPERTY(SorvoMessageColor, Editable)
KP_END_CLASS()

const UGoldenBinSettings* UGoldenBinSettings::Get()
{
    if (const UGoldenBinSettings* Asset = Cast<UGoldenBinSettings>(UDataAsset::LoadAsset(StaticClass(), AssetPath)))
    {
        return Asset;
    }
    return StaticClass()->GetDefaultObject<UGoldenBinSettings>();
}
