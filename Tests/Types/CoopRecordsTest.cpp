/*
 * Checks the records behind shared sessions: replicated collected items, the money ledger, chat
 * history, reconnect reservations, the session clock and career blobs. Several of these keep state
 * between calls, so the tests drive them in sequence: the ledger numbers and trims its lines as
 * they are appended, and the clock must be started before player counts and times mean anything.
 * Time is always passed in as a plain number, so no test waits. The closing tests send records
 * through the archive and through the compressed blob form, including blobs that must be refused.
 */
#include "Kelpmoor/Types/CoopRecords.h"
#include "Kelpmoor/Types/KPLedger.h"
#include "Kelpmoor/Types/KPSessionClock.h"
#include "Types/RecordTestHelpers.h"

using namespace RecordTest;

TEST(CoopRecords, EnumsInOrder)
{
    EXPECT_EQ(StaticEnum<EKPChatKind>()->NumEnums(), 3);
    EXPECT_EQ(static_cast<uint8>(EKPSpendingMode::SharedItemsOnly), 2);
    EXPECT_EQ(static_cast<uint8>(EKPSharedItem::ExtraJobBoard), 3);
    // Fifteen entries with Unknown at 14 keep it as the last one. A new error placed before it
    // shifts its number and breaks both checks.
    EXPECT_EQ(StaticEnum<EKPJoinError>()->NumEnums(), 15);
    EXPECT_EQ(static_cast<uint8>(EKPJoinError::Unknown), 14);
    EXPECT_EQ(static_cast<uint8>(EKPChatDisplayMode::Hidden), 2);
}

TEST(CoopRecords, Defaults)
{
    ExpectDefaults<FKPSessionSettings>({{"bPublic", true}, {"MaxPlayers", 6}, {"SpendingMode", "AnyoneOwnTruck"},
        {"bSoftPlayerCollisions", true}});
    ExpectDefaults<FKPSessionListing>({{"MaxPlayers", 6}, {"bPublic", true}, {"bPlayerHosted", false}});
    ExpectDefaults<FKPCollectedItem>({{"Fraction", 1.0}, {"Serial", 0}, {"bOneShot", true}});
    ExpectDefaults<FKPChatLine>({{"Kind", "Player"}});

    const FKPCollectedItem Item;
    // -1 marks an item that has not been given replication counters yet. The counters are kept out
    // of reflection, so comparing or archiving an item by its reflected fields ignores them.
    EXPECT_EQ(Item.ReplicationID, -1);
    EXPECT_EQ(Item.ReplicationKey, -1);
    EXPECT_EQ(Item.MostRecentArrayReplicationKey, -1);
    ExpectNotReflected<FKPCollectedItem>({"ReplicationID", "ReplicationKey", "MostRecentArrayReplicationKey"});
}

namespace
{
// Fills the counters with values other than -1, so a test can see whether they were kept or reset.
// The serial is ten times the id: id 3 gives serial 30.
FKPCollectedItem MakeReplicatedItem(const char* Path, int32 Id)
{
    FKPCollectedItem Item;
    Item.ReplicationID = Id;
    Item.ReplicationKey = 5;
    Item.MostRecentArrayReplicationKey = 9;
    Item.Path = Path;
    Item.CollectorId = "player-a";
    Item.Fraction = 0.5f;
    Item.Serial = Id * 10;
    Item.bOneShot = false;
    return Item;
}

// Holds for a proper copy: the three counters are back at -1 while the reflected fields match.
// Equals can succeed despite differing counters because those are not reflected.
void ExpectFreshCopyOf(const FKPCollectedItem& Copy, const FKPCollectedItem& Source)
{
    EXPECT_EQ(Copy.ReplicationID, -1);
    EXPECT_EQ(Copy.ReplicationKey, -1);
    EXPECT_EQ(Copy.MostRecentArrayReplicationKey, -1);
    EXPECT_TRUE(FRecordArchive::Equals(FKPCollectedItem::StaticStruct(), &Copy, &Source));
}
}

TEST(CoopRecords, CopiedItemsCountAsNewForReplication)
{
    const FKPCollectedItem Source = MakeReplicatedItem("/Game/L_World.Bin_4", 3);
    ExpectFreshCopyOf(FKPCollectedItem(Source), Source);
    // The target starts with its own id 8, so this proves that assignment clears old counters and
    // does not merely leave them alone.
    FKPCollectedItem Assigned = MakeReplicatedItem("other", 8);
    Assigned = Source;
    ExpectFreshCopyOf(Assigned, Source);

    FKPCollectedItemArray List;
    List.Items = {Source, Source};
    List.Items[0] = MakeReplicatedItem("a", 1);
    // Set by hand after the assignment, so the source surely has a real id for the copied list to
    // drop.
    List.Items[0].ReplicationID = 1;
    const FKPCollectedItemArray Copy = List;
    ASSERT_EQ(Copy.Items.Num(), 2);
    ExpectFreshCopyOf(Copy.Items[0], List.Items[0]);
    ExpectFreshCopyOf(Copy.Items[1], List.Items[1]);
}

// The counterpart of the copy test: moving items within their own array must keep the counters. If
// growth or removal reset them, items already known to replication would look new again.
TEST(CoopRecords, ItemsKeepTheirCountersWhenTheListGrowsOrShrinks)
{
    FKPCollectedItemArray List;
    List.Items.Add(MakeReplicatedItem("first", 1));
    List.Items[0].ReplicationID = 1;
    // Adding 38 more items makes the array outgrow its early storage, so the first element has to
    // survive being relocated.
    for (int32 i = 2; i < 40; ++i)
    {
        List.Items.Emplace(MakeReplicatedItem("more", i));
        List.Items.Last().ReplicationID = i;
    }
    EXPECT_EQ(List.Items[0].ReplicationID, 1);
    List.Items.RemoveAt(0);
    EXPECT_EQ(List.Items[0].ReplicationID, 2);
    // The key 5 is set only inside MakeReplicatedItem, so it has come through Emplace, the array's
    // growth and the removal. Going through a copy at any of those steps would leave -1.
    EXPECT_EQ(List.Items[0].ReplicationKey, 5);
}

TEST(CoopRecords, LedgerNumbersLinesAndDropsTheOldest)
{
    FKPLedger Ledger;
    EXPECT_EQ(Ledger.Append(1.0f, "Ann", "Fuel", -50, 950).Sequence, 1);
    for (int32 i = 2; i <= 200; ++i)
    {
        Ledger.Append(static_cast<float>(i), "Ann", "Sale", 10, 1000);
    }
    EXPECT_EQ(Ledger.Entries.Num(), 200);
    Ledger.Append(201.0f, "Bo", "Sale", 10, 1010);
    // The 201st line pushes out the first, so the default capacity is 200. Numbers are not reused:
    // the lines left run from 2 to 201 and the next one is 202.
    ASSERT_EQ(Ledger.Entries.Num(), 200);
    EXPECT_EQ(Ledger.Entries[0].Sequence, 2);
    EXPECT_EQ(Ledger.Entries.Last().Sequence, 201);
    EXPECT_EQ(Ledger.NextSequence, 202);

    // A smaller limit set later trims down to it at once.
    Ledger.Capacity = 3;
    // The ledger holds 200 lines before this call and 201 with the new one, so a single append has
    // to drop 198 of them.
    Ledger.Append(202.0f, "Bo", "Sale", 10, 1020);
    EXPECT_EQ(Ledger.Entries.Num(), 3);

    FKPLedger Unlimited;
    // A capacity of 0 means no limit, not an empty ledger; 250 lines go past the usual 200 to show
    // it.
    Unlimited.Capacity = 0;
    for (int32 i = 0; i < 250; ++i)
    {
        Unlimited.Append(0.0f, "Ann", "Sale", 1, 1);
    }
    EXPECT_EQ(Unlimited.Entries.Num(), 250);
}

TEST(CoopRecords, LedgerCutsDescriptionsToEightyCharacters)
{
    FKPLedger Ledger;
    const FString Long(std::string(100, 'x'));
    EXPECT_EQ(Ledger.Append(0.0f, "Ann", Long, 1, 1).What.Len(), 80);

    // Characters, not bytes: a name of two-byte letters keeps 80 of them whole.
    std::string Accented;
    for (int32 i = 0; i < 90; ++i)
    {
        Accented += "\xC3\xA9"; // e acute
    }
    const FString Cut = Ledger.Append(0.0f, "Ann", FString(Accented), 1, 1).What;
    // Len counts bytes here, so 80 letters of two bytes each give 160. A cut at 80 bytes would
    // have kept only 40 letters.
    EXPECT_EQ(Cut.Len(), 160);
    EXPECT_EQ(Cut.Std(), Accented.substr(0, 160));
}

TEST(CoopRecords, ChatHistoryKeepsTheNewestLines)
{
    EXPECT_EQ(FKPChatHistoryEntry::GetHistoryLimit(100), 100);
    // The limit has a floor of 10, so a setting of 4 still keeps ten lines.
    EXPECT_EQ(FKPChatHistoryEntry::GetHistoryLimit(4), 10);

    TArray<FKPChatHistoryEntry> History;
    for (int32 i = 1; i <= 101; ++i)
    {
        FKPChatLine Line;
        Line.LineId = i;
        Line.Text = "hi";
        FKPChatHistoryEntry::AppendToHistory(History, FKPChatHistoryEntry::FromLine(Line, "hi", i), 100);
    }
    ASSERT_EQ(History.Num(), 100);
    EXPECT_EQ(History[0].LineId, 2);
    EXPECT_EQ(History.Last().LineId, 101);

    // A lowered limit drops as many of the oldest as needed in one go.
    FKPChatHistoryEntry::AppendToHistory(History, FKPChatHistoryEntry(), 10);
    EXPECT_EQ(History.Num(), 10);
    EXPECT_EQ(History[0].LineId, 93);
}

TEST(CoopRecords, ReconnectReservations)
{
    // No reservation is made when the grace time is zero or the player id is empty. An empty token
    // does not prevent one from being made, but it can't be accepted later.
    EXPECT_FALSE(FKPReconnectSlot::MakeFor("p1", "tok", 10.0, 0.0).IsSet());
    EXPECT_FALSE(FKPReconnectSlot::MakeFor("", "tok", 10.0, 60.0).IsSet());
    const TOptional<FKPReconnectSlot> Made = FKPReconnectSlot::MakeFor("p1", "Tok-9", 10.0, 60.0);
    ASSERT_TRUE(Made.IsSet());
    // Expiry is the current time plus the grace time, 10 + 60 = 70.
    EXPECT_DOUBLE_EQ(Made->ExpiresAt, 70.0);

    struct FCase
    {
        const char* Token;
        double Now;
        bool bAccepted;
    };
    // The wrong tokens are tried at 20, well inside the window, so only the token can cause the
    // refusal. The right one works at 69.9 but not at 70, as the expiry moment itself is already
    // too late.
    const FCase Cases[] = {
        {"Tok-9", 69.9, true},
        {"tok-9", 20.0, false}, // tokens compare case included
        {"Other", 20.0, false},
        {"", 20.0, false},
        {"Tok-9", 70.0, false}, // too late
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Made->Accepts(Case.Token, Case.Now), Case.bAccepted) << Case.Token << " at " << Case.Now;
    }

    // A reservation made with an empty token can never be claimed.
    EXPECT_FALSE(FKPReconnectSlot::MakeFor("p1", "", 0.0, 60.0)->Accepts("", 1.0));
}

TEST(CoopRecords, SessionLifetimeStartsFromTheSettings)
{
    FKPSessionClock Lifetime;
    EXPECT_DOUBLE_EQ(Lifetime.StartTime, -1.0);
    EXPECT_DOUBLE_EQ(Lifetime.EmptyGraceSeconds, 60.0);
    EXPECT_DOUBLE_EQ(Lifetime.LifetimeSeconds, 43200.0);
    EXPECT_DOUBLE_EQ(Lifetime.NoJoinTimeoutSeconds, 300.0);
    EXPECT_EQ(Lifetime.WarningSeconds, (TArray<double>{1800.0, 300.0}));
    EXPECT_FALSE(Lifetime.GetEndReason(1e9).IsSet()); // checks off until started

    // The arguments are the current time, the grace for an empty session, the whole lifetime, the
    // wait for a first player and the warning times, all in seconds.
    Lifetime.Start(100.0, 30.0, 3600.0, 120.0, {1800.0, 300.0, 60.0});
    // With nobody present the empty period begins at the start time. Starting with players already
    // counted gives -1 and phase 1 instead, as Busy shows.
    EXPECT_DOUBLE_EQ(Lifetime.EmptySince, 100.0);
    EXPECT_EQ(Lifetime.Phase, 0);
    EXPECT_EQ(Lifetime.WarningsGiven, (TArray<bool>{false, false, false}));

    FKPSessionClock Busy;
    Busy.PlayerCount = 2;
    Busy.Start(5.0, 60.0, 0.0, 300.0, {});
    EXPECT_DOUBLE_EQ(Busy.EmptySince, -1.0);
    EXPECT_EQ(Busy.Phase, 1);
}

TEST(CoopRecords, SessionLifetimeWarnsOnceEachSmallestFirst)
{
    FKPSessionClock Lifetime;
    // A warning is due once the time left is no more than its length. At 1000 there are 2600
    // seconds left, so nothing is due; at 1800 exactly 1800 are left and the first fires. At 1900
    // it has been used up and the 300 one is still far off.
    Lifetime.Start(0.0, 60.0, 3600.0, 300.0, {1800.0, 300.0, 5000.0});
    EXPECT_FALSE(Lifetime.TakeDueWarning(1000.0).IsSet());
    EXPECT_DOUBLE_EQ(Lifetime.TakeDueWarning(1800.0).Get(0.0), 1800.0);
    EXPECT_FALSE(Lifetime.TakeDueWarning(1900.0).IsSet());
    // A tick late enough for both remaining warnings gives them together and names the smaller one;
    // a warning longer than the whole lifetime never fires.
    FKPSessionClock Late;
    Late.Start(0.0, 60.0, 3600.0, 300.0, {1800.0, 300.0, 5000.0});
    // Only 200 seconds are left at 3400, so the 1800 and 300 warnings are both due. Both get
    // marked as given, which is why the call at 3600 has nothing more to return.
    EXPECT_DOUBLE_EQ(Late.TakeDueWarning(3400.0).Get(0.0), 300.0);
    EXPECT_EQ(Late.WarningsGiven, (TArray<bool>{true, true, false}));
    EXPECT_FALSE(Late.TakeDueWarning(3600.0).IsSet());
}

TEST(CoopRecords, SessionLifetimeEnds)
{
    const FString TimeLimit("The session reached its time limit.");
    const FString EveryoneLeft("Everyone left.");

    FKPSessionClock NobodyCame;
    NobodyCame.Start(0.0, 60.0, 3600.0, 300.0, {});
    // Before anyone has joined, the 300 second wait applies and not the 60 second empty grace;
    // otherwise the session would have ended long before 299.
    EXPECT_FALSE(NobodyCame.GetEndReason(299.0).IsSet());
    EXPECT_EQ(NobodyCame.GetEndReason(300.0).Get(""), EveryoneLeft);

    FKPSessionClock Emptied;
    Emptied.Start(0.0, 60.0, 3600.0, 300.0, {});
    Emptied.SetPlayerCount(2, 10.0);
    EXPECT_TRUE(Emptied.bHadPlayers);
    EXPECT_EQ(Emptied.Phase, 1);
    EXPECT_FALSE(Emptied.GetEndReason(1000.0).IsSet());
    Emptied.SetPlayerCount(0, 1000.0);
    Emptied.SetPlayerCount(0, 1020.0); // a repeated empty count keeps the first time
    EXPECT_DOUBLE_EQ(Emptied.EmptySince, 1000.0);
    EXPECT_FALSE(Emptied.GetEndReason(1059.0).IsSet());
    // The grace runs from the first empty count, 1000 + 60 = 1060. Had the repeated count at 1020
    // restarted it, the end would only come at 1080.
    EXPECT_EQ(Emptied.GetEndReason(1060.0).Get(""), EveryoneLeft);
    // A negative count is stored as 0, so a miscounted departure can't leave the clock below
    // empty.
    Emptied.SetPlayerCount(-3, 1070.0);
    EXPECT_EQ(Emptied.PlayerCount, 0);

    // Empty because the players' connections were lost: nothing ends while they may come back, but the
    // time limit still holds.
    FKPSessionClock Lost;
    Lost.Start(0.0, 60.0, 3600.0, 300.0, {});
    Lost.SetPlayerCount(2, 10.0);
    Lost.SetPlayerCount(0, 100.0);
    Lost.bAwaitingReturn = true;
    EXPECT_FALSE(Lost.GetEndReason(1000.0).IsSet());
    EXPECT_EQ(Lost.GetEndReason(3600.0).Get(""), TimeLimit);
    Lost.bAwaitingReturn = false;
    // The session has been empty since 100, so its grace ran out at 160 and clearing the flag ends
    // it. Asking about 1000 after having asked about 3600 works because the answer depends on the
    // time passed in.
    EXPECT_EQ(Lost.GetEndReason(1000.0).Get(""), EveryoneLeft);

    FKPSessionClock Full;
    Full.Start(0.0, 60.0, 3600.0, 300.0, {});
    Full.SetPlayerCount(4, 1.0);
    EXPECT_EQ(Full.GetEndReason(3600.0).Get(""), TimeLimit);
    // From phase 2 on no end reason is given, even far beyond the limit, so an ending already
    // under way isn't triggered again.
    Full.Phase = 2;
    EXPECT_FALSE(Full.GetEndReason(9999.0).IsSet());

    FKPSessionClock NoLimits;
    // Zero switches off the lifetime and the wait for a first player, so an empty session that
    // nobody ever joined can run on without end.
    NoLimits.Start(0.0, 60.0, 0.0, 0.0, {});
    EXPECT_FALSE(NoLimits.GetEndReason(1e7).IsSet());
}

TEST(CoopRecords, StoredChatDisplayModeIsHeldToTheKnownModes)
{
    // Stored numbers outside 0 to 2 go to the nearest known mode: -1 becomes Docked and 5 becomes
    // Hidden.
    const std::pair<int32, EKPChatDisplayMode> Cases[] = {{-1, EKPChatDisplayMode::Docked},
        {0, EKPChatDisplayMode::Docked}, {1, EKPChatDisplayMode::Popup}, {2, EKPChatDisplayMode::Hidden},
        {5, EKPChatDisplayMode::Hidden}};
    for (const auto& [Stored, Expected] : Cases)
    {
        EXPECT_EQ(KPChatDisplayModeFromStored(Stored), Expected) << Stored;
    }
}

TEST(CoopRecords, SessionLifetimeWarningWording)
{
    EXPECT_EQ(FKPSessionClock::MakeWarningMessage("5 minutes"),
        FString("This session reaches its time limit in 5 minutes. Bank your loads!"));
}

TEST(CoopRecords, RoundTrips)
{
    ExpectDefaultsRoundTrip<FKPTruckSnapshot, FKPCargoLoad, FKPPendingPurchase, FKPCollectedItem,
        FKPCollectedItemArray, FKPLedgerEntry, FKPContribution, FKPSessionSettings, FKPCrewJob, FKPMapPing, FKPChatLine,
        FKPSessionListing, FKPCareerBlob, FKPCrewVehicle, FKPDriverState>();

    FKPTruckSnapshot Snapshot;
    Snapshot.Location = FVector(100.5, -20.0, 3.0);
    Snapshot.Rotation = FRotator(0.0, 90.0, 0.0);
    Snapshot.Steer = -100;
    Snapshot.Wheels = {1, 2, 255};
    ExpectSampleRoundTrips(Snapshot);

    FKPPendingPurchase Purchase;
    Purchase.RequestId = 3;
    Purchase.CostUnits = 5'000'000'000LL; // beyond 32 bits
    Purchase.Category = 7;
    ExpectSampleRoundTrips(Purchase);

    FKPSessionSettings Settings;
    Settings.bPublic = false;
    Settings.InviteCode = "KELP42";
    Settings.SpendingMode = EKPSpendingMode::HostApproves;
    ExpectSampleRoundTrips(Settings);

    FKPCareerBlob Blob;
    Blob.System = "Fleet";
    Blob.Version = 2;
    // Includes both ends of the byte range, so a zero byte must not end the data early and 255
    // must not turn negative.
    Blob.Bytes = {0, 1, 254, 255};
    ExpectSampleRoundTrips(Blob);

    FKPCollectedItemArray List;
    List.Items.Add(MakeReplicatedItem("/Game/L_World.Bin_4", 1));
    ExpectSampleRoundTrips(List);
}

TEST(CoopRecords, TheNewEnumerationsCarryTheirNumbers)
{
    EXPECT_EQ(static_cast<uint8>(EKPSessionPhase::Ended), 3);
    EXPECT_EQ(static_cast<uint8>(EKPHostCommand::SetSpendingMode), 8);
    EXPECT_EQ(static_cast<uint8>(EKPTruckStatus::Disconnected), 5);
    // Exactly the eight career actions: an upgrade travels as its own request.
    EXPECT_EQ(StaticEnum<EKPCareerAction>()->NumEnums(), 8);
    EXPECT_EQ(static_cast<uint8>(EKPCareerAction::DriveCrewVehicle), 7);
    ExpectDefaults<FKPCareerBlob>({{"Version", 0}});
    ExpectNotReflected<FKPCareerBlob>({"Checksum"});
    ExpectNotReflected<FKPCollectedItemArray>({"Owner"});
}

namespace
{
// Builds a blob with a chosen length and a stub of compressed data. The length is stored lowest
// byte first: 4 MiB + 1, or 0x00400001, becomes 01 00 40 00.
TArray<uint8> CoopBlobHeader(uint32 Length)
{
    return {uint8(Length), uint8(Length >> 8), uint8(Length >> 16), uint8(Length >> 24), 0x78, 0x9c, 0x03, 0x00};
}
} // namespace

TEST(CoopRecords, CareerBlobsRoundTripAndBadOnesAreRefusedUnread)
{
    FKPLedgerEntry Entry;
    Entry.Sequence = 7;
    Entry.PlayerName = TEXT("Ann");
    Entry.What = TEXT("contract: Glass run");
    Entry.AmountUnits = -123456789;
    TArray<uint8> Bytes;
    ASSERT_TRUE(FKPCareerBlob::Encode(FKPLedgerEntry::StaticStruct(), &Entry, Bytes));
    // The top byte is widened to uint32 before the shift, because a byte of 0x80 or more shifted
    // by 24 as an int would reach the sign bit.
    const uint32 Length = Bytes[0] | (Bytes[1] << 8) | (Bytes[2] << 16) | (uint32(Bytes[3]) << 24);
    EXPECT_GT(Length, 0u);
    EXPECT_EQ(Bytes[4], 0x78) << "zlib";
    FKPLedgerEntry Read;
    ASSERT_TRUE(FKPCareerBlob::Decode(FKPLedgerEntry::StaticStruct(), &Read, Bytes));
    EXPECT_TRUE(FRecordArchive::Equals(FKPLedgerEntry::StaticStruct(), &Read, &Entry));

    struct FCase
    {
        const char* What;
        TArray<uint8> Bytes;
    };
    TArray<uint8> Damaged = Bytes;
    // For a blob longer than four bytes this index is at least 4, so the damage lands behind the
    // length. XOR with a nonzero value is certain to change the byte.
    Damaged[Damaged.Num() / 2 + 2] ^= 0x5a;
    TArray<uint8> Short = Bytes;
    // A zlib stream ends in a four-byte checksum, so losing three bytes leaves it incomplete.
    Short.SetNum(Short.Num() - 3);
    TArray<uint8> Longer = Bytes;
    // Only the lowest length byte changes. Should it wrap from 255 to 0, the stated length is
    // still wrong, which is all this case needs.
    Longer[0] = uint8(Length + 1);
    const FCase Cases[] = {
        {"three bytes", {1, 0, 0}},
        {"a length of 0", CoopBlobHeader(0)},
        {"a length above 4 MiB", CoopBlobHeader(4 * 1024 * 1024 + 1)},
        {"a negative length", CoopBlobHeader(0xffffffffu)},
        {"damaged data", Damaged},
        {"cut short", Short},
        {"a length the data does not fill", Longer},
    };
    for (const FCase& Case : Cases)
    {
        FKPLedgerEntry Untouched;
        // A marker value: a refused blob must leave the caller's record as it was, not half
        // filled, so 42 has to be there afterwards.
        Untouched.Sequence = 42;
        EXPECT_FALSE(FKPCareerBlob::Decode(FKPLedgerEntry::StaticStruct(), &Untouched, Case.Bytes)) << Case.What;
        EXPECT_EQ(Untouched.Sequence, 42) << Case.What;
    }
}
