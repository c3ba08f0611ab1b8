#include "Kelpmoor/Events/RandomEventSettings.h"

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
    FRandomEventItemSpec Spec;
    Spec.Name = Name;
    Spec.WeightKg = WeightKg;
    Spec.Scale = Scale;
    Spec.Color = Color;
    Spec.CollectSeconds = CollectSeconds;
    return Spec;
}

namespace {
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
    return RandomEventPropSpecOf(TEXT("BulkyItem"), TEXT("BulkyItems"), Name, TEXT("AB"), WasteType, MinCount,
                                 MaxCount);
}

FClearancePropSpec URandomEventSettings::ScrapPropSpec(const FString& Name, const FString& Letters, int32 MinCount,
                                                       int32 MaxCount)
{
    return RandomEventPropSpecOf(TEXT("ScrapItem"), TEXT("ScrapItems"), Name, Letters, EWasteType::Metal, MinCount,
                                 MaxCount);
}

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

URandomEventSettings::URandomEventSettings()
{
    using W = EWasteType;
    EventStartSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Lucky_Find.Lucky_Find")));
    EventCompleteSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Contract_Complete.Contract_Complete")));
    ClearanceLoadingSound = TSoftObjectPtr<USoundBase>(
        FSoftObjectPath(TEXT("/Game/SFX/Generated/Unload_Compactor.Unload_Compactor")));
    ClearanceClunkSound =
        TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Bin_Thump.Bin_Thump")));

    struct FRow
    {
        ERandomEventType Type;
        float Weight, TimeLimit, Cooldown, Earliest, Latest;
        int32 MinExtra, MaxExtra;
        float FillTo;
        int32 TargetBins;
        float Credits, EXP, Rep, LocalRep, RepPenalty, LocalPenalty;
        const char* Title;
        const char* Announcement;
        const char* Fail;
    };
    const FRow Rows[] = {
        {ERandomEventType::BulkySofa, 1.2f, 720.f, 15.f, 0.f, 0.f, 0, 0, 0.f, 0, 120.f, 30.f, 1.f, 5.f, 0.f, 0.f,
         "SOFA LEFT OUT", "A resident's left a sofa out by {Place}. Bulky pickup - optional, pays well.",
         "Someone else took the sofa."},
        {ERandomEventType::StreetParty, 1.0f, 540.f, 25.f, 6.f, 14.f, 1, 3, 1.0f, 0, 200.f, 50.f, 2.f, 15.f, 0.f,
         10.f, "STREET PARTY MESS", "Big street party last night by {Place}. Bags everywhere - clear it up!",
         "The party mess is still there - the neighbours aren't happy."},
        {ERandomEventType::StormDamage, 0.f, 900.f, 0.f, 0.f, 0.f, 3, 6, 0.f, 0, 650.f, 140.f, 8.f, 25.f, 2.f, 10.f,
         "STORM DAMAGE",
         "The storm's left {Place} in a state: branches, fence panels, roof tiles and soaked rubbish everywhere. The "
         "council wants it cleared.",
         "The storm damage wasn't cleared in time -- the council called in someone else."},
        {ERandomEventType::FlyTip, 1.0f, 600.f, 20.f, 0.f, 0.f, 0, 2, 0.f, 0, 180.f, 45.f, 3.f, 15.f, 1.f, 15.f,
         "FLY-TIP REPORTED", "Rubbish dumped illegally by {Place}. Investigate and clear it.",
         "The fly-tip wasn't cleared - the council had to send someone else."},
        {ERandomEventType::MayorVisit, 0.7f, 300.f, 40.f, 8.f, 18.f, 0, 0, 0.f, 4, 400.f, 80.f, 5.f, 20.f, 2.f, 0.f,
         "MAYOR'S VISITING!", "The Mayor's touring {Place} in 5 minutes. Empty the bins there - fast!",
         "The Mayor saw the overflowing bins. Not a great look."},
        {ERandomEventType::HouseClearance, 0.9f, 1200.f, 30.f, 8.f, 18.f, 0, 0, 0.f, 0, 150.f, 70.f, 2.f, 10.f, 0.f,
         0.f, "HOUSE CLEARANCE",
         "A property by {Place} is being cleared out. Park beside the pile and we'll load it.",
         "Another firm finished the clearance."},
    };
    for (const FRow& Row : Rows)
    {
        FRandomEventProfile P;
        P.Type = Row.Type;
        P.bEnabled = true;
        P.TargetBinRadiusCm = 5000.f;
        P.TargetBinMinFill = 0.5f;
        P.Weight = Row.Weight;
        P.TimeLimitSeconds = Row.TimeLimit;
        P.CooldownMinutes = Row.Cooldown;
        P.EarliestHour = Row.Earliest;
        P.LatestHour = Row.Latest;
        P.MinExtraCopies = Row.MinExtra;
        P.MaxExtraCopies = Row.MaxExtra;
        P.FillLocationBinsTo = Row.FillTo;
        P.TargetBinCount = Row.TargetBins;
        P.RewardCredits = Row.Credits;
        P.RewardEXP = Row.EXP;
        P.RewardReputation = Row.Rep;
        P.LocalReputationOnSuccess = Row.LocalRep;
        P.ReputationPenaltyOnFail = Row.RepPenalty;
        P.LocalReputationPenaltyOnFail = Row.LocalPenalty;
        P.Title = Row.Title;
        P.Announcement = Row.Announcement;
        P.FailMessage = Row.Fail;
        Events.Add(P);
    }

    auto AddItem = [this](ERandomEventType Type, const char* Name, float Kg, const FVector& Scale,
                          const FLinearColor& Color, float Seconds, EWasteType Waste) {
        for (FRandomEventProfile& P : Events)
            if (P.Type == Type)
            {
                FRandomEventItemSpec Spec = MakeItemSpec(Name, Kg, Scale, Color, Seconds);
                Spec.WasteType = Waste;
                P.Items.Add(Spec);
                return;
            }
    };
    using T = ERandomEventType;
    const FLinearColor BagBlack(0.03f, 0.03f, 0.035f, 1.f);
    AddItem(T::BulkySofa, "Sofa", 45.f, FVector(2.0, 0.9, 0.85), FLinearColor(0.35f, 0.12f, 0.1f, 1.f), 6.f,
            W::MixedWaste);
    AddItem(T::StreetParty, "Party Bag", 7.f, FVector(0.4, 0.4, 0.45), BagBlack, 0.f, W::MixedWaste);
    AddItem(T::StreetParty, "Party Bag", 7.f, FVector(0.4, 0.4, 0.45), BagBlack, 0.f, W::MixedWaste);
    AddItem(T::StreetParty, "Crate of Bottles", 10.f, FVector(0.5, 0.35, 0.3), FLinearColor(0.1f, 0.45f, 0.2f, 1.f),
            0.f, W::MixedWaste);
    AddItem(T::StreetParty, "Pizza Boxes", 4.f, FVector(0.45, 0.45, 0.2), FLinearColor(0.45f, 0.3f, 0.15f, 1.f), 0.f,
            W::MixedWaste);
    AddItem(T::StormDamage, "Fallen Branch", 30.f, FVector(2.2, 0.35, 0.35), FLinearColor(0.3f, 0.22f, 0.14f, 1.f),
            3.f, W::GreenWaste);
    AddItem(T::StormDamage, "Blown-down Fence Panel", 22.f, FVector(1.8, 0.1, 1.2),
            FLinearColor(0.45f, 0.33f, 0.2f, 1.f), 3.f, W::WoodWaste);
    AddItem(T::StormDamage, "Roof Tiles", 25.f, FVector(0.8, 0.6, 0.3), FLinearColor(0.5f, 0.22f, 0.15f, 1.f), 3.f,
            W::ConstructionWaste);
    AddItem(T::StormDamage, "Soaked Bin Bags", 12.f, FVector(0.5, 0.5, 0.5), BagBlack, 0.f, W::MixedWaste);
    AddItem(T::StormDamage, "Sodden Cardboard", 8.f, FVector(0.7, 0.6, 0.3), FLinearColor(0.55f, 0.42f, 0.26f, 1.f),
            0.f, W::Cardboard);
    AddItem(T::FlyTip, "Old Mattress", 20.f, FVector(1.9, 0.9, 0.25), FLinearColor(0.75f, 0.72f, 0.6f, 1.f), 4.f,
            W::MixedWaste);
    AddItem(T::FlyTip, "Dumped Bag", 9.f, FVector(0.45, 0.45, 0.5), BagBlack, 0.f, W::MixedWaste);
    AddItem(T::FlyTip, "Broken Telly", 15.f, FVector(0.6, 0.45, 0.5), FLinearColor(0.15f, 0.15f, 0.17f, 1.f), 0.f,
            W::MixedWaste);

    auto Share = [](EWasteType Type, float Value, float Price) {
        FClearanceWasteShare S;
        S.WasteType = Type;
        S.Share = Value;
        S.SellValuePerKg = Price;
        return S;
    };
    auto Bulky = [](const char* Name, EWasteType Type, int32 Min, int32 Max) {
        return BulkyPropSpec(Name, Type, Min, Max);
    };
    auto Scrap = [](const char* Name, int32 Min, int32 Max) { return ScrapPropSpec(Name, TEXT("ABC"), Min, Max); };

    FClearanceSiteProfile House;
    House.Kind = EClearanceSiteKind::House;
    House.Title = "HOUSE CLEARANCE";
    House.Announcement = "A house by {Place} is being cleared out - furniture, white goods, the lot. Park beside the "
                         "pile and it loads itself.";
    House.Shares = {Share(W::WoodWaste, 0.35f, 0.35f), Share(W::Metal, 0.25f, 0.6f), Share(W::MixedWaste, 0.25f, 0.3f),
                    Share(W::Recycling, 0.15f, 0.4f)};
    House.Props = {Bulky("Sofa", W::WoodWaste, 1, 1),           Bulky("Armchair", W::WoodWaste, 1, 2),
                   Bulky("DiningTable", W::WoodWaste, 0, 1),    Bulky("DiningChair", W::WoodWaste, 2, 4),
                   Bulky("CoffeeTable", W::WoodWaste, 0, 1),    Bulky("Wardrobe", W::WoodWaste, 1, 1),
                   Bulky("ChestOfDrawers", W::WoodWaste, 0, 1), Bulky("BedFrame", W::WoodWaste, 0, 1),
                   Bulky("Mattress", W::MixedWaste, 1, 1),      Bulky("BinBagPile", W::MixedWaste, 1, 2),
                   Bulky("Rug", W::MixedWaste, 0, 1),           Bulky("CardboardBoxStack", W::Recycling, 1, 2),
                   Bulky("NewspaperBundle", W::Recycling, 0, 1), Scrap("Fridge", 0, 1),
                   Scrap("WashingMachine", 1, 1),               Bulky("Cooker", W::Metal, 0, 1),
                   Bulky("Microwave", W::Metal, 0, 1),          Bulky("BikeFrame", W::Metal, 0, 1)};
    ClearanceSites.Add(House);

    FClearanceSiteProfile Flat;
    Flat.Kind = EClearanceSiteKind::Flat;
    Flat.Title = "FLAT CLEARANCE";
    Flat.Announcement = "Tenants have moved out of the flats by {Place} and left everything. Park beside the pile and "
                        "it loads itself.";
    Flat.Shares = {Share(W::MixedWaste, 0.35f, 0.3f), Share(W::Recycling, 0.25f, 0.4f), Share(W::WoodWaste, 0.28f, 0.35f),
                   Share(W::Metal, 0.12f, 0.6f)};
    Flat.Props = {Bulky("Sofa", W::WoodWaste, 0, 1),           Bulky("Armchair", W::WoodWaste, 1, 1),
                  Bulky("DiningChair", W::WoodWaste, 1, 2),    Bulky("CoffeeTable", W::WoodWaste, 0, 1),
                  Bulky("Bookcase", W::WoodWaste, 0, 1),       Bulky("BedFrame", W::WoodWaste, 1, 1),
                  Bulky("Mattress", W::MixedWaste, 1, 2),      Bulky("BinBagPile", W::MixedWaste, 2, 3),
                  Bulky("Rug", W::MixedWaste, 0, 1),           Bulky("CardboardBoxStack", W::Recycling, 1, 3),
                  Bulky("NewspaperBundle", W::Recycling, 1, 2), Bulky("Microwave", W::Metal, 0, 1),
                  Scrap("Fridge", 0, 1)};
    ClearanceSites.Add(Flat);

    FClearanceSiteProfile Shop;
    Shop.Kind = EClearanceSiteKind::Shop;
    Shop.Title = "SHOP CLEARANCE";
    Shop.Announcement = "A business by {Place} is clearing out its premises - boxes, shelving and old kit. Park "
                        "beside the pile and it loads itself.";
    Shop.Shares = {Share(W::Cardboard, 0.35f, 0.35f), Share(W::Recycling, 0.15f, 0.4f), Share(W::MixedWaste, 0.2f, 0.3f),
                   Share(W::WoodWaste, 0.15f, 0.35f), Share(W::Metal, 0.1f, 0.6f),
                   Share(W::ElectronicWaste, 0.05f, 0.9f)};
    Shop.Props = {Bulky("CardboardBoxStack", W::Cardboard, 3, 5), Bulky("NewspaperBundle", W::Recycling, 1, 2),
                  Bulky("BinBagPile", W::MixedWaste, 1, 2),       Bulky("Bookcase", W::WoodWaste, 1, 2),
                  Bulky("DiningChair", W::WoodWaste, 1, 3),       Bulky("DiningTable", W::WoodWaste, 0, 1),
                  Scrap("Radiator", 1, 1),                        Scrap("Fridge", 0, 1),
                  Bulky("Microwave", W::ElectronicWaste, 1, 1)};
    ClearanceSites.Add(Shop);
}
