#pragma once
// Reading what a window run of the game printed, for the window tests.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The layout verdicts "UI.CheckLayout" logged, in order ("ContractsWidget ok", "ContractsWidget 2 faults"),
// each followed by its faults on lines of their own.
inline std::vector<std::string> Layouts(const std::string& Output)
{
    std::vector<std::string> Verdicts;
    const std::regex Verdict("UI layout: ([A-Za-z]+) at [0-9]+x[0-9]+: (ok|[0-9]+ faults)");
    const std::regex Fault("UI layout:   (.*)");
    std::smatch M;
    std::istringstream In(Output);
    for (std::string Line; std::getline(In, Line);)
        if (std::regex_search(Line, M, Verdict))
            Verdicts.push_back(std::string(M[1]) + " " + std::string(M[2]));
        else if (std::regex_search(Line, M, Fault) && !Verdicts.empty())
            Verdicts.back() += "\n    " + std::string(M[1]);
    return Verdicts;
}

// What tesseract reads in a whole screenshot, lower case; empty when it can't. One thread: on a busy
// machine the reader's own threads only wait on one another. Options go to tesseract ("--psm 7": one line).
inline std::string ReadScreenshotText(const std::string& Png, const std::string& Options = std::string())
{
    if (std::system(("OMP_THREAD_LIMIT=1 tesseract " + Png + " " + Png + " " + Options + " >/dev/null 2>&1").c_str()) != 0)
        return std::string();
    std::ifstream In(Png + ".txt");
    std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    std::transform(Text.begin(), Text.end(), Text.begin(), [](unsigned char C) { return char(std::tolower(C)); });
    return Text;
}
