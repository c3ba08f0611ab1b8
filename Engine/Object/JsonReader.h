#pragma once
// FJsonReader: reads JSON text into nlohmann's ordered document several times faster than its own
// parser, for large files such as saves. It accepts what that parser accepts (strict JSON, UTF-8 checked,
// a leading byte-order mark skipped) and builds the same values: non-negative integers unsigned,
// negative ones signed, anything else (or too large) a double; a repeated key keeps its first place
// and its last value. Nesting deeper than 512 levels is refused.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

class FJsonReader
{
public:
    // Nesting deeper than this is refused (by this reader and the record reader alike).
    static constexpr int MaxDepth = 512;

    // False (Out set to null) on anything that is not exactly one JSON value.
    static bool Parse(std::string_view Text, nlohmann::ordered_json& Out);
};
