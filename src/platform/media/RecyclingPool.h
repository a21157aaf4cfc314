#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Recycles objects that are costly to make, such as pictures: a new 1080p
// picture costs tens of milliseconds in first-touch page faults, a recycled
// one nothing. An object returns to the pool when its last user lets go of
// it; the last one made is the first taken again, so a pool that is rarely
// full touches few of its objects. Any thread may take and give back.
template <typename T, typename Deleter = std::default_delete<T>>
class RecyclingPool : public std::enable_shared_from_this<RecyclingPool<T, Deleter>> {
 public:
  using Owned = std::unique_ptr<T, Deleter>;
  // Makes a new object, or none when it cannot; called by take(), on its thread.
  using Maker = std::function<Owned()>;

  static std::shared_ptr<RecyclingPool> create(size_t maximum, Maker make) {
    return std::shared_ptr<RecyclingPool>(new RecyclingPool(maximum, std::move(make)));
  }
  virtual ~RecyclingPool() = default;

  // Makes up to `count` objects ahead and hands each to `use` once, so that
  // their first-touch cost is paid now rather than by the first takes.
  void prepare(size_t count, const std::function<void(T&)>& use) {
    std::vector<std::shared_ptr<T>> made;
    while (made.size() < count) {
      std::shared_ptr<T> object = take();
      if (!object) break;
      use(*object);
      made.push_back(std::move(object));
    }
  }

  // From now on at most `maximum` objects: those above it go as they are given back.
  void setMaximum(size_t maximum) {
    std::lock_guard lock(mutex_);
    maximum_ = maximum;
    while (!free_.empty() && outstanding_ + free_.size() > maximum_) free_.pop_back();
  }

  // None when `maximum` objects are in use, or when a new one could not be made.
  std::shared_ptr<T> take() {
    Owned object;
    {
      std::lock_guard lock(mutex_);
      if (!free_.empty()) {
        object = std::move(free_.back());
        free_.pop_back();
      } else if (outstanding_ >= maximum_) {
        return nullptr;
      }
      ++outstanding_;
    }
    if (!object) object = make_();
    if (!object) {
      std::lock_guard lock(mutex_);
      --outstanding_;
      return nullptr;
    }
    std::weak_ptr<RecyclingPool> pool = this->weak_from_this();
    return std::shared_ptr<T>(object.release(), [pool](T* released) {
      if (auto alive = pool.lock()) {
        alive->giveBack(released);
      } else {
        Deleter()(released);
      }
    });
  }

 protected:
  RecyclingPool(size_t maximum, Maker make) : maximum_(maximum), make_(std::move(make)) {}

 private:
  void giveBack(T* object) {
    Owned returned(object);
    std::lock_guard lock(mutex_);
    --outstanding_;
    if (outstanding_ + free_.size() < maximum_) free_.push_back(std::move(returned));
  }

  size_t maximum_;
  const Maker make_;
  std::mutex mutex_;
  std::vector<Owned> free_;
  size_t outstanding_ = 0;
};
