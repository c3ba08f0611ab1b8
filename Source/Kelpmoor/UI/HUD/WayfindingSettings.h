#pragma once
// Tunables of wayfinding: site signs and their text, and how waste types are named on signs.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class UWayfindingSettings : public UDeveloperSettings
{
    KP_CLASS(UWayfindingSettings, UDeveloperSettings)

public:
    // The wayfinding help the game starts with.
    EWayfindingAssistance Assistance = EWayfindingAssistance::DirectionalArrow;
    // Site signs and destination labels are shown.
    bool bShowSiteSigns = true;
    // Text size of site signs.
    float SiteSignTextSize = 60.f;
    // Text size of bin signs.
    float BinSignTextSize = 40.f;
    // How signs name and mark waste types; a type without a style uses its display name.
    TArray<FWasteSignStyle> SignStyles;

    // The name a sign shows for the type.
    static FText GetSignName(EWasteType Type);
    // "no waste type set" for none; else at most max(MaxShown, 1) sign names joined by ", ", then " +N more".
    static FText ElideTypeNames(FText& OutText, const TArray<EWasteType>& Types, int32 MaxShown);
};
