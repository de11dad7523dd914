/*
 * Lends out connections under one mutex. _made counts the idle, lent and still-opening ones
 * together and must never pass _size, while _idle holds those ready for reuse. Acquire waits on
 * _returned until either gives room, and Return, run by the Lease's destructor, signals it.
 */
#include "ConnectionPool.h"

namespace flasko::server {

// A size of 0 becomes 1, as otherwise Acquire would wait for ever.
ConnectionPool::ConnectionPool(Factory factory, size_t size)
    : _factory(std::move(factory)), _size(size == 0 ? 1 : size) {}

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::unique_lock lock(_mutex);
    _returned.wait(lock, [this] { return !_idle.empty() || _made < _size; });
    if (!_idle.empty()) {
        std::unique_ptr<SqlConnection> c = std::move(_idle.back());
        _idle.pop_back();
        return Lease(*this, std::move(c));
    }
    // The slot is claimed before unlocking, so other threads cannot exceed _size while the slow
    // factory runs without the lock.
    ++_made;
    lock.unlock();
    try {
        return Lease(*this, _factory());
    } catch (...) {
        // A failed factory gives its slot back and wakes a waiter, which may now try to connect
        // itself.
        lock.lock();
        --_made;
        _returned.notify_one();
        throw;
    }
}

void ConnectionPool::Return(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(_mutex);
    if (connection->Healthy()) {
        _idle.push_back(std::move(connection));
    } else {
        --_made;  // a broken link is dropped; the next borrower makes a fresh one
    }
    // Both branches notify, because a free slot satisfies a waiter as well as an idle connection
    // does.
    _returned.notify_one();
}

}  // namespace flasko::server
