#include "Kelpmoor/UI/HUD/WayfindingSettings.h"

KP_BEGIN_CLASS(UWayfindingSettings)
KP_PROPERTY(Assistance, Editable)
KP_PROPERTY(bShowSigns, Editable)
KP_PROPERTY(bShowSiteSigns, Editable)
KP_PROPERTY(SignFaceCameraRange, Editable)
KP_PROPERTY(SignMaxVisibleDistance, Editable)
KP_PROPERTY(BinSignTextSize, Editable)
KP_PROPERTY(SiteSignTextSize, Editable)
KP_PROPERTY(SignStyles, Editable)
KP_PROPERTY(TargetRefreshSeconds, Editable)
KP_PROPERTY(ArrivedDistance, Editable)
KP_PROPERTY(MaxMarkers, Editable)
KP_PROPERTY(bGuideLoadDeliveries, Editable)
KP_PROPERTY(bGuideContracts, Editable)
KP_PROPERTY(bGuideHaulage, Editable)
KP_PROPERTY(bArrowFollowsNavigation, Editable)
KP_PROPERTY(NavigationRefreshSeconds, Editable)
KP_END_CLASS()

UWayfindingSettings::UWayfindingSettings()
{
    struct FRow
    {
        EWasteType Type;
        const TCHAR* Name;
        const TCHAR* Symbol;
    };
    static const FRow Rows[] = {
        {EWasteType::MixedWaste, TEXT("General Waste"), TEXT("GEN")},
        {EWasteType::Recycling, TEXT("Recycling"), TEXT("REC")},
        {EWasteType::Glass, TEXT("Glass"), TEXT("GLS")},
        {EWasteType::Plastic, TEXT("Plastic"), TEXT("PLA")},
        {EWasteType::Cardboard, TEXT("Paper & Card"), TEXT("PAP")},
        {EWasteType::Metal, TEXT("Metal"), TEXT("MET")},
        {EWasteType::GreenWaste, TEXT("Garden Waste"), TEXT("GRN")},
        {EWasteType::ConstructionWaste, TEXT("Rubble / Construction"), TEXT("RUB")},
        {EWasteType::ElectronicWaste, TEXT("Electronic Waste"), TEXT("E-W")},
        {EWasteType::HazardousWaste, TEXT("Hazardous Waste"), TEXT("!HAZ")},
        {EWasteType::FoodWaste, TEXT("Food Waste"), TEXT("FOOD")},
        {EWasteType::WoodWaste, TEXT("Wood Waste"), TEXT("WOOD")},
        {EWasteType::ChemicalWaste, TEXT("Chemical Waste"), TEXT("!CHM")},
        {EWasteType::ToxicWaste, TEXT("Toxic Waste"), TEXT("!TOX")},
        {EWasteType::RadioactiveWaste, TEXT("Radioactive Waste"), TEXT("!RAD")},
        {EWasteType::Textiles, TEXT("Textiles"), TEXT("TEX")},
    };
    for (const FRow& Row : Rows)
    {
        FWasteSignStyle& Style = SignStyles.AddDefaulted_GetRef();
        Style.WasteType = Row.Type;
        Style.Name = FText::FromString(Row.Name);
        Style.Symbol = Row.Symbol;
    }
}

FText UWayfindingSettings::GetSignName(EWasteType Type)
{
    for (const FWasteSignStyle& Style : GetDefault<UWayfindingSettings>()->SignStyles)
        if (Style.WasteType == Type && !Style.Name.IsEmpty()) return Style.Name;
    return UEnum::GetDisplayValueAsText(Type);
}

FString UWayfindingSettings::GetSignSymbol(EWasteType Type)
{
    for (const FWasteSignStyle& Style : GetDefault<UWayfindingSettings>()->SignStyles)
        if (Style.WasteType == Type) return Style.Symbol;
    return TEXT("?");
}

FText UWayfindingSettings::ElideTypeNames(const TArray<EWasteType>& AcceptedTypes, int32 MaxShown)
{
    if (AcceptedTypes.IsEmpty()) return NSLOCTEXT("Wayfinding", "NoTypes", "no waste type set");
    const int32 Shown = FMath::Min(AcceptedTypes.Num(), FMath::Max(MaxShown, 1));
    FString Joined;
    for (int32 Index = 0; Index < Shown; ++Index)
    {
        if (Index > 0) Joined += TEXT(", ");
        Joined += GetSignName(AcceptedTypes[Index]).ToString();
    }
    if (AcceptedTypes.Num() > Shown) Joined += FString::Printf(TEXT(" +%d more"), AcceptedTypes.Num() - Shown);
    return FText::FromString(Joined);
}
