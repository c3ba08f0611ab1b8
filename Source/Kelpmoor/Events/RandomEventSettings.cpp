/*
 * Supplies the tunables and the catalogue that the random event code looks up at run time. The
 * constructor sets default sounds and reads the event profiles and clearance sites from two data
 * tables; the two Find methods then search those arrays by type or kind. The static builders
 * assemble item and prop specs from short arguments, turning a name and variant letters into mesh
 * paths.
 */
#include "Kelpmoor/Events/RandomEventSettings.h"

#include "Engine/Framework/SettingsTable.h"

// The list matches the data members declared in the class, so a new tunable needs its own entry
// here to be registered as Editable like the rest.
KP_BEGIN_CLASS(URandomEventSettings)
KP_PROPERTY(bEnableRandomEvents, Editable)
KP_PROPERTY(FirstEventDelayMinutes, Editable)
KP_PROPERTY(MinMinutesBetweenEvents, Editable)
KP_PROPERTY(MaxMinutesBetweenEvents, Editable)
KP_PROPERTY(MinDistanceFromTruckCm, Editable)
KP_PROPERTY(MaxDistanceFromTruckCm, Editable)
KP_PROPERTY(ItemScatterMaxCm, Editable)
KP_PROPERTY(RoadSnapMaxCm, Editable)
KP_PROPERTY(MaxFromRoadCentreCm, Editable)
KP_PROPERTY(BinEmptiedFill, Editable)
KP_PROPERTY(AnnounceSeconds, Editable)
KP_PROPERTY(EventStartSound, Editable)
KP_PROPERTY(EventCompleteSound, Editable)
KP_PROPERTY(EventFailSound, Editable)
KP_PROPERTY(Events, Editable)
KP_PROPERTY(ClearanceSites, Editable)
KP_PROPERTY(ClearanceLoadSeconds, Editable)
KP_PROPERTY(ClearanceMinCapacityFraction, Editable)
KP_PROPERTY(ClearanceMaxCapacityFraction, Editable)
KP_PROPERTY(ClearanceMinTotalKg, Editable)
KP_PROPERTY(ClearanceShareJitter, Editable)
KP_PROPERTY(ClearanceAreaPaddingCm, Editable)
KP_PROPERTY(ClearanceLoadingSound, Editable)
KP_PROPERTY(ClearanceClunkSound, Editable)
KP_PROPERTY(ClearanceClunkSeconds, Editable)
KP_END_CLASS()

FRandomEventItemSpec URandomEventSettings::MakeItemSpec(const FString& Name, float WeightKg, const FVector& Scale,
                                                        const FLinearColor& Color, float CollectSeconds)
{
    // WasteType is not among the parameters, so it keeps the default of the spec struct unless the
    // caller sets it afterwards.
    FRandomEventItemSpec Spec;
    Spec.Name = Name;
    Spec.WeightKg = WeightKg;
    Spec.Scale = Scale;
    Spec.Color = Color;
    Spec.CollectSeconds = CollectSeconds;
    return Spec;
}

namespace {
// Makes one mesh path per letter. Prefix "BulkyItem", folder "BulkyItems", name "Sofa" and letters
// "AB" give /Game/Meshes/BulkyItems/SM_BulkyItem_Sofa_A.SM_BulkyItem_Sofa_A and the same with _B.
// Empty letters give a spec without meshes.
FClearancePropSpec RandomEventPropSpecOf(const TCHAR* Prefix, const TCHAR* Folder, const FString& Name,
                                         const FString& Letters, EWasteType WasteType, int32 MinCount, int32 MaxCount)
{
    FClearancePropSpec Spec;
    for (int32 i = 0; i < Letters.Len(); ++i)
    {
        const FString AssetName = FString::Printf("SM_%s_%s_%c", Prefix, *Name, char((*Letters)[i]));
        Spec.MeshPaths.Add(FSoftObjectPath(FString::Printf("/Game/Meshes/%s/%s.%s", Folder, *AssetName, *AssetName)));
    }
    Spec.WasteType = WasteType;
    Spec.MinCount = MinCount;
    Spec.MaxCount = MaxCount;
    return Spec;
}
} // namespace

FClearancePropSpec URandomEventSettings::BulkyPropSpec(const FString& Name, EWasteType WasteType, int32 MinCount,
                                                       int32 MaxCount)
{
    // Bulky props come in exactly the variants A and B, so both meshes must exist under the name.
    return RandomEventPropSpecOf(TEXT("BulkyItem"), TEXT("BulkyItems"), Name, TEXT("AB"), WasteType, MinCount,
                                 MaxCount);
}

FClearancePropSpec URandomEventSettings::ScrapPropSpec(const FString& Name, const FString& Letters, int32 MinCount,
                                                       int32 MaxCount)
{
    // Scrap props pass their own letters, as the number of variants differs by call, and their
    // waste type is fixed to metal.
    return RandomEventPropSpecOf(TEXT("ScrapItem"), TEXT("ScrapItems"), Name, Letters, EWasteType::Metal, MinCount,
                                 MaxCount);
}

// The result points into Events, so it must not be kept across a change to that array.
const FRandomEventProfile* URandomEventSettings::FindProfile(ERandomEventType Type) const
{
    for (const FRandomEventProfile& Profile : Events)
        if (Profile.Type == Type)
            return &Profile;
    return nullptr;
}

const FClearanceSiteProfile* URandomEventSettings::FindClearanceSite(EClearanceSiteKind Kind) const
{
    for (const FClearanceSiteProfile& Site : ClearanceSites)
        if (Site.Kind == Kind)
            return &Site;
    return nullptr;
}

namespace {
// Ties both table names to a function that fetches the settings defaults, the object whose
// constructor reads those tables.
const FSettingsTable::FRegistrar GRandomEventTables({TEXT("DT_RandomEvents"), TEXT("DT_ClearanceSites")},
                                                    [] { GetDefault<URandomEventSettings>(); });
} // namespace

URandomEventSettings::URandomEventSettings()
{
    // Soft pointers hold just the path here. EventFailSound gets no default, which PlayEventSound
    // accepts by staying silent.
    EventStartSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Lucky_Find.Lucky_Find")));
    EventCompleteSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Contract_Complete.Contract_Complete")));
    ClearanceLoadingSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Unload_Compactor.Unload_Compactor")));
    ClearanceClunkSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Bin_Thump.Bin_Thump")));

    // The events and the clearance sites live in Content/Data (DT_RandomEvents, DT_ClearanceSites).
    Events = FSettingsTable::Read<FRandomEventProfile>(TEXT("DT_RandomEvents"), "Type");
    // The last argument names the field that FindClearanceSite compares, as "Type" does for
    // FindProfile.
    ClearanceSites = FSettingsTable::Read<FClearanceSiteProfile>(TEXT("DT_ClearanceSites"), "Kind");
}
