#include "Kelpmoor/Events/MilestoneSettings.h"

KP_BEGIN_CLASS(UMilestoneSettings)
KP_PROPERTY(bEnableMilestones, Editable)
KP_PROPERTY(Milestones, Editable)
KP_PROPERTY(CountMilestones, Editable)
KP_PROPERTY(LaunchShortMetres, Editable)
KP_PROPERTY(LaunchLongMetres, Editable)
KP_PROPERTY(NightHornHonksNeeded, Editable)
KP_PROPERTY(bUseStampPresentation, Editable)
KP_PROPERTY(SheetHeaderText, Editable)
KP_PROPERTY(StampText, Editable)
KP_PROPERTY(ScreenAnchor, Editable)
KP_PROPERTY(PanelScale, Editable)
KP_PROPERTY(StampScale, Editable)
KP_PROPERTY(StampRotationDegrees, Editable)
KP_PROPERTY(StampWindUpRotationDegrees, Editable)
KP_PROPERTY(AppearSeconds, Editable)
KP_PROPERTY(WindUpSeconds, Editable)
KP_PROPERTY(StrikeSeconds, Editable)
KP_PROPERTY(LiftSeconds, Editable)
KP_PROPERTY(HoldSeconds, Editable)
KP_PROPERTY(DismissSeconds, Editable)
KP_PROPERTY(ShakeStrengthPixels, Editable)
KP_PROPERTY(ShakeSeconds, Editable)
KP_PROPERTY(StampSound, Editable)
KP_PROPERTY(StampVolume, Editable)
KP_END_CLASS()

namespace
{
FMilestoneDefinition& MilestoneAddNamed(TArray<FMilestoneDefinition>& List, EMilestone Milestone, const FText& Title,
                                        const FText& Description, float Cash, float XP)
{
    FMilestoneDefinition& Definition = List.AddDefaulted_GetRef();
    Definition.Milestone = Milestone;
    Definition.Title = Title;
    Definition.Description = Description;
    Definition.CashBonus = Cash;
    Definition.XPBonus = XP;
    return Definition;
}

FStatMilestoneDefinition& MilestoneAddCount(TArray<FStatMilestoneDefinition>& List, const TCHAR* Id, EMilestoneStat Stat,
                                            int32 Threshold, const FText& Title, const FText& Description, float Cash,
                                            float XP)
{
    FStatMilestoneDefinition& Definition = List.AddDefaulted_GetRef();
    Definition.Id = FName(Id);
    Definition.Stat = Stat;
    Definition.Threshold = Threshold;
    Definition.Title = Title;
    Definition.Description = Description;
    Definition.CashBonus = Cash;
    Definition.XPBonus = XP;
    Definition.bOfferShiftHighlight = true;
    return Definition;
}
} // namespace

UMilestoneSettings::UMilestoneSettings()
{
    SheetHeaderText = NSLOCTEXT("Milestones", "SheetHeader", "SHIFT RECORD -- MILESTONE");
    StampText = NSLOCTEXT("Milestones", "Stamp", "ACHIEVED");
    StampSound = TSoftObjectPtr<USoundBase>(FSoftObjectPath(TEXT("/Game/SFX/Generated/Milestone_Stamp.Milestone_Stamp")));

    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::FirstUpgrade, NSLOCTEXT("Milestones", "FirstUpgradeTitle", "First Truck Upgrade"),
                                                    FText::GetEmpty(), 250.f, 100.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstUpgradeLine1", "Look at you, spannering the old girl up! Your aunt said you'd never get your hands dirty."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstUpgradeLine2", "Every bit you bolt on pays for itself. Here, a little something towards the next one."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::FirstNewVehicle, NSLOCTEXT("Milestones", "FirstNewVehicleTitle", "First New Vehicle"),
                                                    FText::GetEmpty(), 1000.f, 250.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstNewVehicleLine1", "A second motor in the yard? Now that's a proper business, that is."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstNewVehicleLine2", "I started with one knackered van and a lot of stubbornness. You're already ahead of me."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstNewVehicleLine3", "Fill her tank on me. Don't tell your aunt."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::FirstAIDriver, NSLOCTEXT("Milestones", "FirstAIDriverTitle", "First Driver Hired"),
                                                    FText::GetEmpty(), 500.f, 200.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstAIDriverLine1", "Hiring help already? Good. You can't empty every bin in town yourself."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstAIDriverLine2", "Treat your drivers right and they'll keep the streets tidy while you're off chasing the next big job."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::FirstNewRegion, NSLOCTEXT("Milestones", "FirstNewRegionTitle", "First New Region"),
                                                    FText::GetEmpty(), 1500.f, 400.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstNewRegionLine1", "New patch, new bins, new headaches. I'm proud of you, kid."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstNewRegionLine2", "The folks out there have never seen a crew like ours. Go and show them how it's done."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstNewRegionLine3", "And take this -- a bit of start-up money for the new round."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::RoadCleared, NSLOCTEXT("Milestones", "RoadClearedTitle", "Road Cleared"),
                                                    NSLOCTEXT("Milestones", "RoadClearedDesc", "Clear a waste pile blocking the road."), 300.f, 150.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "RoadClearedLine1", "Ha! Somebody's been fly-tipping on my roads for years. That's one gap they won't fill again."));
        D.Lines.Add(NSLOCTEXT("Milestones", "RoadClearedLine2", "Road's open, kid. There's a whole district through there waiting for a decent bin round."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::ClearTheWay, NSLOCTEXT("Milestones", "ClearTheWayTitle", "Clear the Way"),
                                                    NSLOCTEXT("Milestones", "ClearTheWayDesc", "Clear every waste pile blocking the border."), 750.f, 300.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "ClearTheWayLine1", "Every last heap, gone. You didn't have to do that -- the road was open already."));
        D.Lines.Add(NSLOCTEXT("Milestones", "ClearTheWayLine2", "That's the difference between a bin man and a proper waste professional. Proud of you."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::MakingADifference, NSLOCTEXT("Milestones", "MakingADifferenceTitle", "Making a Difference"),
                                                    NSLOCTEXT("Milestones", "MakingADifferenceDesc", "Clear your first blocked route in the region."), 400.f, 200.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "MakingADifferenceLine1", "First street back in use in years. Somebody round here is going to notice that."));
        D.Lines.Add(NSLOCTEXT("Milestones", "MakingADifferenceLine2", "One down. Plenty more where that came from, mind."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::OpenForBusiness, NSLOCTEXT("Milestones", "OpenForBusinessTitle", "Open for Business"),
                                                    NSLOCTEXT("Milestones", "OpenForBusinessDesc", "Restore access to a major blocked area."), 1000.f, 400.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "OpenForBusinessLine1", "That heap had the whole area cut off. Now there's a road in, and where there's a road there's work."));
        D.Lines.Add(NSLOCTEXT("Milestones", "OpenForBusinessLine2", "Have a look round in there. There'll be people wanting a clean-up, and they'll pay for it."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::CleanSweep, NSLOCTEXT("Milestones", "CleanSweepTitle", "Clean Sweep"),
                                                    NSLOCTEXT("Milestones", "CleanSweepDesc", "Complete a run of cleanup contracts in the region."), 2000.f, 600.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "CleanSweepLine1", "Job after job, done properly. They're asking for you by name down there now."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::NoStoneUnturned, NSLOCTEXT("Milestones", "NoStoneUnturnedTitle", "No Stone Unturned"),
                                                    NSLOCTEXT("Milestones", "NoStoneUnturnedDesc", "Clear every major waste pile in the region."), 3000.f, 800.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "NoStoneUnturnedLine1", "Every big heap in the district, gone. I didn't think I'd live to see it."));
        D.Lines.Add(NSLOCTEXT("Milestones", "NoStoneUnturnedLine2", "You can drive from one end to the other now. Nobody's done that since the place went under."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::Spotless, NSLOCTEXT("Milestones", "SpotlessTitle", "Spotless"),
                                                    NSLOCTEXT("Milestones", "SpotlessDesc", "Complete 100% cleanup of the region."), 6000.f, 1500.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "SpotlessLine1", "Not a crisp packet left. The whole district. Spotless."));
        D.Lines.Add(NSLOCTEXT("Milestones", "SpotlessLine2", "I'm putting this one on the office wall, kid."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::WaterRestored, NSLOCTEXT("Milestones", "WaterRestoredTitle", "Running Water"),
                                                    NSLOCTEXT("Milestones", "WaterRestoredDesc", "Bring a district's water pumping station back online."), 2500.f, 700.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "WaterRestoredLine1", "Hear that? That's water going through those pipes for the first time in years."));
        D.Lines.Add(NSLOCTEXT("Milestones", "WaterRestoredLine2", "Taps running, drains draining. Folk'll start coming back to a place with running water. Power next, kid."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::PowerRestored, NSLOCTEXT("Milestones", "PowerRestoredTitle", "Lights On"),
                                                    NSLOCTEXT("Milestones", "PowerRestoredDesc", "Bring a district's power station back online."), 4000.f, 1000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "PowerRestoredLine1", "Look at that -- street lights! I'd forgotten that district even had any."));
        D.Lines.Add(NSLOCTEXT("Milestones", "PowerRestoredLine2", "Power and water. That's not a dump any more, that's a town. You did that."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::GridRestored, NSLOCTEXT("Milestones", "GridRestoredTitle", "Back on the Grid"),
                                                    NSLOCTEXT("Milestones", "GridRestoredDesc", "Bring Ashcombe Power Station back online."), 6000.f, 1500.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "GridRestoredLine1", "Look at them towers steaming! I remember when you could see that from three counties away."));
        D.Lines.Add(NSLOCTEXT("Milestones", "GridRestoredLine2", "Ashcombe's back on the grid. Every factory in that sector owes you a pint, kid."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::FirstProcessingSite, NSLOCTEXT("Milestones", "FirstProcessingSiteTitle", "Open for Processing"),
                                                    NSLOCTEXT("Milestones", "FirstProcessingSiteDesc", "Buy your first processing site."), 1000.f, 400.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstProcessingSiteLine1", "Your own sorting lines! Forty years I tipped loads for other people to make money out of. Not you, kid."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstProcessingSiteLine2", "Hold F at the site to process a load, or press Q there if you'd rather just sell it. Your call every time."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::FirstManufacture, NSLOCTEXT("Milestones", "FirstManufactureTitle", "Made from Rubbish"),
                                                    NSLOCTEXT("Milestones", "FirstManufactureDesc", "Finish your first manufacturing job."), 2500.f, 600.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstManufactureLine1", "Somebody's old fridge, and now it's a brand-new beam. That's alchemy, that is."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstManufactureLine2", "Sell it at the gate if you need the cash, but haul it to a buyer and they'll pay you properly."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::FirstAutomationKit, NSLOCTEXT("Milestones", "FirstAutomationKitTitle", "Fully Automated"),
                                                    NSLOCTEXT("Milestones", "FirstAutomationKitDesc", "Make your first automation kit."), 10000.f, 2000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstAutomationKitLine1", "Robots sorting rubbish. Your aunt won't believe me."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstAutomationKitLine2", "Kits like that open the big sites up. Don't sell them all."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::IndustrialEmpire, NSLOCTEXT("Milestones", "IndustrialEmpireTitle", "Industrial Empire"),
                                                    NSLOCTEXT("Milestones", "IndustrialEmpireDesc", "Buy the Advanced Manufacturing Complex."), 50000.f, 10000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "IndustrialEmpireLine1", "I started with one van and a bad back. Look at what you've built out of other people's rubbish."));
        D.Lines.Add(NSLOCTEXT("Milestones", "IndustrialEmpireLine2", "I'm proud of you, kid. Proper proud."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::FirstRebuild, NSLOCTEXT("Milestones", "FirstRebuildTitle", "Home Again"),
                                                    NSLOCTEXT("Milestones", "FirstRebuildDesc", "Rebuild your first derelict block with goods from your own works."), 5000.f, 1500.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstRebuildLine1", "Families moving back in where the rats used to live. Built out of rubbish, mind -- don't tell them."));
        D.Lines.Add(NSLOCTEXT("Milestones", "FirstRebuildLine2", "Their bins'll be out on collection day. Guess who's emptying them."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::DistrictRebuilt, NSLOCTEXT("Milestones", "DistrictRebuiltTitle", "Back to Life"),
                                                    NSLOCTEXT("Milestones", "DistrictRebuiltDesc", "Finish every rebuild project in a district."), 40000.f, 8000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "DistrictRebuiltLine1", "I drove through that district last week and didn't recognise it. Kids on bikes, kid. Kids on bikes."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::LetSleepingBinsLie, NSLOCTEXT("Milestones", "LetSleepingBinsLieTitle", "Let Sleeping Bins Lie"),
                                                    NSLOCTEXT("Milestones", "LetSleepingBinsLieDesc", "Honk the horn 10 times at night. The neighbours will thank you."), 100.f, 50.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "LetSleepingBinsLieLine1", "Ten honks after dark. Half the street's been on the phone to me, kid. The other half are deaf."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::AllTrucksUnlocked, NSLOCTEXT("Milestones", "AllTrucksUnlockedTitle", "Full Fleet Licence"),
                                                    NSLOCTEXT("Milestones", "AllTrucksUnlockedDesc", "Unlock every truck in the showroom."), 2000.f, 600.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "AllTrucksUnlockedLine1", "Every truck on the lot's yours to buy now, kid. Don't go spending it all at once. Actually, do. Business is business."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::AllTrucksBought, NSLOCTEXT("Milestones", "AllTrucksBoughtTitle", "Truck Collector"),
                                                    NSLOCTEXT("Milestones", "AllTrucksBoughtDesc", "Buy every truck."), 10000.f, 2000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "AllTrucksBoughtLine1", "One of every truck. The yard looks like a motor show. Your nan would be proud. Confused, but proud."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::AllVansBought, NSLOCTEXT("Milestones", "AllVansBoughtTitle", "Van Fan"),
                                                    NSLOCTEXT("Milestones", "AllVansBoughtDesc", "Buy every van."), 5000.f, 1200.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "AllVansBoughtLine1", "Every van in the catalogue! Small, nippy, and every last one of them smells of bins. Lovely."));
    }
    {
        FMilestoneDefinition& D = MilestoneAddNamed(Milestones, EMilestone::AllVehiclesBought, NSLOCTEXT("Milestones", "AllVehiclesBoughtTitle", "The Whole Showroom"),
                                                    NSLOCTEXT("Milestones", "AllVehiclesBoughtDesc", "Buy every vehicle."), 25000.f, 5000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "AllVehiclesBoughtLine1", "Every vehicle Wheelie Good Motors sells, and you've had the lot. The salesman's naming his boat after you."));
        D.Lines.Add(NSLOCTEXT("Milestones", "AllVehiclesBoughtLine2", "When I started this firm it was me, one van and a dodgy clutch. Look at it now. Look at YOU now."));
    }

    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("Bins_100"), EMilestoneStat::BinsCollected, 100,
            NSLOCTEXT("Milestones", "Bins_100Title", "FIRST 100 BINS"), FText::GetEmpty(), 150.f, 75.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("Bins_500"), EMilestoneStat::BinsCollected, 500,
            NSLOCTEXT("Milestones", "Bins_500Title", "FIRST 500 BINS"), FText::GetEmpty(), 400.f, 150.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("Bins_1000"), EMilestoneStat::BinsCollected, 1000,
            NSLOCTEXT("Milestones", "Bins_1000Title", "FIRST 1,000 BINS"), FText::GetEmpty(), 750.f, 300.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("Bins_10000"), EMilestoneStat::BinsCollected, 10000,
            NSLOCTEXT("Milestones", "Bins_10000Title", "FIRST 10,000 BINS"), FText::GetEmpty(), 5000.f, 1500.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "Bins_10000Line1", "Ten thousand bins. Ten THOUSAND. When I started, I did ten a day and called it a good shift."));
        D.Lines.Add(NSLOCTEXT("Milestones", "Bins_10000Line2", "This town's never been cleaner, and that's down to you. Proud of you, kid."));
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("Tonnes_100"), EMilestoneStat::WasteTonnes, 100,
            NSLOCTEXT("Milestones", "Tonnes_100Title", "FIRST 100 TONNES"), FText::GetEmpty(), 1000.f, 400.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("Contracts_10"), EMilestoneStat::ContractsCompleted, 10,
            NSLOCTEXT("Milestones", "Contracts_10Title", "FIRST 10 CONTRACTS"), FText::GetEmpty(), 300.f, 150.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch50_1"), EMilestoneStat::BinLaunches50, 1,
            NSLOCTEXT("Milestones", "BinLaunch50_1Title", "BIN THERE, FLUNG THAT"), NSLOCTEXT("Milestones", "BinLaunch50_1Desc", "Launch a wheelie bin over 50 m."), 250.f, 100.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch100_1"), EMilestoneStat::BinLaunches100, 1,
            NSLOCTEXT("Milestones", "BinLaunch100_1Title", "WHEELIE FAR"), NSLOCTEXT("Milestones", "BinLaunch100_1Desc", "Launch a wheelie bin over 100 m."), 500.f, 200.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch50_10"), EMilestoneStat::BinLaunches50, 10,
            NSLOCTEXT("Milestones", "BinLaunch50_10Title", "FREQUENT FLYER BINS"), NSLOCTEXT("Milestones", "BinLaunch50_10Desc", "Launch 10 wheelie bins over 50 m."), 750.f, 300.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch100_10"), EMilestoneStat::BinLaunches100, 10,
            NSLOCTEXT("Milestones", "BinLaunch100_10Title", "AIR MAIL"), NSLOCTEXT("Milestones", "BinLaunch100_10Desc", "Launch 10 wheelie bins over 100 m."), 1500.f, 500.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch50_100"), EMilestoneStat::BinLaunches50, 100,
            NSLOCTEXT("Milestones", "BinLaunch50_100Title", "BIN BALLISTICS"), NSLOCTEXT("Milestones", "BinLaunch50_100Desc", "Launch 100 wheelie bins over 50 m."), 4000.f, 1200.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch100_100"), EMilestoneStat::BinLaunches100, 100,
            NSLOCTEXT("Milestones", "BinLaunch100_100Title", "BINS IN ORBIT"), NSLOCTEXT("Milestones", "BinLaunch100_100Desc", "Launch 100 wheelie bins over 100 m."), 8000.f, 2500.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "BinLaunch100_100Line1", "A hundred bins, over a hundred metres each. The council have started calling it bin season, kid."));
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch50_1"), EMilestoneStat::ScrapLaunches50, 1,
            NSLOCTEXT("Milestones", "ScrapLaunch50_1Title", "SCRAP SHOT"), NSLOCTEXT("Milestones", "ScrapLaunch50_1Desc", "Launch a scrap metal item over 50 m."), 250.f, 100.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch100_1"), EMilestoneStat::ScrapLaunches100, 1,
            NSLOCTEXT("Milestones", "ScrapLaunch100_1Title", "HEAVY METAL HEAVE"), NSLOCTEXT("Milestones", "ScrapLaunch100_1Desc", "Launch a scrap metal item over 100 m."), 500.f, 200.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch50_10"), EMilestoneStat::ScrapLaunches50, 10,
            NSLOCTEXT("Milestones", "ScrapLaunch50_10Title", "FLYING SCRAPMAN"), NSLOCTEXT("Milestones", "ScrapLaunch50_10Desc", "Launch 10 scrap metal items over 50 m."), 750.f, 300.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch100_10"), EMilestoneStat::ScrapLaunches100, 10,
            NSLOCTEXT("Milestones", "ScrapLaunch100_10Title", "AIRBORNE ALLOYS"), NSLOCTEXT("Milestones", "ScrapLaunch100_10Desc", "Launch 10 scrap metal items over 100 m."), 1500.f, 500.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch50_100"), EMilestoneStat::ScrapLaunches50, 100,
            NSLOCTEXT("Milestones", "ScrapLaunch50_100Title", "SCRAP STORM"), NSLOCTEXT("Milestones", "ScrapLaunch50_100Desc", "Launch 100 scrap metal items over 50 m."), 4000.f, 1200.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch100_100"), EMilestoneStat::ScrapLaunches100, 100,
            NSLOCTEXT("Milestones", "ScrapLaunch100_100Title", "METAL MAYHEM"), NSLOCTEXT("Milestones", "ScrapLaunch100_100Desc", "Launch 100 scrap metal items over 100 m."), 8000.f, 2500.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch50_1"), EMilestoneStat::ConeLaunches50, 1,
            NSLOCTEXT("Milestones", "ConeLaunch50_1Title", "CONE ZONE"), NSLOCTEXT("Milestones", "ConeLaunch50_1Desc", "Launch a traffic cone over 50 m."), 250.f, 100.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch100_1"), EMilestoneStat::ConeLaunches100, 1,
            NSLOCTEXT("Milestones", "ConeLaunch100_1Title", "CONE-TINENTAL"), NSLOCTEXT("Milestones", "ConeLaunch100_1Desc", "Launch a traffic cone over 100 m."), 500.f, 200.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch50_10"), EMilestoneStat::ConeLaunches50, 10,
            NSLOCTEXT("Milestones", "ConeLaunch50_10Title", "CONE-TACT SPORT"), NSLOCTEXT("Milestones", "ConeLaunch50_10Desc", "Launch 10 traffic cones over 50 m."), 750.f, 300.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch100_10"), EMilestoneStat::ConeLaunches100, 10,
            NSLOCTEXT("Milestones", "ConeLaunch100_10Title", "HIGH-VIS AIR FORCE"), NSLOCTEXT("Milestones", "ConeLaunch100_10Desc", "Launch 10 traffic cones over 100 m."), 1500.f, 500.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch50_100"), EMilestoneStat::ConeLaunches50, 100,
            NSLOCTEXT("Milestones", "ConeLaunch50_100Title", "ROADWORKS RAMPAGE"), NSLOCTEXT("Milestones", "ConeLaunch50_100Desc", "Launch 100 traffic cones over 50 m."), 4000.f, 1200.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch100_100"), EMilestoneStat::ConeLaunches100, 100,
            NSLOCTEXT("Milestones", "ConeLaunch100_100Title", "CONE-STELLATION"), NSLOCTEXT("Milestones", "ConeLaunch100_100Desc", "Launch 100 traffic cones over 100 m."), 8000.f, 2500.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch50_1000"), EMilestoneStat::BinLaunches50, 1000,
            NSLOCTEXT("Milestones", "BinLaunch50_1000Title", "BIN BLITZ"), NSLOCTEXT("Milestones", "BinLaunch50_1000Desc", "Launch 1,000 wheelie bins over 50 m."), 15000.f, 4000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch100_1000"), EMilestoneStat::BinLaunches100, 1000,
            NSLOCTEXT("Milestones", "BinLaunch100_1000Title", "WHEELIE WEATHER"), NSLOCTEXT("Milestones", "BinLaunch100_1000Desc", "Launch 1,000 wheelie bins over 100 m."), 25000.f, 6000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch50_10000"), EMilestoneStat::BinLaunches50, 10000,
            NSLOCTEXT("Milestones", "BinLaunch50_10000Title", "BIN AIR FORCE"), NSLOCTEXT("Milestones", "BinLaunch50_10000Desc", "Launch 10,000 wheelie bins over 50 m."), 40000.f, 10000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch100_10000"), EMilestoneStat::BinLaunches100, 10000,
            NSLOCTEXT("Milestones", "BinLaunch100_10000Title", "BIN SPACE PROGRAMME"), NSLOCTEXT("Milestones", "BinLaunch100_10000Desc", "Launch 10,000 wheelie bins over 100 m."), 60000.f, 15000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch50_100000"), EMilestoneStat::BinLaunches50, 100000,
            NSLOCTEXT("Milestones", "BinLaunch50_100000Title", "THE GREAT BIN MIGRATION"), NSLOCTEXT("Milestones", "BinLaunch50_100000Desc", "Launch 100,000 wheelie bins over 50 m."), 100000.f, 25000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch100_100000"), EMilestoneStat::BinLaunches100, 100000,
            NSLOCTEXT("Milestones", "BinLaunch100_100000Title", "LOW BIN ORBIT"), NSLOCTEXT("Milestones", "BinLaunch100_100000Desc", "Launch 100,000 wheelie bins over 100 m."), 150000.f, 35000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch50_1000000"), EMilestoneStat::BinLaunches50, 1000000,
            NSLOCTEXT("Milestones", "BinLaunch50_1000000Title", "ONE MILLION FLYING BINS"), NSLOCTEXT("Milestones", "BinLaunch50_1000000Desc", "Launch 1,000,000 wheelie bins over 50 m."), 250000.f, 60000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "BinLaunch50_1000000Line1", "A MILLION bins through the air. There can't be a million bins in the county. Where are you finding them?"));
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("BinLaunch100_1000000"), EMilestoneStat::BinLaunches100, 1000000,
            NSLOCTEXT("Milestones", "BinLaunch100_1000000Title", "BINS ON THE MOON"), NSLOCTEXT("Milestones", "BinLaunch100_1000000Desc", "Launch 1,000,000 wheelie bins over 100 m."), 400000.f, 90000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "BinLaunch100_1000000Line1", "A million bins, a hundred metres apiece. That's a hundred thousand kilometres of flying rubbish, kid. Halfway to the moon."));
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch50_1000"), EMilestoneStat::ScrapLaunches50, 1000,
            NSLOCTEXT("Milestones", "ScrapLaunch50_1000Title", "SCRAP SQUADRON"), NSLOCTEXT("Milestones", "ScrapLaunch50_1000Desc", "Launch 1,000 scrap metal items over 50 m."), 15000.f, 4000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch100_1000"), EMilestoneStat::ScrapLaunches100, 1000,
            NSLOCTEXT("Milestones", "ScrapLaunch100_1000Title", "IRON CURTAIN CALL"), NSLOCTEXT("Milestones", "ScrapLaunch100_1000Desc", "Launch 1,000 scrap metal items over 100 m."), 25000.f, 6000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch50_10000"), EMilestoneStat::ScrapLaunches50, 10000,
            NSLOCTEXT("Milestones", "ScrapLaunch50_10000Title", "RAINING FRIDGES"), NSLOCTEXT("Milestones", "ScrapLaunch50_10000Desc", "Launch 10,000 scrap metal items over 50 m."), 40000.f, 10000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch100_10000"), EMilestoneStat::ScrapLaunches100, 10000,
            NSLOCTEXT("Milestones", "ScrapLaunch100_10000Title", "STEEL SATELLITES"), NSLOCTEXT("Milestones", "ScrapLaunch100_10000Desc", "Launch 10,000 scrap metal items over 100 m."), 60000.f, 15000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch50_100000"), EMilestoneStat::ScrapLaunches50, 100000,
            NSLOCTEXT("Milestones", "ScrapLaunch50_100000Title", "SCRAPOCALYPSE"), NSLOCTEXT("Milestones", "ScrapLaunch50_100000Desc", "Launch 100,000 scrap metal items over 50 m."), 100000.f, 25000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch100_100000"), EMilestoneStat::ScrapLaunches100, 100000,
            NSLOCTEXT("Milestones", "ScrapLaunch100_100000Title", "ORBITAL SCRAPYARD"), NSLOCTEXT("Milestones", "ScrapLaunch100_100000Desc", "Launch 100,000 scrap metal items over 100 m."), 150000.f, 35000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch50_1000000"), EMilestoneStat::ScrapLaunches50, 1000000,
            NSLOCTEXT("Milestones", "ScrapLaunch50_1000000Title", "ONE MILLION TONNES OF AIRBORNE TAT"), NSLOCTEXT("Milestones", "ScrapLaunch50_1000000Desc", "Launch 1,000,000 scrap metal items over 50 m."), 250000.f, 60000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "ScrapLaunch50_1000000Line1", "A million bits of scrap flung across the county. The scrapyard's started following you around with a magnet."));
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ScrapLaunch100_1000000"), EMilestoneStat::ScrapLaunches100, 1000000,
            NSLOCTEXT("Milestones", "ScrapLaunch100_1000000Title", "HEAVY METAL HEAVEN"), NSLOCTEXT("Milestones", "ScrapLaunch100_1000000Desc", "Launch 1,000,000 scrap metal items over 100 m."), 400000.f, 90000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "ScrapLaunch100_1000000Line1", "A million washing machines over a hundred metres. Somewhere there's an astronaut dodging a fridge, and it's your fault."));
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch50_1000"), EMilestoneStat::ConeLaunches50, 1000,
            NSLOCTEXT("Milestones", "ConeLaunch50_1000Title", "CONE-SPIRACY"), NSLOCTEXT("Milestones", "ConeLaunch50_1000Desc", "Launch 1,000 traffic cones over 50 m."), 15000.f, 4000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch100_1000"), EMilestoneStat::ConeLaunches100, 1000,
            NSLOCTEXT("Milestones", "ConeLaunch100_1000Title", "CONE WITH THE WIND"), NSLOCTEXT("Milestones", "ConeLaunch100_1000Desc", "Launch 1,000 traffic cones over 100 m."), 25000.f, 6000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch50_10000"), EMilestoneStat::ConeLaunches50, 10000,
            NSLOCTEXT("Milestones", "ConeLaunch50_10000Title", "CONE-TROL FREAK"), NSLOCTEXT("Milestones", "ConeLaunch50_10000Desc", "Launch 10,000 traffic cones over 50 m."), 40000.f, 10000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch100_10000"), EMilestoneStat::ConeLaunches100, 10000,
            NSLOCTEXT("Milestones", "ConeLaunch100_10000Title", "THE CONE RANGER"), NSLOCTEXT("Milestones", "ConeLaunch100_10000Desc", "Launch 10,000 traffic cones over 100 m."), 60000.f, 15000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch50_100000"), EMilestoneStat::ConeLaunches50, 100000,
            NSLOCTEXT("Milestones", "ConeLaunch50_100000Title", "CONE-QUEROR"), NSLOCTEXT("Milestones", "ConeLaunch50_100000Desc", "Launch 100,000 traffic cones over 50 m."), 100000.f, 25000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch100_100000"), EMilestoneStat::ConeLaunches100, 100000,
            NSLOCTEXT("Milestones", "ConeLaunch100_100000Title", "CONE-ET HUNTER"), NSLOCTEXT("Milestones", "ConeLaunch100_100000Desc", "Launch 100,000 traffic cones over 100 m."), 150000.f, 35000.f);
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch50_1000000"), EMilestoneStat::ConeLaunches50, 1000000,
            NSLOCTEXT("Milestones", "ConeLaunch50_1000000Title", "ONE MILLION CONES"), NSLOCTEXT("Milestones", "ConeLaunch50_1000000Desc", "Launch 1,000,000 traffic cones over 50 m."), 250000.f, 60000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "ConeLaunch50_1000000Line1", "A million cones. The highways department have stopped ordering new ones and started just following your van."));
    }
    {
        FStatMilestoneDefinition& D = MilestoneAddCount(CountMilestones, TEXT("ConeLaunch100_1000000"), EMilestoneStat::ConeLaunches100, 1000000,
            NSLOCTEXT("Milestones", "ConeLaunch100_1000000Title", "CONE-QUEST OF SPACE"), NSLOCTEXT("Milestones", "ConeLaunch100_1000000Desc", "Launch 1,000,000 traffic cones over 100 m."), 400000.f, 90000.f);
        D.Lines.Add(NSLOCTEXT("Milestones", "ConeLaunch100_1000000Line1", "A million cones, a hundred metres each. Every roadworks in the country is short a cone, and they all know your name."));
    }
}
