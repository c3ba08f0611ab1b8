#pragma once
// Object lifetime: every live object is in one registry; garbage is destroyed at frame end.
#include "Engine/Core/Templates.h"

class UObject;
class UClass;

class FObjectLifetime
{
public:
    // Destroys every object marked as garbage, and everything those objects own. Runs at frame end.
    static int32 CollectGarbage();
    // Destroys an object and what it owns right now: its BeginDestroy runs first, then its owned objects
    // are destroyed (newest first), then it is deleted.
    static void DestroyObject(UObject* Object);
    static int32 NumLiveObjects();
    // Run at the start of every collection: owners of lists that may still name garbage let go of it
    // first (a world whose destroyed actors wait for its own frame end, while another game instance in
    // the same process collects).
    static int32 AddPreCollectHook(TFunction<void()> Hook);
    static void RemovePreCollectHook(int32 Handle);
    // Live objects in creation order (objects made during the walk are not visited).
    static void ForEachObject(const TFunction<void(UObject*)>& Visit);
    // A live object named Name directly inside Outer (nullptr: any root object).
    static UObject* FindObjectByName(const UObject* Outer, FName Name, const UClass* Class = nullptr);
};
