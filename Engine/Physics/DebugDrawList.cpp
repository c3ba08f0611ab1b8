/*
 * Keeps debug shapes in one array and the frame each was drawn in in a second; Add appends to
 * both, and the removals here take the same index from both, because Expire looks up a record's
 * frame by its index.
 */
#include "Engine/Physics/DebugDrawList.h"

void FDebugDrawList::Add(FDebugDrawRecord Record, bool bPersistent, float LifeTime, double Now, uint64 Frame)
{
    Record.bPersistent = bPersistent;
    // 0.5 s added at world time 10 gives 10.5; -1.0 means no expiry time.
    Record.ExpireTime = (!bPersistent && LifeTime > 0.f) ? Now + LifeTime : -1.0;
    Records.Add(MoveTemp(Record));
    DrawnInFrame.Add(Frame);
}

void FDebugDrawList::Expire(double Now, uint64 Frame)
{
    // Backwards, so that RemoveAt shifts only entries already visited.
    for (int32 I = Records.Num() - 1; I >= 0; --I)
    {
        const FDebugDrawRecord& R = Records[I];
        if (R.bPersistent) continue;
        // Drawn between frames (frame counter of the last finished one), a record lasts the next frame.
        const bool bExpired = R.ExpireTime >= 0.0 ? Now >= R.ExpireTime : DrawnInFrame[I] < Frame;
        // Without an expiry time, a record drawn in frame 7 survives Expire for frame 7 and goes
        // at frame 8.
        if (bExpired)
        {
            Records.RemoveAt(I);
            DrawnInFrame.RemoveAt(I);
        }
    }
}

void FDebugDrawList::FlushPersistent()
{
    for (int32 I = Records.Num() - 1; I >= 0; --I)
        if (Records[I].bPersistent && Records[I].Kind != EDebugDrawKind::String)
        {
            Records.RemoveAt(I);
            DrawnInFrame.RemoveAt(I);
        }
}

void FDebugDrawList::FlushStrings()
{
    for (int32 I = Records.Num() - 1; I >= 0; --I)
        if (Records[I].Kind == EDebugDrawKind::String)
        {
            Records.RemoveAt(I);
            DrawnInFrame.RemoveAt(I);
        }
}
