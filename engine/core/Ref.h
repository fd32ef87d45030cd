#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// Called when code dereferences a Ref whose target is gone: a programming error.
[[noreturn]] void DeadRefAccess();
}  // namespace detail

// A checked reference to a game object or component. It reads as null once the
// target is destroyed, so a field that points into the scene can never dangle.
// Copying shares the target's liveness flag; reading it costs one branch.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target) {
        if (target) life = target->LifeToken();
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : ptr(other.Unchecked()), life(other.Token()) {}

    // The target, or null when it was never set or has been destroyed.
    T* get() const { return life && life->alive ? ptr : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const {
        T* p = get();
        if (!p) detail::DeadRefAccess();
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() {
        ptr = nullptr;
        life.reset();
    }

    T* Unchecked() const { return ptr; }
    const std::shared_ptr<detail::Life>& Token() const { return life; }

private:
    T* ptr = nullptr;
    std::shared_ptr<detail::Life> life;
};

// A handler that calls target->method (with the bound arguments first, then the
// caller's) while the target lives, and does nothing once it is gone: a button or
// a static event may outlive the component it calls.
template <class T, class Method, class... Bound>
auto Bind(T* target, Method method, Bound... bound) {
    return [self = Ref<T>(target), method, bound...](auto&&... args) {
        if (T* live = self.get()) std::invoke(method, live, bound..., std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
