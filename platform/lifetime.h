// A weak handle to any object: callbacks check it before they touch their owner.
#pragma once
#include <memory>

namespace mg {

class Lifetime;

// Tells whether its object still exists and has not been torn down.
class WeakHandle {
 public:
  WeakHandle() = default;
  explicit WeakHandle(const Lifetime* obj);
  bool alive() const;
  Lifetime* get() const { return alive() ? obj_ : nullptr; }

 private:
  std::weak_ptr<int> token_;
  Lifetime* obj_ = nullptr;
};

class Lifetime {
 public:
  Lifetime() : token_(std::make_shared<int>(0)) {}
  Lifetime(const Lifetime&) : token_(std::make_shared<int>(0)) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  virtual ~Lifetime() = default;
  // False once the object has been torn down (nodes) or destroyed.
  virtual bool alive() const { return true; }
  WeakHandle handle() const { return WeakHandle(this); }

 private:
  friend class WeakHandle;
  std::shared_ptr<int> token_;
};

inline WeakHandle::WeakHandle(const Lifetime* obj)
    : token_(obj ? std::weak_ptr<int>(obj->token_) : std::weak_ptr<int>()),
      obj_(const_cast<Lifetime*>(obj)) {}
inline bool WeakHandle::alive() const { return !token_.expired() && obj_->alive(); }

}  // namespace mg
