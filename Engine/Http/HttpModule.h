#pragma once
// The HTTP facility: requests run on worker threads with cpp-httplib (https with certificate checks
// through OpenSSL); their completions are handed back on the game thread as the core ticker runs in
// the frame, never from a worker. A completion bound to an object that has died is not called.
//
//   FHttpRequestPtr Request = FHttpModule::Get().CreateRequest();
//   Request->SetURL(TEXT("https://example.org/sessions"));
//   Request->SetVerb(TEXT("POST"));
//   Request->SetHeader(TEXT("Content-Type"), TEXT("application/json"));
//   Request->SetContentAsString(FString(Body.dump()));
//   Request->OnProcessRequestComplete().BindWeakLambda(this, [this](FHttpRequestPtr, FHttpResponsePtr Response, bool bOk) {...});
//   Request->ProcessRequest();
#include "Engine/Http/HttpTypes.h"

#include <memory>
#include <mutex>
#include <vector>

class FHttpRequest;

class FHttpModule
{
public:
    static FHttpModule& Get();

    FHttpRequestPtr CreateRequest();
    // Seconds a request may take when it sets none.
    float GetHttpTimeout() const { return HttpTimeout; }
    void SetHttpTimeout(float Seconds) { HttpTimeout = Seconds; }
    // Most redirects a request follows.
    int32 MaxRedirects = 5;

    // Hands finished requests their completions (the core ticker calls this every frame).
    void Tick();
    // Requests started and not yet completed or cancelled.
    int32 GetNumActiveRequests() const;
    // Waits for the requests under way, at most MaxSeconds, handing out their completions (a last report
    // sent while the program shuts down).
    void Flush(double MaxSeconds);

    // For the requests.
    void AddActive(const TSharedPtr<FHttpRequest>& Request);

private:
    FHttpModule() = default;
    void EnsureTicker();

    float HttpTimeout = 10.f;
    bool bTickerAdded = false;
    TArray<TSharedPtr<FHttpRequest>> Active;
};

// Percent-encoding: everything but letters, digits and "-_.~" becomes %XX (UTF-8 bytes), which is safe
// both as one path segment and as a query value.
struct FGenericPlatformHttp
{
    static FString UrlEncode(const FString& UnencodedString);
    static FString UrlDecode(const FString& EncodedString);
};
using FPlatformHttp = FGenericPlatformHttp;
