/*
 * Fills the rival firms from a data table when the settings object is constructed, and looks them
 * up by linear search, so table order decides between several matches.
 */
#include "Kelpmoor/Events/RivalSettings.h"

#include "Engine/Framework/SettingsTable.h"

KP_BEGIN_CLASS(URivalSettings)
KP_PROPERTY(bRivalsEnabled, Editable)
KP_PROPERTY(Rivals, Editable)
KP_PROPERTY(ServedWindowDays, Editable)
KP_PROPERTY(NeglectedFill, Editable)
KP_PROPERTY(NeglectDaysToDefect, Editable)
KP_PROPERTY(DefectChance, Editable)
KP_PROPERTY(MaxLostShare, Editable)
KP_PROPERTY(MaxTakenPerDay, Editable)
KP_PROPERTY(WinBackChance, Editable)
KP_PROPERTY(WinBackPerReputation, Editable)
KP_PROPERTY(MaxWinBackPerDay, Editable)
KP_PROPERTY(BidChance, Editable)
KP_PROPERTY(BidSeconds, Editable)
KP_END_CLASS()

namespace {
// The callback reads no rows itself; it asks for the class defaults, whose constructor does the
// read.
const FSettingsTable::FRegistrar GRivalsTable(TEXT("DT_Rivals"), [] { GetDefault<URivalSettings>(); });
} // namespace

URivalSettings::URivalSettings()
{
    // The rival firms (names, slogans, colours, regions, aggression) live in Content/Data (DT_Rivals).
    Rivals = FSettingsTable::Read<FRivalDef>(TEXT("DT_Rivals"), "RivalId");
}

const FRivalDef* URivalSettings::FindRival(FName RivalId) const
{
    // The result points into the Rivals array, so don't keep it across a change to that array.
    return Rivals.FindByPredicate([RivalId](const FRivalDef& Rival) { return Rival.RivalId == RivalId; });
}

const FRivalDef* URivalSettings::FindRivalForRegion(FName RegionId) const
{
    // If the firms at indexes 0 and 2 both list the region, index 0 is returned.
    return Rivals.FindByPredicate([RegionId](const FRivalDef& Rival) { return Rival.Regions.Contains(RegionId); });
}

