/*
 * Plays canned HTTP answers on a background thread while the test thread adds answers and reads
 * back what was asked. The handler and the methods share the answer table and the request notes
 * under Mutex. The constructor returns only once the server is running.
 */
#include "Support/FakeSessionService.h"

#include <chrono>

FFakeService::FFakeService(const char* Host)
{
    auto Handle = [this](const httplib::Request& Req, httplib::Response& Res) {
        std::lock_guard<std::mutex> Lock(Mutex);
        Seen.push_back(Req.method + " " + Req.target);
        Secrets.push_back(Req.get_header_value("X-KP-Server-Secret"));
        Agents.push_back(Req.get_header_value("User-Agent"));
        Bodies.push_back(Req.body);
        // Looks up by path, without the query, though Seen keeps the full target: "GET /a?x=1" is
        // answered by the key "GET /a".
        auto Found = Answers.find(Req.method + " " + Req.path);
        if (Found == Answers.end() || Found->second.empty())
        {
            Res.status = 404;
            return;
        }
        // A copy, because the erase below destroys the front element. Answers 503 then 200 give
        // 503, 200, 200.
        const auto [Status, Body] = Found->second.front();
        if (Found->second.size() > 1) Found->second.erase(Found->second.begin());
        Res.status = Status;
        Res.set_content(Body, "application/json");
    };
    Server.Get(".*", Handle);
    Server.Post(".*", Handle);
    Port = Server.bind_to_any_port(Host);
    Thread = std::thread([this] { Server.listen_after_bind(); });
    while (!Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FFakeService::~FFakeService()
{
    Server.stop();
    if (Thread.joinable()) Thread.join();
}

void FFakeService::Answer(const std::string& Key, int Status, const std::string& Body)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    Answers[Key].push_back({Status, Body});
}

std::vector<std::string> FFakeService::SeenRequests()
{
    std::lock_guard<std::mutex> Lock(Mutex);
    return Seen;
}

int FFakeService::CountSeen(const std::string& Prefix)
{
    int Count = 0;
    // SeenRequests takes the lock; holding Mutex here too would deadlock.
    for (const std::string& Line : SeenRequests())
        if (Line.rfind(Prefix, 0) == 0) ++Count;
    return Count;
}
