#pragma once

#include "ExportDialog.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QWidget;

// The player's two export entries, "Export as Video…" and "Export as Web
// Page…", one export at a time: while one runs both are off, and asking
// again brings its window up; a window that runs nothing gives way to the
// next entry chosen.
class ExportMenu : public QObject
{
    Q_OBJECT
public:
    // project: the show's project file at the moment an entry is chosen.
    ExportMenu(QWidget *window, std::function<QString()> project);

    QAction *videoAction() const { return m_video; }
    QAction *webPageAction() const { return m_webPage; }
    ExportDialog *dialog() const { return m_dialog; }

private:
    using Offer = ExportDialog *(*)(QWidget *, const QString &);
    void offer(Offer offer);
    void setRunning(bool running);

    QWidget *m_window;
    std::function<QString()> m_project;
    QAction *m_video;
    QAction *m_webPage;
    QPointer<ExportDialog> m_dialog;
};
