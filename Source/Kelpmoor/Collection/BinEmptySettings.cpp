/*
 * Supplies the default sounds of the emptying sequence and a console test that empties one bin.
 * The test scans the bins registered with the waste area subsystem, keeps the nearest live one and
 * calls that bin's own collection methods, so the bin and not this class does the work.
 */
#include "Kelpmoor/Collection/BinEmptySettings.h"

#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/Pawn.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/WasteAreaSubsystem.h"
#include "Kelpmoor/Collection/WasteBin.h"

KP_BEGIN_CLASS(UBinEmptySettings)
KP_PROPERTY(LiftSeconds, Editable)
KP_PROPERTY(TipSeconds, Editable)
KP_PROPERTY(ThumpDelay, Editable)
KP_PROPERTY(SettleSeconds, Editable)
KP_PROPERTY(ReturnSeconds, Editable)
KP_PROPERTY(CrunchDelay, Editable)
KP_PROPERTY(LiftCm, Editable)
KP_PROPERTY(TipOvershootDegrees, Editable)
KP_PROPERTY(SettleWobbleDegrees, Editable)
KP_PROPERTY(TumbleBits, Editable)
KP_PROPERTY(DustPuffs, Editable)
KP_PROPERTY(ThumpShakeScale, Editable)
KP_PROPERTY(CrunchShakeScale, Editable)
KP_PROPERTY(MinSecondsBetweenThumps, Editable)
KP_PROPERTY(MinSecondsBetweenCrunches, Editable)
KP_PROPERTY(TumbleSound, Editable)
KP_PROPERTY(ThumpSound, Editable)
KP_PROPERTY(CrunchSound, Editable)
KP_PROPERTY(MinVolume, Editable)
KP_END_CLASS()

UBinEmptySettings::UBinEmptySettings()
{
    TumbleSound = FSoftObjectPath(TEXT("/Game/SFX/Generated/Bin_Tumble.Bin_Tumble"));
    ThumpSound = FSoftObjectPath(TEXT("/Game/SFX/Generated/Bin_Thump.Bin_Thump"));
    CrunchSound = FSoftObjectPath(TEXT("/Game/SFX/Generated/Compactor_Crunch.Compactor_Crunch"));
}

void UBinEmptySettings::ConsoleTestEmpty(const TArray<FString>& Words, UWorld* World)
{
    APawn* Pawn = World ? UGameplayStatics::GetPlayerPawn(World, 0) : nullptr;
    UWasteAreaSubsystem* Areas = UWasteAreaSubsystem::Get(World);
    // RefuseOnCrewClient is asked last, so it runs only once a pawn and a subsystem exist; a true
    // result ends the command before any bin is touched.
    if (!Pawn || !Areas || UWasteAreaSubsystem::RefuseOnCrewClient(World, TEXT("Bin.TestEmpty")))
    {
        return;
    }
    AWasteBin* Nearest = nullptr;
    double NearestDistance = 0.0;
    for (const TWeakObjectPtr<AWasteBin>& Entry : Areas->Locations)
    {
        // The list holds weak pointers, so an entry whose bin is gone yields null and is skipped.
        AWasteBin* Bin = Entry.Get();
        if (!Bin)
        {
            continue;
        }
        const double Distance = FVector::DistSquared(Bin->GetActorLocation(), Pawn->GetActorLocation());
        // The null test lets the first live bin in, since NearestDistance starts at 0 and no
        // distance is below that. On a tie the earlier entry stays.
        if (!Nearest || Distance < NearestDistance)
        {
            Nearest = Bin;
            NearestDistance = Distance;
        }
    }
    if (Nearest)
    {
        Nearest->OnCollectedBy(Pawn);
        Nearest->ApplyPartialCollection(1.f);
    }
}
