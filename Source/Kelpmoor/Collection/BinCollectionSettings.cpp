/*
 * Registers the collection-day options as editable properties and fills in a default week. The
 * constructor appends one entry per day in calendar order, so a day's place in the array follows
 * the weekday: Monday is index 0 and Sunday index 6.
 */
#include "Kelpmoor/Collection/BinCollectionSettings.h"

KP_BEGIN_CLASS(UBinCollectionSettings)
KP_PROPERTY(bEnableCollectionDays, Editable)
KP_PROPERTY(Days, Editable)
KP_PROPERTY(bUnscheduledTypesAlwaysOut, Editable)
KP_PROPERTY(bGroupBinsThatAreOut, Editable)
KP_PROPERTY(bPullBinsToKerbEdge, Editable)
KP_PROPERTY(KerbEdgeFromRoadCentreCm, Editable)
KP_PROPERTY(KerbEdgeGapCm, Editable)
KP_PROPERTY(KerbPullMaxFromRoadCentreCm, Editable)
KP_PROPERTY(bShowPutAwayBins, Editable)
KP_PROPERTY(PutAwayWallGapCm, Editable)
KP_PROPERTY(PutAwaySpacingCm, Editable)
KP_END_CLASS()

UBinCollectionSettings::UBinCollectionSettings()
{
    const auto AddDay = [this](const TCHAR* Name, std::initializer_list<EWasteType> Types) {
        // The reference points into the array's own storage and an append may move that storage,
        // so each call finishes with its day before the next one adds another.
        FBinCollectionDay& Day = Days.AddDefaulted_GetRef();
        Day.DayName = Name;
        for (EWasteType Type : Types)
        {
            Day.WasteTypes.Add(Type);
        }
    };
    AddDay(TEXT("Monday"), {EWasteType::MixedWaste, EWasteType::FoodWaste});
    AddDay(TEXT("Tuesday"), {EWasteType::Recycling, EWasteType::Glass});
    AddDay(TEXT("Wednesday"), {EWasteType::GreenWaste});
    AddDay(TEXT("Thursday"), {EWasteType::MixedWaste, EWasteType::FoodWaste, EWasteType::Cardboard});
    AddDay(TEXT("Friday"), {EWasteType::Recycling, EWasteType::Cardboard, EWasteType::Glass});
    AddDay(TEXT("Saturday"), {EWasteType::MixedWaste});
    AddDay(TEXT("Sunday"), {EWasteType::GreenWaste, EWasteType::FoodWaste});
}
