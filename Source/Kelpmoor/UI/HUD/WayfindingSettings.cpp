#include "Kelpmoor/UI/HUD/WayfindingSettings.h"

KP_BEGIN_CLASS(UWayfindingSettings)
KP_PROPERTY(Assistance, Editable)
KP_PROPERTY(bShowSiteSigns, Editable)
KP_PROPERTY(SiteSignTextSize, Editable)
KP_PROPERTY(BinSignTextSize, Editable)
KP_PROPERTY(SignStyles, Editable)
KP_END_CLASS()

FText UWayfindingSettings::GetSignName(EWasteType Type)
{
    for (const FWasteSignStyle& Style : GetDefault<UWayfindingSettings>()->SignStyles)
        if (Style.WasteType == Type && !Style.Name.IsEmpty()) return Style.Name;
    return UEnum::GetDisplayValueAsText(Type);
}

FText UWayfindingSettings::ElideTypeNames(FText& OutText, const TArray<EWasteType>& Types, int32 MaxShown)
{
    if (Types.Num() == 0)
    {
        OutText = NSLOCTEXT("Wayfinding", "NoTypes", "no waste type set");
        return OutText;
    }
    const int32 Shown = FMath::Min(Types.Num(), FMath::Max(MaxShown, 1));
    FString Joined;
    for (int32 Index = 0; Index < Shown; ++Index)
    {
        if (Index > 0) Joined += TEXT(", ");
        Joined += GetSignName(Types[Index]).ToString();
    }
    if (Types.Num() > Shown) Joined += FString::Printf(TEXT(" +%d more"), Types.Num() - Shown);
    OutText = FText::FromString(Joined);
    return OutText;
}
