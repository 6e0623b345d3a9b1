/*
 * Holds shared pointers in a vector behind a mutex, and offers a set whose mutex can be handed out
 * or supplied from outside. Each public array method takes the lock once and leaves shared work to
 * private helpers that expect it to be held. Methods that add or replace elements drop null
 * pointers, so sorting and printing can dereference what is stored. The lock covers the list and
 * not the elements: copies of the list point at the same objects, whose own state needs its own
 * protection.
 */
#pragma once
// Lists and sets that several threads share (device lists, channel lists,
// sets of playing panes). Every operation of QMTKSaveMutableArray runs under
// the array's own lock, so each one is atomic; a sequence of them is not, and
// callers that iterate take allObjects() first.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Where out-of-range reports go; tests replace it to read them.
using QMTKLogSink = std::function<void(const std::string &)>;
// An empty function brings back the output on stderr.
void setQMTKSaveMutableArrayLogSink(QMTKLogSink sink);
void qmtkSaveMutableArrayLog(const std::string &line);

// One sort key. sortUsingDescriptors takes a list of them, the most significant first.
template <class T>
struct QMTKSortDescriptor {
  // Negative, zero or positive like a three-way comparison.
  std::function<int(const T &, const T &)> compare;
  // When false, the sign of compare is read the other way round.
  bool ascending = true;
};

// T needs operator== for the methods that match by equality and operator<< for description().
// Methods that are not used do not ask for them.
template <class T>
class QMTKSaveMutableArray {
 public:
  using Ptr = std::shared_ptr<T>;
  using List = std::vector<Ptr>;

  QMTKSaveMutableArray() = default;
  // The mutex cannot be copied; allObjects() and snapshot() give copies of the contents.
  QMTKSaveMutableArray(const QMTKSaveMutableArray &) = delete;
  QMTKSaveMutableArray &operator=(const QMTKSaveMutableArray &) = delete;

  void addObject(const Ptr &o) {
    if (!o) return;
    std::lock_guard<std::mutex> g(lock_);
    items_.push_back(o);
  }
  void addObjectsFromArray(const List &l) {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto &o : l)
      if (o) items_.push_back(o);
  }
  // The check also sees what this call has already added, so repeats within l go in once: {1} with
  // {1, 2, 2} becomes {1, 2}.
  void addDiffObjectsFromArray(const List &l) {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto &o : l)
      if (o && !containsLocked(o)) items_.push_back(o);
  }
  void insertObject(const Ptr &o, std::size_t index) {
    if (!o) return;
    std::lock_guard<std::mutex> g(lock_);
    // An index equal to the size is allowed and appends; anything beyond is ignored.
    if (index > items_.size()) return;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), o);
  }
  // Removes every element equal to o, not just this object. A null o matches nothing.
  void removeObject(const Ptr &o) {
    std::lock_guard<std::mutex> g(lock_);
    eraseEqual(o);
  }
  void removeObjectAtIndex(std::size_t index) {
    std::lock_guard<std::mutex> g(lock_);
    if (index >= items_.size()) return;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void removeLastObject() {
    std::lock_guard<std::mutex> g(lock_);
    if (!items_.empty()) items_.pop_back();
  }
  void removeObjectsInArray(const List &l) {
    std::lock_guard<std::mutex> g(lock_);
    for (const auto &o : l) eraseEqual(o);
  }
  void removeAllObjects() {
    std::lock_guard<std::mutex> g(lock_);
    items_.clear();
  }
  void resetObjectsFromArray(const List &l) {
    // The new list is built before locking, so other threads wait only for the swap. Since fresh
    // is declared before the guard, it is destroyed after the unlock, and the old elements are
    // released outside the lock.
    List fresh;
    for (const auto &o : l)
      if (o) fresh.push_back(o);
    std::lock_guard<std::mutex> g(lock_);
    items_.swap(fresh);
  }
  void replaceObjectAtIndex(std::size_t index, const Ptr &o) {
    if (!o) return;
    std::lock_guard<std::mutex> g(lock_);
    if (index >= items_.size()) return;
    items_[index] = o;
  }
  // Swaps only when both indexes are in range; otherwise nothing changes and one report names
  // both. A negative argument converts to a huge unsigned value and is refused by the same test.
  void exchangeObjectAtIndex(unsigned long a, unsigned long b) {
    std::lock_guard<std::mutex> g(lock_);
    if (a < items_.size() && b < items_.size()) {
      std::swap(items_[a], items_[b]);
      return;
    }
    // The report is sent while lock_ is held, so the sink must not call back into this array. The
    // same holds for objectAtIndex.
    qmtkSaveMutableArrayLog("array index=" + std::to_string(a) + "\xE3\x80\x81" +
                            std::to_string(b) + ",over err!");
  }
  // The comparison must not call back into this array: the lock is not re-entrant.
  void sortUsingComparator(const std::function<bool(const T &, const T &)> &less) {
    std::lock_guard<std::mutex> g(lock_);
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const Ptr &x, const Ptr &y) { return less(*x, *y); });
  }
  // The first key that tells two elements apart decides. With keys size and then name, (2, "b")
  // and (2, "a") tie on size and are ordered by name. If every key ties, the stable sort keeps
  // their present order.
  void sortUsingDescriptors(const std::vector<QMTKSortDescriptor<T>> &keys) {
    std::lock_guard<std::mutex> g(lock_);
    std::stable_sort(items_.begin(), items_.end(), [&](const Ptr &x, const Ptr &y) {
      for (const auto &k : keys) {
        int c = k.compare(*x, *y);
        if (c != 0) return k.ascending ? c < 0 : c > 0;
      }
      return false;
    });
  }
  int64_t count() const {
    std::lock_guard<std::mutex> g(lock_);
    return static_cast<int64_t>(items_.size());
  }
  // Returns null after reporting when the index is out of range, so callers must test the result.
  // The returned pointer keeps the object alive even if it is removed from the array afterwards.
  Ptr objectAtIndex(unsigned long index) const {
    std::lock_guard<std::mutex> g(lock_);
    if (index < items_.size()) return items_[index];
    qmtkSaveMutableArrayLog("array index=" + std::to_string(index) + ", over err!");
    return nullptr;
  }
  // Identity, not equality: the caller asks where this very object sits.
  int32_t indexOfObject(const Ptr &o) const {
    std::lock_guard<std::mutex> g(lock_);
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == o) return static_cast<int32_t>(i);
    // An equal but separate object also gives -1, although containsObject would answer true for
    // it.
    return -1;
  }
  bool containsObject(const Ptr &o) const {
    std::lock_guard<std::mutex> g(lock_);
    return containsLocked(o);
  }
  bool isEqualToArray(const List &l) const {
    std::lock_guard<std::mutex> g(lock_);
    if (l.size() != items_.size()) return false;
    for (const auto &o : l)
      if (!containsLocked(o)) return false;
    return true;
  }
  // A snapshot: later changes of either array leave the other alone.
  std::unique_ptr<QMTKSaveMutableArray> allObjects() const {
    auto copy = std::make_unique<QMTKSaveMutableArray>();
    std::lock_guard<std::mutex> g(lock_);
    // Only this array's lock is needed, as no other thread can see the copy yet. The pointers are
    // copied, not the objects they point at.
    copy->items_ = items_;
    return copy;
  }
  // Like allObjects() but as a plain vector, for going through the elements without holding the
  // lock.
  List snapshot() const {
    std::lock_guard<std::mutex> g(lock_);
    return items_;
  }
  List objectsInRange(std::size_t location, std::size_t length) const {
    List out;
    objectsInRange(location, length, out);
    return out;
  }
  // Appends to out without clearing it, and leaves it alone when the range is empty or starts past
  // the end.
  void objectsInRange(std::size_t location, std::size_t length, List &out) const {
    std::lock_guard<std::mutex> g(lock_);
    if (length == 0 || location >= items_.size()) return;
    // The length is cut to what remains before it is added, so a huge length cannot overflow the
    // sum. With 5 elements, location 3 and length 10, the end is 3 + min(10, 2) = 5.
    std::size_t end = location + std::min(length, items_.size() - location);
    out.insert(out.end(), items_.begin() + static_cast<std::ptrdiff_t>(location),
               items_.begin() + static_cast<std::ptrdiff_t>(end));
  }
  // Answers the elements of this array that equal none in l, in their order: {1, 2, 3} with {2}
  // gives {1, 3}. The array itself is unchanged.
  List subObjectsInArray(const List &l) const {
    std::lock_guard<std::mutex> g(lock_);
    List out;
    for (const auto &o : items_) {
      bool drop = std::any_of(l.begin(), l.end(), [&](const Ptr &x) { return equal(o, x); });
      if (!drop) out.push_back(o);
    }
    return out;
  }
  // Elements print through operator<<, which must not use this array.
  std::string description() const {
    std::lock_guard<std::mutex> g(lock_);
    std::ostringstream s;
    s << "{";
    for (const auto &o : items_) s << " " << *o;
    s << "}";
    return s.str();
  }

 private:
  // The same pointer, or two null ones, count as equal without calling operator==; a single null
  // equals nothing.
  static bool equal(const Ptr &a, const Ptr &b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
  }
  // The caller must hold lock_. Taking it here would deadlock, as the mutex is not recursive.
  bool containsLocked(const Ptr &o) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Ptr &x) { return equal(x, o); });
  }
  // The caller must hold lock_. The elements that stay keep their order.
  void eraseEqual(const Ptr &o) {
    items_.erase(
        std::remove_if(items_.begin(), items_.end(), [&](const Ptr &x) { return equal(x, o); }),
        items_.end());
  }

  // Mutable so that const reads can take it too.
  mutable std::mutex lock_;
  List items_;
};

// A set that carries one lock, made on first request (once, even when two
// threads ask together). Readers take lock() themselves around their reads.
template <class T>
class QMTKLockedSet {
 public:
  // The once flag covers making the mutex, while guard_ covers the pointer to it, which setLock
  // may replace.
  std::shared_ptr<std::mutex> lock() {
    std::call_once(made_, [this] {
      std::lock_guard<std::mutex> g(guard_);
      if (!lock_) lock_ = std::make_shared<std::mutex>();
    });
    std::lock_guard<std::mutex> g(guard_);
    return lock_;
  }
  void setLock(std::shared_ptr<std::mutex> l) {
    // Uses up the once flag, so lock() hands out the given mutex instead of making its own.
    std::call_once(made_, [] {});
    std::lock_guard<std::mutex> g(guard_);
    lock_ = std::move(l);
  }
  void zq_addObject(const T &o) {
    // The local pointer keeps the mutex alive until the guard has released it, even if setLock
    // replaces it meanwhile. A thread that already holds lock() must not call this or the two
    // removals below, since they take the same non-recursive mutex.
    auto l = lock();
    std::lock_guard<std::mutex> g(*l);
    set_.insert(o);
  }
  void zq_removeObject(const T &o) {
    auto l = lock();
    std::lock_guard<std::mutex> g(*l);
    set_.erase(o);
  }
  void zq_removeAllObjects() {
    auto l = lock();
    std::lock_guard<std::mutex> g(*l);
    set_.clear();
  }
  // Plain access: hold lock() while reading.
  const std::set<T> &set() const { return set_; }

 private:
  std::once_flag made_;
  std::mutex guard_;
  std::shared_ptr<std::mutex> lock_;
  std::set<T> set_;
};
