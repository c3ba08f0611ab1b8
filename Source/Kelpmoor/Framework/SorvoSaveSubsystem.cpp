/*
 * Keeps the career as one save object on disk and lets each part be copied in or out of it.
 * Outside a batch, a part save goes through ModifySave, which loads the current save, changes that
 * part, sees to the backup and writes the slot. Inside SaveGameNow the same call only changes a
 * shared batch object, written once after the broadcast. Part loads go through ReadPart, which
 * looks at the batch object first and the disk second. PrepareSaveObject must run before
 * CommitSave, because the two flags it sets decide whether the backup is replaced, deleted or left
 * alone.
 */
#include "Kelpmoor/Framework/SorvoSaveSubsystem.h"

#include "Engine/Core/FileHelper.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Framework/GameInstance.h"
#include "Engine/Framework/GameplayStatics.h"
#include "Engine/Framework/World.h"
#include "Engine/Framework/WorldDelegates.h"
#include "Kelpmoor/Coop/KPCoop.h"
#include "Kelpmoor/Coop/KPCoopClientSubsystem.h"
#include "Kelpmoor/Framework/MainMenuCheck.h"

DEFINE_LOG_CATEGORY(LogSorvoSave);

KP_IMPLEMENT_CLASS(USorvoSaveSubsystem)

namespace {
// The existence checks, loads and writes all pass this same index, so they address the same slot
// files.
constexpr int32 SaveUserIndex = 0;
}

// ---- Lifecycle -------------------------------------------------------------------------------

void USorvoSaveSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
    Super::Initialize(Collection);
    // The handle is kept so that Deinitialize can stop the ticks, which call back into this
    // object.
    TickerHandle =
        FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateUObject(this, &ThisClass::TickSaveTimer));
    // World teardown is the last moment at which listeners that live in the world can still write
    // their parts.
    TeardownHandle = FWorldDelegates::OnWorldBeginTearDown.AddUObject(this, &ThisClass::HandleWorldBeginTearDown);
}

void USorvoSaveSubsystem::Deinitialize()
{
    // Both callbacks go first, so neither a tick nor a teardown can start a new save while the
    // rest of the shutdown runs.
    FTSTicker::RemoveTicker(TickerHandle);
    TickerHandle.Reset();
    FWorldDelegates::OnWorldBeginTearDown.Remove(TeardownHandle);
    TeardownHandle.Reset();

    if (BatchDepth > 0 || BatchSaveObject)
    {
        // Shutting down inside a batch: what was written so far still reaches the disk, once.
        BatchDepth = 0;
        // The member is cleared before the commit because Release skips whatever BatchSaveObject
        // points at; left set, the object would never be let go.
        USorvoSaveGame* Pending = BatchSaveObject;
        BatchSaveObject = nullptr;
        // A batch that no listener has written to yet holds nothing new, so the file is left as it
        // is.
        if (Pending && bBatchDirty)
            CommitSave(Pending, BatchLabel, bBatchPrimaryExisted, bBatchLoadedClean);
        Release(Pending);
    }
    bBatchDirty = false;

    // Two passes are needed to empty both lists: the first frees last frame's objects and moves
    // the current ones down, the second frees those.
    ReleaseHandedOutObjects();
    ReleaseHandedOutObjects();
    Super::Deinitialize();
}

// ---- Paths -----------------------------------------------------------------------------------

FString USorvoSaveSubsystem::GetSaveGamesDir()
{
    // The slot calls work by name but the backup and the corrupt copies work on files, so this
    // folder must be the one in which the slot calls keep their files.
    return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"));
}

FString USorvoSaveSubsystem::GetPrimarySavePath()
{
    return FPaths::Combine(GetSaveGamesDir(), FString(PrimarySlotName) + TEXT(".sav"));
}

FString USorvoSaveSubsystem::GetBackupSavePath()
{
    return FPaths::Combine(GetSaveGamesDir(), FString(BackupSlotName) + TEXT(".sav"));
}

// ---- Co-op guard -----------------------------------------------------------------------------

bool USorvoSaveSubsystem::IsSavingBlocked() const
{
    const UGameInstance* GameInstance = GetGameInstance();
    // With no game instance or no co-op subsystem there is no session to protect against, so
    // saving counts as allowed.
    if (!GameInstance)
        return false;
    const UKPCoopClientSubsystem* Coop = GameInstance->GetSubsystem<UKPCoopClientSubsystem>();
    if (!Coop)
        return false;
    // Asked before the world check because it still holds after the session's world has gone, for
    // instance back in a solo world in the same run.
    if (Coop->HasHostedOrJoinedSession())
        return true;
    return KPCoop::IsCoopWorld(GameInstance->GetWorld());
}

// ---- A. Load ---------------------------------------------------------------------------------

USorvoSaveGame* USorvoSaveSubsystem::LoadFromSlots(bool& bOutFromBackup)
{
    // Set on every path, so a caller can trust the flag even when nothing loads.
    bOutFromBackup = false;
    // Without a primary the backup belongs to an older career: it is never read.
    if (!UGameplayStatics::DoesSaveGameExist(PrimarySlotName, SaveUserIndex))
        return nullptr;

    USaveGame* Primary = UGameplayStatics::LoadGameFromSlot(PrimarySlotName, SaveUserIndex);
    // The cast fails both for a file that did not load and for one that holds another class;
    // either way the primary counts as unreadable and the backup is tried.
    if (USorvoSaveGame* Loaded = Cast<USorvoSaveGame>(Primary))
        return Loaded;
    // An object of the wrong class has no other user, so it is let go here.
    if (Primary)
        Primary->MarkAsGarbage();

    USaveGame* Backup = UGameplayStatics::LoadGameFromSlot(BackupSlotName, SaveUserIndex);
    if (USorvoSaveGame* Loaded = Cast<USorvoSaveGame>(Backup))
    {
        UE_LOG(LogSorvoSave, Warning, TEXT("%s did not load; using %s"), PrimarySlotName, BackupSlotName);
        bOutFromBackup = true;
        return Loaded;
    }
    if (Backup)
        Backup->MarkAsGarbage();
    // Only a backup that exists and does not load counts as damage to both. With a bad primary and
    // no backup file the result is the same null, but no notice is raised.
    if (UGameplayStatics::DoesSaveGameExist(BackupSlotName, SaveUserIndex))
        NoteBothSlotsDamaged();
    return nullptr;
}

void USorvoSaveSubsystem::NoteBothSlotsDamaged()
{
    // Loading writes nothing: both files are copied aside by the first save of the new career.
    bBothSlotsDamaged = true;
    // Several parts may each try to load at start-up and fail the same way. The damaged flag is
    // set each time, but the log line and the notice are produced once per run.
    if (bBothSlotsDamagedTold)
        return;
    bBothSlotsDamagedTold = true;
    UE_LOG(LogSorvoSave, Warning, TEXT("%s and %s are both damaged: a new career starts, and both files are kept aside"),
           PrimarySlotName, BackupSlotName);
    PlayerNotice = TEXT("Your saved career and its backup could not be read, so a new career has started. Both files are kept "
                        "in the SaveGames folder (named .corrupt- with the date).");
}

bool USorvoSaveSubsystem::KeepCopyOf(const FString& Path, const TCHAR* SlotName, FString& OutName)
{
    // The stamp is year, month, day, a dash, then hour, minute, second, so kept copies sort by
    // age. OutName is filled even when there turns out to be no file to copy.
    OutName = FString(SlotName) + TEXT(".corrupt-") + FDateTime::Now().ToString(TEXT("%Y%m%d-%H%M%S")) + TEXT(".sav");
    if (!FPaths::FileExists(Path))
        return true;
    // Replacing is allowed, so a second copy of the same slot within one second takes the place of
    // the first instead of failing.
    return IFileManager::Get().Copy(*FPaths::Combine(GetSaveGamesDir(), OutName), *Path, true, false) == COPY_OK;
}

FString USorvoSaveSubsystem::TakePlayerNotice()
{
    // The text is moved out and the member then reset, so a second call returns an empty string
    // and the notice cannot be shown twice.
    FString Notice = MoveTemp(PlayerNotice);
    PlayerNotice.Reset();
    return Notice;
}

USorvoSaveGame* USorvoSaveSubsystem::LoadSaveGameObject(bool* bFromBackup)
{
    // Cleared before the early returns, so the flag is defined for a batch object and for a
    // blocked load as well.
    if (bFromBackup)
        *bFromBackup = false;
    // Reads during a batch see the pending writes.
    if (BatchSaveObject)
        return BatchSaveObject;
    if (IsSavingBlocked())
        return nullptr;

    bool bBackup = false;
    USorvoSaveGame* Loaded = LoadFromSlots(bBackup);
    if (bFromBackup)
        *bFromBackup = bBackup;
    // Only objects loaded here are queued for release. The batch object belongs to the batch,
    // which lets it go when it closes.
    if (Loaded)
        HandedOut.Add(Loaded);
    return Loaded;
}

// Runs the reader while the source object is still alive, so the reader must copy what it needs
// and keep no pointer into it. On false the reader never ran and the caller's out values are
// unchanged.
bool USorvoSaveSubsystem::ReadPart(const TFunction<void(const USorvoSaveGame&)>& Reader)
{
    USorvoSaveGame* Source = BatchSaveObject;
    if (!Source)
    {
        // The co-op check applies only to reads from disk; an open batch is readable without it.
        if (IsSavingBlocked())
            return false;
        bool bBackup = false;
        Source = LoadFromSlots(bBackup);
    }
    if (!Source)
        return false;
    Reader(*Source);
    Release(Source);
    return true;
}

void USorvoSaveSubsystem::Release(USorvoSaveGame* Object)
{
    // Accepts null, the open batch's object and objects already marked as garbage, and does
    // nothing for them, so callers can release without checking first.
    if (Object && Object != BatchSaveObject && IsValid(Object))
        Object->MarkAsGarbage();
}

// Objects pass through two lists so that one handed out late in a frame outlives the next tick.
// For example, an object given out during frame 10 moves to the second list in the tick of frame
// 11 and is let go in the tick of frame 12. Weak pointers let entries that have already gone come
// back as null.
void USorvoSaveSubsystem::ReleaseHandedOutObjects()
{
    for (const TWeakObjectPtr<USorvoSaveGame>& Weak : HandedOutLastFrame)
        Release(Weak.Get());
    HandedOutLastFrame = MoveTemp(HandedOut);
    HandedOut.Reset();
}

// ---- B, C. Writing one part ------------------------------------------------------------------

void USorvoSaveSubsystem::ModifySave(const FString& Label, const FSaveWriter& Writer)
{
    // In a batch the change stays in memory and costs no disk access; the dirty flag tells
    // SaveGameNow that there is something to commit.
    if (BatchSaveObject)
    {
        Writer(BatchSaveObject);
        bBatchDirty = true;
        return;
    }
    bool bPrimaryExisted = false;
    bool bLoadedClean = false;
    // The whole save is loaded before one part is written, since the file is replaced as a unit
    // and the other parts must be carried over.
    USorvoSaveGame* Object = PrepareSaveObject(Label, bPrimaryExisted, bLoadedClean);
    if (!Object)
        return;
    Writer(Object);
    CommitSave(Object, Label, bPrimaryExisted, bLoadedClean);
    Release(Object);
}

// The flags describe the disk before the write. No primary gives false and false with a new
// object; a good primary gives true and true; a bad primary gives true and false, with the
// backup's object or, when that fails too, a new one.
USorvoSaveGame* USorvoSaveSubsystem::PrepareSaveObject(const FString& Label, bool& bPrimaryExisted, bool& bLoadedClean)
{
    bPrimaryExisted = false;
    bLoadedClean = false;
    if (IsSavingBlocked())
        return nullptr;

    // Asked before the load because a null object alone cannot tell a first save from an
    // unreadable one, and CommitSave treats the two differently.
    bPrimaryExisted = UGameplayStatics::DoesSaveGameExist(PrimarySlotName, SaveUserIndex);
    bool bFromBackup = false;
    USorvoSaveGame* Object = LoadFromSlots(bFromBackup);
    bLoadedClean = Object && !bFromBackup;

    // Applies also when the backup loaded well: the coming write replaces the bad primary, so its
    // copy has to exist first.
    if (bPrimaryExisted && !bLoadedClean && !PreserveCorruptSave())
    {
        // Writing now would destroy the only copy of the unreadable file.
        UE_LOG(LogSorvoSave, Error, TEXT("Could not keep the unreadable %s aside; %s not saved"), PrimarySlotName,
               *Label);
        Release(Object);
        return nullptr;
    }
    // Reached with null for a first save or when neither slot loads; every part the writer does
    // not set then keeps its default value.
    if (!Object)
        Object = Cast<USorvoSaveGame>(UGameplayStatics::CreateSaveGameObject(USorvoSaveGame::StaticClass()));
    return Object;
}

// ---- D, E, F. Commit, backup and the corrupt copy --------------------------------------------

bool USorvoSaveSubsystem::CommitSave(USorvoSaveGame* Object, const FString& Label, bool bPrimaryExisted,
                                     bool bLoadedClean)
{
    // Checked again because a session may have begun between the preparation and this call, above
    // all during a batch's broadcast.
    if (!Object || IsSavingBlocked())
        return false;

    // The copy comes before the write, so the backup holds the previous save and not the one about
    // to be written.
    if (bLoadedClean)
        BackupSaveFile();
    else if (!bPrimaryExisted)
        IFileManager::Get().Delete(*GetBackupSavePath(), false, true, true); // a new career starts without a backup
    // Otherwise the primary was unreadable and the backup may be the last good copy: keep it.

    return UGameplayStatics::SaveGameToSlot(Object, PrimarySlotName, SaveUserIndex);
}

void USorvoSaveSubsystem::BackupSaveFile()
{
    // With a copy made at 1000 seconds, a commit at 1030 keeps the existing backup and one at 1060
    // replaces it, as the difference is then no longer below 60.
    const double Now = FPlatformTime::Seconds();
    if (bBackedUpThisRun && Now - LastBackupTime < BackupIntervalSeconds)
        return;
    const FString Primary = GetPrimarySavePath();
    if (!FPaths::FileExists(Primary))
        return;
    // Written like the primary (temp file, flush, rename), so a kill mid-copy never tears the backup.
    TArray<uint8> Bytes;
    // The time is recorded only after both the read and the write succeed, so a failed copy is
    // tried again at the next clean commit and not a minute later.
    if (FFileHelper::LoadFileToArray(Bytes, *Primary) && FFileHelper::SaveArrayToFileAtomic(Bytes, *GetBackupSavePath()))
    {
        LastBackupTime = Now;
        bBackedUpThisRun = true;
    }
}

// True means that the primary may be overwritten: its copy is made, or there was no file to lose.
// PrepareSaveObject refuses to save on false.
bool USorvoSaveSubsystem::PreserveCorruptSave()
{
    const FString Primary = GetPrimarySavePath();
    if (!FPaths::FileExists(Primary))
        return true;
    FString Name;
    if (!KeepCopyOf(Primary, PrimarySlotName, Name))
        return false;
    UE_LOG(LogSorvoSave, Warning, TEXT("%s did not load; kept a copy as %s"), PrimarySlotName, *Name);
    // An unreadable backup goes aside too: the new career's first backup would overwrite it.
    if (bBothSlotsDamaged && FPaths::FileExists(GetBackupSavePath()))
    {
        // The flag is cleared only after the backup's copy succeeds, so a failure here is tried
        // again by the next save.
        FString BackupName;
        if (!KeepCopyOf(GetBackupSavePath(), BackupSlotName, BackupName))
            return false;
        UE_LOG(LogSorvoSave, Warning, TEXT("%s did not load either; kept a copy as %s"), BackupSlotName, *BackupName);
        bBothSlotsDamaged = false;
    }
    return true;
}

// ---- G. Batched save -------------------------------------------------------------------------

bool USorvoSaveSubsystem::SaveGameNow()
{
    // Without a world there are no parts worth collecting, and in the menu listeners could write
    // values that belong to no running career.
    const UGameInstance* GameInstance = GetGameInstance();
    const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
    if (!World || IsInMainMenu(World) || IsSavingBlocked())
        return false;

    // A listener may itself ask for a save during the broadcast. That inner call finds the depth
    // above zero, shares the open object and returns false; only the outermost call prepares and
    // commits.
    const bool bOutermost = BatchDepth == 0;
    bool bRefused = false;
    ++BatchDepth;
    if (bOutermost)
    {
        // The two flags are stored as members because Deinitialize may have to commit this batch
        // in place of this method.
        BatchSaveObject = PrepareSaveObject(BatchLabel, bBatchPrimaryExisted, bBatchLoadedClean);
        bBatchDirty = false;
        bRefused = BatchSaveObject == nullptr;
    }

    // Each listener's typed save reaches ModifySave, which writes into BatchSaveObject while it is
    // set.
    OnSaveRequested.Broadcast();

    // Deinitialize may have closed the batch from inside the broadcast.
    if (BatchDepth > 0)
        --BatchDepth;
    // Stays false for an inner call, for a batch in which nothing was written and for one that
    // Deinitialize has already committed.
    bool bSaved = false;
    if (bOutermost && BatchDepth == 0)
    {
        USorvoSaveGame* Object = BatchSaveObject;
        // Cleared before the commit and Release, so later reads go to the disk and Release does
        // not take the object for an open batch's.
        BatchSaveObject = nullptr;
        if (Object && bBatchDirty)
        {
            bSaved = CommitSave(Object, BatchLabel, bBatchPrimaryExisted, bBatchLoadedClean);
            if (!bSaved)
                UE_LOG(LogSorvoSave, Error, TEXT("The batched save could not be written to %s"), PrimarySlotName);
        }
        else if (bRefused)
        {
            // The unreadable primary could not be kept aside, so nothing may overwrite it.
            UE_LOG(LogSorvoSave, Error, TEXT("The batched save was refused; %s is unchanged"), PrimarySlotName);
        }
        Release(Object);
        bBatchDirty = false;
    }

    // Reset after a failed write too, so a disk that refuses is tried again after a full interval
    // and not on every tick.
    AutosaveAccumulator = 0.f;
    // Only a save that reached the disk counts as one for the player.
    if (bSaved)
        LastSaveTime = FDateTime::Now();
    return bSaved;
}

// ---- H. Autosave and teardown ----------------------------------------------------------------

bool USorvoSaveSubsystem::TickSaveTimer(float DeltaTime)
{
    // Comes before the world checks, so handed-out objects are let go in the menu and while paused
    // as well.
    ReleaseHandedOutObjects();

    const UGameInstance* GameInstance = GetGameInstance();
    const UWorld* World = GameInstance ? GameInstance->GetWorld() : nullptr;
    // Time spent paused, in the menu or before play begins does not count towards the interval;
    // the accumulator keeps its value and goes on from there.
    if (!World || !World->IsGameWorld() || World->IsPaused() || !World->HasBegunPlay() || IsInMainMenu(World))
        return true;

    // Counts seconds of play: at 119.99 a frame of 0.02 brings it to 120.01 and a save starts. The
    // excess is dropped when SaveGameNow resets the counter.
    AutosaveAccumulator += DeltaTime;
    if (AutosaveAccumulator >= AutosaveIntervalSeconds)
        SaveGameNow();
    // Returning true keeps the ticker registered; false would end autosaves and the release of
    // handed-out objects.
    return true;
}

void USorvoSaveSubsystem::HandleWorldBeginTearDown(UWorld* World)
{
    // The delegate fires for every world in the process, such as editor or preview worlds, so only
    // a game world of this game instance leads to a save.
    if (!World || !World->IsGameWorld() || World->GetGameInstance() != GetGameInstance() || IsInMainMenu(World))
        return;
    SaveGameNow();
}

// ---- Typed parts -----------------------------------------------------------------------------

void USorvoSaveSubsystem::SaveAIHelperData(const TArray<FAIHelperSavedSlot>& Slots)
{
    // The writers in these typed saves capture by reference. That holds because ModifySave runs
    // the writer before it returns and does not store it.
    ModifySave(TEXT("AI helper data"), [&](USorvoSaveGame* S) { S->AIHelperSlots = Slots; });
}

bool USorvoSaveSubsystem::LoadAIHelperData(TArray<FAIHelperSavedSlot>& OutSlots)
{
    // For this and the other typed loads, true means that a save was read, not that the part was
    // ever written: a part never saved comes back with its default value.
    return ReadPart([&](const USorvoSaveGame& S) { OutSlots = S.AIHelperSlots; });
}

void USorvoSaveSubsystem::SaveBoughtVehicleTypes(const TArray<FName>& Types)
{
    ModifySave(TEXT("bought vehicle types"), [&](USorvoSaveGame* S) { S->BoughtVehicleTypes = Types; });
}

bool USorvoSaveSubsystem::LoadBoughtVehicleTypes(TArray<FName>& OutTypes)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutTypes = S.BoughtVehicleTypes; });
}

void USorvoSaveSubsystem::SaveCards(const FCardSaveData& Data)
{
    ModifySave(TEXT("cards"), [&](USorvoSaveGame* S) { S->CardData = Data; });
}

bool USorvoSaveSubsystem::LoadCards(FCardSaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.CardData; });
}

void USorvoSaveSubsystem::SaveClock(int32 DayNumber, float TimeOfDay)
{
    ModifySave(TEXT("the clock"), [&](USorvoSaveGame* S) {
        // Marks the clock as really stored. Day 0 at time 0 could otherwise not be told apart from
        // a save in which no clock was written.
        S->Clock.bValid = true;
        S->Clock.DayNumber = DayNumber;
        S->Clock.TimeOfDay = TimeOfDay;
    });
}

bool USorvoSaveSubsystem::LoadClock(FSavedClock& OutClock)
{
    // Succeeds for any readable save, so callers must look at bValid before they use the day and
    // time.
    return ReadPart([&](const USorvoSaveGame& S) { OutClock = S.Clock; });
}

void USorvoSaveSubsystem::SaveContracts(const FContractBoardSaveData& Data)
{
    ModifySave(TEXT("contracts"), [&](USorvoSaveGame* S) { S->ContractBoard = Data; });
}

bool USorvoSaveSubsystem::LoadContracts(FContractBoardSaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.ContractBoard; });
}

void USorvoSaveSubsystem::SaveDayTally(const FDaySummarySaveData& Data)
{
    ModifySave(TEXT("day tally"), [&](USorvoSaveGame* S) { S->DaySummaryData = Data; });
}

bool USorvoSaveSubsystem::LoadDayTally(FDaySummarySaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.DaySummaryData; });
}

void USorvoSaveSubsystem::SaveFleetData(const TArray<FFleetVehicleData>& Vehicles, const FGuid& ActiveVehicleId,
                                        ETruckYardTier TruckYardTier, const TArray<FCompanyExpense>& ExpenseHistory,
                                        const TArray<FCompanyRevenue>& RevenueHistory)
{
    // These five fields are written together, so the active vehicle's id always goes with the
    // vehicle list of the same call. Trailers are a part of their own and stay as they were.
    ModifySave(TEXT("fleet data"), [&](USorvoSaveGame* S) {
        S->FleetVehicles = Vehicles;
        S->ActiveVehicleId = ActiveVehicleId;
        S->TruckYardTier = TruckYardTier;
        S->ExpenseHistory = ExpenseHistory;
        S->RevenueHistory = RevenueHistory;
    });
}

bool USorvoSaveSubsystem::LoadFleetData(TArray<FFleetVehicleData>& OutVehicles, FGuid& OutActiveVehicleId,
                                        ETruckYardTier& OutTruckYardTier, TArray<FCompanyExpense>& OutExpenseHistory,
                                        TArray<FCompanyRevenue>& OutRevenueHistory)
{
    return ReadPart([&](const USorvoSaveGame& S) {
        OutVehicles = S.FleetVehicles;
        OutActiveVehicleId = S.ActiveVehicleId;
        OutTruckYardTier = S.TruckYardTier;
        OutExpenseHistory = S.ExpenseHistory;
        OutRevenueHistory = S.RevenueHistory;
    });
}

void USorvoSaveSubsystem::SaveFleetTrailers(const TArray<FFleetTrailerData>& Trailers)
{
    ModifySave(TEXT("fleet trailers"), [&](USorvoSaveGame* S) { S->FleetTrailers = Trailers; });
}

bool USorvoSaveSubsystem::LoadFleetTrailers(TArray<FFleetTrailerData>& OutTrailers)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutTrailers = S.FleetTrailers; });
}

void USorvoSaveSubsystem::SaveFunds(float Funds)
{
    ModifySave(TEXT("funds"), [&](USorvoSaveGame* S) { S->PlayerFunds = Funds; });
}

bool USorvoSaveSubsystem::LoadFunds(float& OutFunds)
{
    // A save that exists but never had its funds written yields 0 and true, which looks the same
    // as a player with no money.
    return ReadPart([&](const USorvoSaveGame& S) { OutFunds = S.PlayerFunds; });
}

void USorvoSaveSubsystem::SaveGoldenBins(const FGoldenBinSaveData& Data)
{
    ModifySave(TEXT("golden bins"), [&](USorvoSaveGame* S) { S->GoldenBinData = Data; });
}

bool USorvoSaveSubsystem::LoadGoldenBins(FGoldenBinSaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.GoldenBinData; });
}

void USorvoSaveSubsystem::SaveHaulage(const FHaulageSaveData& Data)
{
    ModifySave(TEXT("haulage"), [&](USorvoSaveGame* S) { S->HaulageData = Data; });
}

bool USorvoSaveSubsystem::LoadHaulage(FHaulageSaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.HaulageData; });
}

void USorvoSaveSubsystem::SaveIntroFlag(bool bHasSeenIntro)
{
    const TCHAR* const Label = TEXT("the intro flag");
    // Outside a session the flag is an ordinary part, with the usual backup and batching.
    if (!IsSavingBlocked())
    {
        ModifySave(Label, [&](USorvoSaveGame* S) { S->bHasSeenIntro = bHasSeenIntro; });
        return;
    }
    // A session leaves the career alone, but each player's machine keeps whether its player has seen the
    // intro, so that it plays once per player and not on every join: the flag alone goes into the save
    // this machine already has, read cleanly from its slot. None is made for it (a career started later
    // would begin without its starting money) and nothing else of the file changes.
    if (!UGameplayStatics::DoesSaveGameExist(PrimarySlotName, SaveUserIndex))
    {
        UE_LOG(LogSorvoSave, Log, TEXT("No career save on this machine: %s is kept for this run only"), Label);
        return;
    }
    // Read straight from the primary slot and not through LoadFromSlots, so the backup's older
    // career can never be written over the primary for the sake of one flag.
    USorvoSaveGame* OnDisk = Cast<USorvoSaveGame>(UGameplayStatics::LoadGameFromSlot(PrimarySlotName, SaveUserIndex));
    if (!OnDisk)
    {
        UE_LOG(LogSorvoSave, Warning, TEXT("%s does not load: %s is kept for this run only"), PrimarySlotName, Label);
        return;
    }
    // An unchanged flag causes no write, so joining again leaves the file untouched.
    if (OnDisk->bHasSeenIntro != bHasSeenIntro)
    {
        OnDisk->bHasSeenIntro = bHasSeenIntro;
        if (!UGameplayStatics::SaveGameToSlot(OnDisk, PrimarySlotName, SaveUserIndex))
            UE_LOG(LogSorvoSave, Error, TEXT("%s could not be written to %s"), Label, PrimarySlotName);
    }
    // This object was never handed out or made the batch's, so it is let go here.
    Release(OnDisk);
}

bool USorvoSaveSubsystem::LoadIntroFlag(bool& bOutHasSeenIntro)
{
    return ReadPart([&](const USorvoSaveGame& S) { bOutHasSeenIntro = S.bHasSeenIntro; });
}

void USorvoSaveSubsystem::SaveLaunchCounts(const TMap<FName, int32>& Counts)
{
    ModifySave(TEXT("launch counts"), [&](USorvoSaveGame* S) { S->LaunchCounts = Counts; });
}

bool USorvoSaveSubsystem::LoadLaunchCounts(TMap<FName, int32>& OutCounts)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutCounts = S.LaunchCounts; });
}

void USorvoSaveSubsystem::SaveLuckyFindCount(int32 ItemsSinceLastFind)
{
    ModifySave(TEXT("lucky find count"),
               [&](USorvoSaveGame* S) { S->LuckyFindItemsSinceLastFind = ItemsSinceLastFind; });
}

bool USorvoSaveSubsystem::LoadLuckyFindCount(int32& OutItemsSinceLastFind)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutItemsSinceLastFind = S.LuckyFindItemsSinceLastFind; });
}

void USorvoSaveSubsystem::SaveMarket(const FMarketSaveData& Data)
{
    ModifySave(TEXT("market"), [&](USorvoSaveGame* S) { S->MarketData = Data; });
}

bool USorvoSaveSubsystem::LoadMarket(FMarketSaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.MarketData; });
}

void USorvoSaveSubsystem::SaveMilestones(const TArray<FName>& Reached)
{
    ModifySave(TEXT("milestones"), [&](USorvoSaveGame* S) { S->ReachedMilestones = Reached; });
}

bool USorvoSaveSubsystem::LoadMilestones(TArray<FName>& OutReached)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutReached = S.ReachedMilestones; });
}

void USorvoSaveSubsystem::SaveNightHorn(int32 Honks)
{
    ModifySave(TEXT("night horn"), [&](USorvoSaveGame* S) { S->NightHornHonks = Honks; });
}

bool USorvoSaveSubsystem::LoadNightHorn(int32& OutHonks)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutHonks = S.NightHornHonks; });
}

void USorvoSaveSubsystem::SaveProduction(const FProductionSaveData& Data)
{
    ModifySave(TEXT("production"), [&](USorvoSaveGame* S) { S->ProductionData = Data; });
}

bool USorvoSaveSubsystem::LoadProduction(FProductionSaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.ProductionData; });
}

void USorvoSaveSubsystem::SaveProgression(float EXP, float Reputation)
{
    // Both values go in with one write, so experience and reputation on disk come from the same
    // moment.
    ModifySave(TEXT("progression"), [&](USorvoSaveGame* S) {
        S->PlayerEXP = EXP;
        S->PlayerReputation = Reputation;
    });
}

bool USorvoSaveSubsystem::LoadProgression(float& OutEXP, float& OutReputation)
{
    return ReadPart([&](const USorvoSaveGame& S) {
        OutEXP = S.PlayerEXP;
        OutReputation = S.PlayerReputation;
    });
}

void USorvoSaveSubsystem::SaveRecords(const FCompanyRecordsSaveData& Data)
{
    ModifySave(TEXT("company records"), [&](USorvoSaveGame* S) { S->RecordsData = Data; });
}

bool USorvoSaveSubsystem::LoadRecords(FCompanyRecordsSaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.RecordsData; });
}

void USorvoSaveSubsystem::SaveRegionData(const FRegionSaveData& Data)
{
    ModifySave(TEXT("region data"), [&](USorvoSaveGame* S) { S->RegionData = Data; });
}

bool USorvoSaveSubsystem::LoadRegionData(FRegionSaveData& OutData)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutData = S.RegionData; });
}

void USorvoSaveSubsystem::SaveTirednessData(float Tiredness, int32 StrikeCount, int32 LastStrikeDayNumber)
{
    // The strike count and the day of the last strike are stored with the level itself, so a load
    // restores all three from the same save.
    ModifySave(TEXT("tiredness data"), [&](USorvoSaveGame* S) {
        S->Tiredness = Tiredness;
        S->TirednessStrikeCount = StrikeCount;
        S->TirednessLastStrikeDayNumber = LastStrikeDayNumber;
    });
}

bool USorvoSaveSubsystem::LoadTirednessData(float& OutTiredness, int32& OutStrikeCount, int32& OutLastStrikeDayNumber)
{
    return ReadPart([&](const USorvoSaveGame& S) {
        OutTiredness = S.Tiredness;
        OutStrikeCount = S.TirednessStrikeCount;
        OutLastStrikeDayNumber = S.TirednessLastStrikeDayNumber;
    });
}

void USorvoSaveSubsystem::SaveTruckUpgrades(const TMap<EUpgradeCategory, int32>& TierIndexByCategory)
{
    ModifySave(TEXT("truck upgrades"),
               [&](USorvoSaveGame* S) { S->TruckUpgradeTierIndexByCategory = TierIndexByCategory; });
}

bool USorvoSaveSubsystem::LoadTruckUpgrades(TMap<EUpgradeCategory, int32>& OutTierIndexByCategory)
{
    return ReadPart([&](const USorvoSaveGame& S) { OutTierIndexByCategory = S.TruckUpgradeTierIndexByCategory; });
}

bool USorvoSaveSubsystem::LoadLegacyTruckUpgrades(TMap<EUpgradeCategory, int32>& OutTierIndexByCategory)
{
    // Reads the same field as LoadTruckUpgrades, so both give the same map and the same result.
    return LoadTruckUpgrades(OutTierIndexByCategory);
}
