#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>

// Runs work() on the global thread pool; its result comes through the future.
template<typename T, typename Work> QFuture<T> inBackground(Work work)
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}
