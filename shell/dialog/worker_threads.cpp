#include "shell/dialog/worker_threads.h"

CWorkerThreads::~CWorkerThreads() {
    CancelAll();
    JoinAll();
}

bool CWorkerThreads::Start(std::function<void()> work) {
    return threads_.Start([cancel = &cancel_, work = std::move(work)] {
        TransferCancelScope scope(*cancel);
        work();
    });
}

void CWorkerThreads::CancelAll() {
    cancel_.Cancel();
}

void CWorkerThreads::JoinAll() {
    threads_.JoinAll();
}

size_t CWorkerThreads::Running() const {
    return threads_.Running();
}
