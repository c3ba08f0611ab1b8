// Shipping as the player does it in the town: F4 opens the production screen, its button loads the stock
// at one of the town's dispatch bays, whose sign names the Trade & Export Depot, and the hauled container
// is sold there.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/UI/CommonActivatableWidgetStack.h"
#include "Engine/UI/WidgetTree.h"
#include "Kelpmoor/Economy/FleetManagementSubsystem.h"
#include "Kelpmoor/Economy/SorvoCurrency.h"
#include "Kelpmoor/Jobs/ContainerHaulageSubsystem.h"
#include "Kelpmoor/Production/ProductBuyer.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/ProductShipmentBay.h"
#include "Kelpmoor/UI/HUD/WasteSignComponent.h"
#include "Kelpmoor/UI/Screens/ProductionWidget.h"
#include "Kelpmoor/UI/SorvoMenuButton.h"
#include "Kelpmoor/UI/SorvoUIRootWidget.h"
#include "Kelpmoor/UI/SorvoUISubsystem.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
TEST(ProductionShippingPlayTest, TheScreenLoadsABayWhoseHaulIsSoldAtTheDepot)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    ASSERT_EQ(Production->GetRegisteredBays().Num(), 2);
    TArray<AProductBuyer*> Buyers = Production->GetRegisteredBuyers();
    ASSERT_EQ(Buyers.Num(), 1);
    AProductBuyer* Depot = Buyers[0];
    EXPECT_EQ(Depot->GetDestinationName().ToString(), FString(TEXT("Trade & Export Depot")));
    TArray<FString> Messages;
    Production->OnProductionMessage.AddLambda([&Messages](const FString& Message, const FLinearColor&) { Messages.Add(Message); });
    Production->AddStock(FName(TEXT("RecycledSteel")), 20.f);

    FScriptedInput Input;
    Input.Tap(EKeys::F4);
    Play.Step(2);
    USorvoUISubsystem* UI = Play.GameInstance()->GetSubsystem<USorvoUISubsystem>();
    UProductionWidget* Screen = Cast<UProductionWidget>(UI->GetRootWidget()->MenuStack->GetActiveWidget());
    ASSERT_NE(Screen, nullptr);
    USorvoMenuButton* Load = Screen->WidgetTree->FindWidget<USorvoMenuButton>(FName(TEXT("Ship_RecycledSteel")));
    ASSERT_NE(Load, nullptr) << *FString::Join(Screen->GetRowTexts(), TEXT(" | "));
    Load->OnClicked().Broadcast();
    ASSERT_EQ(Production->Data.Shipments.Num(), 1) << *Screen->LastMessage;
    EXPECT_TRUE(Screen->LastMessage.StartsWith(TEXT("20 Recycled Steel loaded at Lower Tipping Dispatch Bay 1."))) << *Screen->LastMessage;
    // The loaded bay is listed, with no helper to send yet.
    const TArray<FString> Rows = Screen->GetRowTexts();
    EXPECT_TRUE(Rows.ContainsByPredicate([](const FString& Row) {
        return Row.Contains(TEXT("20 Recycled Steel: haul to Trade & Export Depot"));
    })) << *FString::Join(Rows, TEXT(" | "));
    EXPECT_TRUE(Rows.Contains(TEXT("Hire an AI helper first (Truck Yard > AI HELPERS).")));
    Input.Tap(EKeys::Escape);
    Play.Step(2);
    EXPECT_FALSE(UI->IsMenuScreenActive());

    AProductShipmentBay* Bay = Production->FindRegisteredBay(Production->Data.Shipments[0].BayId);
    ASSERT_NE(Bay, nullptr);
    EXPECT_EQ(Bay->Sign->GetSecondLine().ToString(), FString(TEXT("20 Recycled Steel")));
    EXPECT_EQ(Bay->Sign->GetThirdLine().ToString(), FString(TEXT("Haul to: Trade & Export Depot")));

    // Hauled with a container truck to the depot: the haulage pays the haul and the load is sold.
    UContainerHaulageSubsystem* Haulage = Play.GameInstance()->GetSubsystem<UContainerHaulageSubsystem>();
    const FContainerHaulJob* Job = Haulage->FindJobBySourceBay(Bay);
    ASSERT_NE(Job, nullptr);
    EXPECT_EQ(Job->Destination.Get(), Depot);
    const int32 JobId = Job->JobId;
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    UFleetManagementSubsystem* Fleet = Play.GameInstance()->GetSubsystem<UFleetManagementSubsystem>();
    for (FFleetVehicleData& Vehicle : Fleet->Vehicles)
    {
        if (Vehicle.VehicleId == Van->VehicleId)
            Vehicle.VehicleType = EVehicleType::SmallContainerHauler;
    }
    FString Reason;
    ASSERT_TRUE(Haulage->HitchContainer(Bay, Van, Reason)) << *Reason;
    ASSERT_TRUE(Haulage->DeliverContainer(JobId, Van, Depot, Reason)) << *Reason;
    EXPECT_TRUE(Messages.Contains(FString::Printf("20 Recycled Steel sold to Trade & Export Depot: %s", *FormatMoneySigned(1800.f, 0))))
        << *FString::Join(Messages, TEXT(" | "));
    EXPECT_TRUE(Production->Data.Shipments.IsEmpty());
    EXPECT_FALSE(Bay->IsContainerAway());
    EXPECT_EQ(Bay->Sign->GetSecondLine().ToString(), FString(TEXT("Empty")));
    Production->OnProductionMessage.Clear();
}
} // namespace
