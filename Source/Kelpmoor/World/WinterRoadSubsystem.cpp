#include "Kelpmoor/World/WinterRoadSubsystem.h"

#include <cmath>

#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Framework/KelpmoorPlayerController.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/UI/MessageLogHUDWidget.h"
#include "Kelpmoor/World/DayNightCycleManager.h"
#include "Kelpmoor/World/WinterSettings.h"

KP_IMPLEMENT_CLASS(UWinterRoadSubsystem)

namespace {
int32 GSeasonOverride = -1;

const FLinearColor SeasonMessageColor(0.7f, 0.88f, 1.0f, 1.0f);

int32 DaysPerSeason()
{
    return FMath::Max(GetDefault<UWinterSettings>()->DaysPerSeason, 1);
}

int32 PositiveMod(int32 Value, int32 Divisor)
{
    const int32 Remainder = Value % Divisor;
    return Remainder < 0 ? Remainder + Divisor : Remainder;
}
} // namespace

UWinterRoadSubsystem* UWinterRoadSubsystem::Get(const UObject* WorldContext)
{
    return UWorld::GetSubsystem<UWinterRoadSubsystem>(WorldContext ? WorldContext->GetWorld() : nullptr);
}

int32 UWinterRoadSubsystem::GetSeasonOverride()
{
    return GSeasonOverride;
}

void UWinterRoadSubsystem::SetSeasonOverride(int32 Season)
{
    GSeasonOverride = Season < 0 ? -1 : FMath::Min(Season, 3);
}

bool UWinterRoadSubsystem::IsSeasonForced()
{
    return GSeasonOverride >= 0;
}

ADayNightCycleManager* UWinterRoadSubsystem::FindClock() const
{
    if (!CachedClock.IsValid())
        CachedClock = Cast<ADayNightCycleManager>(
            UGameplayStatics::GetActorOfClass(GetWorld(), ADayNightCycleManager::StaticClass()));
    return CachedClock.Get();
}

EGameSeason UWinterRoadSubsystem::GetSeason() const
{
    if (IsSeasonForced())
        return static_cast<EGameSeason>(GSeasonOverride);
    const ADayNightCycleManager* Clock = FindClock();
    if (!Clock)
        return EGameSeason::Spring;
    const int32 SeasonIndex =
        (Clock->GetDayNumber() - 1) / DaysPerSeason() + static_cast<int32>(GetDefault<UWinterSettings>()->FirstSeason);
    return static_cast<EGameSeason>(PositiveMod(SeasonIndex, 4));
}

EGameSeason UWinterRoadSubsystem::GetSeasonOf(const UObject* WorldContext)
{
    if (const UWinterRoadSubsystem* Winter = Get(WorldContext))
        return Winter->GetSeason();
    return IsSeasonForced() ? static_cast<EGameSeason>(GSeasonOverride) : EGameSeason::Spring;
}

float UWinterRoadSubsystem::GetSeasonProgress(const UObject* WorldContext)
{
    const UWinterRoadSubsystem* Winter = Get(WorldContext);
    if (!Winter || IsSeasonForced())
        return 0.5f;
    const ADayNightCycleManager* Clock = Winter->FindClock();
    if (!Clock)
        return 0.5f;
    const double SeasonHours = DaysPerSeason() * 24.0;
    double Hours = std::fmod(Clock->GetTotalGameHours(), SeasonHours);
    if (Hours < 0.0)
        Hours += SeasonHours;
    return static_cast<float>(Hours / SeasonHours);
}

FText UWinterRoadSubsystem::GetSeasonName(EGameSeason Season)
{
    switch (Season)
    {
    case EGameSeason::Spring:
        return NSLOCTEXT("Seasons", "Spring", "Spring");
    case EGameSeason::Summer:
        return NSLOCTEXT("Seasons", "Summer", "Summer");
    case EGameSeason::Autumn:
        return NSLOCTEXT("Seasons", "Autumn", "Autumn");
    case EGameSeason::Winter:
        return NSLOCTEXT("Seasons", "Winter", "Winter");
    }
    return NSLOCTEXT("Seasons", "Unknown", "Unknown");
}

// No road pieces carry snow yet, so a vehicle's grip and braking are untouched by winter.
float UWinterRoadSubsystem::GetGripFactorAt(const UObject* VehicleOrComponent)
{
    return 1.f;
}

float UWinterRoadSubsystem::GetBrakeFactorAt(const UObject* VehicleOrComponent)
{
    return 1.f;
}

void UWinterRoadSubsystem::Tick(float DeltaTime)
{
    if (!UGameplayStatics::GetPlayerPawn(this, 0))
        return;

    const EGameSeason Season = GetSeason();
    if (!bHasPreviousSeason)
    {
        bHasPreviousSeason = true;
        PreviousSeason = Season;
        return;
    }
    if (Season != PreviousSeason)
    {
        const EGameSeason From = PreviousSeason;
        PreviousSeason = Season;
        AnnounceSeasonChange(From, Season);
    }
}

void UWinterRoadSubsystem::AnnounceSeasonChange(EGameSeason From, EGameSeason To)
{
    const TCHAR* Message = nullptr;
    if (To == EGameSeason::Winter)
    {
        Message = TEXT("Winter's here -- snow is on the way. Gritters and snow ploughs can take winter contracts now.");
    }
    else
    {
        if (From == EGameSeason::Winter)
        {
            // Winter service offers nobody took go with the snow; contracts already taken stay.
            UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr;
            if (UFactoryContractSubsystem* Board =
                    Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
            {
                TArray<int32> Withdrawn;
                for (const FFactoryContract& Contract : Board->AvailableContracts)
                {
                    if (Contract.bIsServiceContract)
                        Withdrawn.Add(Contract.ContractId);
                }
                for (int32 ContractId : Withdrawn)
                    Board->RemoveAvailableContract(ContractId);
            }
        }
        switch (To)
        {
        case EGameSeason::Spring:
            Message = TEXT("Spring's here -- the thaw is in, and expect plenty of showers.");
            break;
        case EGameSeason::Summer:
            Message = TEXT("Summer's arrived -- long dry spells and warm days on the round.");
            break;
        case EGameSeason::Autumn:
            Message = TEXT("Autumn's here -- the trees are dropping their leaves. Road sweepers can clear them up for "
                           "green waste.");
            break;
        default:
            break;
        }
    }
    if (!Message)
        return;
    AKelpmoorPlayerController* Controller =
        Cast<AKelpmoorPlayerController>(UGameplayStatics::GetPlayerController(this, 0));
    if (Controller && Controller->MessageLogHUDWidget)
        Controller->MessageLogHUDWidget->PushMessage(Message, SeasonMessageColor);
}

FString UWinterRoadSubsystem::GetStatusLine() const
{
    return GetStatusLineOf(GetWorld());
}

FString UWinterRoadSubsystem::GetStatusLineOf(UWorld* World)
{
    // No road pieces are cut yet, so the road figures read zero and the cover is off.
    return FString::Printf(
        TEXT("Winter: season %s%s, %d road pieces (%.1f km), snowy %.1f km, gritted %.1f km, cover %s"),
        *GetSeasonName(GetSeasonOf(World)).ToString(), IsSeasonForced() ? TEXT(" (forced)") : TEXT(""), 0, 0.0, 0.0,
        0.0, TEXT("off"));
}

void UWinterRoadSubsystem::ConsoleSeasonSet(const TArray<FString>& Words, UWorld* World)
{
    const FString Word = Words.Num() > 0 ? Words[0].ToLower() : FString();
    int32 Season = -1;
    // "Auto" is the documented way back to the calendar, so it must not read as the "au" of autumn.
    if (Word.StartsWith(TEXT("auto")))
        Season = -1;
    else if (Word.StartsWith(TEXT("sp")))
        Season = static_cast<int32>(EGameSeason::Spring);
    else if (Word.StartsWith(TEXT("su")))
        Season = static_cast<int32>(EGameSeason::Summer);
    else if (Word.StartsWith(TEXT("au")) || Word.StartsWith(TEXT("fa")))
        Season = static_cast<int32>(EGameSeason::Autumn);
    else if (Word.StartsWith(TEXT("wi")))
        Season = static_cast<int32>(EGameSeason::Winter);
    SetSeasonOverride(Season);
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *GetStatusLineOf(World));
}

void UWinterRoadSubsystem::ConsoleSeasonWinter(const TArray<FString>& Words, UWorld* World)
{
    const bool bOff = Words.Num() > 0 && Words[0].Equals(TEXT("0"), ESearchCase::IgnoreCase);
    SetSeasonOverride(bOff ? -1 : static_cast<int32>(EGameSeason::Winter));
    UE_LOG(LogKelpmoor, Display, TEXT("%s"), *GetStatusLineOf(World));
}
