#pragma once
// The rival waste firms and the tunables of their competition for the player's customers and contracts.
#include "Engine/Config/DeveloperSettings.h"
#include "Kelpmoor/Types/EventRecords.h"

class URivalSettings : public UDeveloperSettings
{
    KP_CLASS(URivalSettings, UDeveloperSettings)

public:
    URivalSettings();

    FName GetCategoryName() const override { return FName("Game"); }

    // Master switch: off, the day pass, the bidding and the per-frame work do nothing.
    bool bRivalsEnabled = true;
    // The firms, in priority order: a region's rival is the first whose home regions hold it.
    TArray<FRivalDef> Rivals;
    // A property is the player's customer when it was served at most this many days before the day turned.
    int32 ServedWindowDays = 7;
    // Average fill of a property's bins at or above which a customer counts as neglected that day.
    float NeglectedFill = 0.85f;
    // Neglected day turns in a row before a rival may sign the property up.
    int32 NeglectDaysToDefect = 2;
    // The chance used is 2 x this x the firm's aggression.
    float DefectChance = 0.5f;
    // Share of a region's properties the rivals may hold at most.
    float MaxLostShare = 0.3f;
    // Customers the rivals may take per region and day.
    int32 MaxTakenPerDay = 5;
    // Base daily chance of a lost customer coming back...
    float WinBackChance = 0.1f;
    // ...plus reputation x this x 0.01.
    float WinBackPerReputation = 0.08f;
    // Customers that may come back per region and day.
    int32 MaxWinBackPerDay = 4;
    // The chance of a bid is 2 x the firm's aggression x this.
    float BidChance = 0.35f;
    // Contract-clock seconds the player has to take a contract a rival bids for.
    float BidSeconds = 300.f;

    // The first firm with the id, or null.
    const FRivalDef* FindRival(FName RivalId) const;
    // The first firm whose home regions hold the region, or null.
    const FRivalDef* FindRivalForRegion(FName RegionId) const;
};
