#pragma once

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace engine {

// A running 64-bit hash of what is fed to it, for telling cheaply whether a
// screen or a material looks as it did before (not for security).
class Hash {
public:
    void Add(std::uint64_t v) {
        // splitmix64 of the value, folded in so the order of values counts.
        v += 0x9E3779B97F4A7C15ull;
        v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
        v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
        value = (value ^ v ^ (v >> 31)) * 0x100000001B3ull;
    }
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(float f) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Add(static_cast<std::uint64_t>(bits));
    }
    void Add(std::string_view s) {
        Add(static_cast<std::uint64_t>(s.size()));
        std::uint64_t word = 0;
        for (std::size_t i = 0; i < s.size(); i += 8) {
            word = 0;
            std::memcpy(&word, s.data() + i, std::min<std::size_t>(8, s.size() - i));
            Add(word);
        }
    }

    std::uint64_t value = 0xCBF29CE484222325ull;
};

}  // namespace engine
