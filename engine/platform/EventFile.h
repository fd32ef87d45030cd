#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Appends one JSON object per line to a file in the player's data folder: the
// desktop stand-in for an SDK that would send the events to its service, so a
// player (or a script) can read what the game reported. Each file is kept like
// the log: at maxBytes it becomes "<name>.1" and a new one starts, and a link in
// its place is refused.
class EventFile {
public:
    static constexpr std::size_t maxBytes = 1u << 20;

    // Appends the record to <persistent data folder>/fileName; false (logged) when it cannot.
    static bool Append(const std::string& fileName, const nlohmann::json& record);
    // The same with the fields in the order they were set.
    static bool AppendOrdered(const std::string& fileName, const nlohmann::ordered_json& record);
};

}  // namespace engine
