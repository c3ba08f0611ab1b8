#pragma once
// Tunables of wayfinding: the assistance level, the signs (visibility, text sizes, distances and the
// style of each waste type), the target list's cadence and limits and the arrow's road guidance; and
// how waste types are named on signs and labels.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/WasteSiteRecords.h"
#include "Kelpmoor/UI/HUD/HUDTypes.h"

class UWayfindingSettings : public UDeveloperSettings
{
    KP_CLASS(UWayfindingSettings, UDeveloperSettings)

public:
    UWayfindingSettings();

    // The wayfinding help the game starts with.
    EWayfindingAssistance Assistance = EWayfindingAssistance::DirectionalArrow;
    // Waste signs over bins and drop-offs may be shown.
    bool bShowSigns = true;
    // Drop-off signs and haulage-destination labels are shown.
    bool bShowSiteSigns = false;
    // Signs within this distance of the camera turn to face it, cm.
    float SignFaceCameraRange = 6000.f;
    // Signs farther than this from the camera are hidden, cm.
    float SignMaxVisibleDistance = 9000.f;
    float BinSignTextSize = 36.f;
    float SiteSignTextSize = 34.f;
    // Sign name and symbol per waste type (lookups take the first matching row).
    TArray<FWasteSignStyle> SignStyles;
    // Longest age of the wayfinding target list, s.
    float TargetRefreshSeconds = 0.5f;
    // Horizontal distance within which a target counts as reached, cm.
    float ArrivedDistance = 800.f;
    // Size of the HUD's on-screen marker pool (1..12).
    int32 MaxMarkers = 5;
    bool bGuideLoadDeliveries = true;
    bool bGuideContracts = true;
    bool bGuideHaulage = true;
    // At full navigation the arrow follows the road path.
    bool bArrowFollowsNavigation = true;
    // Least interval between road path queries, s.
    float NavigationRefreshSeconds = 2.f;

    // The name a sign shows for the type: its first named style row, else the type's display name.
    static FText GetSignName(EWasteType Type);
    // The symbol of the type's first style row (even when empty); "?" when no row has the type.
    static FString GetSignSymbol(EWasteType Type);
    // "no waste type set" for none; else at most max(MaxShown, 1) sign names joined by ", ", then " +N more".
    static FText ElideTypeNames(const TArray<EWasteType>& AcceptedTypes, int32 MaxShown);
};
