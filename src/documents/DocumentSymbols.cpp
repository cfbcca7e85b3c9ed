/*
 * Keeps a parsed reading of each slot's text, tagged with the version of the text it was read
 * from. Every text change bumps the slot's version and restarts its idle timer. When the timer
 * fires, startJob reads a copy of the text on a detached thread. `of` returns the cached reading
 * when the version matches, waits for a job of the current version, or else reads the text on the
 * calling thread. The Job is shared by the thread and the slot state through shared_ptr, so either
 * may drop it first.
 */
#include "documents/DocumentSymbols.h"

#include "documents/DocumentSlots.h"
#include "documents/SlotEditor.h"

#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

// m_states is sized with a literal 5, which this assertion ties to SlotCount.
static_assert(DocumentSlots::SlotCount == 5, "DocumentSymbols keeps one state per slot");

// A reading on a worker thread: the thread and the slot's state share it,
// so that either may go first.
struct DocumentSymbols::Job {
    quint64 version = 0;
    std::mutex mutex;
    std::condition_variable finished;
    // A non-null result is the finished signal that `of` waits on.
    std::shared_ptr<const Parsed> result; // set once, under the mutex
};

DocumentSymbols::Parsed::Parsed(QByteArray bytes)
    : text(std::move(bytes))
    , symbols(std::string_view(text.constData(), std::size_t(text.size())))
{
}

DocumentSymbols::DocumentSymbols(DocumentSlots& documents, QObject* parent)
    : QObject(parent)
    , m_slots(documents)
{
    for (int slot = 0; slot < DocumentSlots::SlotCount; ++slot) {
        SlotState& state = m_states[std::size_t(slot)];
        state.idle = new QTimer(this);
        state.idle->setSingleShot(true);
        state.idle->setInterval(IdleMs);
        connect(state.idle, &QTimer::timeout, this, [this, slot] { startJob(slot); });
        // Any change of the text, a load included.
        connect(m_slots.editor(slot), &QsciScintilla::textChanged, this, [this, slot] {
            SlotState& changed = m_states[std::size_t(slot)];
            // The new version invalidates the cached reading and any running job of an older
            // version. Restarting the timer delays the background read until IdleMs passes without
            // a change.
            ++changed.version;
            changed.idle->start();
        });
    }
}

// A reading under way finishes on its own; nothing here waits for it.
DocumentSymbols::~DocumentSymbols() = default;

void DocumentSymbols::startJob(int slot)
{
    SlotState& state = m_states[std::size_t(slot)];
    // Versions start at 1 and parsedVersion at 0, so the first idle timeout or `of` call always
    // reads. A job already running for this version is not duplicated.
    if (state.parsedVersion == state.version || (state.job && state.job->version == state.version))
        return;
    auto job = std::make_shared<Job>();
    job->version = state.version;
    state.job = job;
    // The text is copied on the calling thread, in the capture, before the thread starts. The
    // thread touches only that copy and its job, which its own shared_ptr keeps alive after
    // detach.
    std::thread([job, text = m_slots.editor(slot)->utf8Text()]() mutable {
        auto parsed = std::make_shared<const Parsed>(std::move(text));
        const std::lock_guard lock(job->mutex);
        job->result = std::move(parsed);
        job->finished.notify_all();
    }).detach();
}

std::shared_ptr<const DocumentSymbols::Parsed> DocumentSymbols::of(int slot)
{
    SlotState& state = m_states[std::size_t(slot)];
    if (state.parsedVersion == state.version)
        return state.parsed;
    // Only a job of the current version is waited for; an outdated one is dropped below while its
    // thread finishes on its own reference.
    if (state.job && state.job->version == state.version) {
        std::unique_lock lock(state.job->mutex);
        state.job->finished.wait(lock, [&] { return state.job->result != nullptr; });
        state.parsed = state.job->result;
    } else {
        // No job for this version is running, so the text is read here, synchronously.
        state.parsed = std::make_shared<const Parsed>(m_slots.editor(slot)->utf8Text());
    }
    state.job.reset();
    state.parsedVersion = state.version;
    return state.parsed;
}
