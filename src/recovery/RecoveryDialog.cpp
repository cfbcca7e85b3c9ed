/*
 * Builds the dialog that lists snapshot entries and asks what to do with them. It shows a
 * word-wrapped intro, then a three-column list with one row per entry in the order given (name,
 * short local time, size), then three buttons. Each button closes the dialog with its own Result
 * code. The dialog only reports the choice; offerRecovery reads that code and acts on it.
 */
#include "recovery/RecoveryDialog.h"

#include "i18n/TextTable.h"
#include "platform/DialogDesign.h"

#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

RecoveryDialog::RecoveryDialog(const QList<RecoveryEntry>& entries, const TextTable& texts, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("RecoveryDialog"));
    setWindowTitle(texts.value({"Dialog", "recup_titre"}));
    setFont(DialogDesign::dialogFont());
    setSizeGripEnabled(true);

    auto* intro = new QLabel(texts.value({"Dialog", "recup_texte"}), this);
    intro->setObjectName(QStringLiteral("RecoveryText"));
    intro->setWordWrap(true);

    auto* list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("RecoveryFiles"));
    // The list reuses the intro text as its accessible name, so a screen reader says what the rows
    // are for.
    list->setAccessibleName(intro->text());
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({texts.value({"Dialog", "recup_fichier"}), texts.value({"Dialog", "recup_heure"}),
                           texts.value({"Dialog", "recup_taille"})});
    const QLocale locale;
    const QString damaged = texts.value({"Dialog", "endommage"});
    for (const RecoveryEntry& entry : entries) {
        // Entries with no file name get the untitled text. Damaged entries get a marker appended
        // to the name and a greyed first column below.
        QString name = entry.header.fileName.isEmpty() ? texts.value({"Dialog", "sans_titre"})
                                                       : QDir::toNativeSeparators(entry.header.fileName);
        if (entry.damaged)
            name += QStringLiteral(" (") + damaged + QLatin1Char(')');
        // A savedMs of zero or less leaves the cell blank instead of showing a time at the epoch.
        const QString time = entry.header.savedMs > 0
            ? locale.toString(QDateTime::fromMSecsSinceEpoch(entry.header.savedMs), QLocale::ShortFormat)
            : QString();
        // A negative size means the size is unknown and leaves the cell blank.
        const QString size = entry.size >= 0 ? locale.formattedDataSize(entry.size) : QString();
        auto* item = new QTreeWidgetItem(list, {name, time, size});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        if (entry.damaged)
            item->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    }
    // With no entries there is no first item and nothing is selected. offerRecovery returns before
    // building the dialog in that case.
    list->setCurrentItem(list->topLevelItem(0));
    // The name column takes all spare width, and time and size fit their contents. The last
    // section must not stretch, or the size column would swallow the spare width.
    list->header()->setStretchLastSection(false);
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);

    auto* recover = new QPushButton(texts.value({"Dialog", "recuperer"}), this);
    recover->setObjectName(QStringLiteral("RecoveryRecover"));
    // As the default button, Recover is what Enter triggers.
    recover->setDefault(true);
    auto* discard = new QPushButton(texts.value({"Dialog", "supprimer"}), this);
    discard->setObjectName(QStringLiteral("RecoveryDiscard"));
    auto* later = new QPushButton(texts.value({"Dialog", "plus_tard"}), this);
    later->setObjectName(QStringLiteral("RecoveryLater"));
    // done() with Discard (2) passes that code through exec() unchanged, alongside the usual
    // Accepted and Rejected.
    connect(recover, &QPushButton::clicked, this, [this] { done(Recover); });
    connect(discard, &QPushButton::clicked, this, [this] { done(Discard); });
    connect(later, &QPushButton::clicked, this, [this] { done(Later); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(recover);
    buttons->addWidget(discard);
    buttons->addWidget(later);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);

    setTabOrder(list, recover);
    setTabOrder(recover, discard);
    setTabOrder(discard, later);
    recover->setFocus();
    resize(560, 300);
}
