/*
 * Checks that reading items from EpisodeListBank makes no heap allocation. The global operator new
 * is replaced by a counting one, and the test compares the counter before and after 500 fetches.
 * The count covers the whole program, so only a difference between two readings means anything.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "game/UI/Scroll/EpisodeListBank.h"
#include "tests/support/TestEngine.h"

// Every allocation of this program passes here, so a test can count the ones made by a stretch of code.
namespace {
// Atomic because other threads may allocate too.
std::atomic<long> allocations{0};
}

// malloc(0) may return null, which operator new must not do, so an empty request asks for one
// byte.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// The compiler may choose this sized form, so it must release malloc memory as well.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace game {
namespace {

TEST(EpisodeListBank, FetchesAllocateNothing) {
    engine::Engine engine{engine::test::QuietConfig()};
    engine::Scene& scene = engine::test::LoadEmptyScene(engine);
    auto& bank = scene.CreateObject("Bank").AddComponent<EpisodeListBank>();
    // Titles grow from 20 to 100 characters, so a buffer sized for the first item would have to
    // grow.
    std::vector<EpisodeItemModel> items;
    for (int i = 1; i <= 5; ++i)
        items.push_back({i,
                         {"pictures/ep" + std::to_string(i) + "/a-rather-long-card-picture-name.png"},
                         std::string(static_cast<std::size_t>(20 * i), 't'),
                         std::string(40, 'i'),
                         i == 5,
                         i % 2 ? "video/preview-with-a-long-enough-name-" + std::to_string(i) + ".mp4" : ""});
    bank.SetContents(items);

    // Read before the first fetch, so buffers created lazily would count.
    const long before = allocations.load();
    long checksum = 0;
    for (int round = 0; round < 100; ++round)
        for (int i = 0; i < bank.GetListLength(); ++i) {
            const EpisodeItemModel& item = bank.GetListContent(i);
            checksum += item.EpisodeId + static_cast<long>(item.Title.size());
        }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(checksum, 0);
    EXPECT_EQ(bank.GetListContent(2).Title, std::string(60, 't'));
}

}  // namespace
}  // namespace game
