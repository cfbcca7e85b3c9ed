// The editing commands beyond the basic ones, on the active editor: the
// comment toggle and word completion (Edition menu) and the jump to the
// matching bracket or block (Chercher menu); and the switches the editors
// follow: the pair's highlight, folding and automatic completion. The main
// window owns it; it acts through the documents model and reads the
// switches from the preferences, following each change.
#pragma once

#include "platform/Preferences.h"

#include <QObject>

class DocumentSlots;

class EditingCommands : public QObject {
    Q_OBJECT
public:
    EditingCommands(DocumentSlots& documents, const Preferences& preferences, QObject* parent = nullptr);

public slots:
    void toggleCommentExecute();
    void completeWordExecute();
    void matchingBlockExecute();

private:
    void apply(Preference id, bool on);

    DocumentSlots& m_slots;
};
