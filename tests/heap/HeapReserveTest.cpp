#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>

#include "engine/core/HeapReserve.h"

namespace {

using engine::HeapReserve;

// The fill stops as soon as the wait is over, and never writes more than asked.
TEST(HeapReserveTest, TheFillEndsWithTheWait) {
    for (int looks : {1, 2, 5}) {
        int asked = 0;
        HeapReserve::FillWhile(std::size_t{64} << 20, [&] { return ++asked < looks; });
        EXPECT_EQ(asked, looks);
    }
    int asked = 0;
    HeapReserve::FillWhile(std::size_t{1} << 20, [&] {
        ++asked;
        return true;
    });
    // A look every sixteen pages: sixteen for a megabyte, and the first.
    EXPECT_LE(asked, 17);
}

// What is allocated after a fill is written without taking pages from the system.
TEST(HeapReserveTest, ABlockAllocatedAfterAFillIsOnPagesAlreadyTaken) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "the sanitizers' allocator is not the C library's";
#else
    auto minorFaults = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_minflt;
    };
    HeapReserve::Prepare();
    HeapReserve::FillWhile(std::size_t{6} << 20, [] { return true; });
    constexpr std::size_t bytes = std::size_t{2} << 20;
    const long before = minorFaults();
    auto* block = static_cast<volatile unsigned char*>(std::malloc(bytes));
    for (std::size_t i = 0; i < bytes; i += 4096) block[i] = 1;
    const long faults = minorFaults() - before;
    std::free(const_cast<unsigned char*>(block));
    // Fresh memory would take a fault for each of its 512 pages.
    EXPECT_LT(faults, 32);
#endif
}

}  // namespace
