/*
 * Keeps one entry per package path in Entries, shared under Lock by the callers and one worker
 * thread. EntryFor checks a path's file on first sight and sorts it into unusable, streamed or to
 * be decoded whole. Start queues the last kind and Work drains the queue through Decode, while
 * FindByPath hands out finished samples, moves a wanted path to the front or, with no worker
 * running, decodes on the calling thread. Streamed sounds bypass the queue: OpenStreamByPath gives
 * each play its own FSoundStream.
 */
#include "Engine/Audio/SoundFileCache.h"
#include "Engine/Audio/SoundBase.h"
#include "Engine/Core/Logging.h"
#include "Engine/Framework/AssetManifest.h"
#include "Engine/Framework/ContentManager.h"
#include "Engine/Object/ContentLoaders.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogSoundFiles, Log, All);

FSoundFileCache::~FSoundFileCache()
{
    Stop();
}

FSoundFileCache::FEntry& FSoundFileCache::EntryFor(const FString& PackagePath)
{
    if (FEntry* Found = Entries.Find(PackagePath)) return *Found;
    FEntry& Entry = Entries.Add(PackagePath, FEntry());
    Entry.File = FSoundFile::FindFor(PackagePath);
    if (Entry.File.IsEmpty()) return Entry;
    int32 Rate = 0, Channels = 0;
    int64 Frames = 0;
    Entry.bUsable = FSoundFile::ReadInfo(Entry.File, Rate, Channels, Frames, &Entry.Error);
    if (Entry.bUsable) Entry.Duration = float(double(Frames) / Rate);
    // Only Ogg files can stream, as FSoundStream reads through the Vorbis decoder: a 6 second .ogg
    // is streamed, a 6 second .wav is still decoded whole.
    Entry.bStreamed = Entry.bUsable && Entry.Duration >= StreamAtSeconds && Entry.File.EndsWith(TEXT(".ogg"), ESearchCase::IgnoreCase);
    return Entry;
}

void FSoundFileCache::NoteUnusable(FEntry& Entry)
{
    if (Entry.bUsable || Entry.bNoted || Entry.File.IsEmpty()) return;
    Entry.bNoted = true;
    FContentLoaders::NoteMissingFile(Entry.File.Replace(*FContentManager::GetContentDir(), TEXT("Content/")), Entry.Error);
}

int32 FSoundFileCache::Start()
{
    // The old worker must be joined first, since assigning to a joinable std::thread terminates
    // the program. Entries survive, so sounds already decoded are not queued again.
    Stop();
    TArray<TPair<float, FString>> Order;
    int32 Usable = 0;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        for (const FString& Path : FAssetManifest::Get().GetAssetPaths(TEXT("Sounds")))
        {
            const USoundBase* Sound = Cast<USoundBase>(FAssetManifest::Get().LoadAsset(USoundBase::StaticClass(), Path));
            FEntry& Entry = EntryFor(Path);
            // Set before the worker starts, because Decode smooths the seam only if the flag is
            // already there.
            Entry.bLooping = Sound && Sound->IsLooping();
            NoteUnusable(Entry);
            if (!Entry.bUsable) continue;
            ++Usable;
            if (!Entry.bDecoded && !Entry.bStreamed) Order.Add({Entry.Duration, Path});
        }
        std::stable_sort(Order.begin(), Order.end(), [](const auto& A, const auto& B) { return A.Key < B.Key; });
        Queue.Reset();
        for (const auto& Item : Order) Queue.Add(Item.Value);
    }
    UE_LOG(LogSoundFiles, Log, TEXT("Sound files: %d of the manifest's sounds have one"), Usable);
    bStopping = false;
    if (!Queue.IsEmpty())
    {
        // Set before the thread exists, so that it cannot overwrite the false a quick worker
        // stores when it finishes.
        bWorking = true;
        Worker = std::thread([this] { Work(); });
    }
    return Usable;
}

// Joins without holding Lock, which the worker needs to finish. The flag is read only between
// sounds, so this waits for a decode in progress.
void FSoundFileCache::Stop()
{
    bStopping = true;
    if (Worker.joinable()) Worker.join();
    bWorking = false;
    std::lock_guard<std::mutex> Guard(Lock);
    Queue.Reset();
}

void FSoundFileCache::Work()
{
    while (!bStopping)
    {
        FString Next;
        {
            std::lock_guard<std::mutex> Guard(Lock);
            if (Queue.IsEmpty())
            {
                // Cleared under the same lock as the empty check: FindByPath tests bWorking under
                // it too, so it cannot queue a path for a worker that has decided to leave.
                bWorking = false;
                return;
            }
            Next = Queue[0];
            Queue.RemoveAt(0);
        }
        Decode(Next);
    }
}

void FSoundFileCache::Decode(const FString& PackagePath)
{
    FString File;
    bool bLooping = false;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        const FEntry& Entry = EntryFor(PackagePath);
        if (!Entry.bUsable || Entry.bDecoded || Entry.bStreamed) return;
        // Copied out because other threads may change the entries once the lock is released; the
        // entry is looked up again afterwards.
        File = Entry.File;
        bLooping = Entry.bLooping;
    }
    // Decoded outside the lock: the game thread may ask for another sound meanwhile. Two decodes of one
    // file (the worker and a first play at once) give the same samples; the first stored is kept.
    auto Data = MakeShared<FSoundFileData>();
    FString Error;
    const bool bOk = FSoundFile::Load(File, *Data, &Error);
    if (bOk && bLooping) FSoundFile::SmoothLoopSeam(*Data);
    std::lock_guard<std::mutex> Guard(Lock);
    FEntry& Entry = EntryFor(PackagePath);
    if (Entry.bDecoded) return;
    // Set on failure too, so a bad file is not tried again. The reason is only stored here, as
    // this may be the worker; a later FindByPath notes it.
    Entry.bDecoded = true;
    if (bOk) Entry.Data = Data;
    else
    {
        Entry.bUsable = false;
        Entry.Error = Error;
    }
}

TSharedPtr<const FSoundFileData> FSoundFileCache::FindByPath(const FString& SoundPath, bool bLooping)
{
    const FString Package = FContentManager::GetPackagePath(SoundPath);
    if (Package.IsEmpty()) return nullptr;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        FEntry& Entry = EntryFor(Package);
        if (!Entry.bDecoded) Entry.bLooping |= bLooping;
        NoteUnusable(Entry);
        if (!Entry.bUsable || Entry.bStreamed) return nullptr;
        if (Entry.bDecoded) return Entry.Data;
        if (bWorking)
        {
            // The worker takes it next; until then the sound is silent.
            Queue.Remove(Package);
            // A path the worker is decoding right now may be queued again; Decode returns early
            // when it is already done.
            Queue.Insert(Package, 0);
            return nullptr;
        }
    }
    // Decode locks for itself and std::mutex is not recursive, so the scope above has to end
    // first.
    Decode(Package);
    std::lock_guard<std::mutex> Guard(Lock);
    return EntryFor(Package).Data;
}

FString FSoundFileCache::PathOf(const USoundBase* Sound)
{
    FString Path = FAssetManifest::Get().FindPackagePath(Sound);
    if (Path.IsEmpty()) Path = FContentLoaders::GetLoadedPath(Sound);
    if (Path.IsEmpty()) Path = Sound->GetPathName();
    return Path;
}

TSharedPtr<const FSoundFileData> FSoundFileCache::Find(const USoundBase* Sound)
{
    return Sound ? FindByPath(PathOf(Sound), Sound->IsLooping()) : nullptr;
}

TSharedPtr<FSoundStream> FSoundFileCache::OpenStream(const USoundBase* Sound, float StartSeconds)
{
    return Sound ? OpenStreamByPath(PathOf(Sound), Sound->IsLooping(), StartSeconds) : nullptr;
}

TSharedPtr<FSoundStream> FSoundFileCache::OpenStreamByPath(const FString& SoundPath, bool bLooping, float StartSeconds)
{
    const FString Package = FContentManager::GetPackagePath(SoundPath);
    if (Package.IsEmpty()) return nullptr;
    FString File;
    {
        std::lock_guard<std::mutex> Guard(Lock);
        FEntry& Entry = EntryFor(Package);
        NoteUnusable(Entry);
        if (!Entry.bUsable || !Entry.bStreamed) return nullptr;
        File = Entry.File;
    }
    auto Stream = MakeShared<FSoundStream>();
    FString Error;
    if (Stream->OpenFile(File, bLooping, StartSeconds, &Error))
    {
        Stream->Fill();
        return Stream;
    }
    std::lock_guard<std::mutex> Guard(Lock);
    FEntry& Entry = EntryFor(Package);
    // Later plays then stop at the check above instead of opening the file again.
    Entry.bUsable = false;
    Entry.Error = Error;
    NoteUnusable(Entry);
    return nullptr;
}

int32 FSoundFileCache::GetNumDecoded() const
{
    std::lock_guard<std::mutex> Guard(Lock);
    int32 Count = 0;
    for (const auto& Pair : Entries)
        if (Pair.Value.Data) ++Count;
    return Count;
}
