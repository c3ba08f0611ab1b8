/*
 * Spawns site buildings in a test level and compares their board texts, colours and lamps with the
 * state of the production chain. The fixture opens the level, keeps the subsystems and a clock at
 * hand, and offers helpers that write ownership, jobs and funds directly. A test usually changes
 * the site table or the state first, then places the building, and calls RefreshBoard after later
 * changes; the last test instead lets game time pass to exercise the building's own refresh. The
 * site table is a shared default object, so the fixture copies it before a test and restores it
 * afterwards.
 */
#include <gtest/gtest.h>

#include "Engine/Framework/World.h"
#include "Engine/Render/MaterialInstanceDynamic.h"
#include "Engine/Render/PointLightComponent.h"
#include "Engine/Render/StaticMeshComponent.h"
#include "Engine/Render/TextRenderComponent.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Economy/SorvoEconomySubsystem.h"
#include "Kelpmoor/Production/ProductionFactory.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
// A site building on a built level with the production chain; the site table is put back after each test.
class ProductionFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseOwnSavedDir();
        // This is the one default object of the process, so an edit made here would reach later
        // tests if TearDown did not undo it.
        Settings = GetMutableDefault<UProductionSettings>();
        KeptSites = Settings->Sites;
        Play = MakeUnique<FPlayTest>();
        Play->OpenBuiltLevel([](UWorld&) {});
        Production = Play->GameInstance()->GetSubsystem<UProductionSubsystem>();
        Economy = Play->GameInstance()->GetSubsystem<USorvoEconomySubsystem>();
        ASSERT_TRUE(Production && Economy);
        // The floodlight depends on the hour, so the clock is fixed at noon, when it is off, until
        // a test picks another time.
        Clock = Play->Spawn<ADayNightCycleManager>();
        Clock->TimeOfDay = 12.f;
    }

    void TearDown() override
    {
        // The level goes first, so its buildings and subsystems are gone before the site table
        // they were set up with is replaced.
        Play.reset();
        Settings->Sites = KeptSites;
    }

    AProductionFactory* Place(const TCHAR* SiteId)
    {
        // Spawning is deferred because SiteId has to be set before FinishSpawning, which runs
        // construction with whatever id the building has by then.
        AProductionFactory* Factory =
            Play->World()->SpawnActorDeferred<AProductionFactory>(AProductionFactory::StaticClass(), FTransform());
        Factory->SiteId = FName(SiteId);
        Factory->FinishSpawning(FTransform());
        return Factory;
    }

    FProductionSiteDef& SiteDef(const TCHAR* SiteId)
    {
        // The result is dereferenced unchecked, so the id must be in the table. The reference
        // points into the array and stays valid only while no site is added or removed.
        return *Settings->Sites.FindByPredicate([SiteId](const FProductionSiteDef& D) { return D.SiteId == FName(SiteId); });
    }

    void Own(const TCHAR* SiteId)
    {
        // Ownership is written straight into the state, so price, level, region and required sites
        // play no part.
        Production->Data.Sites.AddDefaulted_GetRef().SiteId = FName(SiteId);
    }

    void AddJob(const TCHAR* SiteId, const TCHAR* Label)
    {
        FProductionJob& Job = Production->Data.Jobs.AddDefaulted_GetRef();
        Job.SiteId = FName(SiteId);
        Job.Label = Label;
        // The time is far longer than the few seconds a test steps, so that no job ends while its
        // board is being checked.
        Job.TotalSeconds = Job.RemainingSeconds = 100000.f;
    }

    void SetFunds(float Funds)
    {
        // Adds the difference to the present balance, so the result is Funds whatever the career
        // started with. With 5,000 in hand and 25,000 wanted, 20,000 is added.
        Economy->AddCreditsWithCategory(Funds - Economy->GetFunds(), ECompanyTransactionCategory::Other, TEXT("Test funds"));
    }

    static FString Line(const AProductionFactory* Factory, int32 Index) { return Factory->BoardText[Index]->Text.ToString(); }
    static FColor LineColour(const AProductionFactory* Factory, int32 Index) { return Factory->BoardText[Index]->TextRenderColor; }

    // Both sides read the same: title, status, detail.
    static void ExpectBoard(const AProductionFactory* Factory, const FString& Title, const FString& Status, const FString& Detail)
    {
        // The six texts are 0 to 2 for the front and 3 to 5 for the back. A failed assertion
        // leaves only this helper, not the test that called it, but it prevents the reads below
        // from going past the array.
        ASSERT_EQ(Factory->BoardText.Num(), 6);
        for (int32 Side = 0; Side < 2; ++Side)
        {
            // Side 0 starts at index 0 and side 1 at index 3, so the back's status is text 4.
            EXPECT_EQ(Line(Factory, Side * 3), Title) << Side;
            EXPECT_EQ(Line(Factory, Side * 3 + 1), Status) << Side;
            EXPECT_EQ(Line(Factory, Side * 3 + 2), Detail) << Side;
        }
    }

    UProductionSettings* Settings = nullptr;
    TArray<FProductionSiteDef> KeptSites;
    TUniquePtr<FPlayTest> Play;
    // These three pointers are borrowed from the running level and its game instance, and must not
    // be used once Play is reset.
    UProductionSubsystem* Production = nullptr;
    USorvoEconomySubsystem* Economy = nullptr;
    ADayNightCycleManager* Clock = nullptr;
};

TEST_F(ProductionFactoryTest, BuildsItsBoardPostsLampsAndBothSidesOfText)
{
    AProductionFactory* Factory = Place(TEXT("RecyclingCentre"));
    EXPECT_EQ(Factory->BoardPanel->GetRelativeScale3D(), FVector(0.14, 9.0, 2.6));
    EXPECT_EQ(Factory->BoardPanel->GetRelativeLocation(), FVector(0.0, 0.0, 390.0));
    EXPECT_EQ(Factory->BoardPostL->GetRelativeLocation(), FVector(0.0, -378.0, 260.0));
    EXPECT_EQ(Factory->BoardPostR->GetRelativeScale3D(), FVector(0.18, 0.18, 5.2));
    EXPECT_EQ(Factory->BuildingMesh->GetCollisionResponseToChannel(ECC_Camera), ECR_Ignore);
    const TCHAR* Names[6] = {TEXT("TitleFront"), TEXT("StatusFront"), TEXT("DetailFront"),
                             TEXT("TitleBack"),  TEXT("StatusBack"),  TEXT("DetailBack")};
    for (int32 I = 0; I < 6; ++I)
    {
        EXPECT_EQ(Factory->BoardText[I]->GetName(), FString(Names[I]));
        // The two sides lie at equal distances from the panel's middle, and the back is turned by
        // half a circle so that it reads correctly from behind.
        EXPECT_DOUBLE_EQ(Factory->BoardText[I]->GetRelativeLocation().X, I < 3 ? 8.5 : -8.5);
        EXPECT_DOUBLE_EQ(Factory->BoardText[I]->GetRelativeRotation().Yaw, I < 3 ? 0.0 : 180.0);
    }
    EXPECT_FLOAT_EQ(Factory->BoardText[0]->WorldSize, 62.f);
    EXPECT_DOUBLE_EQ(Factory->BoardText[2]->GetRelativeLocation().Z, 315.0);
    EXPECT_FLOAT_EQ(Factory->StatusLight->Intensity, 40.f);
    EXPECT_FLOAT_EQ(Factory->YardLight->AttenuationRadius, 4500.f);
    // Play has begun: the panel is dark blue, the posts grey.
    FLinearColor Panel;
    // The dynamic material must exist before its colour can be read, so the test stops here if the
    // cast gives null.
    ASSERT_TRUE(Cast<UMaterialInstanceDynamic>(Factory->BoardPanel->GetMaterial(0)));
    Cast<UMaterialInstanceDynamic>(Factory->BoardPanel->GetMaterial(0))->GetVectorParameterValue(FName(TEXT("Color")), Panel);
    EXPECT_EQ(Panel, FLinearColor(0.02f, 0.06f, 0.16f, 1.f));
}

TEST_F(ProductionFactoryTest, AnUnknownSiteKeepsItsPreviewAndAKnownOneShowsItsState)
{
    AProductionFactory* Unknown = Place(TEXT("NoSuchSite"));
    ExpectBoard(Unknown, TEXT("UNKNOWN SITE 'NoSuchSite'"), TEXT("Production screen: F4"), TEXT(""));
    // Three seconds is longer than the two-second limit for a board update, so a refresh would
    // have replaced the preview by now if it touched unknown sites.
    Play->StepSeconds(3.0);
    ExpectBoard(Unknown, TEXT("UNKNOWN SITE 'NoSuchSite'"), TEXT("Production screen: F4"), TEXT(""));
    EXPECT_EQ(LineColour(Unknown, 1), AProductionFactory::IdleColour.ToFColor(true));

    // The preview of a known site before play: its name and the screen's key.
    AProductionFactory* Preview = NewObject<AProductionFactory>(Play->World());
    Preview->SiteId = FName(TEXT("RecyclingCentre"));
    Preview->OnConstruction(FTransform());
    ExpectBoard(Preview, TEXT("GENERAL RECYCLING CENTRE"), TEXT("Production screen: F4"), TEXT(""));
}

TEST_F(ProductionFactoryTest, ASiteForSaleShowsItsPriceAndHowToBuyOrWhyNot)
{
    FProductionSiteDef& Recycling = SiteDef(TEXT("RecyclingCentre"));
    // With the level requirement lowered and 25,000 in hand for a price of 20,000, the purchase is
    // allowed and the detail tells how to buy. Both are set before Place, because the board is
    // checked without a further refresh.
    Recycling.RequiredLevel = 1;
    SetFunds(25000.f);
    AProductionFactory* ForSale = Place(TEXT("RecyclingCentre"));
    const FString Price = TEXT("FOR SALE  ") + FormatMoney(20000.f, 0);
    ExpectBoard(ForSale, TEXT("GENERAL RECYCLING CENTRE"), Price, TEXT("buy it on the Production screen (F4)"));
    EXPECT_EQ(LineColour(ForSale, 1), AProductionFactory::NotOwnedColour.ToFColor(true));
    EXPECT_EQ(LineColour(ForSale, 2), FColor(200, 205, 215, 255));
    EXPECT_EQ(LineColour(ForSale, 0), FColor(255, 255, 255, 255));
    EXPECT_EQ(ForSale->StatusLight->LightColor, AProductionFactory::NotOwnedColour.ToFColor(true));
    EXPECT_FALSE(ForSale->WasOwnedAtLastRefresh());

    // Refused: the reason, cut to 60 characters.
    FProductionSiteDef& Workshop = SiteDef(TEXT("ElectronicsWorkshop"));
    // Level, region and required sites are cleared, which leaves the price as the obstacle:
    // 1,500,000 against the 25,000 set above.
    Workshop.RequiredLevel = 1;
    Workshop.RequiredRegion = NAME_None;
    Workshop.RequiredSites.Empty();
    FString Reason;
    ASSERT_FALSE(Production->CanPurchaseSite(Workshop.SiteId, Reason));
    // A reason of 60 characters or fewer would make the cut below prove nothing.
    ASSERT_GT(Reason.Len(), 60) << *Reason;
    AProductionFactory* Refused = Place(TEXT("ElectronicsWorkshop"));
    ExpectBoard(Refused, TEXT("ELECTRONICS WORKSHOP"), TEXT("FOR SALE  ") + FormatMoney(1500000.f, 0), Reason.Left(60));
}

TEST_F(ProductionFactoryTest, AnOwnedSiteShowsIdleOrItsLinesWithEachLabelOnce)
{
    // Three lines for two jobs show that the board counts the busy lines against the site's total,
    // as 2/3.
    SiteDef(TEXT("RecyclingCentre")).BaseLines = 3;
    Own(TEXT("RecyclingCentre"));
    AProductionFactory* Factory = Place(TEXT("RecyclingCentre"));
    ExpectBoard(Factory, TEXT("GENERAL RECYCLING CENTRE"), TEXT("OWNED"), TEXT("IDLE: start a recipe on the Production screen (F4)"));
    EXPECT_EQ(LineColour(Factory, 1), AProductionFactory::IdleColour.ToFColor(true));
    EXPECT_TRUE(Factory->WasOwnedAtLastRefresh());
    EXPECT_FALSE(Factory->WasBusyAtLastRefresh());

    // Two running jobs of one label (by any letter case) and a job of another site.
    AddJob(TEXT("RecyclingCentre"), TEXT("Sorting mixed recycling from the depots"));
    AddJob(TEXT("DismantlingYard"), TEXT("Dismantling a fridge"));
    AddJob(TEXT("RecyclingCentre"), TEXT("SORTING MIXED RECYCLING FROM THE DEPOTS"));
    // Refreshed by hand, so that the result does not depend on the building's timer.
    Factory->RefreshBoard();
    // The full text has 50 characters, so the cut to 48 drops the last two and the status ends in
    // "depo". The count also shows that the dismantling yard's job was left out.
    const FString Full = TEXT("2/3 LINES  Sorting mixed recycling from the depots");
    ASSERT_GT(Full.Len(), 48);
    ExpectBoard(Factory, TEXT("GENERAL RECYCLING CENTRE"), Full.Left(48), TEXT(""));
    EXPECT_EQ(LineColour(Factory, 1), AProductionFactory::BusyColour.ToFColor(true));
    EXPECT_EQ(Factory->StatusLight->LightColor, AProductionFactory::BusyColour.ToFColor(true));
    EXPECT_TRUE(Factory->WasBusyAtLastRefresh());

    // Different labels are joined in job order.
    Production->Data.Jobs.Empty();
    AddJob(TEXT("RecyclingCentre"), TEXT("Baling"));
    AddJob(TEXT("RecyclingCentre"), TEXT("Shredding"));
    AddJob(TEXT("RecyclingCentre"), TEXT("baling"));
    Factory->RefreshBoard();
    // The third job takes a line but adds no name, as its label repeats the first in another
    // letter case.
    EXPECT_EQ(Line(Factory, 1), TEXT("3/3 LINES  Baling, Shredding"));
}

TEST_F(ProductionFactoryTest, TheFloodlightLightsTheYardOfAnOwnedSiteAtNight)
{
    AProductionFactory* Unowned = Place(TEXT("DismantlingYard"));
    Own(TEXT("RecyclingCentre"));
    AProductionFactory* Owned = Place(TEXT("RecyclingCentre"));
    const struct
    {
        float Hour;
        bool bOn;
    } Cases[] = {{6.0f, true}, {6.5f, false}, {12.f, false}, {19.0f, false}, {19.5f, true}, {0.f, true}};
    for (const auto& Case : Cases)
    {
        Clock->TimeOfDay = Case.Hour;
        Owned->RefreshBoard();
        Unowned->RefreshBoard();
        EXPECT_FLOAT_EQ(Owned->YardLight->Intensity, Case.bOn ? 2500.f : 0.f) << Case.Hour;
        EXPECT_FLOAT_EQ(Unowned->YardLight->Intensity, 0.f) << Case.Hour;
    }
    // Without a clock in the world it stays off.
    Clock->TimeOfDay = 22.f;
    Owned->RefreshBoard();
    // The lamp is shown burning first, so that the zero below can only come from the missing clock
    // and not from the hour.
    EXPECT_FLOAT_EQ(Owned->YardLight->Intensity, 2500.f);
    Clock->Destroy();
    // One step lets the world finish removing the destroyed clock before the building looks for
    // it.
    Play->Step(1);
    Owned->RefreshBoard();
    EXPECT_FLOAT_EQ(Owned->YardLight->Intensity, 0.f);
}

TEST_F(ProductionFactoryTest, AChangeOfOwnershipOrJobsReachesTheBoardWithinTwoSeconds)
{
    AProductionFactory* Factory = Place(TEXT("RecyclingCentre"));
    Play->Step(1);
    ASSERT_TRUE(Line(Factory, 1).StartsWith(TEXT("FOR SALE")));
    Own(TEXT("RecyclingCentre"));
    // Slightly over two seconds, and without a call of RefreshBoard: the building has to notice
    // the change itself.
    Play->StepSeconds(2.05);
    EXPECT_EQ(Line(Factory, 1), TEXT("OWNED"));
    AddJob(TEXT("RecyclingCentre"), TEXT("Baling"));
    Play->StepSeconds(2.05);
    EXPECT_EQ(Line(Factory, 1), TEXT("1/1 LINES  Baling"));
    // Text 4 is the status on the back, so both sides were updated.
    EXPECT_EQ(Line(Factory, 4), TEXT("1/1 LINES  Baling"));
}
} // namespace
