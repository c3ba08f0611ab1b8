#include "Kelpmoor/Coop/KPGameModeCoop.h"

#include "Engine/Core/Math/MathUtility.h"
#include "Engine/Framework/ActorIterator.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/PlayerController.h"
#include "Engine/Framework/PlayerState.h"
#include "Engine/Framework/World.h"
#include "Kelpmoor/Collection/CollectibleItem.h"
#include "Kelpmoor/Collection/CollectionComponent.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Coop/KPCoopControllerComponent.h"
#include "Kelpmoor/Coop/KPCoopSettings.h"
#include "Kelpmoor/Coop/KPCoopVehicleSyncComponent.h"
#include "Kelpmoor/Coop/KPGameStateCoop.h"
#include "Kelpmoor/Coop/KPPlayerStateCoop.h"
#include "Kelpmoor/Coop/KPSessionBrowserSubsystem.h"
#include "Kelpmoor/Coop/KPSessionState.h"
#include "Engine/Net/NetDriver.h"
#include "Kelpmoor/Economy/TruckUpgradeComponent.h"
#include "Kelpmoor/Economy/TruckUpgradeSettings.h"
#include "Kelpmoor/Economy/TruckYardSettings.h"
#include "Kelpmoor/Coop/KPNetCompatSubsystem.h"
#include "Engine/Core/Crc.h"
#include "Engine/Core/Guid.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Framework/GameSession.h"
#include "Engine/Framework/TimerManager.h"
#include "Engine/Net/NetConnection.h"
#include "Engine/Physics/CollisionQueryParams.h"
#include "Engine/Physics/CollisionShape.h"
#include "Kelpmoor/Jobs/CardSubsystem.h"
#include "Kelpmoor/Jobs/FactoryContractSubsystem.h"
#include "Kelpmoor/Kelpmoor.h"
#include "Kelpmoor/Types/CompanyRecords.h"
#include "Kelpmoor/Vehicle/SorvoVanPawn.h"

#include <cmath>

KP_IMPLEMENT_CLASS(AKPGameModeCoop)

AKPGameModeCoop::AKPGameModeCoop()
{
    GameStateClass = AKPGameStateCoop::StaticClass();
    PlayerStateClass = AKPPlayerStateCoop::StaticClass();
    bUseSeamlessTravel = false;
    // A crew session never pauses.
    bPauseable = false;
}

AKPGameModeCoop* AKPGameModeCoop::Get(const UObject* WorldContext)
{
    const UWorld* World = KPCoop::ResolveWorld(WorldContext);
    return World ? World->GetAuthGameMode<AKPGameModeCoop>() : nullptr;
}

// ---- Session start and end -----------------------------------------------------------------------

void AKPGameModeCoop::InitGame(const FString& MapName, const FString& Options, FString& ErrorMessage)
{
    Super::InitGame(MapName, Options, ErrorMessage);
    const UKPCoopSettings* Coop = GetDefault<UKPCoopSettings>();
    FKPSessionSettings Setup;
    Setup.SessionName =
        KPCoop::SanitizeText(UGameplayStatics::ParseOption(Options, TEXT("KPSession")).Replace(TEXT("+"), TEXT(" ")), 40, 3);
    if (Setup.SessionName.IsEmpty())
    {
        Setup.SessionName = TEXT("Kelpmoor crew");
    }
    const FString Public = UGameplayStatics::ParseOption(Options, TEXT("KPPublic"));
    Setup.bPublic = Public.IsEmpty() || Public != TEXT("0");
    Setup.MaxPlayers = FMath::Clamp(UGameplayStatics::GetIntOption(Options, TEXT("KPMax"), Coop->MaxPlayers), 2, 6);
    Setup.SpendingMode = static_cast<EKPSpendingMode>(
        FMath::Clamp(UGameplayStatics::GetIntOption(Options, TEXT("KPSpend"), static_cast<int32>(Coop->DefaultSpendingMode)), 0, 2));
    Setup.bSoftPlayerCollisions = UGameplayStatics::GetIntOption(Options, TEXT("KPSoft"), Coop->bSoftPlayerCollisions ? 1 : 0) != 0;
    FString Area = MapName;
    int32 Cut = INDEX_NONE;
    if (Area.FindLastChar('/', Cut)) Area = Area.Mid(Cut + 1);
    if (Area.FindChar('.', Cut)) Area = Area.Left(Cut);
    Setup.Area = UWorld::RemovePIEPrefix(Area);
    if (GameSession)
    {
        GameSession->MaxPlayers = Setup.MaxPlayers;
    }

    Session = NewObject<UKPSessionState>(this);
    const FGuid Guid = FGuid::NewGuid();
    const uint32 Seed = FCrc::MemCrc32(&Guid, sizeof(Guid)) ^ static_cast<uint32>(FPlatformTime::Cycles64());
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    Session->Setup(Setup, Now, Seed);

    // The code the host asked for, when it is one players can type; else one drawn here.
    const FString Asked = NormalizeInviteCode(UGameplayStatics::ParseOption(Options, TEXT("KPCode")));
    const FString Alphabet(UKPSessionState::InviteCodeAlphabet);
    bool bUsable = Asked.Len() >= 4 && Asked.Len() <= 12;
    for (const char C : Asked.Std())
    {
        bUsable = bUsable && Alphabet.Contains(FString::Chr(C), ESearchCase::CaseSensitive);
    }
    FString Code = Asked;
    if (!bUsable)
    {
        uint32 State = static_cast<uint32>(FPlatformTime::Cycles64());
        Code.Empty();
        for (int32 Index = 0; Index < 6; ++Index)
        {
            Code.AppendChar(Alphabet[UKPSessionState::RandomIndex(State, Alphabet.Len())]);
        }
    }
    Session->Settings.InviteCode = Code;
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session \"%s\" on %s: %s, up to %d players, %s"), *Setup.SessionName, *Setup.Area,
           Setup.bPublic ? TEXT("public") : TEXT("private"), Setup.MaxPlayers, *KPCoop::GetSpendingModeName(Setup.SpendingMode));
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().SetTimer(TickTimer, this, &AKPGameModeCoop::TickSession, 1.0f, true, 1.0f);
    }
}

void AKPGameModeCoop::StartPlay()
{
    Super::StartPlay();
    KPCoop::FScopedCrewAction CrewAction;
    if (UGameInstance* Instance = GetWorld() ? GetWorld()->GetGameInstance() : nullptr)
    {
        if (UFactoryContractSubsystem* Board = Instance->GetSubsystem<UFactoryContractSubsystem>()) Board->CoopResetState();
        if (UCardSubsystem* Cards = Instance->GetSubsystem<UCardSubsystem>()) Cards->CoopResetState();
    }

    // A session hosted on a player's PC tells the session service it is on (a dedicated server is
    // listed by the service that started it).
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    UKPSessionBrowserSubsystem* Browser = Instance ? Instance->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr;
    if (Browser && Session && World->GetNetMode() == NM_ListenServer)
    {
        const UNetDriver* Driver = World->GetNetDriver();
        Browser->RegisterListenSession(Session, Driver ? Driver->GetLocalPort() : 0);
    }
}

void AKPGameModeCoop::EndPlay(EEndPlayReason::Type Reason)
{
    if (UWorld* World = GetWorld())
    {
        World->GetTimerManager().ClearTimer(TickTimer);
        if (UKPSessionBrowserSubsystem* Browser = World->GetGameInstance() ? World->GetGameInstance()->GetSubsystem<UKPSessionBrowserSubsystem>() : nullptr)
        {
            Browser->SendRegistryEnd();
        }
    }
    Session = nullptr;
    Super::EndPlay(Reason);
}

void AKPGameModeCoop::TickSession()
{
    if (!Session || bEnded || !GetWorld())
    {
        return;
    }
    TickReconnects(GetWorld()->GetTimeSeconds());
}

void AKPGameModeCoop::TickReconnects(double Now)
{
    TArray<FString> Dead;
    for (const auto& Pair : Session->Reservations)
    {
        if (Pair.Value.ExpiresAt <= Now) Dead.Add(Pair.Key);
    }
    for (const FString& Id : Dead)
    {
        Session->Reservations.Remove(Id);
        FKPCrewMember* Member = Session->FindMember(Id);
        if (!Member) continue;
        float LoadKg = 0.f;
        for (const FKPCargoLoad& Load : Member->Cargo) LoadKg += Load.WeightKg;
        Member->DropKeptTruck();
        BroadcastSystemMessage(FString::Printf(
            TEXT("%s didn't come back in time: their truck went back to the depot and its load (%.0f kg) was lost."),
            *Member->PlayerName, LoadKg));
    }
}

// ---- Logins ----------------------------------------------------------------------------------------

FString AKPGameModeCoop::MakeJoinRefusal(EKPJoinError Error, const FString& Message)
{
    return FString::Printf(TEXT("KPJOIN:%s:%s"), *UKPCoopClientSubsystem::GetJoinErrorName(Error),
                           Message.IsEmpty() ? *UKPCoopClientSubsystem::GetJoinErrorText(Error).ToString() : *Message);
}

FString AKPGameModeCoop::NormalizeInviteCode(const FString& Text)
{
    FString Code;
    for (const char C : Text.Std())
    {
        if (FChar::IsAlnum(C)) Code.AppendChar(FChar::ToUpper(C));
    }
    return Code;
}

namespace
{
// The host part of "host:port".
FString KPAddressHost(const FString& Address)
{
    int32 Colon = INDEX_NONE;
    return Address.FindLastChar(':', Colon) ? Address.Left(Colon) : Address;
}
} // namespace

void AKPGameModeCoop::PreLogin(const FString& Options, const FString& Address, const FUniqueNetIdRepl& UniqueId,
                               FString& ErrorMessage)
{
    Super::PreLogin(Options, Address, UniqueId, ErrorMessage);
    if (!ErrorMessage.IsEmpty())
    {
        const EKPJoinError Error = UKPCoopClientSubsystem::ClassifyJoinFailure(ErrorMessage);
        ErrorMessage = MakeJoinRefusal(Error, Error == EKPJoinError::Unknown ? ErrorMessage : FString());
        return;
    }
    const auto Refuse = [&ErrorMessage](EKPJoinError Error, const FString& Message = FString()) {
        ErrorMessage = MakeJoinRefusal(Error, Message);
    };
    if (!Session || bEnded)
    {
        return Refuse(EKPJoinError::SessionEnded);
    }
    const FString Compat = KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPCompat")));
    const FString Ours = GetCompatId();
    if (Compat.IsEmpty() || !Compat.Equals(Ours, ESearchCase::CaseSensitive))
    {
        return Refuse(EKPJoinError::UpdateRequired,
                      FString::Printf(TEXT("Update required: this session runs Kelpmoor build %s, your game is build %s. Update "
                                           "the game in the Farrowgate launcher, then try again."),
                                      *Ours, Compat.IsEmpty() ? TEXT("(unknown)") : *Compat));
    }
    if (KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPPid"))).IsEmpty())
    {
        return Refuse(EKPJoinError::CompatMissing);
    }
    // The id a game sends is a label; the token makes a login a member that exists.
    const FKPCrewMember* Member = Session->ResolveLogin(UGameplayStatics::ParseOption(Options, TEXT("KPToken")));
    if (Session->BannedAddresses.Contains(KPAddressHost(Address)) ||
        (Member && (Member->bBanned || Session->BannedIds.Contains(Member->PlayerId))))
    {
        return Refuse(EKPJoinError::Banned);
    }
    if (Member && FindControllerByPlayerId(Member->PlayerId))
    {
        return Refuse(EKPJoinError::Unknown,
                      TEXT("You are already in this session (another copy of the game is connected with your player id)."));
    }
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    const int32 Reserved = Session->CountLiveReservations(Now, Member ? Member->PlayerId : FString());
    if (Reserved + CountConnectedPlayers() >= Session->Settings.MaxPlayers)
    {
        return Refuse(EKPJoinError::SessionFull);
    }
    const bool bReconnect = Member && Session->HasLiveReservation(Member->PlayerId, Now);
    // The host's own player logs in while its world is being made, with no code in its own options: it
    // is never asked for the code of the session it hosts.
    const bool bHostsOwnPlayer = GetWorld() && !GetWorld()->HasBegunPlay();
    if (!Session->Settings.bPublic && !bReconnect && !bHostsOwnPlayer)
    {
        const FString Code = NormalizeInviteCode(UGameplayStatics::ParseOption(Options, TEXT("KPCode")));
        if (Code.IsEmpty() || !Code.Equals(Session->Settings.InviteCode, ESearchCase::IgnoreCase))
        {
            return Refuse(EKPJoinError::WrongInviteCode);
        }
    }
}

FString AKPGameModeCoop::InitNewPlayer(APlayerController* NewPlayerController, const FUniqueNetIdRepl& UniqueId,
                                       const FString& Options, const FString& Portal)
{
    const FString Error = Super::InitNewPlayer(NewPlayerController, UniqueId, Options, Portal);
    AKPPlayerStateCoop* State = NewPlayerController ? NewPlayerController->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    if (!State || !Session)
    {
        return Error;
    }
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    FString SentId = KPCoop::SanitizeId(UGameplayStatics::ParseOption(Options, TEXT("KPPid")));
    if (SentId.IsEmpty())
    {
        SentId = FGuid::NewGuid().ToString(EGuidFormats::DigitsLower);
    }
    const FString Name =
        KPCoop::SanitizeDisplayName(UGameplayStatics::ParseOption(Options, TEXT("KPName")).Replace(TEXT("+"), TEXT(" ")));
    const FString Token = UGameplayStatics::ParseOption(Options, TEXT("KPToken"));

    const FKPCrewMember* Returning = Session->ResolveLogin(Token);
    const FString Id = Returning ? Returning->PlayerId : Session->MakeNewMemberId(SentId);
    const FKPReconnectSlot* Slot = Session->Reservations.Find(Id);
    const bool bReconnect = Returning && Slot && Slot->ExpiresAt > Now && !Slot->Token.IsEmpty() &&
                            KPCoop::TokensEqual(Slot->Token, Token);
    if (bReconnect)
    {
        Session->Reservations.Remove(Id);
    }

    // A name no other member has (connected or not): "Name (2)" ... up to "(19)", used even when taken.
    const auto IsTaken = [this, &Id](const FString& Candidate) {
        for (const auto& Pair : Session->Members)
        {
            if (!Pair.Key.Equals(Id, ESearchCase::IgnoreCase) && Pair.Value.PlayerName.Equals(Candidate, ESearchCase::IgnoreCase))
                return true;
        }
        return false;
    };
    FString Unique = Name;
    for (int32 Suffix = 2; IsTaken(Unique); ++Suffix)
    {
        Unique = FString::Printf(TEXT("%s (%d)"), *Name.Left(16), Suffix);
        if (Suffix == 19) break;
    }

    bool bCreated = false;
    FKPCrewMember& Member = Session->FindOrAddMember(Id, Unique, Now, bCreated);
    if (!bCreated && !bReconnect)
    {
        Member.DropKeptTruck();
    }
    Member.LastLoginTime = Now;
    Member.bConnected = true;

    State->CoopPlayerId = Member.PlayerId;
    State->JoinOrder = Member.JoinOrder;
    State->Contribution = Member.Contribution;
    State->ConnectedAtServerTime = static_cast<float>(Now);
    State->bOwnerMuted = false;
    State->LastActivityTime = Now;
    State->AfkGraceStartTime = Now;
    State->TruckStatus = EKPTruckStatus::Spawning;
    ChangeName(NewPlayerController, Unique, false);
    UE_LOG(LogKelpmoor, Log, TEXT("Crew session: %s is %s%s"), *Unique, *Member.PlayerId,
           bReconnect ? TEXT(" (back in the reconnect window)") : (bCreated ? TEXT(" (new)") : TEXT("")));
    return Error;
}

void AKPGameModeCoop::PostLogin(APlayerController* NewPlayer)
{
    Super::PostLogin(NewPlayer);
    AKPPlayerStateCoop* State = NewPlayer ? NewPlayer->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    FKPCrewMember* Member = FindMemberOf(NewPlayer);
    if (!State || !Member || !Session)
    {
        return;
    }
    if (const UNetConnection* Connection = NewPlayer->GetNetConnection())
    {
        Member->Address = Connection->LowLevelGetRemoteAddress(false);
    }
    const bool bRejoined = Member->HasKeptTruck();
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (Crew)
    {
        if (Crew->SessionStartServerTime <= 0.f)
        {
            Crew->SessionStartServerTime = static_cast<float>(Session->StartTime);
            Crew->SessionEndsAtServerTime =
                Session->Clock.LifetimeSeconds > 0.0 ? static_cast<float>(Session->StartTime + Session->Clock.LifetimeSeconds) : 0.f;
        }
        Crew->Phase = EKPSessionPhase::Running;
    }
    if (!Crew || Crew->OwnerPlayerId.IsEmpty())
    {
        SetOwner(Member->PlayerId, false);
    }
    State->bSessionOwner = Crew && Crew->OwnerPlayerId.Equals(State->CoopPlayerId, ESearchCase::IgnoreCase);
    const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
    Session->Clock.SetPlayerCount(CountConnectedPlayers(), Now);
    SyncReplicatedState();

    // The messages leave a moment later, once the player's game has its controller, player state and
    // truck: a call to an actor its game does not have yet would bring that actor along before the
    // actors it refers to.
    TWeakObjectPtr<APlayerController> Weak(NewPlayer);
    const FString Id = Member->PlayerId;
    FTimerHandle Welcome;
    GetWorld()->GetTimerManager().SetTimer(
        Welcome, FTimerDelegate::CreateWeakLambda(this, [this, Weak, Id, bRejoined] { WelcomePlayer(Weak.Get(), Id, bRejoined); }),
        ArrivalDelaySeconds, false);
}

void AKPGameModeCoop::WelcomePlayer(APlayerController* Player, const FString& PlayerId, bool bRejoined)
{
    const FKPCrewMember* Member = FindCrewMember(PlayerId);
    if (!Player || !Member || !Session || bEnded || FindMemberOf(Player) != Member)
    {
        return;
    }
    if (UKPCoopControllerComponent* Link = Player->FindComponentByClass<UKPCoopControllerComponent>())
    {
        TArray<uint8> Categories;
        TArray<int32> Tiers;
        for (const auto& Pair : Member->Upgrades)
        {
            Categories.Add(Pair.Key);
            Tiers.Add(Pair.Value);
        }
        Link->ClientRestoreSession(Member->PlayerId, Member->Token, Categories, Tiers, Member->Cargo, bRejoined);
        static const TCHAR* const Sentences[] = {TEXT("Anyone can spend on their own truck"), TEXT("Host approves purchases"),
                                                 TEXT("Shared items only")};
        const int32 Mode = FMath::Clamp(static_cast<int32>(Session->Settings.SpendingMode), 0, 2);
        Link->ClientSystemMessage(FString::Printf(TEXT("Welcome to %s. Everything the crew earns goes into one shared pool. %s"),
                                                  *Session->Settings.SessionName, Sentences[Mode]));
    }
    BroadcastSystemMessage(FString::Printf(TEXT("%s %s the crew (%d/%d)."), *Member->PlayerName,
                                           bRejoined ? TEXT("rejoined") : TEXT("joined"), CountConnectedPlayers(),
                                           Session->Settings.MaxPlayers));
}

void AKPGameModeCoop::Logout(AController* Exiting)
{
    FKPCrewMember* Member = FindMemberOf(Exiting);
    if (Member && Session)
    {
        const double Now = GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0;
        Member->bConnected = false;
        for (FKPCrewVehicle& Truck : Session->CrewFleet)
        {
            if (Member->CrewVehicleId > 0 && Truck.Id == Member->CrewVehicleId) Truck.DriverPlayerId.Empty();
        }
        Member->CrewVehicleId = 0;
        FVector Location;
        if (GetTruckLocation(Exiting, Location))
        {
            Member->SavedTransform = FTransform(Exiting->GetPawn()->GetActorRotation(), Location);
            Member->bHasSavedTransform = true;
        }
        const bool bKept = !Member->bBanned && !bEnded;
        const float Window = GetDefault<UKPCoopSettings>()->ReconnectWindowSeconds;
        if (bKept)
        {
            if (TOptional<FKPReconnectSlot> Slot = FKPReconnectSlot::MakeFor(Member->PlayerId, Member->Token, Now, Window))
            {
                Session->Reservations.Add(Member->PlayerId, *Slot);
            }
        }
        if (!bEnded)
        {
            const FString Kept =
                bKept ? FString::Printf(TEXT(" (their truck and purchases are kept for %s)"), *KPCoop::FormatDuration(Window))
                      : FString();
            BroadcastSystemMessage(FString::Printf(TEXT("%s left the session%s."), *Member->PlayerName, *Kept));
        }
    }
    Super::Logout(Exiting);
    ReassignOwner(Exiting);
    if (Session)
    {
        Session->Clock.SetPlayerCount(CountConnectedPlayers(Exiting), GetWorld() ? GetWorld()->GetTimeSeconds() : 0.0);
    }
    SyncReplicatedState();
}

// ---- Trucks ----------------------------------------------------------------------------------------

UClass* AKPGameModeCoop::GetDefaultPawnClassForController(AController* InController)
{
    const FKPCrewMember* Member = FindMemberOf(InController);
    if (Member && Member->CrewVehicleId > 0 && Session)
    {
        for (const FKPCrewVehicle& Truck : Session->CrewFleet)
        {
            if (Truck.Id != Member->CrewVehicleId) continue;
            const UTruckYardSettings* Yard = GetDefault<UTruckYardSettings>();
            const TSubclassOf<ASorvoVanPawn>* Class =
                Yard ? Yard->VehicleClassByType.Find(static_cast<EVehicleType>(Truck.VehicleType)) : nullptr;
            if (Class && Class->Get()) return Class->Get();
        }
    }
    return Super::GetDefaultPawnClassForController(InController);
}

bool AKPGameModeCoop::IsSpawnSpaceFree(const FVector& Location, const FRotator& Rotation) const
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return true;
    }
    return !World->OverlapAnyTestByObjectType(Location + FVector(0.0, 0.0, 150.0), Rotation.Quaternion(),
                                              FCollisionObjectQueryParams(FCollisionObjectQueryParams::AllObjects),
                                              FCollisionShape::MakeBox(FVector(450.0, 200.0, 150.0)));
}

FTransform AKPGameModeCoop::ChooseSpawnTransform(const AActor* StartSpot, const FKPCrewMember* Member) const
{
    if (Member && Member->bHasSavedTransform)
    {
        const FVector Saved = Member->SavedTransform.GetLocation();
        const FRotator Rotation = Member->SavedTransform.Rotator();
        if (IsSpawnSpaceFree(Saved, Rotation))
        {
            return FTransform(Rotation, Saved + FVector(0.0, 0.0, 60.0));
        }
    }
    const FTransform Start = StartSpot ? StartSpot->GetActorTransform() : FTransform::Identity;
    const FRotator Rotation = Start.Rotator();
    const FVector Right = Rotation.RotateVector(FVector(0.0, 1.0, 0.0));
    const FVector Forward = Rotation.RotateVector(FVector(1.0, 0.0, 0.0));
    const double Spacing = GetDefault<UKPCoopSettings>()->SpawnSlotSpacingCm;
    for (int32 Slot = 0; Slot < 12; ++Slot)
    {
        const double Sideways = Slot % 3 == 0 ? 0.0 : (Slot % 3 == 1 ? -0.55 * Spacing : 0.55 * Spacing);
        const double Backward = (Slot / 3) * Spacing;
        const FVector Location = Start.GetLocation() + Right * Sideways - Forward * Backward;
        if (IsSpawnSpaceFree(Location, Rotation))
        {
            return FTransform(Rotation, Location);
        }
    }
    return FTransform(Rotation, Start.GetLocation() + FVector(0.0, 0.0, 300.0));
}

APawn* AKPGameModeCoop::SpawnDefaultPawnFor(AController* NewPlayer, AActor* StartSpot)
{
    UWorld* World = GetWorld();
    UClass* PawnClass = GetDefaultPawnClassForController(NewPlayer);
    if (!World || !PawnClass)
    {
        return nullptr;
    }
    const FTransform Place = ChooseSpawnTransform(StartSpot, FindMemberOf(NewPlayer));
    FActorSpawnParameters Params;
    Params.Instigator = GetInstigator();
    Params.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
    return World->SpawnActor<APawn>(PawnClass, Place.GetLocation(), Place.Rotator(), Params);
}

void AKPGameModeCoop::FinishRestartPlayer(AController* NewPlayer, const FRotator& StartRotation)
{
    Super::FinishRestartPlayer(NewPlayer, StartRotation);
    ASorvoVanPawn* Van = NewPlayer ? Cast<ASorvoVanPawn>(NewPlayer->GetPawn()) : nullptr;
    if (Van && Van->CoopSync && GetWorld())
    {
        // The accepted state starts where the truck stands; told once the player's game has the truck and
        // knows it drives it.
        TWeakObjectPtr<ASorvoVanPawn> Weak(Van);
        FTimerHandle Place;
        GetWorld()->GetTimerManager().SetTimer(Place, FTimerDelegate::CreateWeakLambda(this, [Weak] {
                                                   ASorvoVanPawn* Truck = Weak.Get();
                                                   if (Truck && Truck->CoopSync)
                                                       Truck->CoopSync->ServerTeleport(Truck->GetActorLocation(), Truck->GetActorRotation());
                                               }),
                                               ArrivalDelaySeconds, false);
    }
    if (AKPPlayerStateCoop* State = NewPlayer ? NewPlayer->GetPlayerState<AKPPlayerStateCoop>() : nullptr)
    {
        State->TruckStatus = EKPTruckStatus::Driving;
    }
}

bool AKPGameModeCoop::GetTruckLocation(const AController* Controller, FVector& OutLocation) const
{
    const APawn* Pawn = Controller ? Controller->GetPawn() : nullptr;
    OutLocation = FVector(0.0, 0.0, 0.0);
    if (!Pawn)
    {
        return false;
    }
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Pawn);
    if (Van && Van->CoopSync && !Pawn->IsLocallyControlled() && Van->CoopSync->HasAcceptedState())
    {
        OutLocation = Van->CoopSync->GetLastAccepted().Location;
        return true;
    }
    OutLocation = Pawn->GetActorLocation();
    return true;
}

// ---- Helpers ---------------------------------------------------------------------------------------

FKPCrewMember* AKPGameModeCoop::FindCrewMember(const FString& Id) const
{
    return Session ? Session->FindMember(Id) : nullptr;
}

FKPCrewMember* AKPGameModeCoop::FindMemberOf(const AController* Controller) const
{
    const AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    return State && !State->CoopPlayerId.IsEmpty() ? FindCrewMember(State->CoopPlayerId) : nullptr;
}

AKPGameStateCoop* AKPGameModeCoop::GetCoopGameState() const
{
    return GetWorld() ? GetWorld()->GetGameState<AKPGameStateCoop>() : nullptr;
}

APlayerController* AKPGameModeCoop::FindControllerByPlayerId(const FString& Id) const
{
    const UWorld* World = GetWorld();
    if (!World || Id.IsEmpty())
    {
        return nullptr;
    }
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        const AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
        if (State && State->CoopPlayerId.Equals(Id, ESearchCase::IgnoreCase)) return Controller;
    }
    return nullptr;
}

bool AKPGameModeCoop::IsSessionOwner(const AController* Controller) const
{
    const AKPGameStateCoop* Crew = GetCoopGameState();
    const AKPPlayerStateCoop* State = Controller ? Controller->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    return Crew && State && Crew->OwnerPlayerId.Equals(State->CoopPlayerId, ESearchCase::IgnoreCase);
}

int32 AKPGameModeCoop::CountConnectedPlayers(const AController* Leaving) const
{
    const UWorld* World = GetWorld();
    int32 Count = 0;
    if (!World)
    {
        return 0;
    }
    for (const APlayerController* Controller : World->GetPlayerControllers())
    {
        if (!Controller || Controller == Leaving || !Controller->PlayerState || Controller->PlayerState->IsABot()) continue;
        if (Controller->IsLocalController() || Controller->GetNetConnection()) ++Count;
    }
    return Count;
}

void AKPGameModeCoop::BroadcastSystemMessage(const FString& Text)
{
    const UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    for (APlayerController* Controller : World->GetPlayerControllers())
    {
        if (UKPCoopControllerComponent* Link = Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr)
            Link->ClientSystemMessage(Text);
    }
}

void AKPGameModeCoop::RemovePlayer(APlayerController* Controller, EKPJoinError Error, const FString& Message)
{
    UKPCoopControllerComponent* Link = Controller ? Controller->FindComponentByClass<UKPCoopControllerComponent>() : nullptr;
    if (!Link)
    {
        return;
    }
    Link->ClientLeaving(Error, Message);
    UWorld* World = GetWorld();
    if (Controller->IsLocalController() || !World)
    {
        return;
    }
    // The player learns why before the connection closes.
    TWeakObjectPtr<APlayerController> Weak(Controller);
    const FString Reason = Message.IsEmpty() ? UKPCoopClientSubsystem::GetJoinErrorName(Error) : Message;
    FTimerHandle Kick;
    World->GetTimerManager().SetTimer(Kick, FTimerDelegate::CreateWeakLambda(this, [this, Weak, Reason] {
                                          APlayerController* Player = Weak.Get();
                                          if (Player && GameSession) GameSession->KickPlayer(Player, Reason);
                                      }),
                                      0.5f, false);
}

void AKPGameModeCoop::SetOwner(const FString& PlayerId, bool bAnnounce)
{
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (!Crew)
    {
        return;
    }
    Crew->OwnerPlayerId = PlayerId;
    for (APlayerState* Player : Crew->PlayerArray)
    {
        if (AKPPlayerStateCoop* State = Cast<AKPPlayerStateCoop>(Player))
            State->bSessionOwner = !PlayerId.IsEmpty() && State->CoopPlayerId.Equals(PlayerId, ESearchCase::IgnoreCase);
    }
    const FKPCrewMember* Member = FindCrewMember(PlayerId);
    if (bAnnounce && Member)
    {
        BroadcastSystemMessage(FString::Printf(TEXT("%s is now the session owner."), *Member->PlayerName));
    }
}

void AKPGameModeCoop::ReassignOwner(const AController* Leaving)
{
    AKPGameStateCoop* Crew = GetCoopGameState();
    if (!Crew)
    {
        return;
    }
    const AKPPlayerStateCoop* Leaver = Leaving ? Leaving->GetPlayerState<AKPPlayerStateCoop>() : nullptr;
    const bool bLeaverOwns = Leaver && Crew->OwnerPlayerId.Equals(Leaver->CoopPlayerId, ESearchCase::IgnoreCase);
    if (!Crew->OwnerPlayerId.IsEmpty() && !bLeaverOwns)
    {
        return;
    }
    const AKPPlayerStateCoop* Next = nullptr;
    for (APlayerState* Player : Crew->PlayerArray)
    {
        const AKPPlayerStateCoop* State = Cast<AKPPlayerStateCoop>(Player);
        if (!State || State == Leaver || State->IsActorBeingDestroyed()) continue;
        if (!Next || State->JoinOrder < Next->JoinOrder) Next = State;
    }
    SetOwner(Next ? Next->CoopPlayerId : FString(), Next != nullptr);
}

FString AKPGameModeCoop::GetCoopPlayerId(const AController* Controller)
{
    const APlayerState* State = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
    const AKPPlayerStateCoop* Coop = Cast<AKPPlayerStateCoop>(State);
    if (Coop && !Coop->CoopPlayerId.IsEmpty())
    {
        return Coop->CoopPlayerId;
    }
    return State ? State->GetPlayerName() : (Controller ? Controller->GetName() : FString());
}

namespace
{
FString KPPlayerNameOf(const AController* Controller)
{
    const APlayerState* State = Controller ? Controller->GetPlayerState<APlayerState>() : nullptr;
    return State ? State->GetPlayerName() : (Controller ? Controller->GetName() : FString());
}
} // namespace

// ---- The session's pool and ledger ------------------------------------------------------------------

int64 AKPGameModeCoop::AddPoolIncome(int64 Units)
{
    if (!Session || Units <= 0)
    {
        return 0;
    }
    const int64 Added = FMath::Min(Units, FMath::Max<int64>(KPCoop::MaxPoolUnits - Session->PoolUnits, 0));
    Session->PoolUnits += Added;
    Session->TotalEarnedUnits += Added;
    return Added;
}

int64 AKPGameModeCoop::TakeFromPool(int64 Units)
{
    if (!Session || Units <= 0)
    {
        return 0;
    }
    const int64 Taken = FMath::Min(Units, FMath::Max<int64>(Session->PoolUnits, 0));
    Session->PoolUnits -= Taken;
    Session->TotalSpentUnits += Taken;
    return Taken;
}

void AKPGameModeCoop::AddLedgerEntry(const FString& PlayerName, const FString& What, int64 AmountUnits, bool bMerge)
{
    if (!Session)
    {
        return;
    }
    const UWorld* World = GetWorld();
    const float Now = static_cast<float>((World ? World->GetTimeSeconds() : 0.0) - Session->StartTime);
    TArray<FKPLedgerEntry>& Entries = Session->Ledger.Entries;
    if (bMerge && !Entries.IsEmpty())
    {
        FKPLedgerEntry& Last = Entries.Last();
        const bool bSameSign = (Last.AmountUnits >= 1) == (AmountUnits >= 1);
        if (Last.PlayerName.Equals(PlayerName, ESearchCase::IgnoreCase) &&
            Last.What.Equals(What.LeftChars(FKPLedger::MaxDescriptionChars), ESearchCase::IgnoreCase) && bSameSign &&
            Now - Last.SessionSeconds < 10.f)
        {
            Last.AmountUnits += AmountUnits;
            Last.BalanceAfterUnits = Session->PoolUnits;
            Last.SessionSeconds = Now;
            return;
        }
    }
    Session->Ledger.AddLine(Now, PlayerName, What, AmountUnits, Session->PoolUnits);
}

void AKPGameModeCoop::SyncReplicatedState()
{
    AKPGameStateCoop* State = GetWorld() ? GetWorld()->GetGameState<AKPGameStateCoop>() : nullptr;
    if (!State || !Session)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    State->CopyFromSession(*Session, Settings->LedgerReplicatedTail, Settings->IncomeFeedLines);
}

// ---- Requests ----------------------------------------------------------------------------------------

bool AKPGameModeCoop::AdmitRequest(const APlayerController* Controller) const
{
    const UWorld* World = GetWorld();
    if (!Session || bEnded || !World || !Controller || Controller->GetWorld() != World)
    {
        return false;
    }
    return World->GetPlayerControllers().Contains(const_cast<APlayerController*>(Controller)) &&
           Controller->GetPlayerState<AKPPlayerStateCoop>() &&
           Controller->FindComponentByClass<UKPCoopControllerComponent>();
}

void AKPGameModeCoop::NoteUntakenRequest(const TCHAR* What)
{
    if (!UntakenRequestsLogged.Contains(What))
    {
        UntakenRequestsLogged.Add(What);
        UE_LOG(LogKelpmoor, Log, TEXT("This host does not take %s requests yet; they are dropped."), What);
    }
}

void AKPGameModeCoop::HandleBuySharedItem(APlayerController* Controller, EKPSharedItem Item)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    if (KPCoop::GetSharedItemPriceUnits(Item) <= 0)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("shared item %d is not for sale"), static_cast<int32>(Item)));
        return;
    }
    NoteUntakenRequest(TEXT("shared item"));
}

void AKPGameModeCoop::HandleCareerAction(APlayerController* Controller, EKPCareerAction Action, int32 IntArg, FName NameArg,
                                         float FloatArg)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    UWorld* World = GetWorld();
    UGameInstance* Instance = World ? World->GetGameInstance() : nullptr;
    switch (Action)
    {
    case EKPCareerAction::AcceptContract:
    case EKPCareerAction::AbandonContract:
    case EKPCareerAction::DeliverToContracts:
        if (UFactoryContractSubsystem* Board = Instance ? Instance->GetSubsystem<UFactoryContractSubsystem>() : nullptr)
            Board->HostApplyCrewAction(Controller, Action, IntArg, NameArg, FloatArg);
        return;
    case EKPCareerAction::PlayCard:
    case EKPCareerAction::ConsumeCardUses:
    case EKPCareerAction::ConsumeCollectionCharge:
        if (UCardSubsystem* Cards = Instance ? Instance->GetSubsystem<UCardSubsystem>() : nullptr)
            Cards->HostApplyCrewAction(Controller, Action, IntArg, NameArg);
        return;
    case EKPCareerAction::BuyCrewVehicle:
    case EKPCareerAction::DriveCrewVehicle:
        NoteUntakenRequest(TEXT("crew fleet"));
        return;
    }
    NoteSuspicious(Controller, FString::Printf(TEXT("unknown career action %d"), static_cast<int32>(Action)));
}

FString AKPGameModeCoop::ApplyClaim(APlayerController* Controller, const FString& ItemKey, float& OutKg, float& OutValue,
                                    EWasteType& OutType)
{
    UWorld* World = GetWorld();
    ASorvoVanPawn* Van = Controller ? Cast<ASorvoVanPawn>(Controller->GetPawn()) : nullptr;
    UCollectionComponent* Collection = Van ? Van->CollectionSphere : nullptr;
    if (!World || !Collection)
    {
        return TEXT("no truck to load it into");
    }
    ACollectibleItem* Item = nullptr;
    for (TActorIterator<ACollectibleItem> It(World); It; ++It)
    {
        if (IsValid(*It) && UKPCoopClientSubsystem::MakeItemKey(*It).Equals(ItemKey, ESearchCase::IgnoreCase))
        {
            Item = *It;
            break;
        }
    }
    if (!Item || Item->IsActorBeingDestroyed() || !Item->CanBeCollected() || Item->IsRewardOnly())
    {
        return TEXT("it isn't there any more");
    }
    const bool bPartial = Item->SupportsPartialCollection();
    const AKPGameStateCoop* State = World->GetGameState<AKPGameStateCoop>();
    const FString Key = UKPCoopClientSubsystem::MakeItemKey(Item);
    if (!bPartial && State && State->CollectedItems.Items.ContainsByPredicate([&Key](const FKPCollectedItem& Entry) {
            return Entry.bOneShot && Entry.Path.Equals(Key, ESearchCase::IgnoreCase);
        }))
    {
        return TEXT("someone else took it first");
    }
    const double Reach = double(Collection->GetScaledSphereRadius()) + ClaimReachAllowanceCm;
    if (FVector::DistSquared(Collection->GetComponentLocation(), Item->GetActorLocation()) > Reach * Reach)
    {
        return TEXT("it's out of your truck's reach");
    }
    const EWasteType Type = Item->WasteType;
    if (!Collection->IsWasteTypeAllowed(Type) || Collection->IsWasteTypeFull(Type))
    {
        return TEXT("your truck has no room for it");
    }
    float Fraction = 1.f;
    if (bPartial)
    {
        const float Room = Collection->GetRemainingCapacityKg(Type);
        if (Item->WeightKg > Room && Item->WeightKg > 0.0001f)
        {
            Fraction = Room / Item->WeightKg;
            if (Fraction < 0.001f)
            {
                return TEXT("your truck has no room for it");
            }
        }
    }
    OutType = Type;
    OutKg = Item->WeightKg * Fraction;
    OutValue = Item->SellValue * Fraction;
    FWasteCargoLoad& Load = Collection->FindOrAddCargoLoad(Type);
    Load.WeightKg += OutKg;
    Load.SellValue += OutValue;
    Collection->TotalCargoWeightKg += OutKg;
    Collection->TotalCargoSellValue += OutValue;
    Collection->OnSorvoAmountChanged.Broadcast(Type, Load.WeightKg);

    if (AKPGameStateCoop* Shared = World->GetGameState<AKPGameStateCoop>())
    {
        Shared->RecordCollectedItem(Key, GetCoopPlayerId(Controller), Fraction, !bPartial);
    }
    Item->OnCollectedBy(Van);
    if (bPartial)
    {
        Item->ApplyPartialCollection(Fraction);
    }
    else
    {
        Item->Collect();
    }
    return FString();
}

bool AKPGameModeCoop::HandleClaimCollection(APlayerController* Controller, const FString& ItemKey, bool, bool,
                                            uint8 WasteType, float WeightKg, float SellValue, float, const FVector_NetQuantize&)
{
    if (!AdmitRequest(Controller))
    {
        return false;
    }
    float Kg = 0.f, Value = 0.f;
    EWasteType Type = EWasteType::MixedWaste;
    const FString Refusal = ApplyClaim(Controller, ItemKey, Kg, Value, Type);
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!Refusal.IsEmpty())
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("collection claim of %s refused (%s)"), *ItemKey, *Refusal));
        // The answer names what the client loaded, so that it takes that back out.
        if (Link) Link->ClientCollectionResult(ItemKey, false, WasteType, WeightKg, SellValue, Refusal);
        return false;
    }
    if (Link) Link->ClientCollectionResult(ItemKey, true, static_cast<uint8>(Type), Kg, Value, FString());
    return true;
}

void AKPGameModeCoop::HandleClaimIncome(APlayerController* Controller, int64 ClaimId, int64 Units, uint8 Category,
                                        const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    if (!(KPCoop::IsDeliveryIncome(Category) || Category == static_cast<uint8>(ECompanyTransactionCategory::Bonus)) ||
        Units <= 0)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("income claim refused (category %d, units %lld)"),
                                                   static_cast<int32>(Category), static_cast<long long>(Units)));
        return;
    }
    NoteUntakenRequest(TEXT("income claim"));
}

void AKPGameModeCoop::HandleDecidePurchase(APlayerController* Controller, int32, bool)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("purchase decision"));
}

void AKPGameModeCoop::HandleHostCommand(APlayerController* Controller, EKPHostCommand, const FString&, int32)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("host command"));
}

void AKPGameModeCoop::HandlePlacePing(APlayerController* Controller, const FVector_NetQuantize& Location)
{
    // A place that is not a number, or farther than 5 x 10^7 cm from the world's origin, is ignored.
    const bool bFinite = std::isfinite(Location.X) && std::isfinite(Location.Y) && std::isfinite(Location.Z);
    if (!AdmitRequest(Controller) || !bFinite || Location.SizeSquared() > 2.5e15)
    {
        return;
    }
    NoteUntakenRequest(TEXT("map ping"));
}

void AKPGameModeCoop::HandleReportPlayer(APlayerController* Controller, const FString&, const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("player report"));
}

void AKPGameModeCoop::HandleReportStatus(APlayerController* Controller, EKPTruckStatus, const TArray<FKPCargoLoad>&, bool)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("truck status"));
}

void AKPGameModeCoop::HandleRunningCost(APlayerController* Controller, int64 SpendId, int64 Units, uint8 Category,
                                        const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    const int64 Cap = KPCoop::CreditsToUnits(GetDefault<UKPCoopSettings>()->MaxRunningCostCredits);
    if (Units <= 0 || Units > Cap || !KPCoop::IsPoolRunningCost(Category) || SpendId < 1)
    {
        NoteSuspicious(Controller, FString::Printf(TEXT("running cost refused (units %lld, category %d, id %lld)"),
                                                   static_cast<long long>(Units), static_cast<int32>(Category),
                                                   static_cast<long long>(SpendId)));
        return;
    }
    NoteUntakenRequest(TEXT("running cost"));
}

void AKPGameModeCoop::HandleSendChat(APlayerController* Controller, const FString&)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    NoteUntakenRequest(TEXT("chat"));
}

void AKPGameModeCoop::NoteSuspicious(const AController* Controller, const FString& Reason)
{
    FKPCrewMember* Member = FindMemberOf(Controller);
    if (!Member)
    {
        return;
    }
    ++Member->SuspicionCount;
    UE_LOG(LogKelpmoor, Warning, TEXT("Suspicious request from %s (%d so far): %s"), *Member->PlayerId, Member->SuspicionCount,
           *Reason);
}

int32 AKPGameModeCoop::GetSuspicionCount(const AController* Controller) const
{
    const FKPCrewMember* Member = FindMemberOf(Controller);
    return Member ? Member->SuspicionCount : 0;
}

void AKPGameModeCoop::HandleRequestRespawn(APlayerController* Controller)
{
    UWorld* World = GetWorld();
    if (!AdmitRequest(Controller))
    {
        return;
    }
    ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!Van || !Link)
    {
        return;
    }
    const UKPCoopSettings* Settings = GetDefault<UKPCoopSettings>();
    const double Now = World->GetTimeSeconds();
    const double Cooldown = Settings->RespawnCooldownSeconds;
    const double Elapsed = Now - Link->LastRespawnTime;
    if (Elapsed < Cooldown)
    {
        const int32 Remaining = FMath::CeilToInt(static_cast<float>(Cooldown - Elapsed));
        Link->ClientSystemMessage(FString::Printf(TEXT("Respawn ready in %d s."), Remaining));
        return;
    }
    Link->LastRespawnTime = Now;

    // The fee comes from the crew pool; an empty pool does not stop the respawn.
    if (const int64 Charged = TakeFromPool(KPCoop::CreditsToUnits(Settings->RespawnCostCredits)))
    {
        AddLedgerEntry(KPPlayerNameOf(Controller), TEXT("Respawn"), -Charged, /*bMerge=*/false);
        SyncReplicatedState();
    }

    AActor* Start = FindPlayerStart(Controller);
    const FVector Location = Start ? Start->GetActorLocation() : Van->GetActorLocation();
    const FRotator Rotation = Start ? FRotator(0.0, Start->GetActorRotation().Yaw, 0.0) : Van->GetActorRotation();
    if (Van->CoopSync)
    {
        Van->CoopSync->ServerTeleport(Location, Rotation);
    }
    else
    {
        Van->SetActorLocationAndRotation(Location, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
    }
}

void AKPGameModeCoop::HandleRequestUpgrade(APlayerController* Controller, uint8 Category, int32 TierIndex)
{
    if (!AdmitRequest(Controller))
    {
        return;
    }
    UKPCoopControllerComponent* Link = Controller->FindComponentByClass<UKPCoopControllerComponent>();
    if (!KPCoop::CheckCrewActionSender(Controller, TEXT("upgrade")))
    {
        return;
    }
    const ASorvoVanPawn* Van = Cast<ASorvoVanPawn>(Controller->GetPawn());
    UTruckUpgradeComponent* Upgrades = Van ? Van->GetUpgradeComponent() : nullptr;
    const bool bKnown = StaticEnum<EUpgradeCategory>()->IsValidEnumValue(Category);
    const EUpgradeCategory Which = static_cast<EUpgradeCategory>(Category);
    const FTruckUpgradeCategoryDefinition* Definition =
        bKnown ? GetDefault<UTruckUpgradeSettings>()->FindCategory(Which) : nullptr;
    FString Reason;
    if (!Upgrades || !Definition)
    {
        Reason = TEXT("That upgrade can't be fitted to your truck.");
    }
    else if (TierIndex != Upgrades->GetCurrentTierIndex(Which) + 1 || !Definition->Tiers.IsValidIndex(TierIndex))
    {
        Reason = TEXT("Already bought (or out of order).");
    }
    else if (Upgrades->CanPurchaseNextUpgrade(Which, Reason))
    {
        const FTruckUpgradeTierDefinition& Tier = Definition->Tiers[TierIndex];
        const int64 Price = KPCoop::CreditsToUnits(Tier.Cost);
        if (!Session || Session->PoolUnits < Price)
        {
            Reason = FString::Printf(TEXT("Not enough in the crew pool (needs %s)."), *KPCoop::FormatUnits(Price));
        }
        else
        {
            TakeFromPool(Price);
            Upgrades->ApplyPeerTier(Which, TierIndex);
            AddLedgerEntry(KPPlayerNameOf(Controller), FString::Printf(TEXT("Upgrade: %s"), *Tier.TierName), -Price,
                           /*bMerge=*/false);
            SyncReplicatedState();
            Link->ClientPurchaseResult(Category, TierIndex, true, FString());
            return;
        }
    }
    NoteSuspicious(Controller, FString::Printf(TEXT("upgrade request refused (%s)"), *Reason));
    Link->ClientPurchaseResult(Category, TierIndex, false, Reason);
}
