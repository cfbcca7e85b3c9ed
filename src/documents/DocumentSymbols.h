// What PascalSymbols reads of each slot's text, kept for the text's current
// version so that the routine list and the jump to a declaration do not read
// a long text again at every use. A text that stays unchanged for a moment
// is read again on a worker thread, over a copy of its bytes; a command that
// comes sooner waits for that reading, or reads the text itself when none
// is under way. The navigation commands own it.
#pragma once

#include "pascal/PascalSymbols.h"

#include <QByteArray>
#include <QObject>

#include <array>
#include <memory>

class DocumentSlots;
class QTimer;

class DocumentSymbols : public QObject {
    Q_OBJECT
public:
    // A text and what was read of it; `symbols` views `text`.
    struct Parsed {
        explicit Parsed(QByteArray bytes);
        QByteArray text;
        PascalSymbols symbols;
    };

    // How long a text stays unchanged before it is read in the background.
    static constexpr int IdleMs = 300;

    explicit DocumentSymbols(DocumentSlots& documents, QObject* parent = nullptr);
    ~DocumentSymbols() override;

    // What is read of the slot's text as it is now.
    std::shared_ptr<const Parsed> of(int slot);

private:
    struct Job;
    struct SlotState {
        quint64 version = 1;
        quint64 parsedVersion = 0;
        std::shared_ptr<const Parsed> parsed;
        std::shared_ptr<Job> job;
        QTimer* idle = nullptr;
    };
    void startJob(int slot);

    DocumentSlots& m_slots;
    std::array<SlotState, 5> m_states;
};
