#pragma once
// Up to `size` connections made on demand and lent to one thread at a time; a thread that finds
// all of them lent waits for one to come back.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "SqlConnection.h"

namespace flasko::server {

class ConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
            : _pool(&pool), _connection(std::move(connection)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease() {
            if (_pool && _connection) _pool->Return(std::move(_connection));
        }
        SqlConnection* operator->() const { return _connection.get(); }
        SqlConnection& operator*() const { return *_connection; }

    private:
        ConnectionPool* _pool;
        std::unique_ptr<SqlConnection> _connection;
    };

    ConnectionPool(Factory factory, size_t size);
    Lease Acquire();

private:
    void Return(std::unique_ptr<SqlConnection> connection);

    Factory _factory;
    size_t _size;
    size_t _made = 0;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::vector<std::unique_ptr<SqlConnection>> _idle;
};

}  // namespace flasko::server
