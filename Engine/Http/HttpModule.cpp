/*
 * Keeps a list of running HTTP requests and polls it from the core ticker, and converts text to
 * and from percent-encoding. A request adds itself when it starts and leaves the list once its
 * TickFinished returns true. The list has no lock, since the worker code never touches it.
 */
#include "Engine/Http/HttpModule.h"
#include "Engine/Core/PlatformTime.h"
#include "Engine/Core/Ticker.h"
#include "Engine/Http/HttpRequest.h"

#include <chrono>
#include <cstdio>
#include <thread>

FHttpModule& FHttpModule::Get()
{
    static FHttpModule Module;
    return Module;
}

void FHttpModule::EnsureTicker()
{
    // Without the flag each new request would add another ticker.
    if (bTickerAdded) return;
    bTickerAdded = true;
    FTSTicker::GetCoreTicker().AddTicker(TEXT("HttpModule"), 0.f, [](float) {
        FHttpModule::Get().Tick();
        return true;
    });
}

FHttpRequestPtr FHttpModule::CreateRequest()
{
    EnsureTicker();
    return FHttpRequestPtr(std::make_shared<FHttpRequest>());
}

void FHttpModule::AddActive(const TSharedPtr<FHttpRequest>& Request)
{
    EnsureTicker();
    Active.Add(Request);
}

int32 FHttpModule::GetNumActiveRequests() const
{
    return Active.Num();
}

void FHttpModule::Tick()
{
    if (Active.IsEmpty()) return;
    const double Now = FPlatformTime::Seconds();
    // Completions may start new requests: work on what was active when the tick began.
    const TArray<TSharedPtr<FHttpRequest>> Snapshot = Active;
    // The snapshot's shared pointers also keep a request alive after it leaves Active.
    for (const TSharedPtr<FHttpRequest>& Request : Snapshot)
        if (Request->TickFinished(Now)) Active.Remove(Request);
}

void FHttpModule::Flush(double MaxSeconds)
{
    const double Deadline = FPlatformTime::Seconds() + MaxSeconds;
    while (!Active.IsEmpty() && FPlatformTime::Seconds() < Deadline)
    {
        // Completions run inside this call, on the caller's thread; requests still unfinished at
        // the deadline stay in Active.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Tick();
    }
}

FString FGenericPlatformHttp::UrlEncode(const FString& UnencodedString)
{
    static const char* Hex = "0123456789ABCDEF";
    std::string Out;
    for (unsigned char C : UnencodedString.Std())
    {
        if (std::isalnum(C) || C == '-' || C == '_' || C == '.' || C == '~') Out += char(C);
        else
        {
            Out += '%';
            // High half first: a space, 0x20, becomes %20.
            Out += Hex[C >> 4];
            Out += Hex[C & 15];
        }
    }
    return FString(Out);
}

FString FGenericPlatformHttp::UrlDecode(const FString& EncodedString)
{
    const std::string& In = EncodedString.Std();
    std::string Out;
    auto HexValue = [](char C) -> int { return C >= '0' && C <= '9' ? C - '0' : (C >= 'a' && C <= 'f' ? C - 'a' + 10 : (C >= 'A' && C <= 'F' ? C - 'A' + 10 : -1)); };
    for (size_t I = 0; I < In.size(); ++I)
    {
        // The length test comes first, so a cut-off escape is never read past the end. Malformed
        // escapes pass through unchanged: "100%" stays "100%".
        if (In[I] == '%' && I + 2 < In.size() && HexValue(In[I + 1]) >= 0 && HexValue(In[I + 2]) >= 0)
        {
            Out += char(HexValue(In[I + 1]) * 16 + HexValue(In[I + 2]));
            I += 2;
        }
        else if (In[I] == '+') Out += ' ';
        else Out += In[I];
    }
    return FString(Out);
}
