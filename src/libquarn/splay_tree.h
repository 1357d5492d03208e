// An ordered map that moves each key it is asked about to the root, so that keys used again soon are found quickly.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// Orders keys by their low 32 bits, taken as signed.
struct splay_tree_compare_ints {
  constexpr auto operator()(uint64_t a, uint64_t b) const {
    return static_cast<int32_t>(a) <=> static_cast<int32_t>(b);
  }
};
/// Orders keys by address.
using splay_tree_compare_pointers = std::compare_three_way;

/// `Compare` gives a result that is below, equal to or above zero. Nodes never move, and nothing recurses, so a tree of
/// any shape is safe for the stack.
template <class Key, class Value, class Compare = std::compare_three_way, class Allocator = std::allocator<Value>>
class splay_tree {
public:
  class node {
  public:
    node(Key node_key, Value node_value) : key(std::move(node_key)), value(std::move(node_value)) {}
    const Key key;
    Value value;

  private:
    friend class splay_tree;
    std::array<node *, 2> child = {};
  };

  explicit splay_tree(Compare compare = {}, const Allocator &allocator = {})
      : compare_(std::move(compare)), allocator_(allocator) {}
  splay_tree(splay_tree &&other) noexcept
      : root_(std::exchange(other.root_, nullptr)), compare_(std::move(other.compare_)), allocator_(other.allocator_) {}
  splay_tree &operator=(splay_tree &&) = delete;
  ~splay_tree() { clear(); }

  /// Stores `value` under `key`; a key that is already there stays and gets the new value.
  node &insert(Key key, Value value) {
    if (node *found = lookup(key)) {
      found->value = std::move(value);
      return *found;
    }
    node *added = std::construct_at(allocator_.allocate(1), std::move(key), std::move(value));
    if (root_) {
      const side towards_added = side_of(added->key, root_);
      added->child[towards_added] = std::exchange(root_->child[towards_added], nullptr);
      added->child[opposite(towards_added)] = root_;
    }
    return *(root_ = added);
  }

  node *lookup(const Key &key) {
    splay(key);
    return root_ && matches(key, root_) ? root_ : nullptr;
  }

  void remove(const Key &key) {
    node *found = lookup(key);
    if (!found) return;
    const auto [lower, higher] = found->child;
    if (lower) outermost(lower, right)->child[right] = higher;
    root_ = lower ? lower : higher;
    destroy(found);
  }

  /// The nearest node below or above `key`, which need not be in the tree.
  node *predecessor(const Key &key) { return neighbour(key, left); }
  node *successor(const Key &key) { return neighbour(key, right); }

  node *min() const { return outermost(root_, left); }
  node *max() const { return outermost(root_, right); }

  /// Calls `visit(node)` in ascending order until it gives something other than zero, and returns that.
  template <class Visit> int for_each(Visit visit) const {
    std::vector<node *> ancestors;
    for (node *next = root_; next || !ancestors.empty();) {
      for (; next; next = next->child[left]) ancestors.push_back(next);
      node *current = ancestors.back();
      ancestors.pop_back();
      if (const int result = visit(*current)) return result;
      next = current->child[right];
    }
    return 0;
  }

  void clear() {
    while (root_) {
      if (root_->child[left])
        rotate_up(root_, left);
      else
        destroy(std::exchange(root_, root_->child[right]));
    }
  }

private:
  enum side : uint8_t { left, right };
  static side opposite(side which) { return which == left ? right : left; }

  bool matches(const Key &key, const node *at) const { return compare_(key, at->key) == 0; }
  side side_of(const Key &key, const node *at) const { return compare_(key, at->key) < 0 ? left : right; }

  static node *outermost(node *from, side which) {
    while (from && from->child[which]) from = from->child[which];
    return from;
  }

  /// Puts a child in the place of its parent.
  static void rotate_up(node *&place, side which) {
    node *parent = place;
    place = parent->child[which];
    parent->child[which] = std::exchange(place->child[opposite(which)], parent);
  }

  /// Brings `key`, or else one of its neighbours, to the root. Nodes passed on the way down are hung on two trees, of
  /// smaller and of larger keys, which become the new root's children.
  void splay(const Key &key) {
    if (!root_) return;
    std::array<node *, 2> passed = {};
    std::array<node **, 2> open_place = {&passed[left], &passed[right]};
    while (!matches(key, root_)) {
      const side way = side_of(key, root_);
      const node *next = root_->child[way];
      if (next && !matches(key, next) && side_of(key, next) == way) rotate_up(root_, way);
      if (!root_->child[way]) break;
      *open_place[opposite(way)] = root_;
      open_place[opposite(way)] = &root_->child[way];
      root_ = root_->child[way];
    }
    for (const side which : {left, right}) *open_place[which] = root_->child[which];
    root_->child = passed;
  }

  node *neighbour(const Key &key, side which) {
    splay(key);
    if (!root_ || (!matches(key, root_) && side_of(key, root_) != which)) return root_;
    return outermost(root_->child[which], opposite(which));
  }

  void destroy(node *unlinked) {
    std::destroy_at(unlinked);
    allocator_.deallocate(unlinked, 1);
  }

  node *root_ = nullptr;
  [[no_unique_address]] Compare compare_;
  [[no_unique_address]] typename std::allocator_traits<Allocator>::template rebind_alloc<node> allocator_;
};
