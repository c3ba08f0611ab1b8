// Processing a delivery as the player does it: the town's van reversed into the bay of the Recycling
// Centre once the General Recycling Centre is owned; Q switches the unload mode, holding F unloads.
#include <gtest/gtest.h>

#include "Engine/Framework/ActorIterator.h"
#include "Engine/Input/Keys.h"
#include "Engine/Input/ScriptedInput.h"
#include "Engine/Physics/BoxComponent.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Production/ProductionSettings.h"
#include "Kelpmoor/Production/ProductionSubsystem.h"
#include "Kelpmoor/Sites/WasteDisposalComponent.h"
#include "Kelpmoor/Sites/WasteFacility.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"
#include "Game/ServicesTestSaves.h"
#include "Game/Sites/FacilityBay.h"
#include "Support/PlayTest.h"
#include "Support/PrintFString.h"

namespace
{
// The order matters: the site has to be in the production data before the van asks for an unload
// mode, and the mode has to be back on processing before F is held.
TEST(ProductionUnloadPlayTest, QSwitchesTheRecyclingCentreToProcessingAndTheUnloadFeedsItsLines)
{
    UseOwnSavedDir();
    FPlayTest Play;
    ASSERT_NE(Play.OpenLevel(TEXT("L_World")), nullptr);
    Play.Step(2);
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Play.PlayerPawn());
    ASSERT_NE(Van, nullptr);
    AWasteFacility* Centre = FindFacilityById(Play.World(), FName(TEXT("StarterTown.RecyclingCentre")));
    ASSERT_NE(Centre, nullptr);
    UProductionSubsystem* Production = Play.GameInstance()->GetSubsystem<UProductionSubsystem>();
    // Ownership is set by adding the site entry directly. The production id has no StarterTown
    // prefix, unlike the id the facility is found by.
    Production->Data.Sites.AddDefaulted_GetRef().SiteId = FName(TEXT("RecyclingCentre"));

    LoadWasteAboard(Van, EWasteType::Recycling, 300.f);
    ReverseIntoFacilityBay(Van, Centre);
    Play.StepSeconds(2.5);
    UWasteDisposalComponent* Disposal = Van->DisposalSphere;
    ASSERT_EQ(Disposal->GetPromptedDropOff(), Centre);
    EXPECT_TRUE(Production->GetUnloadModeText(Centre).StartsWith(TEXT("PROCESSING at your General Recycling Centre")));

    FScriptedInput Input;
    Input.Press(EKeys::Q);
    Play.Step(2);
    // The key must come up between the two presses, or it would still be down from the first and
    // the second could not count as a new one.
    Input.Release(EKeys::Q);
    Play.Step(2);
    // The site starts out processing, so the first Q turns that off and the second turns it on
    // again, which the unload below depends on.
    EXPECT_FALSE(Production->Data.Sites[0].bProcessMode);
    Input.Press(EKeys::Q);
    Play.Step(2);
    Input.Release(EKeys::Q);
    Play.Step(2);
    ASSERT_TRUE(Production->Data.Sites[0].bProcessMode);

    Input.Press(EKeys::F);
    Play.StepSeconds(3.0);
    Input.Release(EKeys::F);
    Play.StepSeconds(1.5);
    EXPECT_NEAR(Van->CollectionSphere->GetCargoWeightForType(EWasteType::Recycling), 0.f, 1e-2f);
    EXPECT_FLOAT_EQ(Centre->CurrentStoredWeight, 0.f) << "processed, not stored for sale";
    // The site's one line is sorting the first of it; the rest waits in the site's store.
    ASSERT_EQ(Production->Data.Jobs.Num(), 1);
    const FProductionJob& Job = Production->Data.Jobs[0];
    EXPECT_TRUE(Job.Label.StartsWith(TEXT("Sorting ")) && Job.Label.EndsWith(TEXT(" kg Recycling"))) << *Job.Label;
    // Outputs plus residue give back the weight that went into the batch, since sorting neither
    // adds nor loses mass.
    const float Batch = GetDefault<UProductionSettings>()->GetAmountsWeightKg(Job.Outputs) + Job.ResidueKg;
    // The site load leaves out what the job has already taken, so the two parts must add up to the
    // delivery: a batch of 50 kg would leave 250 kg waiting.
    EXPECT_NEAR(Batch + Production->GetSiteLoadKg(FName(TEXT("RecyclingCentre"))), 300.f, 0.5f);
}
} // namespace
