#pragma once
// What the running program is: whether anything it does can ever be drawn. A headless run or a
// dedicated server opens no window; work done only for what the player sees can be left out there.
class FApp
{
public:
    static bool CanEverRender() { return bCanEverRender; }
    // Set once by the engine loop when it knows whether it has a window.
    static void SetCanEverRender(bool bCan) { bCanEverRender = bCan; }

    // Real seconds the last finished step of the game took to run: its work, without any wait for the
    // next step (the frame loop sets it).
    static double GetLastStepSeconds() { return LastStepSeconds; }
    static void SetLastStepSeconds(double Seconds) { LastStepSeconds = Seconds; }

private:
    static inline bool bCanEverRender = true;
    static inline double LastStepSeconds = 0.0;
};
