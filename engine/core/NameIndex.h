#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Finds records by name in a list that its owner may change at any time (the
// categories, the saved states): an index made on demand, checked against the
// list on every hit and made again when the list moved, changed length or a hit
// went stale. A screen that asks for a thousand names then costs one pass over
// the list instead of a thousand.
template <class Record>
class NameIndex {
public:
    using NameOf = const std::string& (*)(const Record&);
    // Where the first and the last record of a name are.
    struct Span {
        std::size_t first = 0;
        std::size_t last = 0;
    };

    explicit NameIndex(NameOf nameOf) : nameOf(nameOf) {}

    // The records named so, or nullptr when there is none.
    const Span* Find(const std::vector<Record>& list, const std::string& name) {
        if (list.size() != size || list.data() != data) Build(list);
        auto it = spans.find(name);
        if (it != spans.end() && (nameOf(list[it->second.first]) != name || nameOf(list[it->second.last]) != name)) {
            Build(list);
            it = spans.find(name);
        }
        return it == spans.end() ? nullptr : &it->second;
    }

private:
    void Build(const std::vector<Record>& list) {
        spans.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto [it, added] = spans.try_emplace(nameOf(list[i]), Span{i, i});
            if (!added) it->second.last = i;
        }
        size = list.size();
        data = list.data();
    }

    NameOf nameOf;
    std::unordered_map<std::string, Span> spans;
    std::size_t size = static_cast<std::size_t>(-1);
    const Record* data = nullptr;
};

}  // namespace engine
