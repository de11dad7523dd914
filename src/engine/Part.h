#pragma once
// What a component keeps of its template, each field declared once:
//
//   class PanelPopX : public Clonable<PanelPopX, PanelOf<PanelPopXData, PanelPopBase>> {
//   public:
//       Part<Button> BtnOk{this};          // a node or component of the template's tree
//       PartList<Image> ImgStars{this};    // several of them
//       int StarCount = 5;                 // a setting: copied as it is
//   private:
//       Fresh<Tween> _popTween;            // state of one live instance: a copy starts anew,
//       Fresh<int> _selected{-1};          //   with the value the field was declared with
//       Fresh<std::shared_ptr<Board>> _board{[] { return std::make_shared<Board>(); }};
//   };                                     //   or with one made for it
//
// Copying the component (Clone) copies its parts, and cloning a tree points every part at the
// copy's own node or component (a part that leads outside the cloned tree keeps its target).
// So a component made of parts, settings and fresh state needs neither a copy constructor nor
// a remapping of its own; a part can never be left pointing into the template.
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace flasko {

class CloneMap;
class Component;

class PartBase {
public:
    PartBase& operator=(const PartBase&) { return *this; }  // the target is assigned by the derived part

protected:
    using RemapFn = void (*)(PartBase&, const CloneMap&);
    explicit PartBase(Component* owner);
    // A part copied with its component joins the copy (found at the same distance from it);
    // a copy made anywhere else is a plain value.
    PartBase(const PartBase& other);
    ~PartBase() = default;

    // Set with the first target, where the target's type is complete.
    void SetRemap(RemapFn remap) { _remap = remap; }

private:
    friend class Component;
    void Link(Component* owner);

    PartBase* _next = nullptr;
    RemapFn _remap = nullptr;  // null while nothing was ever set
    std::int32_t _offset = 0;  // from the owner's Component base to this part
};

// One node (Part<Node>) or component (Part<Button>) of the owner's tree; null until set.
template <class T>
class Part : public PartBase {
public:
    explicit Part(Component* owner) : PartBase(owner) {}
    Part(const Part&) = default;
    Part& operator=(const Part& other) { return *this = other._target; }
    Part& operator=(T* target) {
        SetRemap(&Remap);
        _target = target;
        return *this;
    }

    T* Get() const { return _target; }
    operator T*() const { return _target; }
    T* operator->() const { return _target; }
    T& operator*() const { return *_target; }
    explicit operator bool() const { return _target != nullptr; }

private:
    static void Remap(PartBase& part, const CloneMap& map);
    T* _target = nullptr;
};

// Several nodes or components of the owner's tree, in order.
template <class T>
class PartList : public PartBase {
public:
    explicit PartList(Component* owner) : PartBase(owner) {}
    PartList(const PartList&) = default;
    PartList& operator=(const PartList& other) {
        SetRemap(&Remap);
        _items = other._items;
        return *this;
    }
    PartList& operator=(std::initializer_list<T*> items) {
        SetRemap(&Remap);
        _items.assign(items);
        return *this;
    }

    void push_back(T* item) {
        SetRemap(&Remap);
        _items.push_back(item);
    }
    void clear() { _items.clear(); }
    void resize(std::size_t n) {
        SetRemap(&Remap);
        _items.resize(n, nullptr);
    }
    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    T* operator[](std::size_t i) const { return _items[i]; }
    void Set(std::size_t i, T* item) {
        SetRemap(&Remap);
        _items[i] = item;
    }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    const std::vector<T*>& Items() const { return _items; }

private:
    static void Remap(PartBase& part, const CloneMap& map);
    std::vector<T*> _items;
};

// State of one live instance (listeners, running tweens, what the player did): a copy of the
// component starts from the value the field was declared with, never from the original's state.
template <class T>
class Fresh {
public:
    Fresh() = default;
    // A declared start value of a scalar.
    template <class U>
    requires std::is_scalar_v<T> && std::is_convertible_v<U, T> Fresh(U value)
        : _start(static_cast<T>(value)), _value(static_cast<T>(value)) {}
    // Anything else starts default-made, or made anew by `make` for every copy:
    //   Fresh<std::shared_ptr<TubeData>> _data{[] { return std::make_shared<TubeData>(); }};
    template <class F>
    requires(!std::is_scalar_v<T> && std::is_convertible_v<F, T (*)()>) Fresh(F make)
        : _start(make), _value(_start()) {}
    Fresh(const Fresh& other) : _start(other._start), _value(Restart(other)) {}
    Fresh& operator=(const Fresh&) = delete;
    template <class U>
    Fresh& operator=(U&& value) {
        _value = std::forward<U>(value);
        return *this;
    }

    // The value; a fresh pointer (plain or smart) is used like the pointer itself, so * and ->
    // reach what it points at.
    decltype(auto) operator*() {
        if constexpr (kPointerLike)
            return *_value;
        else
            return (_value);
    }
    decltype(auto) operator*() const {
        if constexpr (kPointerLike)
            return *_value;
        else
            return (_value);
    }
    decltype(auto) operator->() {
        if constexpr (kPointerLike)
            return (_value);
        else
            return &_value;
    }
    decltype(auto) operator->() const {
        if constexpr (kPointerLike)
            return (_value);
        else
            return &_value;
    }
    operator T&() { return _value; }
    operator const T&() const { return _value; }

    template <class U>
    Fresh& operator+=(const U& v) {
        _value += v;
        return *this;
    }
    template <class U>
    Fresh& operator-=(const U& v) {
        _value -= v;
        return *this;
    }
    Fresh& operator++() {
        ++_value;
        return *this;
    }
    T operator++(int) { return _value++; }
    Fresh& operator--() {
        --_value;
        return *this;
    }
    T operator--(int) { return _value--; }

private:
    // Scalars remember what they started from, anything else how it is made.
    static constexpr bool kKeepsStart = std::is_scalar_v<T>;
    static constexpr bool kPointerLike = std::is_pointer_v<T> || requires(T & t) { t.operator->(); };
    using Start = std::conditional_t<kKeepsStart, T, T (*)()>;
    static T Restart(const Fresh& other) {
        if constexpr (kKeepsStart)
            return other._start;
        else
            return other._start ? other._start() : T();
    }

    Start _start{};
    T _value{};
};

}  // namespace flasko

#include "engine/Node.h"  // CloneMap, and the remapping of parts
