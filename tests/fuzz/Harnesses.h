#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

// One reader of outside bytes, driven the way a fuzzer drives it: any bytes at
// all must come back as a value or an error, never a crash, a hang or an
// allocation out of proportion. Where a reader also writes, what it wrote must
// read back, which the harness checks.
struct Harness {
    const char* name;
    void (*run)(const uint8_t* data, size_t size);
};

// Every harness. Its seeds are in corpus/<name>, inputs that once failed in
// regressions/<name>.
const std::vector<Harness>& Harnesses();
const Harness* FindHarness(std::string_view name);

}  // namespace fuzz
