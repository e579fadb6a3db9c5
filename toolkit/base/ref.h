// Strong and weak references. Whoever owns an object, or calls code that may destroy it, holds a
// Ref. Whoever only watches it holds a Weak, which turns null when the object is destroyed.
#pragma once

#include <cstddef>
#include <utility>

namespace qx {

class WeakLink;

// The base of everything that a Weak can watch.
class CWeakTarget {
 public:
  CWeakTarget() = default;
  CWeakTarget(const CWeakTarget&) = delete;
  CWeakTarget& operator=(const CWeakTarget&) = delete;

  // Turns every Weak to this object null, ahead of a destructor that runs other code.
  void RevokeWeakReferences();

 protected:
  ~CWeakTarget() { RevokeWeakReferences(); }

 private:
  friend class WeakLink;
  WeakLink* watchers_ = nullptr;
};

// The untyped part of Weak: a node in the list of its target's watchers.
class WeakLink {
 public:
  WeakLink() = default;
  WeakLink(const WeakLink& other) { Watch(other.target_); }
  WeakLink& operator=(const WeakLink& other) {
    if (this != &other) Watch(other.target_);
    return *this;
  }
  ~WeakLink() { Watch(nullptr); }

  void Watch(CWeakTarget* target);
  CWeakTarget* Target() const { return target_; }

 private:
  CWeakTarget* target_ = nullptr;
  WeakLink* previous_ = nullptr;
  WeakLink* next_ = nullptr;
};

template <typename T>
class Weak {
 public:
  Weak() = default;
  Weak(T* object) { link_.Watch(object); }
  Weak& operator=(T* object) {
    link_.Watch(object);
    return *this;
  }

  T* Get() const { return static_cast<T*>(link_.Target()); }
  T* operator->() const { return Get(); }
  operator T*() const { return Get(); }

 private:
  WeakLink link_;
};

// Destroys itself when the last Ref to it goes.
class CRefCounted : public CWeakTarget {
 public:
  void AddRef() { ++references_; }
  void Release();

 protected:
  virtual ~CRefCounted() = default;

 private:
  int references_ = 0;
};

// Holds one reference to anything that has AddRef and Release.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(T* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.object_) {}
  Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <typename Derived>
  Ref(const Ref<Derived>& other) : Ref(other.Get()) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ref() {
    if (object_) object_->Release();
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  operator T*() const { return object_; }

 private:
  T* object_ = nullptr;
};

template <typename T, typename... Arguments>
Ref<T> MakeRef(Arguments&&... arguments) {
  return new T(std::forward<Arguments>(arguments)...);
}

}  // namespace qx
