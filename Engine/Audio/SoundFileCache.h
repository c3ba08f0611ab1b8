#pragma once
// The decoded samples of the sounds a playing device needs, each decoded once and kept. Only a device
// that plays makes one (the window's mixer): headless runs, servers and tests decode nothing.
// Start() checks that every sound the asset manifest names has a readable file (a missing or unreadable
// one is named once in the start-up summary and stays silent) and decodes them on a worker thread,
// shortest first; a sound asked for before its turn moves to the front and is silent until it is ready
// (without a worker it is decoded there and then). Sounds of StreamAtSeconds or longer (ambience,
// aircraft, music) are never decoded whole: each play reads its Ogg file as it goes (FSoundStream).
#include "Engine/Audio/SoundFile.h"
#include "Engine/Audio/SoundStream.h"
#include "Engine/Core/Map.h"
#include "Engine/Core/Templates.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class USoundBase;

class FSoundFileCache
{
public:
    static constexpr float StreamAtSeconds = 5.f;

    FSoundFileCache() = default;
    ~FSoundFileCache();
    FSoundFileCache(const FSoundFileCache&) = delete;
    FSoundFileCache& operator=(const FSoundFileCache&) = delete;

    // Checks the manifest's sounds and starts decoding them; returns how many have a readable file.
    int32 Start();
    void Stop();

    // The samples of a sound, by the sound or its content path (a loop's seam smoothed); null when it has
    // no usable file or is not decoded yet.
    TSharedPtr<const FSoundFileData> Find(const USoundBase* Sound);
    TSharedPtr<const FSoundFileData> FindByPath(const FString& SoundPath, bool bLooping);
    // A play of a streamed sound from StartSeconds on, its first blocks decoded; null when the sound is
    // not streamed or has no usable file.
    TSharedPtr<FSoundStream> OpenStream(const USoundBase* Sound, float StartSeconds);
    TSharedPtr<FSoundStream> OpenStreamByPath(const FString& SoundPath, bool bLooping, float StartSeconds);
    int32 GetNumDecoded() const;

private:
    struct FEntry
    {
        FString File;
        TSharedPtr<const FSoundFileData> Data;
        // Why the file cannot be used, once known (noted on the game thread, once).
        FString Error;
        // Seconds, from the file's header.
        float Duration = 0.f;
        bool bUsable = false;
        bool bStreamed = false;
        bool bDecoded = false;
        bool bLooping = false;
        bool bNoted = false;
    };
    // The entry of a path, checked (file present, header readable) on first sight. Lock held.
    FEntry& EntryFor(const FString& PackagePath);
    // Names an unusable file in the start-up summary, once. Lock held, game thread.
    static void NoteUnusable(FEntry& Entry);
    // Decodes an entry that is usable and not decoded yet. Takes the lock itself.
    void Decode(const FString& PackagePath);
    void Work();
    static FString PathOf(const USoundBase* Sound);

    mutable std::mutex Lock;
    TMap<FString, FEntry> Entries;
    TArray<FString> Queue;
    std::thread Worker;
    std::atomic<bool> bWorking{false};
    std::atomic<bool> bStopping{false};
};
