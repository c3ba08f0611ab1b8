#pragma once
// A fake co-op session service on 127.0.0.1 for tests: answers "METHOD /path" from a table the test fills
// (each answer in turn, the last one repeating; 404 for anything else) and notes every request it saw.
#include "Engine/Core/String.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct FFakeService
{
    // Host: where to listen ("0.0.0.0" to be reached on every local address).
    explicit FFakeService(const char* Host = "127.0.0.1");
    ~FFakeService();
    FFakeService(const FFakeService&) = delete;
    FFakeService& operator=(const FFakeService&) = delete;

    void Answer(const std::string& Key, int Status, const std::string& Body);
    // "METHOD /target" of every request, in order.
    std::vector<std::string> SeenRequests();
    // Requests whose "METHOD /target" starts with Prefix.
    int CountSeen(const std::string& Prefix);
    FString Base() const { return FString::Printf(TEXT("http://127.0.0.1:%d"), Port); }

    httplib::Server Server;
    int Port = 0;
    std::thread Thread;
    std::mutex Mutex;
    std::map<std::string, std::vector<std::pair<int, std::string>>> Answers;
    // Per request, in the order of SeenRequests (read them once the requests are done).
    std::vector<std::string> Seen, Secrets, Agents, Bodies;
};
