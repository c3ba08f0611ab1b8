/*
 * Supplies the name, symbol and shortened type list that signs and labels show for waste types.
 * The constructor fills the style rows from a data table, and the static lookups read those rows
 * from the shared default object, so they need no instance. GetSignName falls back to the enum's
 * display name, which means ElideTypeNames can build its text even for a type without a row.
 */
#include "Kelpmoor/UI/HUD/WayfindingSettings.h"

#include "Engine/Framework/SettingsTable.h"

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

namespace {
// The callback only has to touch the default settings object, because that object's constructor is
// what reads the table's rows.
const FSettingsTable::FRegistrar GWasteSignStylesTable(TEXT("DT_WasteSignStyles"),
                                                       [] { GetDefault<UWayfindingSettings>(); });
} // namespace

UWayfindingSettings::UWayfindingSettings()
{
    // Each waste type's sign name and symbol live in Content/Data (DT_WasteSignStyles).
    SignStyles = FSettingsTable::Read<FWasteSignStyle>(TEXT("DT_WasteSignStyles"), "WasteType");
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
    // At least one name is shown even when MaxShown is zero or negative. With five types and
    // MaxShown 3 the result is three names followed by " +2 more"; with MaxShown 0 it is one name
    // and " +4 more".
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
