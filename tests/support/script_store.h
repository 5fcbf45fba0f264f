// Scripts and trigger lists the tests run, kept in one pool in the test program's own data.
//
// A script's 32-bit argument with its high half negative names slot 2 instead of an address,
// which is safe on the handheld (no script lies at or above 0x80000000) and for the program's
// own scripts (its data lies low in every build), but not for heap blocks: the address
// sanitizer's heap of the 32-bit build lies above 0x80000000. The pool is a static array, so
// every kept script is addressable by a script, as the program's are.
#pragma once
#include <cstddef>
#include <deque>
#include <vector>
#include "port/types.h"

// Bytes from the pool, 4-byte aligned; the pool's top before and after.
void* ScriptPoolTake(size_t bytes);
size_t ScriptPoolMark();
void ScriptPoolRewind(size_t mark);

// The kept copies of a fixture: emplace_back / push_back copy the words into the pool, where
// they stay until the store ends (stores end in the reverse order of their start, as fixtures
// and their members do).
template <typename T>
class ScriptStore {
public:
    struct Kept {
        T* words;
        size_t count;
        T* data() const { return words; }
        size_t size() const { return count; }
        T& operator[](size_t i) const { return words[i]; }
    };
    ScriptStore() : mark_(ScriptPoolMark()) {}
    ~ScriptStore() { ScriptPoolRewind(mark_); }
    ScriptStore(const ScriptStore&) = delete;
    ScriptStore& operator=(const ScriptStore&) = delete;

    Kept& emplace_back(const std::vector<T>& words) {
        T* at = static_cast<T*>(ScriptPoolTake(words.size() * sizeof(T)));
        for (size_t i = 0; i < words.size(); i++) at[i] = words[i];
        kept_.push_back({at, words.size()});
        return kept_.back();
    }
    void push_back(const std::vector<T>& words) { emplace_back(words); }
    Kept& back() { return kept_.back(); }
    size_t size() const { return kept_.size(); }

private:
    size_t mark_;
    std::deque<Kept> kept_;
};
