// ComputeModel must not allocate: every global operator new is counted.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "tests/core/engine/EngineFixtures.h"

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace quarn {
namespace {

TEST(ComputeModel, AllocatesNothing) {
    for (const auto& t : test::ChemicalTable()) {
        Model m = test::PreparedModel(t.chem, t.emissionsKgH);
        // A name too long for any small-string buffer.
        m.Chemical.ChemName = "1,2,3,4,5,6-hexachlorocyclohexane (gamma isomer, technical grade)";
        const long before = allocations.load();
        const ComputeOutcome out = ComputeModel(m);
        const long after = allocations.load();
        EXPECT_TRUE(out.ok) << t.label;
        EXPECT_EQ(after - before, 0) << t.label;
        EXPECT_EQ(m.Chemical.ChemName, "1,2,3,4,5,6-hexachlorocyclohexane (gamma isomer, technical grade)");
    }
    // A faulting calculation allocates nothing either.
    Model m = test::PreparedModel(test::Type3(300, 25, 0, 1, 1, 0, 0, 1, {1, 1, 1, 1}));
    const long before = allocations.load();
    EXPECT_FALSE(ComputeModel(m).ok);
    EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
}  // namespace quarn
