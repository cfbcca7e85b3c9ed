// The bar above a slot's editor that tells of a change to its file on disk,
// with the one step that answers it ("Recharger", or "Enregistrer" for a
// deleted file) and "Ignorer". It asks nothing by itself: the watcher decides
// when it shows and what its buttons do.
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

class DiskNoticeBar : public QFrame {
    Q_OBJECT
public:
    explicit DiskNoticeBar(QWidget* parent = nullptr);

    // The message and the two buttons' captions (with their accelerators).
    void setNotice(const QString& message, const QString& actionCaption, const QString& ignoreCaption);
    QString message() const;
    QPushButton* actionButton() const { return m_action; }
    QPushButton* ignoreButton() const { return m_ignore; }

signals:
    void actionClicked();
    void ignoreClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_text = nullptr;
    QPushButton* m_action = nullptr;
    QPushButton* m_ignore = nullptr;
};
