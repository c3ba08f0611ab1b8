/*
 * Keeps crew seats in a small ini file and picks the one a restarted game should take back. Keep
 * and Forget both go through Load, which drops expired and incomplete seats, change the list in
 * memory and hand the whole list to Write. Write replaces the file by renaming a finished
 * temporary one over it. Choose touches no file: it works on a list already loaded and asks the
 * caller's IsRunning about each holder.
 */
#include "Kelpmoor/Coop/KPCrewSeats.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>

#include "Engine/Config/ConfigFile.h"
#include "Engine/Core/FileManager.h"
#include "Engine/Core/Paths.h"
#include "Kelpmoor/Kelpmoor.h"

namespace
{
FString KPSeatValue(const FConfigSection& Section, const TCHAR* Key)
{
    // With a repeated key the last entry counts; a missing key reads as empty text.
    const FConfigValue* Value = Section.FindLast(Key);
    return Value ? Value->Value : FString();
}

int64 KPSeatNumber(const FConfigSection& Section, const TCHAR* Key)
{
    const FString Text = KPSeatValue(Section, Key);
    // Text that is no number gives 0: as Until that makes the seat expired, as Holder it means
    // nobody holds it.
    return Text.IsNumeric() ? FCString::Atoi64(*Text) : 0;
}

// Values go in as they are: addresses, ids and tokens hold letters, digits and a few safe signs, and a name
// has lost "#", "=" and the brackets to the name cleaner; a line break is dropped all the same.
FString KPSeatLine(const TCHAR* Key, const FString& Value)
{
    FString Clean;
    for (const char C : Value.Std())
    {
        if (C != '\n' && C != '\r') Clean.AppendChar(C);
    }
    return FString::Printf(TEXT("%s=%s\n"), Key, *Clean);
}

bool KPSameSeat(const FKPKeptSeat& A, const FString& Address, const FString& PlayerId)
{
    return A.Address.Equals(Address, ESearchCase::IgnoreCase) && A.PlayerId.Equals(PlayerId, ESearchCase::IgnoreCase);
}
} // namespace

FString FKPCrewSeats::GetPath()
{
    return FPaths::GeneratedConfigDir() + TEXT("CrewSeat.ini");
}

TArray<FKPKeptSeat> FKPCrewSeats::Load(int64 Now)
{
    TArray<FKPKeptSeat> Seats;
    FConfigFile File;
    if (!File.CombineFromFile(GetPath())) return Seats;
    for (const auto& [Name, Section] : File.GetSections())
    {
        FKPKeptSeat Seat;
        Seat.Address = KPSeatValue(Section, TEXT("Address"));
        Seat.PlayerId = KPSeatValue(Section, TEXT("PlayerId"));
        Seat.Name = KPSeatValue(Section, TEXT("Name"));
        Seat.Token = KPSeatValue(Section, TEXT("Token"));
        Seat.InviteCode = KPSeatValue(Section, TEXT("InviteCode"));
        Seat.Until = KPSeatNumber(Section, TEXT("Until"));
        Seat.HolderPid = KPSeatNumber(Section, TEXT("Holder"));
        // Until is the first second the seat no longer counts: with Until 1000 it loads at Now 999
        // and is dropped at 1000.
        if (Seat.Address.IsEmpty() || Seat.Token.IsEmpty() || Seat.Until <= Now) continue;
        Seats.Add(Seat);
    }
    return Seats;
}

bool FKPCrewSeats::Keep(const FKPKeptSeat& Seat, int64 Now)
{
    TArray<FKPKeptSeat> Seats = Load(Now);
    // The old seat goes first, so one address and player id never has two sections after a Keep.
    Seats.RemoveAll([&Seat](const FKPKeptSeat& Old) { return KPSameSeat(Old, Seat.Address, Seat.PlayerId); });
    Seats.Add(Seat);
    return Write(Seats);
}

bool FKPCrewSeats::Forget(const FString& Address, const FString& PlayerId, int64 Now)
{
    TArray<FKPKeptSeat> Seats = Load(Now);
    const int32 Before = Seats.Num();
    Seats.RemoveAll([&](const FKPKeptSeat& Old) { return KPSameSeat(Old, Address, PlayerId); });
    // No match among live seats leaves the file alone. With no live seat left it is written
    // anyway, which clears expired sections and their tokens from disk.
    if (Seats.Num() == Before && !Seats.IsEmpty()) return true;
    return Write(Seats);
}

bool FKPCrewSeats::IsProcessRunning(int64 Pid)
{
    // Signal 0 delivers nothing and only tests that the process exists; EPERM means it exists
    // under another user. Pid must be above 0, since kill takes 0 and negative values as process
    // groups.
    return Pid > 0 && (kill(static_cast<pid_t>(Pid), 0) == 0 || errno == EPERM);
}

TOptional<FKPKeptSeat> FKPCrewSeats::Choose(const TArray<FKPKeptSeat>& Seats, const FString& Address, const FString& PlayerId,
                                            const FString& Name, bool bExplicitId, int64 OwnPid, const FIsRunning& IsRunning)
{
    const FKPKeptSeat* ById = nullptr;
    const FKPKeptSeat* ByName = nullptr;
    const FKPKeptSeat* Newest = nullptr;
    // One pass finds the best seat of each rank. For example, an id match with Until 500 beats a
    // name match with Until 900, because rank comes before expiry; within a rank the later Until
    // wins, and a tie keeps the earlier seat.
    for (const FKPKeptSeat& Seat : Seats)
    {
        if (!Address.IsEmpty() && !Seat.Address.Equals(Address, ESearchCase::IgnoreCase)) continue;
        // Another copy of the game is playing in it.
        if (Seat.HolderPid > 0 && Seat.HolderPid != OwnPid && IsRunning && IsRunning(Seat.HolderPid)) continue;
        if (!PlayerId.IsEmpty() && Seat.PlayerId.Equals(PlayerId, ESearchCase::IgnoreCase))
        {
            if (!ById || Seat.Until > ById->Until) ById = &Seat;
        }
        else if (!Name.IsEmpty() && Seat.Name.Equals(Name, ESearchCase::IgnoreCase))
        {
            if (!ByName || Seat.Until > ByName->Until) ByName = &Seat;
        }
        if (!Newest || Seat.Until > Newest->Until) Newest = &Seat;
    }
    if (ById) return *ById;
    if (ByName) return *ByName;
    // An explicit id rules out only this last fallback; a seat matching by name is still returned
    // above.
    if (!bExplicitId && Newest) return *Newest;
    return {};
}

bool FKPCrewSeats::Write(const TArray<FKPKeptSeat>& Seats)
{
    FString Text;
    int32 Number = 0;
    for (const FKPKeptSeat& Seat : Seats)
    {
        Text += FString::Printf(TEXT("[Seat.%d]\n"), ++Number);
        Text += KPSeatLine(TEXT("Address"), Seat.Address);
        Text += KPSeatLine(TEXT("PlayerId"), Seat.PlayerId);
        Text += KPSeatLine(TEXT("Name"), Seat.Name);
        Text += KPSeatLine(TEXT("Token"), Seat.Token);
        Text += KPSeatLine(TEXT("InviteCode"), Seat.InviteCode);
        Text += KPSeatLine(TEXT("Until"), FString::Printf(TEXT("%lld"), static_cast<long long>(Seat.Until)));
        Text += KPSeatLine(TEXT("Holder"), FString::Printf(TEXT("%lld"), static_cast<long long>(Seat.HolderPid)));
    }
    // The tokens are each player's key to their seat: the file is the user's alone from its first byte,
    // written beside itself and moved into place so that a copy reading it never sees half of it.
    const FString Path = GetPath();
    IFileManager::Get().MakeDirectory(*FPaths::GeneratedConfigDir(), true);
    static std::atomic<uint32> Counter{0};
    // Process id and counter together keep the name apart from those of other copies and other
    // calls; O_EXCL makes open fail rather than reuse an existing file.
    const FString Temp = FString::Printf(TEXT("%s.seat%d_%u"), *Path, static_cast<int>(getpid()), Counter.fetch_add(1));
    const int Fd = open(*Temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool bOk = Fd >= 0;
    if (bOk)
    {
        const std::string& Bytes = Text.Std();
        size_t Done = 0;
        while (bOk && Done < Bytes.size())
        {
            const ssize_t Wrote = write(Fd, Bytes.data() + Done, Bytes.size() - Done);
            // A signal may interrupt the write before any byte is taken, so it is tried again; a
            // short write just moves Done forward.
            if (Wrote < 0 && errno == EINTR) continue;
            bOk = Wrote > 0;
            if (bOk) Done += static_cast<size_t>(Wrote);
        }
        // The call stands left of bOk so that it runs even after a failure; the same order below
        // makes sure the descriptor is closed. Syncing before the rename keeps the final name from
        // pointing at unwritten data.
        bOk = fsync(Fd) == 0 && bOk;
        bOk = close(Fd) == 0 && bOk;
        bOk = bOk && rename(*Temp, *Path) == 0;
        // On failure the temporary file goes and the previous seat file stays as it was.
        if (!bOk) unlink(*Temp);
    }
    if (!bOk) UE_LOG(LogKelpmoor, Warning, TEXT("Could not write the crew seat file."));
    return bOk;
}
