#include "Kelpmoor/Events/RivalSettings.h"

#define LOCTEXT_NAMESPACE "Rivals"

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

URivalSettings::URivalSettings()
{
    auto Add = [this](const TCHAR* Id, const FText& Name, const FText& Slogan, const FLinearColor& Colour,
                      std::initializer_list<const TCHAR*> Regions, float Aggression) {
        FRivalDef& Rival = Rivals.AddDefaulted_GetRef();
        Rival.RivalId = FName(Id);
        Rival.DisplayName = Name;
        Rival.Slogan = Slogan;
        Rival.Colour = Colour;
        for (const TCHAR* Region : Regions)
            Rival.Regions.Add(FName(Region));
        Rival.Aggression = Aggression;
    };
    Add(TEXT("Grimewell"), LOCTEXT("GrimewellName", "Grimewell Waste Ltd"),
        LOCTEXT("GrimewellSlogan", "Bins? Sorted. Eventually."), FLinearColor(0.85f, 0.25f, 0.2f, 1.f),
        {TEXT("StarterTown"), TEXT("UrbanDecayDistrict")}, 0.45f);
    Add(TEXT("Binfinity"), LOCTEXT("BinfinityName", "Binfinity Services"), LOCTEXT("BinfinitySlogan", "Waste, beyond."),
        FLinearColor(0.25f, 0.55f, 1.f, 1.f), {TEXT("IndustrialSector"), TEXT("PortArea")}, 0.55f);
    Add(TEXT("Crown"), LOCTEXT("CrownName", "Crown Disposal plc"), LOCTEXT("CrownSlogan", "By appointment to nobody."),
        FLinearColor(0.65f, 0.35f, 0.9f, 1.f), {TEXT("ResearchZone"), TEXT("MegaIndustrialRegion")}, 0.65f);
}

const FRivalDef* URivalSettings::FindRival(FName RivalId) const
{
    return Rivals.FindByPredicate([RivalId](const FRivalDef& Rival) { return Rival.RivalId == RivalId; });
}

const FRivalDef* URivalSettings::FindRivalForRegion(FName RegionId) const
{
    return Rivals.FindByPredicate([RegionId](const FRivalDef& Rival) { return Rival.Regions.Contains(RegionId); });
}

#undef LOCTEXT_NAMESPACE
