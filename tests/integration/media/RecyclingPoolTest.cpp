#include "platform/media/RecyclingPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

struct Counted {
  int uses = 0;
};

struct CountingPool {
  explicit CountingPool(size_t maximum)
      : pool(RecyclingPool<Counted>::create(maximum, [this] {
          ++made;
          return std::make_unique<Counted>();
        })) {}

  int made = 0;
  std::shared_ptr<RecyclingPool<Counted>> pool;
};

}  // namespace

// Prepared objects are distinct, each used once, and the takes that follow
// get them back instead of making new ones.
TEST(RecyclingPool, preparedObjectsServeTheFirstTakesWithoutMakingMore) {
  CountingPool counting(6);
  std::set<const Counted*> prepared;
  counting.pool->prepare(3, [&prepared](Counted& object) {
    ++object.uses;
    prepared.insert(&object);
  });
  EXPECT_EQ(prepared.size(), 3u);
  EXPECT_EQ(counting.made, 3);

  std::vector<std::shared_ptr<Counted>> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(counting.pool->take());
  EXPECT_EQ(counting.made, 3);
  for (const auto& object : taken) {
    EXPECT_EQ(prepared.count(object.get()), 1u);
    EXPECT_EQ(object->uses, 1);
  }
  taken.push_back(counting.pool->take());
  EXPECT_EQ(counting.made, 4);
}

// Asking to prepare more than the pool may hold stops at its maximum.
TEST(RecyclingPool, preparingStopsAtTheMaximum) {
  CountingPool counting(2);
  int used = 0;
  counting.pool->prepare(5, [&used](Counted&) { ++used; });
  EXPECT_EQ(used, 2);
  EXPECT_EQ(counting.made, 2);
  EXPECT_NE(counting.pool->take(), nullptr);
}
